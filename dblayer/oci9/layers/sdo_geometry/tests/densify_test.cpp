// Arcs of shape buffers replaced by points every 2 degrees.
#include <cmath>
#include <cstdlib>

#include "acceptance_shapes.h"
#include "layers/sdo_geometry/densify.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

struct Densified {
  int32_t status;
  Bytes bytes;
  bool made;
};

Densified densify(const Bytes &buffer)
{
  uint8_t *dense = nullptr;
  int32_t size = -1;
  const int32_t status =
      DensifyOVRAGeometry(buffer.data(), static_cast<int32_t>(buffer.size()), &dense, &size);
  Densified result{status, Bytes(dense, dense + (dense != nullptr ? size : 0)), dense != nullptr};
  std::free(dense);
  return result;
}

TEST(Densify, BuffersWithoutArcsAreLeftAlone)
{
  for (const Bytes &buffer :
       {parts_buffer({GK_BINARY_LINE, {0}, {0, 0, 1, 1}}), point_buffer(GK_BINARY_POINT, {1, 2}),
        parts_buffer({GK_BINARY_GENERAL_LINE, {0}, {0, 0, 1, 1}}),
        multipoint_buffer(static_cast<int32_t>(sdo::kGeneralMultipoint | sdo::kCurvesBit),
                          {0, 0})}) {
    const Densified result = densify(buffer);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.made);
  }
}

// The half circle from (2, 0) to (4, 0) over (3, 1): its start and 88 more
// points between 2 and 176 degrees of its sweep, then the straight rest.
TEST(Densify, LineWithArc)
{
  const Bytes buffer = parts_buffer({GK_BINARY_GENERAL_LINE | static_cast<int32_t>(sdo::kHasZBit),
                                     {0},
                                     {0, 0, 2, 0, 4, 0, 6, 0},
                                     {1, 2, 3, 4},
                                     {},
                                     {},
                                     {{1, 3, 0, OVRA_ARC_NOT_FULL_CIRCLE}}});
  const Densified result = densify(buffer);
  ASSERT_EQ(result.status, 0);
  ASSERT_TRUE(result.made);
  const Bytes &dense = result.bytes;
  EXPECT_EQ(value_at<int32_t>(dense, 0), GK_BINARY_LINE_Z);
  EXPECT_EQ(value_at<int32_t>(dense, 36), 1);
  const int32_t points = value_at<int32_t>(dense, 40);
  ASSERT_EQ(points, 92);
  ASSERT_EQ(dense.size(), size_t{44 + 4 + 16 * 92 + 16 + 8 * 92});
  const size_t xy = 48, z = xy + 16 * 92 + 16;
  EXPECT_EQ(value_at<double>(dense, xy + 16), 2);
  for (int32_t k = 1; k <= 89; ++k) {
    const double x = value_at<double>(dense, xy + 16 * k),
                 y = value_at<double>(dense, xy + 16 * k + 8);
    EXPECT_NEAR(std::hypot(x - 3, y), 1, 1e-12) << k;
    EXPECT_GE(y, 0) << k;
    EXPECT_EQ(value_at<double>(dense, z + 8 * k), 2) << k; // the arc start's z
  }
  EXPECT_EQ(value_at<double>(dense, xy + 16 * 90), 4);
  EXPECT_EQ(value_at<double>(dense, z + 8 * 90), 3);
  EXPECT_EQ(value_at<double>(dense, xy + 16 * 91), 6);
}

// The densified circle and compound ring are areas the trusted reader takes.
TEST(Densify, CurvedAreasBecomeRings)
{
  for (const AcceptanceShape &shape : acceptance_shapes()) {
    if (shape.name != "circle" && shape.name != "compound-ring")
      continue;
    SCOPED_TRACE(shape.name);
    const Densified result = densify(shape.buffer);
    ASSERT_EQ(result.status, 0);
    ASSERT_TRUE(result.made);
    const Shape area = shape_of(result.bytes);
    double measured = 0;
    ASSERT_EQ(GkShapeGetArea(area.get(), 0, &measured), GK_SUCCESS);
    const double expected = shape.name == "circle" ? 4 * OVRA_PI : 4 + OVRA_PI / 2;
    EXPECT_NEAR(measured, expected, 0.01);
  }
}

TEST(Densify, RefusedBuffers)
{
  const Bytes curved = parts_buffer(
      {GK_BINARY_GENERAL_LINE, {0}, {0, 0, 2, 0, 4, 0}, {}, {}, {}, {{0, 1, 0, 0x10}}});
  for (const Bytes &buffer :
       {Bytes{}, Bytes(curved.begin(), curved.end() - 1),
        parts_buffer({GK_BINARY_GENERAL_LINE, {0}, {0, 0, 2, 0}, {}, {}, {}, {{1, 1, 0, 0x10}}})}) {
    const Densified result = densify(buffer);
    EXPECT_EQ(result.status, SDO_INVALID_SHAPE);
    EXPECT_FALSE(result.made);
  }
}

} // namespace
} // namespace sdo_test
