// A raster column's tables, column, index and trigger on a business table
// of the test login.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/raster_catalogue.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/ddl/table_revoke.h"
#include "vlm_dbraster_grants.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_dbtables.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kId = 7;
constexpr uint32_t kLoadOnly = 0x100000;

int32_t change_time = 1;
int32_t last_change(void *)
{
  return change_time;
}

class RasterTables : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("T116_RAS", {{"RASTER_BINARY_TYPE", "blob"},
                             {"RAS_INDEX_ID", "PCTFREE 10 INITRANS 2"},
                             {"BLK_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K)"},
                             {"B_INDEX_RASTER", "PCTFREE 5"}});
  }

  void SetUp() override
  {
    // The fixture's DDL comes before the session reads anything.
    superuser(raster_catalogue_sql() + "; " +
              raster_column_row_sql(kId, test_user(), "PHOTOS", "IMAGE"));
    ++change_time;
    db.init.rastercolumn_get_time_of_last_DDL = last_change;
    db.log = log.get();
    db.open_test_user();
    DB_rastercolumn_drop_user_trigger(db.get(), kId);
    for (const char *table : {"PHOTOS", "VLM_RAS_7", "VLM_BND_7", "VLM_BLK_7", "VLM_AUX_7"})
      run(std::string("DROP TABLE ") + table);
    ASSERT_EQ(run("CREATE TABLE photos (id INTEGER, image INTEGER, name VARCHAR2(20) NOT NULL)"),
              0);
    record = VL_RASCOLINFO{};
    record.rastercolumn_id = kId;
    std::strcpy(record.table_name, "photos");
    std::strcpy(record.raster_column, "image");
  }

  void keyword(const char *value, uint32_t mask = 0)
  {
    superuser(std::string("UPDATE vlm.raster_columns SET config_keyword = ") + value +
              ", rastercolumn_mask = " + std::to_string(mask));
    ++change_time;
  }

  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_RESET);
  }
  std::string value(const std::string &sql)
  {
    return scalar(db.get(), sql);
  }
  std::string raster_tables()
  {
    return value("SELECT COUNT(*) FROM user_tables WHERE table_name IN ('VLM_RAS_7', "
                 "'VLM_BND_7', 'VLM_BLK_7', 'VLM_AUX_7')");
  }
  int32_t block_indexes()
  {
    return std::stoi(value("SELECT COUNT(*) FROM user_indexes WHERE index_name = 'VLM_BLK_7_UK'"));
  }
  // A verified record whose tables, column and trigger exist.
  void make_raster_column()
  {
    ASSERT_EQ(DB_rastercolumn_verify_table(db.get(), &record), 0) << log.text();
    ASSERT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), 0) << log.text();
    ASSERT_EQ(DB_rastercolumn_alter_user_table(db.get(), &record, nullptr), 0) << log.text();
  }

  CapturedLog log;
  Instance db;
  VL_RASCOLINFO record{};
};

TEST_F(RasterTables, VerifyChecksOwnerNameAndExistingColumn)
{
  const struct {
    const char *table, *owner, *column, *alter;
    int32_t status;
  } cases[] = {
      {"photos", "", "image", nullptr, 0},
      {"photos", "", "new_image", nullptr, 0},
      {"photos", "someone_else", "image", nullptr, -96},
      {"someone_else.photos", "", "image", nullptr, -96},
      {"photos", "", "PHOTOS", nullptr, -193},
      {"photos", "", "name", nullptr, -114},
      {"no_such_table", "", "image", nullptr, -37},
      {"photos", "", "image", "ALTER TABLE photos MODIFY image NOT NULL", -26},
      {"photos", "", "image FROM photos --", nullptr, -66},
  };
  for (const auto &c : cases) {
    if (c.alter)
      ASSERT_EQ(run(c.alter), 0);
    VL_RASCOLINFO r{};
    std::strcpy(r.table_name, c.table);
    std::strcpy(r.owner, c.owner);
    std::strcpy(r.raster_column, c.column);
    EXPECT_EQ(DB_rastercolumn_verify_table(db.get(), &r), c.status) << c.table << " " << c.column;
    if (c.status == 0) {
      EXPECT_STREQ(r.owner, test_user());
      EXPECT_STREQ(r.table_name, "PHOTOS");
    }
  }
}

TEST_F(RasterTables, BinaryTypeFromTheKeywordAndLongRawWithout)
{
  ASSERT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), 0) << log.text();
  EXPECT_EQ(value("SELECT data_type FROM user_tab_columns WHERE table_name = 'VLM_BLK_7' AND "
                  "column_name = 'BLOCK_DATA'"),
            "LONG RAW");
  EXPECT_EQ(block_indexes(), 1);
  EXPECT_EQ(DB_rastercolumn_drop_tables(db.get(), kId), 0) << log.text();

  keyword("'T116_RAS'");
  ASSERT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), 0) << log.text();
  for (const char *table_column :
       {"VLM_BLK_7' AND column_name = 'BLOCK_DATA", "VLM_AUX_7' AND column_name = 'OBJECT"}) {
    EXPECT_EQ(value(std::string("SELECT data_type FROM user_tab_columns WHERE table_name = '") +
                    table_column + "'"),
              "BLOB");
  }
  // A second creation fails and leaves what the first made.
  EXPECT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), -51);
  EXPECT_EQ(raster_tables(), "4");
  keyword("'NO_SUCH_KEYWORD'");
  EXPECT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), -313);
}

TEST_F(RasterTables, TriggerGuardsTheRasterIds)
{
  make_raster_column();
  EXPECT_EQ(value("SELECT uniqueness FROM user_indexes WHERE index_name = 'VLM_RIX_7'"), "UNIQUE");
  ASSERT_EQ(run("INSERT INTO vlm_ras_7 (raster_id) VALUES (7)"), 0);
  ASSERT_EQ(run("INSERT INTO vlm_ras_7 (raster_id) VALUES (8)"), 0);
  EXPECT_EQ(run("INSERT INTO photos (id, image, name) VALUES (1, 7, 'a')"), 0);
  EXPECT_EQ(run("INSERT INTO photos (id, image, name) VALUES (2, 9, 'b')"), 20015);
  EXPECT_EQ(run("UPDATE photos SET image = 8 WHERE id = 1"), 20015);
  EXPECT_EQ(run("DELETE FROM photos WHERE id = 1"), 0);
  EXPECT_EQ(value("SELECT raster_flags FROM vlm_ras_7 WHERE raster_id = 7"), "7");

  // A column already holding values cannot become a raster column.
  ASSERT_EQ(run("INSERT INTO photos (id, image, name) VALUES (3, 8, 'c')"), 0);
  EXPECT_EQ(DB_rastercolumn_alter_user_table(db.get(), &record, nullptr), -193);
  EXPECT_EQ(DB_rastercolumn_set_null(db.get(), &record, nullptr), 0) << log.text();
  EXPECT_EQ(value("SELECT raster_flags FROM vlm_ras_7 WHERE raster_id = 8"), "8");
  EXPECT_EQ(DB_rastercolumn_truncate_tables(db.get(), &record, nullptr), 0) << log.text();
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_ras_7"), "0");
  EXPECT_EQ(run("INSERT INTO photos (id, image, name) VALUES (4, 9, 'd')"), 20015)
      << "the trigger is back after the truncation";
  EXPECT_EQ(DB_rastercolumn_drop_user_trigger(db.get(), kId), 0);
  EXPECT_EQ(DB_rastercolumn_drop_user_trigger(db.get(), kId), 0) << "a missing trigger";
}

TEST_F(RasterTables, LoadOnlyModeHasNoBlockIndexAndDuplicatesKeepIt)
{
  keyword("NULL", kLoadOnly);
  make_raster_column();
  EXPECT_EQ(block_indexes(), 0);
  const std::string tile = "INSERT INTO vlm_blk_7 VALUES (1, 0, 0, 0, '00')";
  ASSERT_EQ(run(tile), 0);
  ASSERT_EQ(run(tile), 0);
  ASSERT_EQ(DB_rastercolumn_set_load_mode(db.get(), &record, nullptr, 1), 1418)
      << "no index to drop";
  EXPECT_NE(DB_rastercolumn_set_load_mode(db.get(), &record, nullptr, 0), 0);
  EXPECT_EQ(block_indexes(), 0) << "the duplicate tiles keep it load-only";
  ASSERT_EQ(run("DELETE FROM vlm_blk_7 WHERE ROWNUM = 1"), 0);
  EXPECT_EQ(DB_rastercolumn_set_load_mode(db.get(), &record, nullptr, 0), 0) << log.text();
  EXPECT_EQ(block_indexes(), 1);
  EXPECT_EQ(DB_rastercolumn_set_load_mode(db.get(), &record, nullptr, 1), 0);
  EXPECT_EQ(block_indexes(), 0);
  // Disabled trigger: an unknown raster id goes in.
  EXPECT_EQ(run("INSERT INTO photos (id, image, name) VALUES (5, 99, 'e')"), 0);
}

TEST_F(RasterTables, DropsWaitForNoOtherSessionAndSkipMissingTables)
{
  ASSERT_EQ(DB_rastercolumn_create_tables(db.get(), kId, nullptr), 0) << log.text();
  {
    Instance other;
    other.init.rastercolumn_get_time_of_last_DDL = last_change;
    other.open_test_user();
    ASSERT_EQ(db_execute_ddlsql(other.get(), "LOCK TABLE vlm_bnd_7 IN EXCLUSIVE MODE", 0,
                                DB_EXEC_DEFAULT),
              0);
    EXPECT_EQ(DB_rastercolumn_drop_tables(db.get(), kId), -225);
    db_transaction_rollback(db.get());
  }
  ASSERT_EQ(run("DROP TABLE vlm_bnd_7"), 0);
  EXPECT_EQ(DB_rastercolumn_drop_tables(db.get(), kId), 0) << log.text();
  EXPECT_EQ(raster_tables(), "0");
}

constexpr int32_t S = DB_PRIVILEGE_SELECT, U = DB_PRIVILEGE_UPDATE, I = DB_PRIVILEGE_INSERT,
                  D = DB_PRIVILEGE_DELETE;

TEST_F(RasterTables, PrivilegesReachTheFourTablesByTheirRules)
{
  make_raster_column();
  const char *column_tables[] = {"VLM_RAS_7", "VLM_AUX_7", "VLM_BND_7", "VLM_BLK_7"};
  auto held = [&](const char *table) {
    int32_t mask = -1;
    EXPECT_EQ(db_table_get_granted_permissions(db.get(), "PUBLIC", table, &mask), 0) << table;
    return mask;
  };
  const struct {
    const char *rule;
    int32_t granted, revoked, business, column_tables;
  } cases[] = {
      {"granting UPDATE brings INSERT and DELETE to the four tables", U, 0, S | U, S | U | I | D},
      {"SELECT stays while INSERT is kept", I, S, S | I, S | I},
      {"a revoked UPDATE takes INSERT along unless it is held", U | D, U, S | D, S | D},
      {"a revoked UPDATE takes DELETE along unless it is held", U | I, U, S | I, S | I},
      {"INSERT and DELETE still serve a kept UPDATE", U | I, I, S | U, S | U | I | D},
      {"everything revoked", U | I | D, S | U | I | D, 0, 0},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(DB_table_revoke_access(db.get(), "PHOTOS", S | U | I | D, "PUBLIC"), 0);
    for (const char *table : column_tables)
      ASSERT_EQ(DB_table_revoke_access(db.get(), table, S | U | I | D, "PUBLIC"), 0) << table;
    ASSERT_EQ(DB_rastercolumn_grant_access(db.get(), &record, c.granted, 0, "PUBLIC"), 0)
        << c.rule << log.text();
    if (c.revoked)
      ASSERT_EQ(DB_rastercolumn_revoke_access(db.get(), &record, c.revoked, "PUBLIC"), 0)
          << c.rule << " " << db->error.err_msg1;
    EXPECT_EQ(held("PHOTOS"), c.business) << c.rule;
    for (const char *table : column_tables)
      EXPECT_EQ(held(table), c.column_tables) << c.rule << " on " << table;
  }
  EXPECT_EQ(DB_rastercolumn_grant_access(db.get(), &record, U, 0, "PUBLIC; DROP TABLE x"), -66);
}

TEST_F(RasterTables, AdministratorReadsTheBusinessTable)
{
  admin_password();
  make_raster_column();
  auto vlm_holds = [&] {
    int32_t mask = -1;
    EXPECT_EQ(db_table_get_granted_permissions(db.get(), "VLM", "PHOTOS", &mask), 0);
    return mask;
  };
  ASSERT_EQ(DB_rastercolumn_grant_vlm_privileges(db.get(), &record, 1), 0) << log.text();
  EXPECT_EQ(vlm_holds(), S);
  ASSERT_EQ(DB_rastercolumn_grant_vlm_privileges(db.get(), &record, 0), 0) << log.text();
  EXPECT_EQ(vlm_holds(), 0);
  VL_RASCOLINFO missing = record;
  std::strcpy(missing.table_name, "NO_SUCH_TABLE");
  EXPECT_EQ(DB_rastercolumn_grant_vlm_privileges(db.get(), &missing, 1), -37);
}

TEST_F(RasterTables, RebuildAndStatisticsReachTheFourTables)
{
  make_raster_column();
  const std::string file = "SELECT relfilenode FROM pg_class WHERE relname = 'vlm_blk_7_uk'";
  const std::string before = superuser(file);
  VL_REGINFO registration{};
  std::strcpy(registration.owner, test_user());
  std::strcpy(registration.table_name, "PHOTOS");
  EXPECT_EQ(DB_table_rebuild_index(db.get(), DB_REBUILD_RASTER_TABLES, &registration), 0)
      << log.text();
  EXPECT_NE(superuser(file), before) << "the block table's index is rebuilt";
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "photos", nullptr, "estimate",
                                       DB_STATS_RASTER_TABLES),
            0)
      << log.text();
  ASSERT_EQ(run("DROP TABLE vlm_aux_7"), 0);
  EXPECT_EQ(DB_table_update_dbms_stats(db.get(), "photos", nullptr, "compute",
                                       DB_STATS_RASTER_TABLES),
            -37);
}

} // namespace
} // namespace vlmdb::test
