// Automatic logging of the ids of a stream's rows into an open log file,
// once the log file has been found to belong to the table or layer the
// stream works on.
#pragma once

#include <stdint.h>

#include "core/stream/parts/auto_log.h"
#include "vlm_layerinfo.h"

struct DB_STREAM;

// Switches automatic logging into the open log file on after checking that
// it belongs to the stream's table or layer (the stream takes the log
// file's table when it has none). 0; -24 when it belongs elsewhere; -77 for
// a layer in load-only mode; the failures of the log-file and layer
// look-ups.
int32_t DB_stream_set_auto_log(DB_STREAM *stream, VL_LOG descriptor);
// Switches automatic logging on without the check.
int32_t db_stream_attach_logfile(DB_STREAM *stream, VL_LOG descriptor);
// 0 when the stream may log rows of the layer; -24; -77.
int32_t db_verify_layer_compatibility(DB_STREAM *stream, const VL_LAYERINFO *layer);
