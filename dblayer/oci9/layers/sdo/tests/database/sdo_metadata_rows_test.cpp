// Metadata rows written, read, replaced and deleted in the caller's
// transaction; the catalogue's answers on geodetic srids, measured columns
// and views; geometries emptied by shape kind.
#include <gtest/gtest.h>

#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/tests/database/db_test_login.h"
#include "layers/sdo/sdo_metadata.h"

namespace vlmdb::test
{
namespace
{

std::string query(DB_INSTANCE *instance, const std::string &sql)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  char value[256] = "";
  int16_t indicator = 0;
  std::string out = "error";
  if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
      db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, &indicator, nullptr, nullptr) ==
          0) {
    const int32_t status = db_sda_execute_and_fetch(&sda, 1);
    out = status == 1403 ? "none" : status != 0 ? "error" : indicator == -1 ? "NULL" : value;
  }
  db_sda_free(&sda);
  return out;
}

class SdoMetadataRows : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    ddl("DROP VIEW sdo_parcels_v");
    ddl("DROP TABLE sdo_parcels");
    ASSERT_EQ(ddl("CREATE TABLE sdo_parcels (fid INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0)
        << db->error.err_msg1;
    db_sqltype_delete_sdo_geom_metadata(db.get(), "", "SDO_PARCELS", "SHAPE", 0);
    db_transaction_commit(db.get());
  }
  int32_t ddl(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_RESET);
  }
  std::string user()
  {
    char name[DB_USER_NAME_SIZE];
    DB_instance_get_current_user(db.get(), name);
    return name;
  }
  DB_SDO_METADATA record(int32_t dimensions, int32_t srid)
  {
    DB_SDO_METADATA metadata{};
    std::snprintf(metadata.table_name, sizeof metadata.table_name, "SDO_PARCELS");
    std::snprintf(metadata.column_name, sizeof metadata.column_name, "SHAPE");
    const char *names[] = {"X", "Y", "Z", "M"};
    for (int32_t i = 0; i < dimensions; ++i) {
      std::snprintf(metadata.dimensions[i].name, DB_SDO_DIMENSION_NAME_SIZE, "%s", names[i]);
      metadata.dimensions[i].lower_bound = -10.0 * (i + 1);
      metadata.dimensions[i].upper_bound = 10.5 * (i + 1);
      metadata.dimensions[i].tolerance = 0.005;
    }
    metadata.dimension_count = dimensions;
    metadata.srid = srid;
    return metadata;
  }
  Instance db;
};

TEST_F(SdoMetadataRows, WrittenRowReadsBackWithEveryDimension)
{
  const DB_SDO_METADATA written = record(4, 4326);
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &written, 0), 0) << db->error.err_msg1;
  DB_SDO_METADATA read{};
  ASSERT_EQ(db_sqltype_select_sdo_geom_metadata(db.get(), user().c_str(), "SDO_PARCELS", "SHAPE", 0,
                                                &read),
            0)
      << db->error.err_msg1;
  EXPECT_EQ(read.srid, 4326);
  ASSERT_EQ(read.dimension_count, 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(read.dimensions[i].name, written.dimensions[i].name);
    EXPECT_EQ(read.dimensions[i].lower_bound, written.dimensions[i].lower_bound);
    EXPECT_EQ(read.dimensions[i].upper_bound, written.dimensions[i].upper_bound);
    EXPECT_EQ(read.dimensions[i].tolerance, 0.005);
  }
}

TEST_F(SdoMetadataRows, SridZeroIsStoredAsNull)
{
  const DB_SDO_METADATA written = record(2, 0);
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &written, 0), 0) << db->error.err_msg1;
  EXPECT_EQ(query(db.get(), "SELECT srid FROM user_sdo_geom_metadata WHERE table_name = "
                            "'SDO_PARCELS'"),
            "NULL");
}

TEST_F(SdoMetadataRows, ReplaceAndDeleteStayInTheCallersTransaction)
{
  const DB_SDO_METADATA first = record(2, 0);
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &first, 0), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  const DB_SDO_METADATA second = record(3, 8307);
  ASSERT_EQ(db_sqltype_update_sdo_geom_metadata(db.get(), &second, 0), 0) << db->error.err_msg1;
  DB_SDO_METADATA read{};
  ASSERT_EQ(db_sqltype_select_sdo_geom_metadata(db.get(), user().c_str(), "SDO_PARCELS", "SHAPE", 0,
                                                &read),
            0);
  EXPECT_EQ(read.dimension_count, 3);
  ASSERT_EQ(db_sqltype_delete_sdo_geom_metadata(db.get(), "", "SDO_PARCELS", "SHAPE", 0), 0);
  EXPECT_EQ(db_sqltype_select_sdo_geom_metadata(db.get(), user().c_str(), "SDO_PARCELS", "SHAPE", 0,
                                                &read),
            DB_SDO_METADATA_NOT_FOUND);
  // The caller's rollback brings the committed row back untouched.
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
  ASSERT_EQ(db_sqltype_select_sdo_geom_metadata(db.get(), user().c_str(), "SDO_PARCELS", "SHAPE", 0,
                                                &read),
            0);
  EXPECT_EQ(read.dimension_count, 2);
  // Deleting a row that is not there is no failure.
  EXPECT_EQ(db_sqltype_delete_sdo_geom_metadata(db.get(), "", "NO_TABLE", "SHAPE", 0), 0);
}

// A name with a quote is a value like any other.
TEST_F(SdoMetadataRows, NamesAreValuesNotText)
{
  const DB_SDO_METADATA written = record(2, 0);
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &written, 0), 0);
  EXPECT_EQ(db_sqltype_delete_sdo_geom_metadata(db.get(), "", "X' OR 'A'='A", "SHAPE", 0), 0);
  DB_SDO_METADATA read{};
  EXPECT_EQ(db_sqltype_select_sdo_geom_metadata(db.get(), user().c_str(), "SDO_PARCELS", "SHAPE", 0,
                                                &read),
            0);
}

TEST_F(SdoMetadataRows, GeodeticSrids)
{
  EXPECT_EQ(db_is_srid_geodetic(db.get(), 4326), 1);
  EXPECT_EQ(db_is_srid_geodetic(db.get(), 3857), 0);
  EXPECT_EQ(db_is_srid_geodetic(db.get(), 987654), 0);
}

TEST_F(SdoMetadataRows, MeasuredGeometry)
{
  const std::string owner = user();
  EXPECT_EQ(db_sqltype_is_lrs_geometry(db.get(), owner.c_str(), "SDO_PARCELS", "SHAPE", 3302), 1);
  // Without a row the column is not measured.
  EXPECT_EQ(db_sqltype_is_lrs_geometry(db.get(), owner.c_str(), "SDO_PARCELS", "SHAPE", 3002), 0);
  DB_SDO_METADATA measured = record(3, 0);
  std::snprintf(measured.dimensions[2].name, DB_SDO_DIMENSION_NAME_SIZE, "M");
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &measured, 0), 0);
  EXPECT_EQ(db_sqltype_is_lrs_geometry(db.get(), owner.c_str(), "SDO_PARCELS", "SHAPE", 3002), 1);
  DB_SDO_METADATA with_z = record(3, 0);
  ASSERT_EQ(db_sqltype_update_sdo_geom_metadata(db.get(), &with_z, 0), 0);
  EXPECT_EQ(db_sqltype_is_lrs_geometry(db.get(), owner.c_str(), "SDO_PARCELS", "SHAPE", 3002), 0);
}

TEST_F(SdoMetadataRows, ViewFlag)
{
  ASSERT_EQ(ddl("CREATE VIEW sdo_parcels_v AS SELECT * FROM sdo_parcels"), 0) << db->error.err_msg1;
  VL_LAYERINFO layer{};
  std::snprintf(layer.owner, sizeof layer.owner, "%s", user().c_str());
  std::snprintf(layer.table, sizeof layer.table, "SDO_PARCELS");
  ASSERT_EQ(S_is_spatialtype_view(db.get(), &layer), 0) << db->error.err_msg1;
  EXPECT_EQ(layer.eflags & DB_LAYER_VIEW, 0);
  std::snprintf(layer.table, sizeof layer.table, "SDO_PARCELS_V");
  ASSERT_EQ(S_is_spatialtype_view(db.get(), &layer), 0);
  EXPECT_EQ(layer.eflags & DB_LAYER_VIEW, DB_LAYER_VIEW);
}

TEST_F(SdoMetadataRows, GeometriesEmptiedByShapeKind)
{
  const char *rows[] = {
      "1, MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(1, 1, NULL), NULL, NULL)",
      "2, MDSYS.SDO_GEOMETRY(2002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
      "MDSYS.SDO_ORDINATE_ARRAY(0, 0, 1, 1))",
      "3, MDSYS.SDO_GEOMETRY(3306, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
      "MDSYS.SDO_ORDINATE_ARRAY(0, 0, 0, 1, 1, 1))",
      "4, MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
      "MDSYS.SDO_ORDINATE_ARRAY(0, 0, 1, 1))",
      "5, NULL"};
  for (const char *row : rows)
    ASSERT_EQ(ddl(std::string("INSERT INTO sdo_parcels VALUES (") + row + ")"), 0)
        << db->error.err_msg1;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  VL_LAYERINFO layer{};
  layer.eflags = DB_LAYER_STORAGE_SDO;
  std::snprintf(layer.owner, sizeof layer.owner, "%s", user().c_str());
  std::snprintf(layer.table, sizeof layer.table, "SDO_PARCELS");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  // The fids of the rows that still have a shape.
  auto shaped = [&] {
    std::string fids;
    for (int fid = 1; fid <= 5; ++fid) {
      const std::string sql =
          "SELECT fid FROM sdo_parcels p WHERE p.shape.SDO_GTYPE IS NOT NULL AND fid = " +
          std::to_string(fid);
      if (query(db.get(), sql) != "none")
        fids += (fids.empty() ? "" : ",") + std::to_string(fid);
    }
    return fids;
  };
  ASSERT_EQ(db_sqltype_null_shapes_by_type(db.get(), &layer, 0x4), 0) << db->error.err_msg1;
  EXPECT_EQ(shaped(), "1,4");
  ASSERT_EQ(db_sqltype_null_shapes_by_type(db.get(), &layer, 0x1 | 0x10), 0);
  EXPECT_EQ(shaped(), "1");
  // Nothing is committed for the caller.
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
  EXPECT_EQ(shaped(), "1,2,3,4");
}

} // namespace
} // namespace vlmdb::test
