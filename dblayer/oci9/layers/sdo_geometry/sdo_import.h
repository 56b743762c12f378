// Geometry records (sdo_geometry.h) into shape buffers. Hidden from the
// library's exported symbols.
#pragma once

#include <stdint.h>

#include <vector>

#include "layers/sdo_geometry/sdo_geometry.h"

#pragma GCC visibility push(hidden)

extern "C" {

// Writes the shape buffer of a geometry whose has-z and has-m flags are the
// layer's into *buffer (*capacity bytes from malloc, replaced by a buffer
// of the size needed when it is smaller). A geometry that cannot be read -
// an unknown gtype, an element or count that does not fit the ordinates,
// an unknown compound subelement, an arc whose points are collinear or
// repeated - leaves *size 0 and *type 0; a collection leaves *size 0 and
// *type as it was. Polygons of known orientation have their straight rings
// reversed in the record itself first; *orientation_unknown is 1 when a
// polygon kept the ring order it was stored with, else 0.
void ImportFromSDOGeometry(sdoGEOMETRY *record, int32_t *capacity, uint8_t **buffer, int32_t *size,
                           int32_t *type, int32_t *orientation_unknown);

// The importers of each kind; the same results. An unknown geometry is
// the type code 0 alone.
void ImportFromSDOUnknown(int32_t *capacity, int32_t *size, int32_t *type, uint8_t **buffer);
void ImportFromSDOPoint(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size, int32_t *type,
                        uint8_t **buffer);
void ImportFromSDOMultipoint(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size,
                             int32_t *type, uint8_t **buffer);
void ImportFromSDOPoly(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size, int32_t *type,
                       uint8_t **buffer);

} // extern "C"

namespace sdo
{

// Where a point's z value and measure sit among its `dimension` ordinates
// (-1: not taken). Two ordinates carry neither; with three, the third is
// the measure of a measured gtype (3301), or in a layer with measures and
// no z values, else the z value; with four, z then measure, or measure
// then z when the gtype puts the measure third (4301).
struct OrdinateLayout {
  int32_t dimension;
  int32_t z;
  int32_t m;
};
OrdinateLayout ordinate_layout(uint32_t gtype, bool layer_z, bool layer_m);

// The record's arrays hold the counts it gives, and its ordinates whole
// points of the gtype's dimension.
bool counts_fit(const sdoGEOMETRY *record);

// Hands the written bytes over: the caller's buffer is replaced by one of
// `needed` bytes when its capacity is smaller. false when memory runs out,
// with the buffer freed and the capacity 0.
bool deliver(const std::vector<uint8_t> &bytes, int64_t needed, int32_t *capacity, uint8_t **buffer,
             int32_t *size);

} // namespace sdo

#pragma GCC visibility pop
