// Shapes of a well-known-binary layer: a shape record written as OGC
// well-known binary for the feature table's points column, and a stored
// value read back into a shape record with its compressed buffer.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"
#include "vlm_shape.h"

extern "C" {

// Writes the shape as well-known binary into *buffer (made, or grown to
// exactly the size needed, when null or smaller than *capacity says; a
// larger buffer is reused as it is) and its byte count into *size. The
// record is left as it came, its first four bytes included. 0; -65 for a
// null buffer pointer; -12; a mapped geometry status (also for a shape
// without points, with the buffer as it was).
int32_t db_feature_to_wkb(VL_SHAPE *shape, const VL_COORDREF *coordref, uint8_t **buffer,
                          int32_t *capacity, int32_t *size);
// Reads `length` bytes of well-known binary into the record, which is
// released and cleared first, then holds the points and their compressed
// form under the layer's flags (the caller frees it with
// VLS_comp_feature_free). 0; -65 for a null record or layer; a mapped
// geometry status with the record untouched for bytes the geometry library
// refuses; the compression's status with the record released.
int32_t db_comp_feature_from_wkb(const uint8_t *wkb, int32_t length, const VL_LAYERINFO *layer,
                                 VL_SHAPE *shape);
}
