// The pieces shared by document inserts and updates: the stored document
// and its full text bound on a document statement, and the failure path
// of a stream's document write.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dbxml_parse.h"
#include "vlm_xmldoc.h"
#include "xml/writes/document_writer.h"
#include "xml/xml_doc_handle.h"

struct DB_STREAM;

// Parses the document against the column's index (every path without
// one) into the lists (null lists are freed at once) and the state's full
// text. The parser's status, its error copied to the stream.
int32_t db_xml_parse_for_write(DB_STREAM *stream, XmlDocWriteState &state,
                               const XmlColumnWriter &column, const VL_XMLDOC &document,
                               XMLTAG_INFO *values, XMLTAG_INFO *conflicts);

// Builds the stored form into the state's bytes and binds it as
// ":xml_doc", and the state's full text as ":xml_doc_val" (NULL when
// empty). 0; -66 a document too long; -12; -51 (recorded).
int32_t db_xml_bind_document(DB_INSTANCE *instance, DB_SDA *statement, XmlDocWriteState &state,
                             const XmlColumnWriter &column, const VL_XMLDOC &document);

// Frees both lists.
void db_xml_free_lists(XMLTAG_INFO &values, XMLTAG_INFO &conflicts);

// The stream's error from the connection's when it has none yet, the user
// transaction rolled back; `status` back.
int32_t db_xml_write_failed(DB_STREAM *stream, int32_t status);
