// Builders of small shapes in system units for the tests.
#ifndef GEOMETRY_SHAPE_TESTS_SHAPE_FIXTURE_H
#define GEOMETRY_SHAPE_TESTS_SHAPE_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "gk_shape.h"
#include "shape/gks_shape.h"

struct ShapeDeleter {
  void operator()(GkShape *shape) const {
    if (shape != nullptr) {
      shape->flags &= static_cast<uint16_t>(~GK_READ_ONLY_FLAG);
      GkShapeFree(shape);
    }
  }
};
using ShapePtr = std::unique_ptr<GkShape, ShapeDeleter>;

inline ShapePtr new_shape(const VL_COORDREF *coordref = nullptr) {
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(coordref, &shape), GK_SUCCESS);
  return ShapePtr(shape);
}

// Separator entry between parts.
inline constexpr GkSysPoint kSep{-1, 0};

// A shape of the given kind holding exactly these entries; z and m arrays
// are added when given (one value per entry).
inline ShapePtr make_shape(GK_SHAPE_KIND kind, const std::vector<GkSysPoint> &points,
                           const std::vector<int64_t> &z = {},
                           const std::vector<int64_t> &m = {}) {
  ShapePtr shape = new_shape();
  const auto n = static_cast<int32_t>(points.size());
  EXPECT_EQ(GksShapeAllocate(shape.get(), n, z.empty() ? 0 : 1, m.empty() ? 0 : 1), GK_SUCCESS);
  for (int32_t i = 0; i < n; ++i) {
    shape->points[i] = points[static_cast<size_t>(i)];
    if (!z.empty()) shape->zValues[i] = z[static_cast<size_t>(i)];
    if (!m.empty()) shape->mValues[i] = m[static_cast<size_t>(i)];
  }
  shape->numPoints = n;
  shape->kind = kind;
  return shape;
}

inline std::vector<GkSysPoint> entries(const GkShape *shape) {
  return std::vector<GkSysPoint>(shape->points, shape->points + shape->numPoints);
}

inline bool operator==(const GkSysPoint &a, const GkSysPoint &b) {
  return a.x == b.x && a.y == b.y;
}

inline void PrintTo(const GkSysPoint &p, std::ostream *os) { *os << "(" << p.x << "," << p.y << ")"; }

#endif
