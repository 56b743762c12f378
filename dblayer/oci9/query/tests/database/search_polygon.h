// A polygon of a layer's coordinate reference with its envelope, compressed
// under the layer's flags: the shape a search filter takes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layers/writes/tests/database/feature_fixture.h"
#include "ops/nvelop.h"

namespace vlmdb::test
{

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

} // namespace vlmdb::test
