// The annotation and CAD companions of a fetched row of an SDO layer: the
// "VL_ANNO_CAD_DATA" value (the header of the whole feature as written,
// then its annotation and CAD tail) appended to the feature read from the
// row's geometry, and the "VL_ANNO_TEXT" value handed to the caller's
// annotation. Both are read from the stream's query at the positions its
// select list gave them (DB_FEATURE_COLUMNS).
#pragma once

#include <stdint.h>

struct DB_STREAM;
struct VL_SHAPE;

// Appends the row's stored tail to the compressed feature: its length and
// its annotation and CAD flags go into the feature's header, the geometry
// flags stay the feature's. Nothing without the CAD column, for a NULL
// value, or a value of only its header. 0; -12; -27 for a value shorter
// than a header or a feature without one; -51 for a failed or short read
// (logged "S_copy_LOB_feature::OCILobRead error (%d)\n", recorded on the
// stream).
int32_t db_sqltype_merge_cad_value(DB_STREAM *stream, int32_t row, VL_SHAPE *feature);

// The row's annotation text into the record's annotation, when the query
// has the text column and the record an annotation: the text (at most 255
// characters), or "" for a NULL value.
void db_sqltype_copy_anno_text(const DB_STREAM *stream, int32_t row, VL_SHAPE *target);
