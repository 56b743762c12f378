/* The benchmark's inputs, drawn from fixed seeds. */
#include "workloads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "ops/gmath.h"
#include "ops/nvelop.h"

namespace bench
{

namespace
{

/* A star-shaped ring, counter-clockwise, radius jittered per vertex. */
Points star(std::mt19937_64 &rng, int64_t cx, int64_t cy, int vertices)
{
  std::uniform_real_distribution<double> radius(8.0e6, 1.0e7);
  Points points;
  for (int i = 0; i < vertices; ++i) {
    const double angle = 2 * std::numbers::pi * i / vertices;
    const double r = radius(rng);
    points.push_back(
        {cx + std::llround(r * std::cos(angle)), cy + std::llround(r * std::sin(angle))});
  }
  points.push_back(points.front());
  return points;
}

/* A line wandering eastward, turning by up to a right angle at each vertex. */
Points wanderingLine(std::mt19937_64 &rng, int vertices)
{
  std::uniform_real_distribution<double> turn(-std::numbers::pi / 2, std::numbers::pi / 2);
  Points points{{10000000, 20000000}};
  double heading = 0;
  for (int i = 1; i < vertices; ++i) {
    heading = std::clamp(heading + turn(rng), -std::numbers::pi / 2, std::numbers::pi / 2);
    const GkSysPoint &last = points.back();
    points.push_back({last.x + std::llround(20000 * std::cos(heading)),
                      last.y + std::llround(20000 * std::sin(heading))});
  }
  return points;
}

} // namespace

Workloads makeWorkloads()
{
  std::mt19937_64 rng(42);
  Workloads w;
  w.starA = star(rng, 20000000, 20000000, 10000);
  w.starB = star(rng, 26000000, 23000000, 10000);
  w.line = wanderingLine(rng, 1000);
  w.area = star(rng, 20000000, 20000000, 1000);
  std::uniform_int_distribution<int64_t> coordinate(9000000, 31000000);
  w.cloud.resize(1000000);
  for (GkSysPoint &p : w.cloud)
    p = {coordinate(rng), coordinate(rng)};
  w.bufferDistance = 50000;
  w.smallStar = star(rng, 20000000, 20000000, 100);
  w.polygonBufferDistance = 100000;
  return w;
}

GkShape engineShape(GK_SHAPE_KIND kind, Points &points)
{
  GkShape shape{};
  shape.kind = kind;
  shape.numPoints = static_cast<int32_t>(points.size());
  shape.capacity = shape.numPoints;
  shape.points = points.data();
  GksNvelop(&shape);
  if (kind == GK_SHAPE_AREA)
    shape.area = GksShapeArea(&shape);
  return shape;
}

} // namespace bench
