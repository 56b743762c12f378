// Releasing what a stream owns, shared by its close, its delete and the
// destruction of its connection.
#ifndef VLM_CONNECTION_STREAM_MEMBERS_H
#define VLM_CONNECTION_STREAM_MEMBERS_H

#include "vlm_stream.h"

namespace streams
{

// The per-column records of the current operation: coordinate
// references, the row with its values and column definitions, the shape
// flags and the binds with the row-id indicator of an update by id. The
// column count becomes 0; the parameters stay.
void release_result(VL_STREAM &stream);
// The per-column records of the current operation: coordinate
// references, the row with its values and column definitions, the shape
// flags, the parameter arrays (the values are the caller's) and the binds
// with the row-id indicator of an update by id. The column and parameter
// counts become 0.
void release_columns(VL_STREAM &stream);
// The settings a close without reset keeps: the spatial masks and the
// output coordinate reference and transformation.
void release_settings(VL_STREAM &stream);
// Zeroed per-column records for the row's columns (one slot at least):
// shape flags (the row's entity flags too), coordinate references and
// binds. 0 or -13; what was allocated stays for release_result.
VL_ERROR_CODE allocate_column_records(VL_STREAM &stream);
// The decompression state.
void end_inflate(VL_STREAM &stream);

} // namespace streams

#endif
