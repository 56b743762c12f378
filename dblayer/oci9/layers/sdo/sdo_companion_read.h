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

// Appends the stored CAD value's tail (the value's bytes after its 8-byte
// header) to the feature's compressed form: the header's length covers
// both, its annotation and CAD flags become the stored header's, its
// geometry flags stay the feature's. Nothing for a value of only its
// header. 0; -12; -27 for a value shorter than a header or whose header's
// annotation flags are no one-byte varLONG, a feature without a header, or
// a total beyond 32 bits.
int32_t db_sqltype_append_cad_tail(VL_SHAPE *feature, int32_t eflags, const uint8_t *value,
                                   int64_t length);
// The same with the row's "VL_ANNO_CAD_DATA" value, read whole through its
// locator. Nothing without the CAD column or for a NULL value. Its
// statuses, and -51 for a failed or short read (logged
// "S_copy_LOB_feature::OCILobRead error (%d)\n", recorded on the stream).
int32_t db_sqltype_merge_cad_value(DB_STREAM *stream, int32_t row, VL_SHAPE *feature);

// The row's annotation text into the record's annotation, when the query
// has the text column and the record an annotation: the text (at most 255
// characters), or "" for a NULL value.
void db_sqltype_copy_anno_text(const DB_STREAM *stream, int32_t row, VL_SHAPE *target);
