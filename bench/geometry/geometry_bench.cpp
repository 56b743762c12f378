/* Times the area overlay and union of two 10,000-vertex polygons and
   1,000,000 point-in-area tests against a 1,000-vertex polygon. */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "ops/overlay.h"
#include "ops/pipclust.h"

namespace {

/* An area over owned points with its cache filled. */
struct Polygon {
  std::vector<GkSysPoint> points;
  GkShape shape{};

  /* A star-shaped ring: counter-clockwise, radius jittered per vertex. */
  Polygon(std::mt19937_64 &rng, int64_t cx, int64_t cy, int vertices) {
    std::uniform_real_distribution<double> radius(8.0e6, 1.0e7);
    for (int i = 0; i < vertices; ++i) {
      const double angle = 2 * std::numbers::pi * i / vertices;
      const double r = radius(rng);
      points.push_back({cx + std::llround(r * std::cos(angle)), cy + std::llround(r * std::sin(angle))});
    }
    points.push_back(points.front());
    shape.kind = GK_SHAPE_AREA;
    shape.numPoints = static_cast<int32_t>(points.size());
    shape.capacity = shape.numPoints;
    shape.points = points.data();
    GksNvelop(&shape);
    shape.area = GksShapeArea(&shape);
  }
};

template <class F> double seconds(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
  std::mt19937_64 rng(42);
  Polygon a(rng, 20000000, 20000000, 10000), b(rng, 26000000, 23000000, 10000);

  GksOverlayResult result{};
  GK_ERROR_CODE rc = GK_SUCCESS;
  const double overlay = seconds([&] { rc = GksOverlay(&a.shape, &b.shape, &result, GK_OVERLAY_MIN_AREA, GK_OVERLAY_MAX_THINNESS); });
  std::printf("overlay of 2 x 10000 vertices: %.3f s (status %d, both %d points)\n", overlay, rc,
              result.both ? result.both->numPoints : 0);
  GksFreeOverlay(&result);

  /* Crossings add points: room for far more than the inputs hold. */
  std::vector<GkSysPoint> targetPoints(8 * (a.points.size() + b.points.size()));
  GkShape target{};
  target.points = targetPoints.data();
  target.capacity = static_cast<int32_t>(targetPoints.size());
  const double unionTime = seconds([&] { rc = GksUnionAreas(&a.shape, &b.shape, &target); });
  std::printf("union of 2 x 10000 vertices: %.3f s (status %d, %d points)\n", unionTime, rc, target.numPoints);

  Polygon area(rng, 20000000, 20000000, 1000);
  std::uniform_int_distribution<int64_t> coordinate(9000000, 31000000);
  std::vector<GkSysPoint> samples(1000000);
  for (GkSysPoint &p : samples) p = {coordinate(rng), coordinate(rng)};
  GkShape cloud{};
  cloud.kind = GK_SHAPE_MULTIPOINT;
  cloud.numPoints = static_cast<int32_t>(samples.size());
  cloud.capacity = cloud.numPoints;
  cloud.points = samples.data();
  std::vector<int32_t> inside(samples.size());
  int32_t count = 0;
  const double pip = seconds([&] { count = GksClpip(&area.shape, &cloud, inside.data()); });
  std::printf("1000000 points against 1000 vertices: %.3f s (%d inside)\n", pip, count);
  return 0;
}
