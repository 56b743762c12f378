// A stream's spatial filters: the layer they name, and the test of the
// current row's shape against them.
#pragma once

#include <stdint.h>

#include "core/stream/parts/stream_filters.h"
#include "vlm_filter.h"

struct DB_STREAM;

// Frees the specs, the row's words and the current shape; the filters
// stay the worker's.
void db_stream_filters_free(DB_STREAM *stream);
// Drops the relation words kept for the last row (a new filter set).
void db_forget_row_words(FilterSet &set);
// Keeps the relation words (one per filter) of the row about to be handed
// out, when the filters were asked for them. 0; -12.
int32_t db_keep_row_words(FilterSet &set, const int32_t *words);

// The stream's layer from the filters that name a table: the first such
// layer becomes the stream's (after the compatibility check; -77 for a
// layer in load-only mode), a later one must be the same (-24). 0; -17
// when filters were given and no layer resulted; the look-ups' failures.
int32_t db_set_stream_layer_from_filters(DB_STREAM *stream, int16_t count,
                                         const VL_FILTER *filters);

// Tests the current row's shape against the stream's filters, first by
// envelope and then exactly. 0 when it passes, with one result word per
// filter in results (may be null); -1 when it does not, except under the
// feature-join plan, where the row stays with its shape kind set to -1;
// -12; another failure as it came.
int32_t db_test_feature(DB_STREAM *stream, int32_t *results);
