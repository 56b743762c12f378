// Areas exported as optimized rectangles clamped to the geodetic range.
#include "acceptance_shapes.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

Record rectangle_of(const Bytes &buffer, int32_t *status)
{
  return Record(
      ExportToSDOGeometry(buffer.data(), static_cast<int32_t>(buffer.size()), 0, 0, 1, status));
}

// The window's rectangle from (x1, y1) to (x3, y3), as a clockwise ring
// starting at its lower-left corner.
Bytes window(double x1, double y1, double x3, double y3)
{
  return parts_buffer({GK_BINARY_AREA, {0}, {x1, y1, x1, y3, x3, y3, x3, y1, x1, y1}});
}

TEST(OptimizedRectangle, GeodeticRange)
{
  const struct {
    const char *name;
    Bytes buffer;
    int32_t status;
    std::vector<double> ordinates;
  } cases[] = {
      {"inside", window(-10, -20, 30, 40), 0, {-10, -20, 30, 40}},
      {"west", window(-200, 10, -190, 20), SDO_OUTSIDE_GEODETIC_EXTENT, {-180, 10, -190, 20}},
      {"east", window(180, 10, 190, 20), SDO_OUTSIDE_GEODETIC_EXTENT, {180, 10, 180, 20}},
      {"south", window(0, -100, 10, -90), SDO_OUTSIDE_GEODETIC_EXTENT, {0, -90, 10, -90}},
      {"north", window(0, 90, 10, 95), SDO_OUTSIDE_GEODETIC_EXTENT, {0, 90, 10, 90}},
      {"across", window(-170, -95, 170, 95), 0, {-170, -90, 170, 90}},
      {"touching the east edge", window(170, 10, 180, 20), 0, {170, 10, 180, 20}},
      // A ring starting at its upper-right corner: its corners still become
      // the lower-left and upper-right.
      {"ring from the upper right",
       parts_buffer({GK_BINARY_AREA, {0}, {10, 20, 10, 0, 0, 0, 0, 20, 10, 20}}),
       0,
       {0, 0, 10, 20}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t status = -1;
    const Record record = rectangle_of(c.buffer, &status);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(record->gtype, 2003u);
    EXPECT_EQ(elements_of(record.get()), (std::vector<sdoTRIPLET>{{1, 1003, 3}}));
    EXPECT_EQ(ordinates_of(record.get()), c.ordinates);
  }
}

// A rectangle keeps the dimension of its gtype: each corner has all its
// ordinates.
TEST(OptimizedRectangle, CornersOfThreeDimensions)
{
  int32_t status = -1;
  const Record record = rectangle_of(
      parts_buffer({GK_BINARY_AREA_Z, {0}, {0, 0, 0, 2, 4, 2, 4, 0, 0, 0}, {1, 2, 3, 4, 1}}),
      &status);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(record->gtype, 3003u);
  EXPECT_EQ(ordinates_of(record.get()), (std::vector<double>{0, 0, 1, 4, 2, 3}));
}

TEST(OptimizedRectangle, TooFewPoints)
{
  int32_t status = 0;
  EXPECT_EQ(rectangle_of(parts_buffer({GK_BINARY_AREA, {0}, {0, 0, 1, 1}}), &status), nullptr);
  EXPECT_EQ(status, SDO_INVALID_SHAPE);
}

} // namespace
} // namespace sdo_test
