// The shapes and shape filters of the search tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layers/writes/tests/database/feature_fixture.h"
#include "ops/nvelop.h"
#include "vlm_filter.h"

namespace vlmdb::test
{

// A polygon of a layer's coordinate reference with its envelope, compressed
// under the layer's flags: the shape a search filter takes.
inline std::unique_ptr<Shape> search_polygon(const VL_LAYERINFO &layer,
                                             const std::vector<VL_POINT> &points)
{
  auto shape = std::make_unique<Shape>(layer.coordref);
  GkShape *g = &shape->record.geometry;
  EXPECT_EQ(GkShapeGeneratePolygon(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                   nullptr, nullptr, g),
            0);
  EXPECT_EQ(GksNvelop(g), 0);
  EXPECT_EQ(VLS_feature_compress(&shape->record, layer.eflags), 0);
  return shape;
}

// A filter of the shape by the search method, true when it holds.
inline VL_FILTER shape_filter(Shape &shape, int32_t method)
{
  VL_FILTER f{};
  f.filter_type = VL_SHAPE_FILTER;
  f.filter.shape = &shape.record;
  f.method = method;
  f.truth = 1;
  return f;
}

} // namespace vlmdb::test
