// The input parameters of a stream's SQL: their types and sizes, and their
// values bound to the ":i1", ":i2"... placeholders.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_query_records.h"

struct DB_STREAM;

// The number of " ?" markers of a text (a blank and "?"), left to right
// without overlap.
int32_t db_bind_parameter_check(const char *text);
// Keeps the parameters (not copied) and sets each description's size from
// its type: 2 for INT16, 4 for INT32 and FLOAT32, 8 for FLOAT64 and INT64,
// 7 for DATE; other types keep theirs.
void DB_stream_set_parameter_info(DB_STREAM *stream, int32_t count, VL_INPUT_DESC *descriptions,
                                  void **values);
// Binds every parameter's value to ":i<n>" by its type. A 64-bit integer
// goes as a VARNUM made in a buffer of the stream's, the caller's value left
// as it is. 0; -114 for a type that cannot be bound; -12; -51 (recorded,
// the statement released).
int32_t db_stream_set_parameter_values(DB_STREAM *stream, DB_SDA *statement);
// Frees the stream's VARNUM buffers of its parameters.
void db_stream_free_parameter_buffers(DB_STREAM *stream);
