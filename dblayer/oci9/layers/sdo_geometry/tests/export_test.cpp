// Shape buffers exported to geometry records, element by element.
#include "acceptance_shapes.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

Record export_buffer(const Bytes &buffer, bool layer_z, bool layer_m, bool rectangle,
                     int32_t *status)
{
  return Record(ExportToSDOGeometry(buffer.data(), static_cast<int32_t>(buffer.size()), layer_z,
                                    layer_m, rectangle, status));
}

// A general type code with flag bits.
int32_t general(int32_t code, uint32_t bits)
{
  return static_cast<int32_t>(static_cast<uint32_t>(code) | bits);
}

TEST(Export, AcceptanceShapes)
{
  for (const AcceptanceShape &shape : acceptance_shapes()) {
    SCOPED_TRACE(shape.name);
    int32_t status = -1;
    const Record record =
        export_buffer(shape.buffer, shape.layer_z, shape.layer_m, shape.rectangle, &status);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(status, shape.status);
    EXPECT_EQ(record->gtype, shape.gtype);
    EXPECT_EQ(elements_of(record.get()), shape.elements);
    expect_near(ordinates_of(record.get()), shape.ordinates);
  }
}

TEST(Export, PointFieldsAndShapeFlags)
{
  int32_t status = -1;
  const Record point =
      export_buffer(point_buffer(GK_BINARY_POINT, {3, 4}), true, false, false, &status);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->gtype, 3001u);
  EXPECT_EQ(point->point_x, 3);
  EXPECT_EQ(point->point_y, 4);
  EXPECT_EQ(point->point_z, 0);
  EXPECT_EQ(point->has_z, 0);

  const Record measured = export_buffer(
      point_buffer(general(sdo::kGeneralPoint, sdo::kHasMBit | sdo::kIdsBit), {3, 4, 9}, {77}),
      false, true, false, &status);
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(measured->gtype, 3001u);
  EXPECT_EQ(measured->point_m, 9);
  EXPECT_EQ(measured->point_id, 77);
  EXPECT_EQ(measured->has_m, 1);
  EXPECT_EQ(measured->has_ids, 1);
  EXPECT_EQ(ordinates_of(measured.get()), (std::vector<double>{3, 4, 9}));
}

TEST(Export, MultipointIdsAreCopied)
{
  int32_t status = -1;
  const Record record = export_buffer(
      multipoint_buffer(general(sdo::kGeneralMultipoint, sdo::kHasMBit | sdo::kIdsBit),
                        {0, 0, 1, 1}, {}, {5, 6}, {11, 12}),
      false, false, false, &status);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->gtype, 3005u);
  EXPECT_EQ(ordinates_of(record.get()), (std::vector<double>{0, 0, 5, 1, 1, 6}));
  ASSERT_EQ(record->id_count, 2);
  EXPECT_EQ(record->ids[0], 11);
  EXPECT_EQ(record->ids[1], 12);
}

// Counts that reach past the buffer, indexes outside the points and types
// of no family give no record.
TEST(Export, RefusedBuffers)
{
  const Bytes line = parts_buffer({GK_BINARY_LINE, {0}, {0, 0, 1, 1, 2, 0}});
  auto changed = [&line](size_t offset, int32_t value) {
    Bytes bytes = line;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  // Type code at 0, part count at 36, point count at 40.
  const Bytes too_many_points = changed(40, 0x7fffffff);
  const Bytes negative_parts = changed(36, -1);
  const Bytes curves_missing = changed(0, GK_BINARY_GENERAL_LINE);
  const struct {
    const char *name;
    Bytes buffer;
    int32_t status;
  } cases[] = {
      {"empty", {}, SDO_INVALID_SHAPE},
      {"type 31", {31, 0, 0, 0}, SDO_INVALID_GEOMETRY_TYPE},
      {"truncated point", point_buffer(GK_BINARY_POINT_Z, {1, 2}), SDO_INVALID_SHAPE},
      {"truncated line", Bytes(line.begin(), line.end() - 1), SDO_INVALID_SHAPE},
      {"point count past the end", too_many_points, SDO_INVALID_SHAPE},
      {"negative part count", negative_parts, SDO_INVALID_SHAPE},
      {"part start past the points", parts_buffer({GK_BINARY_LINE, {0, 9}, {0, 0, 1, 1}}),
       SDO_INVALID_SHAPE},
      {"curve from the last point",
       parts_buffer({GK_BINARY_GENERAL_LINE, {0}, {0, 0, 1, 1}, {}, {}, {}, {{1, 0, 0, 0}}}),
       SDO_INVALID_SHAPE},
      {"curve across two parts",
       parts_buffer(
           {GK_BINARY_GENERAL_LINE, {0, 2}, {0, 0, 1, 1, 2, 2, 3, 3}, {}, {}, {}, {{1, 0, 0, 0}}}),
       SDO_INVALID_SHAPE},
      {"curves out of order",
       parts_buffer({GK_BINARY_GENERAL_LINE,
                     {0},
                     {0, 0, 1, 1, 2, 2, 3, 3},
                     {},
                     {},
                     {},
                     {{2, 0, 0, 0}, {1, 0, 0, 0}}}),
       SDO_INVALID_SHAPE},
      {"curve count missing", curves_missing, SDO_INVALID_SHAPE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t status = 0;
    EXPECT_EQ(export_buffer(c.buffer, false, false, false, &status), nullptr);
    EXPECT_EQ(status, c.status);
  }
}

TEST(Export, RingAreas)
{
  const std::vector<double> square = clockwise_square(0, 0, 2);
  EXPECT_DOUBLE_EQ(LinearRingArea(5, square.data()), 4);
  EXPECT_DOUBLE_EQ(LinearRingArea(5, counter_clockwise_square(0, 0, 2).data()), -4);
  // A clockwise half disc below the square's bottom edge adds its area.
  const Bytes buffer =
      parts_buffer({GK_BINARY_GENERAL_AREA, {0}, square, {}, {}, {}, {{3, 1, 0, 0x10}}});
  const int32_t start = 3;
  const uint8_t *body = buffer.data() + buffer.size() - 24;
  EXPECT_NEAR(GeneralRingArea(5, square.data(), 0, 1, &start, &body), 4 + OVRA_PI / 2, 1e-12);
}

} // namespace
} // namespace sdo_test
