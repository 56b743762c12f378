// The start and release of a stream's updates (their record,
// DB_STREAM_UPDATE: core/stream/parts/update_state.h).
#pragma once

#include "core/stream/parts/update_state.h"

struct DB_STREAM;

void db_stream_update_init(DB_STREAM *stream);
// Releases the UPDATE and the XML column list; the stream is ready for a
// new update.
void db_stream_update_release(DB_STREAM *stream);
