// The SDO_GEOMETRY bind buffers of a stream whose layer keeps its shapes
// in an MDSYS.SDO_GEOMETRY column: their allocation (with the layer's
// dimension information), the binds of the geometry constructor
// (":gtype1", ":srid1", ":elem_info1", ":ordinates1", ":point") and the
// conversion of the stream's current feature into them.
//
// The layer storage is not built yet: every operation answers -83.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

struct DB_STREAM;

int32_t db_sqltype_allocate_buffers(DB_STREAM *stream);
int32_t db_sqltype_bind_columns(DB_STREAM *stream, DB_SDA *statement);
int32_t db_sqltype_buffer_feature(DB_STREAM *stream);
