// The XML documents of a row that a versioned update changes in place in
// its adds table.
//
// XML columns are not built yet: the operation answers -83.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct DB_STREAM;

// Prepares the document changes of the row (the update's indicators and
// values) for every column of the stream's XML handle: pending[x] becomes 1
// when document doc_ids[x] of column x waits for its update after the row
// is written, else 0.
int32_t db_xml_update_state(DB_STREAM *stream, const VL_REGINFO *registration,
                            const int16_t *indicators, void *const *values, int32_t *pending,
                            int32_t *doc_ids);
