// The point of a house number along a chain's shape, interpolated from the
// chain's address range.
#ifndef QRAN_SCORING_LOCATION_H
#define QRAN_SCORING_LOCATION_H

#include "qran_records.h"

#include <cstdint>
#include <vector>

// Places the house number on the shape, whose points run from the range's
// `from` end to its `to` end; a range that runs downward reverses the
// points in place. A shape without points gives (0, 0); one that is too
// short, or a number outside the range, gives its first or last point.
_ESIPoint InterpolateLocation(std::vector<_ESIPoint> &points, int32_t from, int32_t to,
                              int32_t house);

#endif
