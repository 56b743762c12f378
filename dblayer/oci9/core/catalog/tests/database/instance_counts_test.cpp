// Counts of catalog rows and bitmaps of taken ids on the live cluster.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "vlm_dbcounts.h"
#include "vlm_instance_records.h"

namespace vlmdb::test
{
namespace
{

using Bitmap = std::unique_ptr<VLS_Bitmap, decltype(&VLS_Bitmap_Destroy)>;

class InstanceCounts : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    for (const char *sql :
         {"DROP TABLE layers", "DROP TABLE states", "DROP TABLE metadata",
          "DROP TABLE raster_columns",
          "CREATE TABLE layers (layer_id INTEGER NOT NULL, owner VARCHAR2(32), table_name "
          "VARCHAR2(160), spatial_column VARCHAR2(32))",
          "CREATE TABLE states (state_id INTEGER NOT NULL)",
          "CREATE TABLE metadata (object_name VARCHAR2(160), property VARCHAR2(32))",
          "CREATE TABLE raster_columns (rastercolumn_id INTEGER NOT NULL)",
          "GRANT SELECT ON layers TO PUBLIC", "GRANT SELECT ON states TO PUBLIC",
          "GRANT SELECT ON metadata TO PUBLIC", "GRANT SELECT ON raster_columns TO PUBLIC"}) {
      db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_RESET);
    }
  }
  static void TearDownTestSuite()
  {
    superuser("DROP TABLE vlm.layers; DROP TABLE vlm.states; DROP TABLE vlm.metadata; "
              "DROP TABLE vlm.raster_columns");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.layers; DELETE FROM vlm.states; DELETE FROM vlm.metadata; "
              "DELETE FROM vlm.raster_columns");
    db.open_test_user();
    // Automatic registration off unless a test turns it on.
    config.DisableAutoReg = 1;
    db->server_info = &config;
  }
  int32_t count(VL_ERROR_CODE (*operation)(DB_INSTANCE *, int32_t *))
  {
    int32_t value = -1;
    EXPECT_EQ(operation(db.get(), &value), 0) << db->error.err_msg1;
    return value;
  }

  VL_SERVERINFO config{};
  Instance db;
};

TEST_F(InstanceCounts, EmptyAndFilledTablesAreCounted)
{
  EXPECT_EQ(count(DB_instance_get_layer_count), 0);
  EXPECT_EQ(count(DB_instance_get_state_count), 0);
  EXPECT_EQ(count(DB_instance_get_rascol_count), 0);
  superuser("INSERT INTO vlm.layers VALUES (1, 'A', 'T', 'S'), (4, 'A', 'U', 'S'); "
            "INSERT INTO vlm.states VALUES (0), (1), (2); "
            "INSERT INTO vlm.raster_columns VALUES (3)");
  EXPECT_EQ(count(DB_instance_get_layer_count), 2);
  EXPECT_EQ(count(DB_instance_get_state_count), 3);
  EXPECT_EQ(count(DB_instance_get_rascol_count), 1);
}

TEST_F(InstanceCounts, MetadataCountTakesTheCallersCondition)
{
  superuser("INSERT INTO vlm.metadata VALUES ('ROADS', 'a'), ('ROADS', 'b'), ('RIVERS', 'a')");
  const struct {
    const char *where;
    int32_t status;
    int32_t count;
  } cases[] = {
      {nullptr, 0, 3},
      {"", 0, 3},
      {"   ", 0, 3},
      {"property = 'a'", 0, 2},
      {"object_name = 'ROADS' AND property = 'b'", 0, 1},
      // The clause goes in as written: a leading where is one too many.
      {"where property = 'a'", -51, 0},
  };
  for (const auto &c : cases) {
    int32_t value = -1;
    EXPECT_EQ(DB_instance_get_metadata_count(db.get(), c.where, &value), c.status)
        << (c.where ? c.where : "(null)");
    EXPECT_EQ(value, c.count) << (c.where ? c.where : "(null)");
  }
}

TEST_F(InstanceCounts, MetadataCountByObjectBindsTheUpperCaseName)
{
  superuser("INSERT INTO vlm.metadata VALUES ('ROADS', 'a'), ('ROADS', 'b'), ('O''HARE', 'a')");
  const struct {
    const char *name;
    int32_t count;
  } cases[] = {{"roads", 2}, {"ROADS", 2}, {"o'hare", 1}, {"x' OR 'a' = 'a", 0}, {"", 0}};
  for (const auto &c : cases) {
    int32_t value = -1;
    ASSERT_EQ(DB_instance_get_metadata_count_by_table(db.get(), c.name, &value), 0)
        << db->error.err_msg1;
    EXPECT_EQ(value, c.count) << c.name;
  }
}

TEST_F(InstanceCounts, MissingTableIsADatabaseError)
{
  superuser("ALTER TABLE vlm.states RENAME TO states_elsewhere");
  int32_t value = -1;
  EXPECT_EQ(DB_instance_get_state_count(db.get(), &value), -51);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(db->error.ext_error, 942);
  superuser("ALTER TABLE vlm.states_elsewhere RENAME TO states");
}

TEST_F(InstanceCounts, SpatialColumnsNotYetLayersCountWithAutomaticRegistration)
{
  for (const char *sql :
       {"DROP TABLE roads", "DROP TABLE rivers", "DROP TABLE a17",
        "CREATE TABLE roads (shape SDO_GEOMETRY)", "CREATE TABLE rivers (shape SDO_GEOMETRY)",
        "CREATE TABLE a17 (shape SDO_GEOMETRY)", "DELETE FROM USER_SDO_GEOM_METADATA",
        "INSERT INTO USER_SDO_GEOM_METADATA VALUES ('ROADS', 'SHAPE', "
        "SDO_DIM_ARRAY(SDO_DIM_ELEMENT('X', 0, 10, 0.5), SDO_DIM_ELEMENT('Y', 0, 10, 0.5)), NULL)",
        "INSERT INTO USER_SDO_GEOM_METADATA VALUES ('RIVERS', 'SHAPE', "
        "SDO_DIM_ARRAY(SDO_DIM_ELEMENT('_Velmor IMV Table_', 0, 10, 0.5)), NULL)",
        "INSERT INTO USER_SDO_GEOM_METADATA VALUES ('A17', 'SHAPE', "
        "SDO_DIM_ARRAY(SDO_DIM_ELEMENT('_Velmor Delta Table_', 0, 10, 0.5)), NULL)",
        "COMMIT"}) {
    db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET);
  }
  const std::string owner = test_user();
  superuser("INSERT INTO vlm.layers VALUES (1, 'OTHER', 'T', 'S')");
  // Disabled: only the layers table.
  EXPECT_EQ(count(DB_instance_get_layer_count), 1);
  // Allowed: ROADS is counted; RIVERS (a version view) and A17 (a delta
  // table) are not.
  config.DisableAutoReg = 0;
  EXPECT_EQ(count(DB_instance_get_layer_count), 2);
  // A column that is a layer already is counted once.
  superuser("INSERT INTO vlm.layers VALUES (2, '" + owner + "', 'ROADS', 'SHAPE')");
  EXPECT_EQ(count(DB_instance_get_layer_count), 2);
  // Without an instance configuration automatic registration is allowed.
  db->server_info = nullptr;
  EXPECT_EQ(count(DB_instance_get_layer_count), 2);
}

TEST_F(InstanceCounts, IdBitmapsMarkEveryIdTakenWithinTheHighest)
{
  // More than one batch of rows.
  superuser("INSERT INTO vlm.layers (layer_id) SELECT g FROM generate_series(1, 250, 2) g; "
            "INSERT INTO vlm.layers (layer_id) VALUES (260)");
  VLS_Bitmap *raw = nullptr;
  ASSERT_EQ(DB_instance_get_layer_number_bitmap(db.get(), 260, &raw), 0) << db->error.err_msg1;
  Bitmap bitmap(raw, VLS_Bitmap_Destroy);
  for (int32_t id = 1; id <= 260; ++id) {
    const bool taken = (id <= 250 && id % 2 == 1) || id == 260;
    EXPECT_EQ(VLS_Bitmap_Test(bitmap.get(), id - 1, nullptr) != 0, taken) << id;
  }
  // The highest id sets the last bit; one more is out of range.
  raw = reinterpret_cast<VLS_Bitmap *>(1);
  EXPECT_EQ(DB_instance_get_layer_number_bitmap(db.get(), 259, &raw), -28);
  EXPECT_EQ(raw, nullptr);

  superuser("INSERT INTO vlm.raster_columns VALUES (2), (5)");
  ASSERT_EQ(DB_instance_get_rascol_number_bitmap(db.get(), 5, &raw), 0);
  Bitmap rasters(raw, VLS_Bitmap_Destroy);
  EXPECT_EQ(VLS_Bitmap_Scan(rasters.get(), 0, 1), 1);
  EXPECT_EQ(VLS_Bitmap_Scan(rasters.get(), 2, 1), 4);
  superuser("INSERT INTO vlm.raster_columns VALUES (0)");
  EXPECT_EQ(DB_instance_get_rascol_number_bitmap(db.get(), 5, &raw), -227);
  EXPECT_EQ(raw, nullptr);
}

} // namespace
} // namespace vlmdb::test
