// Rows of an SDO_GEOMETRY column fetched through a stream's SDO section and
// read into its feature, or in extent mode into the stream's extent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_query_defines.h"
#include "layers/sdo/sdo_stream_section.h"
#include "vlm_compressed_feature.h"

namespace vlmdb::test
{
namespace
{

class SdoFeatureRead : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    ddl("DROP TABLE sdo_feature_rows");
    ASSERT_EQ(ddl("CREATE TABLE sdo_feature_rows (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0)
        << db->error.err_msg1;
    ASSERT_EQ(GkCoordRefCreate(&layer.coordref), 0);
    layer.layer_id = 7;
    layer.eflags = DB_LAYER_STORAGE_SDO | 0x2 | 0x4 | 0x10 | 0x40000;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "SDO_FEATURE_ROWS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 4;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "s", spec), 0);
    stream->layer = &layer;
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", layer.owner);
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", layer.table);
    std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "SHAPE");
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    GkCoordRefFree(layer.coordref);
    ddl("DROP TABLE sdo_feature_rows");
  }
  int32_t ddl(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_RESET);
  }
  // Stores the geometries in order and fetches them all through the
  // stream's feature query.
  void fetch(std::initializer_list<const char *> geometries)
  {
    int32_t id = 0;
    for (const char *geometry : geometries) {
      const std::string insert = "INSERT INTO sdo_feature_rows VALUES (" +
                                 std::to_string(++id) + ", " + geometry + ")";
      ASSERT_EQ(ddl(insert), 0) << db->error.err_msg1;
    }
    ASSERT_EQ(db_sqltype_prepare_feature_query(stream), 0) << stream->error.err_msg1;
    const int32_t status = db_sda_execute_and_fetch(&stream->feature, id);
    ASSERT_TRUE(status == 0 || status == 1403) << db->error.err_msg1;
  }
  DB_SQLTYPE_BUFFERS &section()
  {
    return *db_sqltype_section(stream);
  }

  Instance db;
  VL_LAYERINFO layer{};
  DB_STREAM *stream = nullptr;
};

TEST_F(SdoFeatureRead, RowsBecomeCompressedFeaturesAndNullRowsHaveNone)
{
  fetch({"MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(3, 4, NULL), NULL, NULL)",
         "MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 1, 11, 2003, "
         "1), MDSYS.SDO_ORDINATE_ARRAY(0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 2, 2, 2, 4, 4, 4, 4, "
         "2, 2, 2))",
         "NULL"});

  ASSERT_EQ(db_sqltype_get_feature(stream, 0), 0) << stream->error.err_msg1;
  VL_SHAPE *feature = db_sqltype_feature(stream);
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->geometry.kind, GK_SHAPE_POINT);
  EXPECT_EQ(feature->geometry.numPoints, 1);
  EXPECT_GT(VLS_get_compressed_buffer_size(feature), 0);

  ASSERT_EQ(db_sqltype_get_feature(stream, 1), 0) << stream->error.err_msg1;
  EXPECT_EQ(feature->geometry.kind, GK_SHAPE_AREA);
  EXPECT_EQ(feature->geometry.numPoints, 10);
  EXPECT_FALSE(section().null_shape);

  ASSERT_EQ(db_sqltype_get_feature(stream, 2), 0);
  EXPECT_TRUE(section().null_shape);
  EXPECT_EQ(db_sqltype_get_feature(stream, 4), -66);
}

TEST_F(SdoFeatureRead, NullXIsAnInvalidOrdinate)
{
  fetch({"MDSYS.SDO_GEOMETRY(2002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
         "MDSYS.SDO_ORDINATE_ARRAY(NULL, 0, 1, 1))"});
  EXPECT_EQ(db_sqltype_get_feature(stream, 0), -27);
  EXPECT_TRUE(section().invalid_ordinate);
}

TEST_F(SdoFeatureRead, ExtentModeTakesTheRectangleAsTheStreamExtent)
{
  layer.eflags |= DB_LAYER_3D;
  fetch({"MDSYS.SDO_GEOMETRY(3003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
         "MDSYS.SDO_ORDINATE_ARRAY(-5, 1, 2, 7, 2, 9))"});
  section().extent_mode = true;
  ASSERT_EQ(db_sqltype_get_feature(stream, 0), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->extent.xmin, -5);
  EXPECT_EQ(stream->extent.ymin, 1);
  EXPECT_EQ(stream->extent.zm.minz, 2);
  EXPECT_EQ(stream->extent.xmax, 7);
  EXPECT_EQ(stream->extent.ymax, 2);
  EXPECT_EQ(stream->extent.zm.maxz, 9);
}

TEST_F(SdoFeatureRead, LayerWithoutStorageKindIsRefusedBeforeTheRow)
{
  fetch({"NULL"});
  layer.eflags = 0x2;
  EXPECT_EQ(db_sqltype_get_feature(stream, 0), DB_LAYER_STORAGE_INVALID);
}

TEST_F(SdoFeatureRead, FeatureQueryRefusesNamesThatAreNotIdentifiers)
{
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "shape, 1");
  EXPECT_EQ(db_sqltype_prepare_feature_query(stream), -66);
}

} // namespace
} // namespace vlmdb::test
