#include "le_property.h"
#include "le_shape.h"

#include "instance/tests/instance_fixture.h"
#include "packages/client_library.h"
#include "vlm_connection.h"
#include "vlm_table_records.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Client shapes need a connection record, not a database.
class ShapePackage : public EngineInstance
{
protected:
  void SetUp() override
  {
    EngineInstance::SetUp();
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection), 7, &connection), 0);
  }
  void TearDown() override
  {
    VLS_connection_list_remove(connection);
    VLS_connection_destroy(connection);
    EngineInstance::TearDown();
  }
  VL_CONNECTION *connection = nullptr;
};

TEST_F(ShapePackage, InstancesShareOneOpeningOfTheClientLibrary)
{
  LE_INSTANCE *second = nullptr;
  ASSERT_EQ(LE_instance_done(instance), 0);
  ASSERT_EQ(LE_instance_init(&second), 0);
  ASSERT_EQ(LE_instance_done(second), 0);
  ASSERT_EQ(LE_instance_init(&instance), 0);
  EXPECT_EQ(le::client_library_opens(), 1);
  EXPECT_NE(g_VLMShapeBasicPackage.create, nullptr);
  EXPECT_NE(g_VLMShapeBasicPackage.make_nil, nullptr);
  EXPECT_NE(g_VLMCoordrefPackage.set_z_by_range, nullptr);
}

TEST_F(ShapePackage, ShapeOperationsReachTheClientLibrary)
{
  LE_COORDREF *coordref = nullptr;
  ASSERT_EQ(LE_coordref_create(instance, &coordref), 0);
  ASSERT_EQ(LE_coordref_set_xy(coordref, 0, 0, 1000), 0);
  LE_SHAPE *shape = nullptr;
  ASSERT_EQ(LE_shape_create(instance, coordref, &shape), 0);
  const VL_POINT point = {3, 4};
  ASSERT_EQ(LE_shape_generate_point(1, &point, nullptr, nullptr, shape), 0);
  EXPECT_EQ(LE_shape_is_point(shape), 1);
  LE_SHAPE *copy = nullptr;
  ASSERT_EQ(LE_shape_create_by_example(shape, nullptr, &copy), 0);
  ASSERT_EQ(LE_shape_duplicate(shape, copy), 0);
  int32_t points = 0;
  ASSERT_EQ(LE_shape_get_num_points(copy, 0, 0, &points), 0);
  EXPECT_EQ(points, 1);
  ASSERT_EQ(LE_shape_make_nil(copy), 0);
  EXPECT_EQ(LE_shape_is_nil(copy), 1);
  LE_shape_free(copy);
  LE_shape_free(shape);
  LE_coordref_free(coordref);
}

TEST_F(ShapePackage, OutputShapeTakesTheTargetsReference)
{
  LE_COORDREF *fine = nullptr;
  ASSERT_EQ(LE_coordref_create(instance, &fine), 0);
  ASSERT_EQ(LE_coordref_set_xy(fine, 0, 0, 1000), 0);
  LE_SHAPE *source = nullptr;
  LE_SHAPE *target = nullptr;
  ASSERT_EQ(LE_shape_create(instance, nullptr, &source), 0);
  ASSERT_EQ(LE_shape_create(instance, fine, &target), 0);
  const VL_POINT point = {1.25, 2.5};
  ASSERT_EQ(LE_shape_generate_point(1, &point, nullptr, nullptr, source), 0);
  LE_COORDREF *buffer = nullptr;
  ASSERT_EQ(LE_coordref_create(instance, &buffer), 0);
  ASSERT_EQ(_LE_output_shape(source, target, buffer), 0);
  EXPECT_EQ(LE_shape_is_point(target), 1);
  LFLOAT falsex = -1, falsey = -1, units = 0;
  ASSERT_EQ(LE_coordref_get_xy(buffer, &falsex, &falsey, &units), 0);
  EXPECT_EQ(units, 1000);
  LE_coordref_free(buffer);
  LE_shape_free(target);
  LE_shape_free(source);
  LE_coordref_free(fine);
}

TEST_F(ShapePackage, HandlesOfDifferentPackagesDoNotMix)
{
  // A second table serving the same native shapes.
  static const LE_SHAPE_PACKAGE other = g_VLMShapeBasicPackage;
  LE_SHAPE *client = nullptr;
  ASSERT_EQ(LE_shape_create(instance, nullptr, &client), 0);
  ASSERT_EQ(LE_instance_set_package(instance, LE_PACKAGE_SHAPE, &other), 0);
  LE_SHAPE *second = nullptr;
  ASSERT_EQ(LE_shape_create(instance, nullptr, &second), 0);
  EXPECT_EQ(LE_shape_duplicate(client, second), -1);
  EXPECT_EQ(LE_shape_duplicate(client, nullptr), -66);
  LE_SHAPE unconnected{};
  EXPECT_EQ(LE_shape_make_nil(&unconnected), LE_PACKAGE_NOT_CONNECTED);
  EXPECT_EQ(LE_shape_create(instance, nullptr, nullptr), -65);
  ASSERT_EQ(LE_instance_set_package(instance, LE_PACKAGE_SHAPE, nullptr), 0);
  LE_SHAPE *none = nullptr;
  EXPECT_EQ(LE_shape_create(instance, nullptr, &none), LE_PACKAGE_NOT_CONNECTED);
  LE_shape_free(second);
  LE_shape_free(client);
}

TEST_F(ShapePackage, AttachedShapeOutlivesItsHandle)
{
  VL_SHAPE *native = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &native), 0);
  LE_SHAPE *shape = nullptr;
  ASSERT_EQ(LE_shape_create(instance, nullptr, &shape), 0);
  ASSERT_EQ(LE_shape_attach_handle(shape, native), 0);
  VL_SHAPE *held = nullptr;
  ASSERT_EQ(LE_shape_get_native_handle(shape, &held), 0);
  EXPECT_EQ(held, native);
  LE_shape_free(shape);
  const VL_POINT point = {1, 2};
  EXPECT_EQ(VL_shape_generate_point(1, &point, nullptr, nullptr, native), 0);
  VL_shape_free(native);
}

TEST_F(ShapePackage, GeometryPackageShapesDoNotMixWithClientShapes)
{
  LE_SHAPE *client = nullptr;
  ASSERT_EQ(LE_shape_create(instance, nullptr, &client), 0);
  ASSERT_EQ(LE_instance_set_package_shape_basic_default(instance), 0);
  ASSERT_EQ(LE_instance_set_package_coordref_default(instance), 0);
  LE_COORDREF *coordref = nullptr;
  ASSERT_EQ(LE_coordref_create(instance, &coordref), 0);
  ASSERT_EQ(LE_coordref_set_xy(coordref, 0, 0, 100), 0);
  LE_SHAPE *geometry = nullptr;
  ASSERT_EQ(LE_shape_create(instance, coordref, &geometry), 0);
  EXPECT_EQ(geometry->pkg, &g_DEFAULTShapeBasicPackage);
  const VL_POINT points[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  ASSERT_EQ(LE_shape_generate_polygon(5, 1, nullptr, points, nullptr, nullptr, geometry), 0);
  EXPECT_EQ(LE_shape_is_polygon(geometry), 1);
  EXPECT_EQ(LE_shape_is_point(geometry), 0);
  LFLOAT area = 0;
  ASSERT_EQ(LE_shape_get_area(geometry, 0, &area), 0);
  EXPECT_EQ(area, 12);
  int32_t type = 0;
  EXPECT_EQ(LE_shape_get_type(geometry, nullptr), -65);
  ASSERT_EQ(LE_shape_get_type(geometry, &type), 0);
  EXPECT_EQ(LE_shape_duplicate(client, geometry), -1);
  EXPECT_EQ(LE_shape_duplicate(geometry, client), -1);
  LE_shape_free(geometry);
  LE_shape_free(client);
  LE_coordref_free(coordref);
}

TEST_F(ShapePackage, ClientPropertiesAreMetadataRecordsThatRefuseWhatTheyCannotHold)
{
  ASSERT_EQ(LE_instance_set_package_property_VLM(instance), 0);
  LE_PROPERTY **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(LE_build_property_list(instance, &count, &list, "Locator.Library", "korageo", "Fields",
                                   "Street", nullptr),
            0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0]->pkg, &g_VLMPropertyPackage);
  EXPECT_EQ(std::memcmp(static_cast<VL_METADATAINFO *>(list[0]->handle)->tag, "MtD", 4), 0);
  char name[LE_MAX_PROP_NAME] = "";
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  ASSERT_EQ(LE_property_get_property(list[1], name), 0);
  ASSERT_EQ(LE_property_get_value(list[1], value), 0);
  EXPECT_STREQ(name, "Fields");
  EXPECT_STREQ(value, "Street");

  // Every character a set kept comes back; a longer value is refused whole.
  const std::string longest(LE_MAX_PROP_VALUE - 1, 'v');
  ASSERT_EQ(LE_property_set_value(list[1], longest.c_str()), 0);
  EXPECT_EQ(LE_property_set_value(list[1], (longest + "w").c_str()), -66);
  ASSERT_EQ(LE_property_get_value(list[1], value), 0);
  EXPECT_EQ(value, longest);
  EXPECT_EQ(LE_property_set_property(list[1], std::string(LE_MAX_PROP_NAME, 'n').c_str()), -66);

  ASSERT_EQ(LE_property_duplicate(list[1], list[0]), 0);
  ASSERT_EQ(LE_property_get_property(list[0], name), 0);
  EXPECT_STREQ(name, "Fields");
  char *text = nullptr;
  ASSERT_EQ(_LE_property_build_init_string(1, list, &text), 0);
  EXPECT_EQ(std::string(text).substr(0, 10), "Fields=FE\"");
  _LE_property_free_init_string(text);
  LE_free_property(count, list);
}

TEST(ClientProperties, WithoutAConnectionNoRecordIsMade)
{
  ASSERT_EQ(LE_init(), 0);
  LE_INSTANCE *instance = nullptr;
  ASSERT_EQ(LE_instance_init(&instance), 0);
  ASSERT_EQ(LE_instance_set_package_property_VLM(instance), 0);
  LE_PROPERTY *property = nullptr;
  EXPECT_EQ(LE_property_create(instance, &property), -5);
  EXPECT_EQ(property, nullptr);
  EXPECT_EQ(LE_instance_done(instance), 0);
  EXPECT_EQ(LE_done(), 0);
}

TEST(GeometryStatus, MapsToClientStatuses)
{
  const struct {
    int32_t geometry;
    int32_t client;
  } cases[] = {{0, 0},        {-2000, -1}, {-2018, -12}, {-2002, -65}, {-2049, -217},
               {-2033, -153}, {-2050, -1}, {-2999, -83}, {-1999, -1},  {5, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(_LE_gk_to_vlm(c.geometry), c.client) << c.geometry;
}

} // namespace
