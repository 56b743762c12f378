// The input parameters of a stream's SQL.
#pragma once

#include <stdint.h>

#include "core/stream/stream.h"

// Marks the stream's input binds checked and counts the " ?" markers of
// the text outside its string literals and quoted names. With markers, *rewritten is a new text (the caller frees it)
// in which each " ?" became " :i1", " :i2"... in order; else null. 0 or
// -12.
int32_t db_stream_check_input_binds(DB_STREAM *stream, const char *sql, char **rewritten);
