// The XML documents of a row that a versioned update changes in place in
// its adds table: a document no other row version holds is changed or
// deleted where it is; one that another version holds stays, and the
// edited version gets a document of its own under a new id.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct DB_STREAM;

// Prepares the document changes of the adds row (row_id, state_id) that
// the update's indicators and values (VL_XMLDOC* by update column) bring,
// for every column of the stream's XML handle among the update columns:
// new documents are inserted under new ids (each value's document id set
// to it); pending[x] becomes 1 when document doc_ids[x] of column x is to
// be replaced by the value, or deleted for a NULL value, after the row is
// written, else 0; a value's document id is then the row's old one.
// 0; -66; -12; -51 (recorded on the stream); the id reservation's and the
// inserts' failures.
int32_t db_xml_update_state(DB_STREAM *stream, const VL_REGINFO *registration, int32_t row_id,
                            int32_t state_id, const int16_t *indicators, void *const *values,
                            int32_t *pending, int32_t *doc_ids);

// Whether document doc_id of `column` is held by more than one row of the
// registered table's base and adds tables together: *used 1 or 0. 0; -66;
// -51 (recorded).
int32_t db_is_xml_multiply_used(DB_STREAM *stream, const VL_REGINFO *registration,
                                const char *column, int32_t doc_id, int32_t *used);
