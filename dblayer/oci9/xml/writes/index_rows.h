// The index rows of one document (vlm_xml_idx<n>): one row per value of
// the parse's list whose kind agrees with its tag, keyed from the column's
// sequence ten keys a value, inserted in arrays of rows or, for texts of
// 64 KB and more, one row at a time with the text sent in pieces.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/db_sda.h"
#include "vlm_dbxml_parse.h"

// The index-row INSERT of the column's index table (owner-qualified when
// an owner is given) for `statement`.
int32_t db_xml_prepare_index_insert(DB_INSTANCE *instance, DB_SDA *statement, const char *owner,
                                    int32_t column_id);

// Rows an execute carries for texts of at most max_text bytes (their
// terminator included): 100, fewer when the texts would pass 100,000
// bytes; 1 when a text of 65,536 bytes or more goes in pieces.
int32_t db_xml_index_batch_rows(int32_t max_text);
// The pieces a text of `bytes` bytes is sent in.
std::vector<int32_t> db_xml_text_pieces(int32_t bytes);

// Fills keys[0..count) from the column's key sequence (owner-qualified
// when an owner is given), one draw per ten keys. 0; -51 (keys[0] -1).
int32_t S_get_xml_idxid_range(DB_INSTANCE *instance, const char *owner, int32_t column_id,
                              int32_t count, int32_t *keys);

// Writes the rows of document doc_id from `values` with the prepared
// index-row INSERT. A value whose kind is not its tag's data type gets no
// row: the document's doc_property becomes 1 and the call answers -332
// once every other row is written. A value of no tag goes in with tag id
// 0. 0; -332; -12; -51 (recorded).
int32_t S_insert_indexed_tags(DB_INSTANCE *instance, const char *owner, const XMLTAG_INFO &values,
                              int32_t doc_id, const VL_XMLINDEXINFO &index, int32_t column_id,
                              DB_SDA *statement);
