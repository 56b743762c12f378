// Raster column definitions in a database of their own with the system
// tables and server packages: reads by id, by name and by scan through the
// connection's cache, the package writers and the direct writers.
#include "core/tests/database/system_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "runtime/server_cache/tests/database/stamped_server.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbtables.h"
#include "vlm_smstamps.h"

namespace vlmdb::test
{
namespace
{

// The time of last change of raster column definitions the worker reports.
int32_t change_time = 1;
int32_t last_change(void *)
{
  return change_time;
}

VL_RASCOLINFO raster_column(int32_t id, const char *table, const char *column)
{
  VL_RASCOLINFO r{};
  std::memcpy(r.tag, "RaS", 4);
  r.rastercolumn_id = id;
  std::snprintf(r.description, sizeof r.description, "images of %s", table);
  std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
  std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
  std::snprintf(r.raster_column, sizeof r.raster_column, "%s", column);
  std::snprintf(r.config_keyword, sizeof r.config_keyword, "DEFAULTS");
  r.minimum_id = 5;
  r.rastercolumn_mask = 0x100000;
  return r;
}

// A caller's coordinate reference with its own text buffer and the units
// a spatial reference row accepts.
struct CallerCoordref {
  char text[1024] = "kept";
  VL_COORDREF coordref{};
  CallerCoordref()
  {
    coordref.text = text;
    coordref.xyUnits = coordref.zUnits = coordref.mUnits = 1;
  }
};

std::string row_values(int32_t id, const char *table, const char *column, const char *nullable)
{
  return "(" + std::to_string(id) + ", " + nullable + ", " + nullable + ", '" + test_user() +
         "', '" + table + "', '" + column + "', 1000, " + nullable + ", " + nullable + ", 0, 0, " +
         "NULL)";
}

class RasterColumns : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_system_schema();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.raster_columns; DELETE FROM vlm.layers; DELETE FROM "
              "vlm.spatial_references");
    change_time = 1;
    db.init.rastercolumn_get_time_of_last_DDL = last_change;
    db.open_test_user();
  }
  // Inserts through the package and commits, as the worker does.
  void insert(VL_RASCOLINFO record)
  {
    ASSERT_EQ(DB_sp_rastercolumn_def_insert(db.get(), &record), 0)
        << db->error.err_msg1 << " " << db->error.err_msg2;
    ASSERT_EQ(db_transaction_commit(db.get()), 0);
  }
  Instance db;
};

TEST_F(RasterColumns, NullFieldsReadAsEmptyAndTheMinimumIdAsOne)
{
  superuser("INSERT INTO vlm.raster_columns VALUES " + row_values(4, "PHOTOS", "IMAGE", "NULL"));
  CallerCoordref caller;
  VL_RASCOLINFO got{};
  std::memcpy(got.tag, "RaS", 4);
  got.coordref = &caller.coordref;
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 4, &got), 0) << db->error.err_msg1;
  EXPECT_STREQ(got.description, "");
  EXPECT_STREQ(got.database_name, "");
  EXPECT_STREQ(got.config_keyword, "");
  EXPECT_EQ(got.minimum_id, 1u);
  EXPECT_STREQ(got.table_name, "PHOTOS");
  EXPECT_EQ(got.cdate, 1000);
  EXPECT_EQ(got.privileges, 30);    // the owner's, without a privilege query
  EXPECT_EQ(got.coordref, nullptr); // no spatial reference
  EXPECT_EQ(std::memcmp(got.tag, "RaS", 4), 0);
  EXPECT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 99, &got), -226);

  // A description as long as its column keeps what the field holds.
  const std::string long_description(65, 'd');
  superuser("UPDATE vlm.raster_columns SET description = '" + long_description + "'");
  ++change_time;
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 4, &got), 0) << db->error.err_msg1;
  EXPECT_EQ(std::string(got.description), long_description.substr(0, 63));
}

TEST_F(RasterColumns, PackageWritersRoundTrip)
{
  insert(raster_column(7, "PHOTOS", "IMAGE"));
  VL_RASCOLINFO got{};
  ASSERT_EQ(
      DB_rastercolumn_get_info_by_name(db.get(), nullptr, "photos", "image", test_user(), &got), 0)
      << db->error.err_msg1;
  EXPECT_EQ(got.rastercolumn_id, 7);
  EXPECT_STREQ(got.description, "images of PHOTOS");
  EXPECT_STREQ(got.config_keyword, "DEFAULTS");
  EXPECT_EQ(got.minimum_id, 5u);
  EXPECT_EQ(got.rastercolumn_mask, 0x100000u);
  EXPECT_LT(std::labs(static_cast<long>(got.cdate) - std::time(nullptr)), 120);

  VL_RASCOLINFO changed = raster_column(7, "PHOTOS", "IMAGE");
  changed.description[0] = '\0';
  std::strcpy(changed.config_keyword, "RASTERS");
  changed.minimum_id = 40;
  changed.rastercolumn_mask = 0x200;
  ASSERT_EQ(DB_sp_rastercolumn_def_update(db.get(), &changed), 0) << db->error.err_msg1;
  ASSERT_EQ(DB_sp_rastercolumn_def_rename(db.get(), 7, "PICTURES"), 0) << db->error.err_msg1;
  ++change_time; // the worker stamps every definition change
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 7, &got), 0);
  EXPECT_STREQ(got.description, "");
  EXPECT_STREQ(got.config_keyword, "RASTERS");
  EXPECT_EQ(got.minimum_id, 40u);
  EXPECT_EQ(got.rastercolumn_mask, 0x200u);
  EXPECT_STREQ(got.table_name, "PICTURES");

  ASSERT_EQ(DB_sp_rastercolumn_def_delete(db.get(), 7), 0) << db->error.err_msg1;
  EXPECT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 7, &got), -226);
}

TEST_F(RasterColumns, WithoutAColumnNameTheTableHasOneRasterColumn)
{
  insert(raster_column(1, "PHOTOS", "IMAGE"));
  insert(raster_column(2, "PHOTOS", "THUMB"));
  VL_RASCOLINFO got{};
  EXPECT_EQ(
      DB_rastercolumn_get_info_by_name(db.get(), nullptr, "PHOTOS", nullptr, test_user(), &got),
      -247);
  EXPECT_EQ(
      DB_rastercolumn_get_info_by_name(db.get(), nullptr, "PHOTOS", "THUMB", test_user(), &got), 0);
  EXPECT_EQ(got.rastercolumn_id, 2);
  const std::string qualified = std::string(test_user()) + ".PHOTOS";
  EXPECT_EQ(DB_rastercolumn_get_info_by_name(db.get(), nullptr, qualified.c_str(), "IMAGE", "OTHER",
                                             &got),
            0);
  EXPECT_EQ(got.rastercolumn_id, 1);
  struct Case {
    const char *table;
    const char *owner;
    VL_RASCOLINFO *record;
  } refused[] = {{nullptr, test_user(), &got},
                 {"", test_user(), &got},
                 {"PHOTOS", "", &got},
                 {"PHOTOS", test_user(), nullptr}};
  for (const Case &c : refused) {
    EXPECT_EQ(
        DB_rastercolumn_get_info_by_name(db.get(), nullptr, c.table, "IMAGE", c.owner, c.record),
        -65);
  }
}

TEST_F(RasterColumns, PackageErrorsKeepTheirStatusOrTheirOracleNumber)
{
  EXPECT_EQ(DB_sp_rastercolumn_def_delete(db.get(), 44), -226);
  VL_ERROR error = DB_instance_get_xerr(db.get());
  EXPECT_EQ(error.ext_error, 0);
  EXPECT_STREQ(error.err_msg1,
               "Error executing stored procedure vlm.rastercolumns_util.delete_rastercolumn");

  insert(raster_column(3, "PHOTOS", "IMAGE"));
  VL_RASCOLINFO again = raster_column(3, "PHOTOS", "IMAGE");
  EXPECT_EQ(DB_sp_rastercolumn_def_insert(db.get(), &again), -51);
  error = DB_instance_get_xerr(db.get());
  EXPECT_EQ(error.ext_error, -1); // the SQLCODE of ORA-00001
  EXPECT_STRNE(error.err_msg2, "");

  VL_RASCOLINFO someone_elses = raster_column(8, "PHOTOS", "IMAGE");
  std::strcpy(someone_elses.owner, "SOMEONE");
  EXPECT_EQ(DB_sp_rastercolumn_def_insert(db.get(), &someone_elses), -25);
}

TEST_F(RasterColumns, DirectWritersCommitAndRefuseAnExistingRow)
{
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  VL_RASCOLINFO record = raster_column(11, "PHOTOS", "IMAGE");
  ASSERT_EQ(DB_rastercolumn_def_insert(admin.get(), &record), 0) << admin->error.err_msg1;
  EXPECT_EQ(DB_rastercolumn_def_insert(admin.get(), &record), -194);
  record.minimum_id = 77;
  ASSERT_EQ(DB_rastercolumn_def_update(admin.get(), &record), 0) << admin->error.err_msg1;
  // Committed: another connection reads it.
  VL_RASCOLINFO got{};
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 11, &got), 0) << db->error.err_msg1;
  EXPECT_EQ(got.minimum_id, 77u);
  ASSERT_EQ(DB_rastercolumn_def_delete(admin.get(), 11), 0);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.raster_columns"), "0");
}

// The direct writers drop their own connection's cached entry: the
// writer reads what it wrote while the time of last change stands still.
TEST_F(RasterColumns, TheDirectWritersOwnCacheFollowsItsWrites)
{
  AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  admin->init.rastercolumn_get_time_of_last_DDL = last_change;
  VL_RASCOLINFO record = raster_column(12, "PHOTOS", "IMAGE");
  ASSERT_EQ(DB_rastercolumn_def_insert(admin.get(), &record), 0) << admin->error.err_msg1;
  VL_RASCOLINFO got{};
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(admin.get(), nullptr, 12, &got), 0);
  EXPECT_EQ(got.minimum_id, 5u);
  record.minimum_id = 77;
  ASSERT_EQ(DB_rastercolumn_def_update(admin.get(), &record), 0) << admin->error.err_msg1;
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(admin.get(), nullptr, 12, &got), 0);
  EXPECT_EQ(got.minimum_id, 77u);
  ASSERT_EQ(DB_rastercolumn_def_delete(admin.get(), 12), 0);
  EXPECT_EQ(DB_rastercolumn_get_info_by_id(admin.get(), nullptr, 12, &got), -226);
}

TEST_F(RasterColumns, TheCacheAnswersUntilDefinitionsChange)
{
  insert(raster_column(5, "PHOTOS", "IMAGE"));
  VL_RASCOLINFO got{};
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 5, &got), 0);
  superuser("DELETE FROM vlm.raster_columns");
  EXPECT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 5, &got), 0); // no read
  got = VL_RASCOLINFO{};
  EXPECT_EQ(
      DB_rastercolumn_get_info_by_name(db.get(), nullptr, "PHOTOS", nullptr, test_user(), &got),
      0); // the same entry, by its table
  EXPECT_EQ(got.rastercolumn_id, 5);
  ++change_time;
  EXPECT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 5, &got), -226);
}

// The server cache whose raster column stamps the connection's cache keeps.
SM_SERVER *raster_stamps = nullptr;

// Another connection changes the column twice within one second, which
// leaves the time of last change as the first change set it: the column
// read between the two is read again at the next refresh.
TEST_F(RasterColumns, ASecondChangeInTheSecondOfTheFirstIsSeen)
{
  StampedServer s(db.get());
  raster_stamps = &s.server;
  db->init.rastercolumn_get_time_of_last_DDL = [](void *) {
    return static_cast<int32_t>(SM_rastercolumn_change_stamp(raster_stamps));
  };
  insert(raster_column(5, "PHOTOS", "IMAGE"));
  ASSERT_EQ(superuser(stamp_ahead_sql("RASTER_COLUMNS")), "RASTER_COLUMNS");
  VL_RASCOLINFO got{};
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 5, &got), 0) << db->error.err_msg1;
  EXPECT_EQ(got.minimum_id, 5u);
  superuser("UPDATE vlm.raster_columns SET minimum_id = 9");
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 5, &got), 0);
  EXPECT_EQ(got.minimum_id, 9u);
  db->init.rastercolumn_get_time_of_last_DDL = nullptr;
  raster_stamps = nullptr;
}

TEST_F(RasterColumns, TheSpatialReferenceFillsTheCallersCoordinateReference)
{
  superuser("INSERT INTO vlm.spatial_references (srid, falsex, falsey, xyunits, falsez, zunits, "
            "falsem, munits, object_flags, srtext) VALUES (6, -10, -20, 1000, -1, 10, -2, 100, 0, "
            "'GEOGCS[\"GCS_WGS_1984\"]')");
  superuser("INSERT INTO vlm.raster_columns VALUES (9, 'd', NULL, '" + std::string(test_user()) +
            "', 'PHOTOS', 'IMAGE', 1, NULL, 3, 0, 0, 6)");
  VL_RASCOLINFO without{};
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 9, &without), 0)
      << db->error.err_msg1;
  EXPECT_EQ(without.coordref, nullptr);

  for (int read = 0; read < 2; ++read) { // from the table, then from the cache
    CallerCoordref caller;
    VL_RASCOLINFO got{};
    got.coordref = &caller.coordref;
    ASSERT_EQ(DB_rastercolumn_get_info_by_id(db.get(), nullptr, 9, &got), 0);
    ASSERT_EQ(got.coordref, &caller.coordref);
    EXPECT_EQ(caller.coordref.text, caller.text);
    EXPECT_STREQ(caller.text, "GEOGCS[\"GCS_WGS_1984\"]");
    EXPECT_EQ(caller.coordref.srid, 6);
    EXPECT_DOUBLE_EQ(caller.coordref.falseX, -10);
    EXPECT_DOUBLE_EQ(caller.coordref.falseY, -20);
    EXPECT_DOUBLE_EQ(caller.coordref.xyUnits, 1000);
    EXPECT_DOUBLE_EQ(caller.coordref.zUnits, 10);
    EXPECT_DOUBLE_EQ(caller.coordref.mUnits, 100);
    superuser("DELETE FROM vlm.raster_columns");
  }
}

TEST_F(RasterColumns, TheSpatialReferenceOfOneRasterColumnChangesInPlace)
{
  superuser("INSERT INTO vlm.spatial_references (srid, falsex, falsey, xyunits, falsez, zunits, "
            "falsem, munits, object_flags, srtext) VALUES (6, 0, 0, 1, 0, 1, 0, 1, 0, 'OLD')");
  superuser("INSERT INTO vlm.raster_columns VALUES (9, NULL, NULL, '" + std::string(test_user()) +
            "', 'PHOTOS', 'IMAGE', 1, NULL, 3, 0, 0, 6), (10, NULL, NULL, '" + test_user() +
            "', 'ROADS', 'IMAGE', 1, NULL, 3, 0, 0, NULL)");
  CallerCoordref caller;
  std::strcpy(caller.text, "NEW");
  VL_RASCOLINFO record = raster_column(9, "PHOTOS", "IMAGE");
  record.coordref = &caller.coordref;
  ASSERT_EQ(DB_sp_rastercolumn_def_update(db.get(), &record), 0) << db->error.err_msg1;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(superuser("SELECT srtext FROM vlm.spatial_references WHERE srid = 6"), "NEW");

  // A raster column without a spatial reference gets a row of its own.
  std::strcpy(caller.text, "OTHER");
  record = raster_column(10, "ROADS", "IMAGE");
  record.coordref = &caller.coordref;
  ASSERT_EQ(DB_sp_rastercolumn_def_update(db.get(), &record), 0) << db->error.err_msg2;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  const std::string own = superuser("SELECT srid FROM vlm.raster_columns WHERE rastercolumn_id = 10");
  EXPECT_NE(own, "6");
  EXPECT_EQ(superuser("SELECT srtext FROM vlm.spatial_references WHERE srid = " + own), "OTHER");

  // A shared spatial reference gives way to the matching row, left as it was.
  superuser("UPDATE vlm.raster_columns SET srid = 6");
  ASSERT_EQ(DB_sp_rastercolumn_def_update(db.get(), &record), 0) << db->error.err_msg1;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(superuser("SELECT srid FROM vlm.raster_columns WHERE rastercolumn_id = 10"), own);
  EXPECT_EQ(superuser("SELECT string_agg(srid || srtext, ' ' ORDER BY srid) FROM "
                      "vlm.spatial_references"),
            "6NEW " + own + "OTHER");
}

TEST_F(RasterColumns, BothWritersAddANewSpatialReferenceOnceAndMatchItAfter)
{
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  struct {
    DB_INSTANCE *instance;
    VL_ERROR_CODE (*insert)(DB_INSTANCE *, VL_RASCOLINFO *);
  } writers[] = {{db.get(), DB_sp_rastercolumn_def_insert},
                 {admin.get(), DB_rastercolumn_def_insert}};
  int32_t id = 20;
  for (const auto &writer : writers) {
    for (int round = 0; round < 2; ++round) {
      CallerCoordref caller;
      std::strcpy(caller.text, "NEW REFERENCE");
      caller.coordref.xyUnits = 1000;
      const std::string table = "T" + std::to_string(++id);
      VL_RASCOLINFO record = raster_column(id, table.c_str(), "IMAGE");
      record.coordref = &caller.coordref;
      ASSERT_EQ(writer.insert(writer.instance, &record), 0) << writer.instance->error.err_msg2;
      ASSERT_EQ(db_transaction_commit(writer.instance), 0);
    }
  }
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.spatial_references"), "1");
  EXPECT_EQ(superuser("SELECT count(DISTINCT srid) FROM vlm.raster_columns r JOIN "
                      "vlm.spatial_references s USING (srid) WHERE s.srtext = 'NEW REFERENCE' "
                      "AND s.xyunits = 1000"),
            "1");
}

TEST_F(RasterColumns, AnotherUserHoldsWhatTheTablesPrivilegesGive)
{
  insert(raster_column(7, "PHOTOS", "IMAGE"));
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  VL_RASCOLINFO got{};
  // The administrator reads every table through SELECT ANY TABLE.
  ASSERT_EQ(DB_rastercolumn_get_info_by_id(admin.get(), nullptr, 7, &got), 0)
      << admin->error.err_msg1;
  EXPECT_EQ(got.privileges, DB_PRIVILEGE_SELECT);
}

TEST_F(RasterColumns, ScanInIdOrder)
{
  VL_RASCOLINFO got{};
  EXPECT_EQ(DB_rastercolumn_first(db.get(), &got), -4);
  insert(raster_column(30, "C", "IMAGE"));
  insert(raster_column(10, "A", "IMAGE"));
  insert(raster_column(20, "B", "IMAGE"));
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int32_t> ids;
    for (int32_t status = DB_rastercolumn_first(db.get(), &got); status == 0;
         status = DB_rastercolumn_next(db.get(), &got)) {
      ids.push_back(got.rastercolumn_id);
      EXPECT_EQ(got.privileges, 30);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 20, 30}));
  }
  EXPECT_EQ(DB_rastercolumn_next(db.get(), &got), -4);
}

TEST_F(RasterColumns, ViewsOfARasterColumn)
{
  superuser("INSERT INTO vlm.raster_columns VALUES (1, NULL, NULL, 'A', 'T', 'C', 1, NULL, NULL, "
            "0, 0, NULL), (2, NULL, NULL, 'A', 'V1', 'C', 1, NULL, NULL, 1, 0, NULL), (3, NULL, "
            "NULL, 'A', 'V2', 'C', 1, NULL, NULL, 1, 0, NULL)");
  int32_t count = 0;
  int32_t *ids = nullptr;
  ASSERT_EQ(DB_view_rastercolumn_get_ids(db.get(), 2, &count, &ids), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  ASSERT_EQ(DB_view_rastercolumn_get_ids(db.get(), 1, &count, &ids), 0);
  ASSERT_EQ(count, 2);
  std::vector<int32_t> got(ids, ids + count);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{2, 3}));
  std::free(ids);
}

} // namespace
} // namespace vlmdb::test
