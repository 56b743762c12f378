// Shapes written into an SDO_GEOMETRY column through the constructor's
// binds, and search filters as they are bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "core/oci_objects.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_feature_buffers.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLayer = 9;
constexpr int32_t kPoint = 0x2;
constexpr int32_t kLine = 0x4;
constexpr int32_t kArea = 0x10;

// A shape record of the layer's coordinate reference.
struct Shape {
  explicit Shape(const VL_COORDREF *coordref)
  {
    GkShape *made = nullptr;
    EXPECT_EQ(GkShapeCreate(coordref, &made), 0);
    std::memcpy(&record.geometry, made, sizeof(GkShape));
    std::free(made);
  }
  ~Shape()
  {
    VLS_comp_feature_free(&record);
    GkCoordRefFree(record.geometry.coordRef);
  }
  VL_SHAPE record{};
};

class SdoFeatureWrites : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  }
  void TearDown() override
  {
    db_sda_free(&insert);
    db_stream_destroy(stream);
    db_transaction_rollback(c.get());
  }
  void open_layer(int32_t eflags, int32_t layer_mask = 0)
  {
    LayerRow row;
    row.layer_id = kLayer;
    row.owner = test_user();
    row.table = "PARCELS";
    row.eflags = DB_LAYER_STORAGE_SDO | eflags;
    row.layer_mask = layer_mask;
    add_layer(row);
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 1;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kLayer, &stream->layer), 0);
    ASSERT_EQ(db_sqltype_allocate_buffers(stream), 0) << stream->error.err_msg1;
    slots = &db_sqltype_section(stream)->writes;
  }
  // Inserts the shape through the constructor the layer's form takes.
  int32_t write(Shape &shape)
  {
    const std::string constructor =
        slots->point_form ? "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)"
                          : "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1)";
    db_sda_init(c.get(), &insert);
    insert.binds_requested = 4;
    EXPECT_EQ(
        db_sda_prepare_stmt(
            &insert, ("INSERT INTO parcels (id, shape) VALUES (1, " + constructor + ")").c_str()),
        0);
    if (int32_t status = db_sqltype_bind_columns(stream, &insert); status != 0)
      return status;
    stream->sdo.current_shape = &shape.record;
    if (int32_t status = db_sqltype_buffer_feature(stream); status != 0)
      return status;
    return db_sda_execute_stmt(&insert, 1, DB_EXEC_DEFAULT);
  }
  // The ordinates of the bound row, NaN for a null element.
  std::vector<double> bound_ordinates()
  {
    std::vector<double> values;
    int32_t size = 0;
    EXPECT_EQ(db_oci_get_collection_size(c.get(), slots->ordinates[0], &size), 0);
    for (int32_t i = 0; i < size; ++i) {
      int32_t exists = 0, is_null = 0;
      void *element = nullptr;
      EXPECT_EQ(db_oci_get_element(c.get(), slots->ordinates[0], i, &exists, &element, &is_null),
                0);
      double value = std::numeric_limits<double>::quiet_NaN();
      if (!is_null)
        db_oci_NUMBER_to_double(c.get(), static_cast<OCINumber *>(element), &value);
      values.push_back(value);
    }
    return values;
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
  DbSdoWriteSlots *slots = nullptr;
  DB_SDA insert{};
};

TEST_F(SdoFeatureWrites, ANaNElevationBecomesANullOrdinate)
{
  open_layer(kLine | DB_LAYER_3D);
  Shape line(stream->layer->coordref);
  const VL_POINT points[2] = {{1, 2}, {3, 4}};
  const LFLOAT z[2] = {5, 6};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, points, z, nullptr, &line.record.geometry), 0);
  line.record.geometry.zValues[1] = -1; // a missing elevation
  ASSERT_EQ(write(line), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar(c.get(), "SELECT p.shape.SDO_GTYPE FROM parcels p"), "3002");
  EXPECT_EQ(scalar(c.get(), "SELECT COUNT(*) FROM parcels p, TABLE(p.shape.SDO_ORDINATES) o"), "6");
  const std::vector<double> bound = bound_ordinates();
  ASSERT_EQ(bound.size(), 6u);
  EXPECT_EQ(bound[2], 5);
  EXPECT_TRUE(std::isnan(bound[5]));
  EXPECT_EQ(scalar(c.get(), "SELECT COUNT(*) FROM parcels p WHERE p.shape.SDO_SRID IS NULL"), "1");
}

TEST_F(SdoFeatureWrites, PointLayersUseThePointObject)
{
  open_layer(kPoint);
  ASSERT_TRUE(slots->point_form);
  Shape point(stream->layer->coordref);
  const VL_POINT at{7, 8};
  ASSERT_EQ(GkShapeGeneratePoint(1, &at, nullptr, nullptr, &point.record.geometry), 0);
  ASSERT_EQ(write(point), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar(c.get(), "SELECT p.shape.SDO_GTYPE || ' ' || p.shape.SDO_POINT.X || ' ' || "
                            "p.shape.SDO_POINT.Y FROM parcels p"),
            "2001 7 8");
  EXPECT_EQ(stream->extent.xmin, 7);
  EXPECT_EQ(stream->extent.ymax, 8);
}

// A search filter reaches the database small: an area of up to five points
// as it is, a larger one as its extent rectangle, a vertical line as a
// segment.
TEST_F(SdoFeatureWrites, FiltersAreReducedBeforeTheyAreBound)
{
  open_layer(kArea);
  slots->filter_mode = true;
  const VL_POINT triangle[4] = {{0, 0}, {4, 0}, {0, 3}, {0, 0}};
  const VL_POINT six[7] = {{10, 10}, {14, 10}, {15, 12}, {14, 14}, {10, 14}, {9, 12}, {10, 10}};
  const VL_POINT vertical[2] = {{2, 1}, {2, 9}};
  struct Case {
    const char *name;
    bool area;
    const VL_POINT *points;
    int32_t count;
    size_t ordinates;
    VL_ENVELOPE corners; // every bound point is one of them
  } cases[] = {
      {"triangle", true, triangle, 4, 8, {0, 0, 4, 3}},
      {"six points", true, six, 7, 10, {9, 10, 15, 14}},
      {"vertical line", false, vertical, 2, 4, {2, 1, 2, 9}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Shape filter(stream->layer->coordref);
    GkShape *g = &filter.record.geometry;
    ASSERT_EQ(k.area ? GkShapeGeneratePolygon(k.count, 1, nullptr, k.points, nullptr, nullptr, g)
                     : GkShapeGenerateLine(k.count, 1, nullptr, k.points, nullptr, nullptr, g),
              0);
    slots->filter_shape = g;
    ASSERT_EQ(db_sqltype_buffer_feature(stream), 0) << stream->error.err_msg1;
    const std::vector<double> bound = bound_ordinates();
    ASSERT_EQ(bound.size(), k.ordinates);
    for (size_t i = 0; i + 1 < bound.size(); i += 2) {
      EXPECT_TRUE(bound[i] == k.corners.minx || bound[i] == k.corners.maxx) << bound[i];
      EXPECT_TRUE(bound[i + 1] == k.corners.miny || bound[i + 1] == k.corners.maxy) << bound[i + 1];
    }
  }
}

// On a geodetic layer a point filter becomes the box its tolerances span:
// tolerance / 110600 degrees across, tolerance / 111300 up.
TEST_F(SdoFeatureWrites, AGeodeticPointFilterIsABox)
{
  ASSERT_EQ(c.sql("INSERT INTO USER_SDO_GEOM_METADATA (TABLE_NAME, COLUMN_NAME, DIMINFO, SRID) "
                  "VALUES ('PARCELS', 'SHAPE', MDSYS.SDO_DIM_ARRAY(MDSYS.SDO_DIM_ELEMENT('X', "
                  "-180, 180, 1106), MDSYS.SDO_DIM_ELEMENT('Y', -90, 90, 2226)), 4326)"),
            0)
      << c->error.err_msg1;
  open_layer(kArea, DB_LAYER_MASK_GEODETIC);
  slots->filter_mode = true;
  Shape filter(stream->layer->coordref);
  const VL_POINT point{10, 20};
  ASSERT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, &filter.record.geometry), 0);
  slots->filter_shape = &filter.record.geometry;
  ASSERT_EQ(db_sqltype_buffer_feature(stream), 0) << stream->error.err_msg1;
  const std::vector<double> expected = {9.99, 19.98, 10.01, 20.02};
  const std::vector<double> bound = bound_ordinates();
  ASSERT_EQ(bound.size(), expected.size());
  for (size_t i = 0; i < bound.size(); ++i)
    EXPECT_NEAR(bound[i], expected[i], 1e-9) << i;
  EXPECT_EQ(slots->gtypes[0], 2003);
}

} // namespace
} // namespace vlmdb::test
