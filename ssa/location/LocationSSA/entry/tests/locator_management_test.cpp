// The locator manager and the locator descriptions: input fields as rows
// and a sample shape over the extent of the locator's coordinate reference.
#include "plugin_fixture.h"

#include "le_status.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_ops_api.h"

namespace locator_management_test
{
namespace
{

using namespace plugin_tests;

TEST_F(Plugin, LocatorInputsAreRowsOfNameRequiredSizeAndAlias)
{
  Request request =
      Request{}.code(SSA_SUBFUNCTION_LOCATOR_INPUTS).text(property_string(geocoder()));
  void *handle = nullptr;
  ASSERT_EQ(init(request, &handle), 0) << last_error();
  auto row = describe(handle);
  ASSERT_EQ(row->columns.size(), 4u);
  EXPECT_STREQ(row->columns[0].column_name, "Name");
  EXPECT_STREQ(row->columns[3].column_name, "Alias");
  ASSERT_EQ(exec(handle, *row), 0) << last_error();
  ASSERT_EQ(fetch(handle, *row), 0);
  EXPECT_EQ(row->text(0), "Street");
  EXPECT_EQ(row->small(1), 1);
  EXPECT_EQ(row->number(2), 60);
  EXPECT_EQ(row->text(3), "Address");
  EXPECT_EQ(row->indicators, (std::vector<int16_t>{2, 2, 2, 2}));
  ASSERT_EQ(fetch(handle, *row), 0);
  EXPECT_EQ(row->text(0), "Zone");
  EXPECT_EQ(row->small(1), 0);
  EXPECT_EQ(row->number(2), 10);
  EXPECT_EQ(row->text(3), "Zone");
  EXPECT_EQ(fetch(handle, *row), -4);
}

struct ManagerCase {
  const char *what;
  int32_t code;
  const char *info;
  int32_t status;
  int32_t factory_calls;
  const char *name;
};

TEST_F(Plugin, TheManagerCallsTheFactoryOperationOfItsCode)
{
  const ManagerCase cases[] = {
      {"define", 0, nullptr, 0, 1, ""},
      {"delete", 1, nullptr, 0, 1, ""},
      {"refresh with its info string", 2, "since 2024", 0, 1, "since 2024"},
      {"validate", 3, nullptr, 0, 0, nullptr},
      {"code 4", 4, nullptr, LE_INVALID_LOCMGR_SUBFUNCTION, 0, nullptr},
  };
  for (const ManagerCase &c : cases) {
    Request request;
    request.code(SSA_SUBFUNCTION_LOCATOR_MANAGER).text(property_string(geocoder())).number(c.code);
    if (c.info != nullptr)
      request.text(c.info);
    void *handle = nullptr;
    ASSERT_EQ(init(request, &handle), 0) << c.what << ": " << last_error();
    auto row = describe(handle);
    ASSERT_EQ(row->columns.size(), 1u);
    EXPECT_STREQ(row->columns[0].column_name, "Dummy");
    const Calls before = calls();
    EXPECT_EQ(exec(handle, *row), c.status) << c.what << ": " << last_error();
    const Calls after = calls();
    EXPECT_EQ(after.factory - before.factory, c.factory_calls) << c.what;
    if (c.name != nullptr)
      EXPECT_EQ(after.last_name, c.name) << c.what;
    EXPECT_EQ(fetch(handle, *row), -4);
    close(handle, 0);
  }
  // A code of another type is refused.
  Request wrong = Request{}.code(5).text(property_string(geocoder())).text("0");
  void *handle = nullptr;
  EXPECT_EQ(init(wrong, &handle), 1);
}

// The sample shape of a locator reporting `shape_type`, and the extent of
// its coordinate reference.
struct Sample {
  int32_t type = 0, parts = 0, points = 0;
  VL_POINT first{}, fourth{};
  VL_ENVELOPE extent{};
  bool has_z = false;
  double area = 0;
};

class SampleShape : public Plugin
{
protected:
  int32_t sample(const char *shape_type, Sample &out, const char *has_z = "FALSE")
  {
    Request request;
    request.code(SSA_SUBFUNCTION_LOCATOR_SHAPE)
        .text(property_string(geocoder({{"Fake.ShapeType", shape_type}, {"Fake.HasZ", has_z}})));
    void *handle = nullptr;
    EXPECT_EQ(init(request, &handle), 0) << last_error();
    auto row = describe(handle);
    EXPECT_STREQ(row->columns[0].column_name, "SampleShape");
    EXPECT_EQ(row->columns[0].vlm_type, 8);
    if (int32_t status = exec(handle, *row); status != 0)
      return status;
    const int32_t status = fetch(handle, *row);
    if (status != 0)
      return status;
    VL_SHAPE *shape = row->shape(0);
    VL_shape_get_type(shape, &out.type);
    int32_t subparts = 0;
    VL_shape_get_num_parts(shape, &out.parts, &subparts);
    VL_shape_get_num_points(shape, 0, 0, &out.points);
    std::vector<VL_POINT> points(static_cast<size_t>(out.points > 0 ? out.points : 1));
    std::vector<int32_t> offsets(8);
    VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets.data(), nullptr, points.data(),
                            nullptr, nullptr);
    out.first = points[0];
    if (out.points > 3)
      out.fourth = points[3];
    out.has_z = VL_shape_is_3D(shape) != 0;
    VL_shape_get_area(shape, 0, &out.area);
    VL_COORDREF *coordref = nullptr;
    VL_coordref_create(&coordref);
    VL_shape_get_coordref(shape, coordref);
    VL_coordref_get_xy_envelope(coordref, &out.extent);
    VL_coordref_free(coordref);
    EXPECT_EQ(fetch(handle, *row), -4);
    return 0;
  }
};

// The two triangles share their diagonal: the client's area rules join
// them into the extent's rectangle.
TEST_F(SampleShape, AMultipartAreaIsTwoTrianglesOverTheExtent)
{
  Sample area;
  ASSERT_EQ(sample("264", area), 0) << last_error();
  EXPECT_EQ(area.type & 0xff, 8);
  const double width = area.extent.maxx - area.extent.minx;
  const double height = area.extent.maxy - area.extent.miny;
  EXPECT_GT(width, 0);
  EXPECT_DOUBLE_EQ(area.area, width * height);
}

TEST_F(SampleShape, APointLocatorGivesTheLowerLeftCorner)
{
  Sample point;
  ASSERT_EQ(sample("1", point), 0) << last_error();
  EXPECT_EQ(point.type, 1);
  EXPECT_EQ(point.points, 1);
  EXPECT_EQ(point.first.x, point.extent.minx);
  EXPECT_EQ(point.first.y, point.extent.miny);
  EXPECT_FALSE(point.has_z);

  Sample with_z;
  ASSERT_EQ(sample("1", with_z, "TRUE"), 0) << last_error();
  EXPECT_TRUE(with_z.has_z);
}

TEST_F(SampleShape, AnotherShapeTypeGivesNoRow)
{
  Sample none;
  EXPECT_EQ(sample("16", none), -4);
}

} // namespace
} // namespace locator_management_test
