// The packed shapes of a box's shape area. The current forms place points
// relative to the box's shape origin in units of 2^shift millionths; the
// version-1 forms in units of 8 millionths relative to the version-1 box
// corner. Every decoder reads only the `available` bytes it is given.
#ifndef QRAN_RECORDS_SHAPE_CODEC_H
#define QRAN_RECORDS_SHAPE_CODEC_H

#include "qran_records.h"

#include <cstdint>
#include <vector>

// How a shape is placed: the origin, the shift of the current forms and
// the largest point count a shape may have.
struct ShapeFrame {
  _ESIPoint origin{0, 0};
  int32_t shift = 0;
  int32_t max_points = 0;
};

// The point count and packed size that the first bytes of a current shape
// announce (1 byte is enough for every kind but 11, which needs 2). The
// size of kind 10 is the largest its count allows.
void ShapeKindSize(const uint8_t *bytes, int32_t available, int32_t &count, int32_t &size);

// Decodes one current shape of any kind into `points` (replacing them):
// the packed size. Raises CQranX (1, 24) when the shape runs past the
// available bytes or has more than the frame's largest point count.
int32_t UnpackShape(const uint8_t *bytes, int32_t available, const ShapeFrame &frame,
                    std::vector<_ESIPoint> &points);

// Decodes one version-1 shape, as UnpackShape.
int32_t UnpackArc(const uint8_t *bytes, int32_t available, const ShapeFrame &frame,
                  std::vector<_ESIPoint> &points);

// Whether p lies on the segment a-b within the tolerance (t.x across a
// steep segment, t.y across a flat one).
bool LocOnSegment(_ESIPoint p, _ESIPoint a, _ESIPoint b, _ESIPoint tolerance);

#endif
