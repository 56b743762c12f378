// The writes of one row updated by its row id: the business row alone, the
// row with its feature or one of its XML documents updated in place, and
// the row pointed at a new feature or new documents. Each gives 0, -1005
// when the row does not exist, or a failure; the statements prepared for
// the row are released on failure.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// The business row with its shape column, keyed by the row-id column.
int32_t S_update_row_attributes(DB_STREAM *stream, const char *row_id_column);

// The business row keyed by key_column (unless the update carries only a
// shape or XML column besides the key), then: with `shape`, the feature
// whose id is `id` and its grid index rows; with xml_column (an index among
// the update's XML columns, -1 none), the document `id` of that column
// (NULL by its indicator).
int32_t S_update_one_row(DB_STREAM *stream, const char *key_column, const int16_t *indicators,
                         int32_t shape, int32_t id, int32_t xml_column);
int32_t S_update_one_feature_row(DB_STREAM *stream, const char *key_column, int32_t feature_id);
int32_t S_update_one_row_xml(DB_STREAM *stream, const char *key_column, const int16_t *indicators,
                             int32_t xml_column, int32_t doc_id);

// A new feature (feature_id not null: its new id goes there) or new
// documents for every XML column that carries a value (feature_id null),
// and the business row pointed at them.
int32_t S_update_row_new_object(DB_STREAM *stream, const char *row_id_column,
                                const int16_t *indicators, int32_t *feature_id);
int32_t S_update_row_new_feature(DB_STREAM *stream, const char *row_id_column, int32_t *feature_id);
int32_t S_update_row_new_xml(DB_STREAM *stream, const char *row_id_column,
                             const int16_t *indicators);
