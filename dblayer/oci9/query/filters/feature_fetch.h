// The next feature row of a query that reads shapes apart from the
// attributes.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Copies the next fetched feature row's shape into the stream; *state
// becomes 1 (the row has no shape) or 2. -4 at the end. Answers -83 until
// the feature-table fetch arrays of the layers' shape storage exist.
int32_t db_fetch_feature_row(DB_STREAM *stream, int16_t *state);
// The same after checking the stream layer's storage kind: -20 without a
// layer, -196 when its flags name no kind, the look-up's failure.
int32_t db_fetch_stream_feature(DB_STREAM *stream, int16_t *state);
