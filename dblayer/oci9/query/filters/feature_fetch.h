// The next feature row of a query that reads shapes apart from the
// attributes.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Copies the next fetched feature row's shape into the stream's fetch
// state (layers/fetch), fetching the next array first under plan 5 when
// the batch is used up; *state becomes 1 (the row has no shape) or 2. -4 at
// the end; -66 before the fetch arrays exist; the failures of the fetch
// and the copy.
int32_t db_fetch_feature_row(DB_STREAM *stream, int16_t *state);
// The same after checking the stream layer's storage kind: -20 without a
// layer, -196 when its flags name no kind, the look-up's failure.
int32_t db_fetch_stream_feature(DB_STREAM *stream, int16_t *state);
