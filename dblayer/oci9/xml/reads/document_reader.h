// The XML documents of query results: the select list's XML columns found
// among the query's tables, and each fetched document id turned into its
// document, read from the column's document table in pieces.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"
#include "vlm_table_records.h"
#include "vlm_xmldoc.h"
#include "xml/xml_doc_handle.h"

struct DB_STREAM;
struct XmlDocReadState;

// Pieces a long document is read in.
constexpr uint32_t DB_XML_READ_PIECE = 60000;

// Replaces the stream's XML handle by a read handle for the select list's
// integer columns that are XML columns of the query's tables (the stream's
// query, else the registration's table; a lone registered table without
// the XML flag is not looked at), and makes those columns VL_XML of size 0.
// No XML column: no handle. 0; -12; the XML column cache's failure.
int32_t db_xml_select_init(DB_STREAM *stream, const VL_REGINFO *registration, int16_t count,
                           VL_COLUMN_DEF *columns);

// The document `doc_id` of stream column `column` into *document, whose
// text it owns (grown as needed, kept for the next row): a compressed
// column's stored bytes as they are (their length); an uncompressed
// column's 8-byte header (the text's length as a varLONG, byte 5 with
// 0x02) followed by the text (UTF-16 of an NCLOB column: twice its
// characters), the length counting header and text, so that the whole
// block travels as it is. 0; -343 not an XML column of the
// handle; -53 a document column of another type; -4 the document is gone;
// -12; -51 (recorded on the stream).
int32_t db_extract_xml_column(DB_STREAM *stream, int16_t column, int32_t doc_id,
                              VL_XMLDOC *document);

// Frees a read state (the XML handle's).
void db_xml_free_read_state(XmlDocReadState *state);
