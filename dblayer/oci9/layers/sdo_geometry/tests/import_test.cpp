// Geometry records imported into shape buffers.
#include <cmath>

#include "layers/sdo_geometry/densify.h"
#include "layers/sdo_geometry/ovra_arc.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

// The points of a line or area buffer (x, y pairs).
std::vector<double> points_of(const Bytes &bytes)
{
  const int32_t parts = value_at<int32_t>(bytes, 36), points = value_at<int32_t>(bytes, 40);
  std::vector<double> xy(2 * static_cast<size_t>(points));
  std::memcpy(xy.data(), bytes.data() + 44 + 4 * parts, xy.size() * sizeof(double));
  return xy;
}

TEST(Import, GeometryTypes)
{
  const struct {
    uint32_t gtype;
    int32_t size, type;
  } cases[] = {
      {2000, 4, 0}, {4000, 4, 0}, {2004, 0, -1}, {3304, 0, -1}, {4004, 0, 0},
      {2008, 0, 0}, {5001, 0, 0}, {1001, 0, 0},  {2301, 0, 0},  {3401, 0, 0},
      {2013, 0, 0}, {3300, 0, 0}, {2001, 20, 1}, {4401, 20, 1}, {2005, 40, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.gtype);
    const auto dimension = static_cast<int32_t>(c.gtype / 1000);
    const Record record =
        make_sdo(c.gtype, {{1, 1, 1}},
                 std::vector<double>(
                     dimension >= 2 && dimension <= 4 ? static_cast<size_t>(dimension) : 2, 0));
    if (c.type == 8)
      record->ordinate_count = 0; // an empty multipoint
    const Imported imported = import_record(record.get());
    EXPECT_EQ(imported.bytes.size(), static_cast<size_t>(c.size));
    EXPECT_EQ(imported.type, c.type);
    EXPECT_EQ(imported.orientation_unknown, 0);
  }
}

// The point's type follows the layer; its values follow the gtype.
TEST(Import, Points)
{
  const struct {
    const char *name;
    uint32_t gtype;
    std::vector<double> ordinates;
    bool layer_z, layer_m, ids;
    int32_t type;
    std::vector<double> values;
  } cases[] = {
      {"3D point, no measures", 3001, {1, 2, 3}, false, false, false, 9, {1, 2, 3}},
      {"3D point, measured layer", 3001, {1, 2, 3}, false, true, false, 21, {1, 2, 3}},
      {"measured 3D point", 3301, {1, 2, 3}, false, true, false, 21, {1, 2, 3}},
      {"4D point, z and measure layer", 4001, {1, 2, 3, 4}, true, true, false, 11, {1, 2, 3, 4}},
      {"measure third", 4301, {1, 2, 3, 4}, true, true, false, 11, {1, 2, 4, 3}},
      {"2D point, z layer", 2001, {1, 2}, true, false, false, 9, {1, 2, 0}},
      {"4D point, z layer", 4001, {1, 2, 3, 4}, true, false, false, 9, {1, 2, 3}},
      {"point form", 2001, {}, false, false, false, 1, {5, 6}},
      {"with id",
       3001,
       {1, 2, 3},
       false,
       false,
       true,
       static_cast<int32_t>(sdo::kGeneralPoint | sdo::kIdsBit | sdo::kHasZBit),
       {1, 2, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Record record = make_sdo(c.gtype, {{1, 1, 1}}, c.ordinates, c.layer_z, c.layer_m);
    record->point_x = 5;
    record->point_y = 6;
    record->has_ids = c.ids;
    record->point_id = 42;
    const Imported imported = import_record(record.get());
    EXPECT_EQ(imported.type, c.type);
    const size_t size = 4 + 8 * c.values.size() + (c.ids ? 4 : 0);
    ASSERT_EQ(imported.bytes.size(), size);
    EXPECT_EQ(value_at<int32_t>(imported.bytes, 0), c.type);
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(value_at<double>(imported.bytes, 4 + 8 * i), c.values[i]) << i;
    if (c.ids)
      EXPECT_EQ(value_at<int32_t>(imported.bytes, size - 4), 42);
  }
}

TEST(Import, Multipoints)
{
  const Record plain = make_sdo(2005, {{1, 1, 3}}, {4, 1, 2, 5, 3, 0});
  const Imported imported = import_record(plain.get());
  EXPECT_EQ(imported.type, 8);
  ASSERT_EQ(imported.bytes.size(), 88u);
  EXPECT_EQ(value_at<double>(imported.bytes, 4), 2);
  EXPECT_EQ(value_at<double>(imported.bytes, 12), 0);
  EXPECT_EQ(value_at<double>(imported.bytes, 20), 4);
  EXPECT_EQ(value_at<double>(imported.bytes, 28), 5);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, 36), 3);

  // Measures third in a measured layer: the m block holds them.
  const Record measured = make_sdo(3005, {{1, 1, 2}}, {0, 0, 7, 1, 1, 9}, false, true);
  const Imported with_m = import_record(measured.get());
  EXPECT_EQ(with_m.type, 28);
  ASSERT_EQ(with_m.bytes.size(), size_t{40 + 32 + 16 + 16});
  EXPECT_EQ(value_at<double>(with_m.bytes, 72), 7); // range
  EXPECT_EQ(value_at<double>(with_m.bytes, 80), 9);
  EXPECT_EQ(value_at<double>(with_m.bytes, 88), 7); // values
  EXPECT_EQ(value_at<double>(with_m.bytes, 96), 9);
}

// Oracle's counter-clockwise exterior comes back clockwise; a compound ring
// is kept as stored and said to be of unknown orientation.
TEST(Import, RingOrientation)
{
  const Record ring = make_sdo(2003, {{1, 1003, 1}}, {0, 0, 2, 0, 2, 2, 0, 2, 0, 0});
  const Imported exterior = import_record(ring.get());
  EXPECT_EQ(exterior.type, 5);
  EXPECT_EQ(exterior.orientation_unknown, 0);
  EXPECT_EQ(points_of(exterior.bytes), (std::vector<double>{0, 0, 0, 2, 2, 2, 2, 0, 0, 0}));

  const Record compound =
      make_sdo(2003, {{1, 1005, 2}, {1, 2, 1}, {5, 2, 2}}, {0, 0, 2, 0, 3, 1, 2, 2, 0, 0});
  const Imported kept = import_record(compound.get());
  EXPECT_EQ(kept.orientation_unknown, 1);
  EXPECT_EQ(kept.type, static_cast<int32_t>(sdo::kGeneralArea | sdo::kCurvesBit));
  EXPECT_EQ(points_of(kept.bytes), (std::vector<double>{0, 0, 2, 0, 3, 1, 0, 0}));
}

TEST(Import, OptimizedRectangle)
{
  const Record record = make_sdo(2003, {{1, 1003, 3}}, {0, 0, 2, 1});
  const Imported imported = import_record(record.get());
  EXPECT_EQ(imported.type, 5);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, 36), 1);
  EXPECT_EQ(points_of(imported.bytes), (std::vector<double>{0, 0, 0, 1, 2, 1, 2, 0, 0, 0}));
  EXPECT_EQ(value_at<double>(imported.bytes, 20), 2); // box xmax
  EXPECT_EQ(value_at<double>(imported.bytes, 28), 1); // box ymax
}

// One curve record: start index, segment type 1, centre, bits.
TEST(Import, ArcString)
{
  const Record record = make_sdo(2002, {{1, 2, 2}}, {1, 0, 0, 1, -1, 0});
  const Imported imported = import_record(record.get());
  ASSERT_EQ(imported.type, static_cast<int32_t>(sdo::kGeneralLine | sdo::kCurvesBit));
  EXPECT_EQ(points_of(imported.bytes), (std::vector<double>{1, 0, -1, 0}));
  const size_t curves = 44 + 4 + 32;
  ASSERT_EQ(imported.bytes.size(), curves + 4 + 28);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, curves), 1);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, curves + 4), 0);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, curves + 8), 1);
  EXPECT_NEAR(value_at<double>(imported.bytes, curves + 12), 0, 1e-15);
  EXPECT_NEAR(value_at<double>(imported.bytes, curves + 20), 0, 1e-15);
  EXPECT_EQ(value_at<int32_t>(imported.bytes, curves + 28),
            OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE);
  // The box holds the arc's top.
  EXPECT_NEAR(value_at<double>(imported.bytes, 28), 1, 1e-15);
}

// A circle by three points anywhere on it (here Oracle's own example)
// becomes one full-circle arc around its centre, clockwise as an exterior.
TEST(Import, CircleThroughThreePoints)
{
  for (const uint32_t gtype : {2003u, 3003u}) {
    SCOPED_TRACE(gtype);
    const std::vector<double> ordinates = gtype == 2003
                                              ? std::vector<double>{8, 7, 10, 9, 8, 11}
                                              : std::vector<double>{8, 7, 1, 10, 9, 1, 8, 11, 1};
    const Record record = make_sdo(gtype, {{1, 1003, 4}}, ordinates, gtype == 3003);
    const Imported imported = import_record(record.get());
    ASSERT_GT(imported.bytes.size(), 0u);
    EXPECT_EQ(points_of(imported.bytes), (std::vector<double>{8, 7, 8, 7}));
    const size_t curve = imported.bytes.size() - 28;
    EXPECT_EQ(value_at<int32_t>(imported.bytes, curve), 0);
    EXPECT_NEAR(value_at<double>(imported.bytes, curve + 8), 8, 1e-12);
    EXPECT_NEAR(value_at<double>(imported.bytes, curve + 16), 9, 1e-12);
    EXPECT_EQ(value_at<int32_t>(imported.bytes, curve + 24), 0); // clockwise, full circle
    uint8_t *dense = nullptr;
    int32_t size = 0;
    ASSERT_EQ(DensifyOVRAGeometry(imported.bytes.data(),
                                  static_cast<int32_t>(imported.bytes.size()), &dense, &size),
              0);
    ASSERT_NE(dense, nullptr);
    const Shape circle = shape_of(Bytes(dense, dense + size));
    std::free(dense);
    double area = 0;
    VL_ENVELOPE box{};
    ASSERT_EQ(GkShapeGetArea(circle.get(), 0, &area), GK_SUCCESS);
    ASSERT_EQ(GkShapeGetExtent(circle.get(), 0, &box), GK_SUCCESS);
    EXPECT_NEAR(area, 4 * OVRA_PI, 0.01);
    EXPECT_NEAR(box.minx, 6, 0.01);
    EXPECT_NEAR(box.maxy, 11, 0.01);
  }
}

// Element offsets and counts that do not fit the ordinates leave an empty
// buffer; nothing is read past the arrays.
TEST(Import, MalformedGeometries)
{
  const std::vector<double> square{0, 0, 2, 0, 2, 2, 0, 2, 0, 0};
  const struct {
    const char *name;
    uint32_t gtype;
    std::vector<sdoTRIPLET> elements;
    std::vector<double> ordinates;
  } cases[] = {
      {"offset 0", 2003, {{0, 1003, 1}}, square},
      {"offset past the ordinates", 2002, {{1, 2, 1}, {13, 2, 1}}, square},
      {"offset inside a point", 2002, {{2, 2, 1}}, square},
      {"offsets falling back", 2006, {{5, 2, 1}, {1, 2, 1}}, square},
      {"ordinates not whole points", 3002, {{1, 2, 1}}, square},
      {"missing subelements", 2002, {{1, 4, 3}, {1, 2, 1}}, square},
      {"negative subelements", 2002, {{1, 4, -1}}, square},
      {"unknown subelement", 2002, {{1, 4, 2}, {1, 2, 1}, {5, 2, 3}}, square},
      {"subelement without its shared point", 2002, {{1, 4, 2}, {1, 2, 1}, {11, 2, 1}}, square},
      {"even arc string", 2002, {{1, 2, 2}}, {0, 0, 1, 1, 2, 0, 3, 1}},
      {"collinear arc", 2002, {{1, 2, 2}}, {0, 0, 1, 1, 2, 2}},
      {"repeated arc point", 2002, {{1, 2, 2}}, {0, 0, 0, 0, 2, 2}},
      {"circle of two points", 2003, {{1, 1003, 4}}, {0, 0, 1, 1}},
      {"rectangle of one point", 2003, {{1, 1003, 3}}, {0, 0}},
      {"empty line", 2002, {{1, 2, 1}}, {}},
      {"multipoint ids missing", 2005, {{1, 1, 2}}, {0, 0, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Record record = make_sdo(c.gtype, c.elements, c.ordinates);
    if (c.gtype == 2005)
      record->has_ids = 1;
    const Imported imported = import_record(record.get(), 64);
    EXPECT_TRUE(imported.bytes.empty());
    EXPECT_EQ(imported.type, 0);
  }
  // Arrays the counts announce but the record lacks.
  Record missing = make_sdo(2002, {}, {});
  missing->element_count = 1;
  EXPECT_TRUE(import_record(missing.get()).bytes.empty());
}

// The caller's buffer is kept while it is large enough, else replaced by
// one of the size needed: 44 bytes, 20 per point, 28 per arc.
TEST(Import, BufferReuse)
{
  const Record line = make_sdo(2002, {{1, 2, 2}}, {1, 0, 0, 1, -1, 0});
  int32_t capacity = 16, size = 0, type = 0, unknown = 0;
  auto *buffer = static_cast<uint8_t *>(std::malloc(16));
  ImportFromSDOGeometry(line.get(), &capacity, &buffer, &size, &type, &unknown);
  EXPECT_EQ(capacity, 44 + 2 * 20 + 28);
  EXPECT_EQ(size, 44 + 4 + 32 + 4 + 28);
  uint8_t *kept = buffer;
  const Record point = make_sdo(2001, {{1, 1, 1}}, {1, 2});
  ImportFromSDOGeometry(point.get(), &capacity, &buffer, &size, &type, &unknown);
  EXPECT_EQ(buffer, kept);
  EXPECT_EQ(capacity, 44 + 2 * 20 + 28);
  EXPECT_EQ(size, 20);
  std::free(buffer);
}

} // namespace
} // namespace sdo_test
