// The ids of rows a stream wrote, added to its automatic log file.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Nothing without an automatic log. A layer log receives the feature ids
// (none for an empty list), a table log the row ids (none for an empty
// list). 0, or the log file's status.
int32_t db_stream_auto_log_ids(DB_STREAM *stream, const int32_t *feature_ids, int32_t feature_count,
                               const int32_t *row_ids, int32_t row_count);
