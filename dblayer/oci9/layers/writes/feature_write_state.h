// What a stream keeps while it writes features into its layer's feature
// table (the record DB_FEATURE_WRITE, core/stream/parts/feature_write.h),
// released by db_feature_write_release when the stream closes.
#pragma once

#include "core/stream/parts/feature_write.h"

struct DB_STREAM;

// Frees the statements, arrays and buffers of the stream's feature writes.
void db_feature_write_release(DB_STREAM *stream);
