// The SDO_GEOMETRY side of a stream's writes that the query engine keeps:
// the annotation and CAD companion columns of an SDO layer, the NULL
// indicator of the geometry bind slot of a row, and the geometry bind
// buffers of an insert.
#pragma once

#include <stdint.h>

#include "core/stream/parts/sdo_columns.h"

struct DB_STREAM;

// For an SDO layer whose spatial column is among the columns: the SDO flag
// and column index (else the index -1); for an annotation or CAD layer
// (without the layer flag 0x20) whose companions are not listed, the
// extended name list with "VL_ANNO_CAD_DATA" (index count) and, for
// annotation, "VL_ANNO_TEXT" (count + 1). 0; -65 for a stream without a
// layer or a negative count; -12.
int32_t db_sqltype_set_annocad_info(DB_STREAM *stream, char **names, int32_t count);
// Sets the NULL indicator (0 or -1) of the geometry bind values of a row:
// gtype and srid in the element form, the point object in the point form.
// 0; -66 for a row outside the bind rows or another indicator; -12.
int32_t db_sqltype_set_indicator(DB_STREAM *stream, int16_t indicator, int32_t row);
// The geometry bind rows of the stream's insert (its own, or the edit
// cache slot's) for its array size, a 60000-byte CAD buffer for the
// companions, and the constructor's binds; the insert's row counters
// restart. 0; -51 without an insert statement; -12; the allocation's or
// bind's failure.
int32_t db_sqltype_alloc_insert_feature_array(DB_STREAM *stream);
