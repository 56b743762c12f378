/* A GkShape over vectors owned by the test. */
#ifndef GK_OPS_TESTS_TEST_SHAPE_H
#define GK_OPS_TESTS_TEST_SHAPE_H

#include <cstdint>
#include <vector>

#include "gk_types.h"

namespace gktest {

constexpr GkSysPoint kSeparator = {-1, 0};

struct TestShape {
  std::vector<GkSysPoint> points;
  std::vector<int64_t> z;
  std::vector<int64_t> m;
  GkShape shape{};

  TestShape(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts, std::vector<int64_t> zs = {}, std::vector<int64_t> ms = {})
      : points(std::move(pts)), z(std::move(zs)), m(std::move(ms)) {
    shape.kind = kind;
    shape.numPoints = static_cast<int32_t>(points.size());
    shape.capacity = shape.numPoints;
    shape.points = points.data();
    shape.zValues = z.empty() ? nullptr : z.data();
    shape.mValues = m.empty() ? nullptr : m.data();
  }
  TestShape(const TestShape &) = delete;
  TestShape &operator=(const TestShape &) = delete;

  GkShape *operator->() { return &shape; }
  GkShape *get() { return &shape; }

  /* The points in use after an operation changed the count. */
  std::vector<GkSysPoint> used() const { return {points.begin(), points.begin() + shape.numPoints}; }
};

/* A closed axis-parallel rectangle, counter-clockwise unless reversed. */
inline std::vector<GkSysPoint> rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool clockwise = false) {
  if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

inline std::vector<GkSysPoint> concat(std::initializer_list<std::vector<GkSysPoint>> pieces) {
  std::vector<GkSysPoint> all;
  for (const auto &p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

} // namespace gktest

inline bool operator==(const GkSysPoint &a, const GkSysPoint &b) { return a.x == b.x && a.y == b.y; }

#include <ostream>
inline std::ostream &operator<<(std::ostream &os, const GkSysPoint &p) { return os << "(" << p.x << "," << p.y << ")"; }

#endif
