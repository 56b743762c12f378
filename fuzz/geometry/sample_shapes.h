// Small valid shapes of every kind, built with the library's generators,
// for the seed writers of the readers of shapes.
#ifndef VLM_FUZZ_GEOMETRY_SAMPLE_SHAPES_H
#define VLM_FUZZ_GEOMETRY_SAMPLE_SHAPES_H

#include "gk_generate.h"
#include "gk_shape.h"

#include <memory>
#include <string>
#include <vector>

namespace vlm_fuzz
{

struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using ShapeHandle = std::unique_ptr<GkShape, ShapeFree>;

struct SampleShape {
  std::string name;
  ShapeHandle shape;
};

// Nil, points, lines and areas, with and without parts, z values and measures.
inline std::vector<SampleShape> sample_shapes()
{
  std::vector<SampleShape> samples;
  auto add = [&](const char *name, auto generate) {
    GkShape *shape = nullptr;
    if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS)
      return;
    ShapeHandle handle(shape);
    if (generate(shape) == GK_SUCCESS)
      samples.push_back({name, std::move(handle)});
  };
  const VL_POINT square[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const VL_POINT holed[10] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1},
                              {3, 3}, {5, 3},  {5, 5},   {3, 5},  {3, 3}};
  const VL_POINT twin[10] = {{0, 0},   {4, 0},   {4, 4},   {0, 4},   {0, 0},
                             {10, 10}, {14, 10}, {14, 14}, {10, 14}, {10, 10}};
  const VL_POINT path[5] = {{120.5, 35.25}, {119, 36}, {118.75, 34.5}, {117, 34}, {116, 33}};
  const LFLOAT z[10] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 5};
  const LFLOAT m[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  const int32_t two_parts[2] = {0, 5};
  const int32_t line_parts[2] = {0, 3};
  add("nil", [](GkShape *s) { return GkShapeMakeNil(s); });
  add("point", [&](GkShape *s) { return GkShapeGeneratePoint(1, path, nullptr, nullptr, s); });
  add("point-zm", [&](GkShape *s) { return GkShapeGeneratePoint(1, path, z, m, s); });
  add("multipoint-z", [&](GkShape *s) { return GkShapeGeneratePoint(3, path, z, nullptr, s); });
  add("line",
      [&](GkShape *s) { return GkShapeGenerateLine(3, 1, nullptr, path, nullptr, nullptr, s); });
  add("simple-line-m",
      [&](GkShape *s) { return GkShapeGenerateSimpleLine(5, 1, nullptr, path, nullptr, m, s); });
  add("multiline-z",
      [&](GkShape *s) { return GkShapeGenerateLine(5, 2, line_parts, path, z, nullptr, s); });
  add("polygon", [&](GkShape *s) {
    return GkShapeGeneratePolygon(5, 1, nullptr, square, nullptr, nullptr, s);
  });
  add("polygon-hole-z",
      [&](GkShape *s) { return GkShapeGeneratePolygon(10, 2, two_parts, holed, z, nullptr, s); });
  add("multipolygon-zm",
      [&](GkShape *s) { return GkShapeGeneratePolygon(10, 2, two_parts, twin, z, m, s); });
  add("circle", [](GkShape *s) { return GkShapeGenerateCircle(5, 5, 3, 17, s); });
  return samples;
}

} // namespace vlm_fuzz

#endif
