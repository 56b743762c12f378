// Services on an XML column's document table (vlm_xml_doc<n>): the type of
// its stored documents and the conflict mark of a document.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Storage kinds of the document column xml_doc.
constexpr int32_t DB_XML_DOC_UNKNOWN = 0;
constexpr int32_t DB_XML_DOC_BLOB = 1;
constexpr int32_t DB_XML_DOC_CLOB = 2;
constexpr int32_t DB_XML_DOC_NCLOB = 3;

// The kind of the table's XML_DOC column into *kind (left as it is when the
// table has no such column). 0; -53 a column of another type; -37 no such
// table; -51 (recorded).
int32_t S_get_xml_doc_storage(DB_INSTANCE *instance, const char *owner, const char *table,
                              int32_t *kind);

// Sets doc_property of one document of the column's document table (the
// owner's, or the current user's for null). 0; -51 (recorded).
int32_t S_xml_set_doc_property(DB_INSTANCE *instance, const char *owner, int32_t column_id,
                               int32_t doc_id, int32_t property);
