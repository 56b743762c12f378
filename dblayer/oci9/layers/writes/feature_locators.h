// Shape bytes of BLOB and well-known-binary feature tables: the row is
// written first (points EMPTY_BLOB(), RETURNING ROWID INTO :row_id), then
// its locator is selected FOR UPDATE by that row id and the bytes written
// into it in one piece.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/stream/parts/feature_write.h"

struct DB_STREAM;

// Placeholders of the select when the row ids come from the caller's list.
constexpr int32_t DB_LOCATOR_LIST_ROWS = 100;

// Binds ":row_id" of the statement for the row ids it returns and sizes the
// stream's locator arrays (100 rows with a row-id list, else the stream's
// array size); the select is prepared again at its next use. 0; -12; -51
// (logged, recorded).
int32_t S_LOB_bind_returning_rowids(DB_STREAM *stream, DB_SDA *statement);
// Sizes the locator arrays for rows (at least), keeping them when large
// enough. 0; -12; the locators' failure.
int32_t db_feature_locators_reserve(DB_STREAM *stream, int32_t rows);
// Selects and locks the n rows just written through `written` (or those of
// the row-id list), leaving their fids and locators in fid order. 0; 1403
// when no row came back; -12; -66 for n outside the arrays; -51 (logged,
// recorded, the select freed).
int32_t db_LOB_get_feat_descriptors(DB_STREAM *stream, const DB_SDA *written, int32_t n);
// Writes `length` bytes from offset 1 into locator `row` of the last
// select, through `statement`'s error handle. 0 or the write's status.
int32_t db_feature_LOB_write(DB_STREAM *stream, DB_SDA *statement, int32_t row, const void *data,
                             int32_t length);
// Frees the select's arrays; the locators go with the LOB transfer record.
void db_feature_locators_free(DB_FEATURE_LOCATORS *locators);
