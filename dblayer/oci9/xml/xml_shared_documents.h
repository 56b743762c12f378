// Whether a document of an XML column is referenced by more than one row
// version: the base table's rows and the adds rows of every state.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

struct DB_STREAM;

struct XmlSharingTest {
  const char *base_table;
  const char *adds_table;
  const char *rowid_column;
  const char *xml_column;
};

// *used = 1 when two or more row versions hold document_id, else 0. The
// statement is prepared when prepare is set and reused otherwise. 0; -66
// for a name that is no plain identifier; -51 with the Oracle error on the
// stream.
int32_t db_is_xml_multiply_used(DB_STREAM *stream, const XmlSharingTest &test,
                                int32_t document_id, bool prepare, DB_SDA *statement,
                                int32_t *used);
