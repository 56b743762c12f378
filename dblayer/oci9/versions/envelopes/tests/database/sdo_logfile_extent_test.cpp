// The extent of the rows a log file lists on an Oracle Spatial layer, as
// the database bounds their geometries: read in a version state (the
// state's own geometry of a replaced row, no deleted row, the lineage's
// added rows) and over a join of several tables; and the whole column's
// extent of a layer whose column was asked for by its SQL type.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "layers/sdo_geometry/tests/sdo_box_sql.h"
#include "layers/tests/database/layers_connection.h"
#include "testing/versioned_tables.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace sdo_logfile_extent_test
{

constexpr int32_t kAreaKind = 0x10;
constexpr int32_t kLayerLog = 0x4; // the log holds the layer's row ids
constexpr int32_t kDataId = 77;

std::string box(int32_t x, int32_t y)
{
  return sdo_box_sql(x, y);
}

class SdoLogfileExtent : public ::testing::Test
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
    c.sql("DROP TABLE VLM_logfile_data");
    ASSERT_EQ(c.sql("CREATE TABLE VLM_logfile_data (logfile_data_id INTEGER, vlm_row_id "
                    "INTEGER)"),
              0);
    // Another log file's row is no part of this one's.
    ASSERT_EQ(c.sql("INSERT INTO VLM_logfile_data VALUES (78, 8)"), 0);
    log.flags = kLayerLog;
    log.logfile_data_id = kDataId;
  }
  void TearDown() override
  {
    c.sql("DROP TABLE VLM_logfile_data");
    db_transaction_rollback(c.get());
  }
  // Boxes of 50 at (100 * column, 100 * row) on a 3 x 3 grid, id = row * 3
  // + column, in `table` (whose columns are made by the caller).
  void fill_grid(const std::string &table)
  {
    for (int32_t i = 0; i < 9; ++i)
      ASSERT_EQ(c.sql("INSERT INTO " + table + " VALUES (" + std::to_string(i) + ", " +
                      box(i % 3 * 100, i / 3 * 100) + ")"),
                0)
          << c->error.err_msg1;
  }
  void logged(std::initializer_list<int32_t> ids)
  {
    for (int32_t id : ids)
      ASSERT_EQ(c.sql("INSERT INTO VLM_logfile_data VALUES (77, " + std::to_string(id) + ")"), 0);
  }
  // Layer 8 on `table` of the flags, registered as `registration_id` with
  // the row-id column.
  void layer_on(const char *table, int32_t flags, int32_t registration_id,
                int32_t registration_flags, const char *rowid_column)
  {
    LayerRow row;
    row.layer_id = 8;
    row.owner = test_user();
    row.table = table;
    row.eflags = flags;
    add_layer(row);
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date, rowid_column) VALUES (" +
                 std::to_string(registration_id) + ", '" + table + "', '" + test_user() + "', " +
                 std::to_string(registration_flags) + ", 1000, '" + rowid_column + "')");
    ASSERT_EQ(DB_layer_get_info(c.get(), nullptr, 8, &layer), 0) << c->error.err_msg1;
  }
  static std::string text(const VL_ENVELOPE &e)
  {
    char out[96];
    std::snprintf(out, sizeof out, "%g %g %g %g", e.minx, e.miny, e.maxx, e.maxy);
    return out;
  }

  LayersConnection c;
  VL_LOGINFO log{};
  VL_LAYERINFO *layer = nullptr;
};

TEST_F(SdoLogfileExtent, TheStatesOwnGeometriesOfTheLoggedRows)
{
  constexpr int32_t kRegistration = 42;
  make_state_tree();
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'VS_PARCELS'");
  make_versioned_tables(c.get(), "vs_parcels", kRegistration,
                        "objectid INTEGER, shape MDSYS.SDO_GEOMETRY");
  ASSERT_NO_FATAL_FAILURE(fill_grid("vs_parcels"));
  // Row 1 is deleted in state 1 (lineage 0, 1, 2); row 4 moves to (600,
  // 600) and row 10 is added, both in state 3 (lineage 0, 3).
  ASSERT_EQ(c.sql("INSERT INTO d42 VALUES (0, 1, 1)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO d42 VALUES (0, 4, 3)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO a42 VALUES (4, " + box(600, 600) + ", 3)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO a42 VALUES (10, " + box(200, 50) + ", 3)"), 0);
  ASSERT_NO_FATAL_FAILURE(logged({1, 4, 10}));
  ASSERT_NO_FATAL_FAILURE(
      layer_on("VS_PARCELS", DB_LAYER_STORAGE_SDO | kAreaKind, kRegistration, 12, "OBJECTID"));

  char objectid[] = "OBJECTID", shape[] = "SHAPE", vs[] = "VS_PARCELS";
  char *columns[] = {objectid, shape};
  char *names[] = {vs};
  struct Case {
    int32_t state;
    StateFilterKind kind;
    const char *where;
    const char *extent;
  } cases[] = {
      {2, STATE_FILTER_NORMAL, nullptr, "100 100 150 150"},       // row 4 as the base has it
      {3, STATE_FILTER_NORMAL, nullptr, "100 0 650 650"},         // rows 1, 4 moved, 10
      {3, STATE_FILTER_NORMAL_SL_JOIN, nullptr, "100 0 650 650"}, // the lineage bound
      // State 2 of lineage 1: the bound state and lineage differ.
      {2, STATE_FILTER_NORMAL_SL_JOIN, nullptr, "100 100 150 150"},
      {3, STATE_FILTER_NORMAL, "OBJECTID > 1", "200 50 650 650"}, // rows 4 and 10
      {2, STATE_FILTER_NORMAL, "OBJECTID > 4", "9.22337e+18 9.22337e+18 0 0"}, // none
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.state) + " " + std::to_string(k.kind) + (k.where ? k.where : ""));
    StateFilterTable table{};
    StateFilter state{};
    one_table_filter("VS_PARCELS", kRegistration, columns, 2, &table, &state);
    read_state(c.get(), &state, k.kind, k.state);
    VL_SQL_CONSTRUCT construct{1, names, const_cast<char *>(k.where)};
    VL_ENVELOPE got{};
    double minz = -1, maxz = -1;
    EXPECT_EQ(
        DB_envelope_get_by_logfile(c.get(), layer, &log, &construct, &state, &got, &minz, &maxz), 0)
        << c->error.err_msg1 << " " << c->error.err_msg2;
    EXPECT_EQ(text(got), k.extent);
    EXPECT_EQ(minz, 0);
    EXPECT_EQ(maxz, 0);
    EXPECT_EQ(c->lf_data_id_pending, 0);
    std::free(state.lineage_list);
  }
}

TEST_F(SdoLogfileExtent, TheLoggedRowsOfAJoinOfSeveralTables)
{
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
  for (const char *table : {"parcels", "zones"})
    c.sql(std::string("DROP TABLE ") + table);
  ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  ASSERT_EQ(c.sql("CREATE TABLE zones (parcel_id INTEGER, kind INTEGER)"), 0);
  ASSERT_NO_FATAL_FAILURE(fill_grid("parcels"));
  for (const char *zone : {"(1, 1)", "(5, 2)", "(7, 1)", "(2, 1)"})
    ASSERT_EQ(c.sql(std::string("INSERT INTO zones VALUES ") + zone), 0);
  ASSERT_NO_FATAL_FAILURE(logged({1, 5, 7}));
  ASSERT_NO_FATAL_FAILURE(layer_on("PARCELS", DB_LAYER_STORAGE_SDO | kAreaKind, 8, 4, "ID"));

  char parcels[] = "PARCELS", zones[] = "ZONES";
  char *names[] = {parcels, zones};
  struct Case {
    const char *where;
    const char *extent;
  } cases[] = {
      {"PARCELS.ID = ZONES.PARCEL_ID AND ZONES.KIND = 1", "100 0 150 250"},   // rows 1 and 7
      {"PARCELS.ID = ZONES.PARCEL_ID AND ZONES.KIND = 2", "200 100 250 150"}, // row 5
      {"PARCELS.ID = ZONES.PARCEL_ID AND ZONES.KIND = 3", "9.22337e+18 9.22337e+18 0 0"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.where);
    VL_SQL_CONSTRUCT construct{2, names, const_cast<char *>(k.where)};
    VL_ENVELOPE got{};
    EXPECT_EQ(DB_envelope_get_by_logfile(c.get(), layer, &log, &construct, nullptr, &got, nullptr,
                                         nullptr),
              0)
        << c->error.err_msg1;
    EXPECT_EQ(text(got), k.extent);
  }
  // Tables and clauses are checked before any SQL.
  char bad_table[] = "ZONES z";
  char *bad_names[] = {parcels, bad_table};
  VL_SQL_CONSTRUCT refused{2, bad_names, nullptr};
  VL_ENVELOPE ignored{};
  EXPECT_EQ(DB_envelope_get_by_logfile(c.get(), layer, &log, &refused, nullptr, &ignored, nullptr,
                                       nullptr),
            -42);
  char bad_clause[] = "PARCELS.ID = 1) OR (1 = 1";
  refused = {2, names, bad_clause};
  EXPECT_EQ(DB_envelope_get_by_logfile(c.get(), layer, &log, &refused, nullptr, &ignored, nullptr,
                                       nullptr),
            -42);
  EXPECT_EQ(c->lf_data_id_pending, 0);
  c.sql("DROP TABLE zones");
}

TEST_F(SdoLogfileExtent, ALayerAskedForByItsSqlTypeTakesItsWholeColumnsExtent)
{
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
  c.sql("DROP TABLE parcels");
  ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  ASSERT_NO_FATAL_FAILURE(fill_grid("parcels"));
  ASSERT_NO_FATAL_FAILURE(layer_on("PARCELS", DB_LAYER_STORAGE_SQL_TYPE | kAreaKind, 8, 4, "ID"));
  VL_LAYERINFO record = *layer;
  VL_ENVELOPE got{};
  double minz = -1, maxz = -1;
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), &record, nullptr, nullptr, 0, &got, &minz, &maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(text(got), "0 0 250 250");
  EXPECT_EQ(minz, 0);
  EXPECT_EQ(maxz, 0);
}

} // namespace sdo_logfile_extent_test
} // namespace vlmdb::test
