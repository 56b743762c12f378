// Highest ids, row counts and times of last change of the system tables,
// and the upgrade of an older process table.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbtable_info.h"

namespace vlmdb::test
{
namespace
{

class TableInfo : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    Connection admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0);
    for (const char *sql :
         {"DROP TABLE layers", "DROP TABLE table_registry",
          "CREATE TABLE layers (layer_id INTEGER NOT NULL, owner VARCHAR2(32))",
          "CREATE TABLE table_registry (registration_id INTEGER NOT NULL)",
          "GRANT SELECT ON layers TO PUBLIC", "GRANT SELECT ON table_registry TO PUBLIC"}) {
      db_execute_ddlsql(admin.instance, sql, 0, DB_EXEC_RESET);
    }
  }
  static void TearDownTestSuite()
  {
    superuser("DROP TABLE vlm.layers; DROP TABLE vlm.table_registry");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.layers; DELETE FROM vlm.table_registry");
    ASSERT_EQ(c.open(test_user(), test_password()), 0) << c->error.err_msg2;
  }
  std::string stored_time(const char *table)
  {
    return superuser(std::string("SELECT to_char(time_last_modified, 'YYYY-MM-DD HH24:MI:SS') "
                                 "FROM vlm.vlm_tables_modified WHERE table_name = '") +
                     table + "'");
  }
  static std::string local_text(int32_t time)
  {
    const time_t seconds = time;
    struct tm calendar = {};
    localtime_r(&seconds, &calendar);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &calendar);
    return text;
  }

  Connection c;
};

TEST_F(TableInfo, HighestIdsAreZeroForEmptyTables)
{
  uint32_t id = 99;
  ASSERT_EQ(DBS_table_get_max_id(c.instance, "VLM.LAYERS", "layer_id", &id), 0)
      << c->error.err_msg1;
  EXPECT_EQ(id, 0u);
  id = 99;
  ASSERT_EQ(DBS_registry_table_get_max_id(c.instance, &id), 0) << c->error.err_msg1;
  EXPECT_EQ(id, 0u);

  superuser("INSERT INTO vlm.layers VALUES (3, 'B'), (9, 'A'); INSERT INTO vlm.table_registry "
            "VALUES (4)");
  // The layers table, named in any case, answers its highest layer id.
  ASSERT_EQ(DBS_table_get_max_id(c.instance, "vlm.Layers", "owner", &id), 0);
  EXPECT_EQ(id, 9u);
  ASSERT_EQ(DBS_table_get_max_id(c.instance, "layers", "owner", &id), 0);
  EXPECT_EQ(id, 9u);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_MAX_LAYER_ID].hits, 3);
  ASSERT_EQ(DBS_registry_table_get_max_id(c.instance, &id), 0);
  EXPECT_EQ(id, 4u);
  ASSERT_EQ(DBS_table_get_max_id(c.instance, "VLM.TABLE_REGISTRY", "registration_id", &id), 0);
  EXPECT_EQ(id, 4u);
  EXPECT_EQ(DBS_table_get_max_id(c.instance, "VLM.NO_SUCH_TABLE", "x", &id), -51);
  EXPECT_EQ(id, 0u);
}

TEST_F(TableInfo, RowCountsOfTheSystemTablesAreKept)
{
  superuser("INSERT INTO vlm.layers VALUES (1, 'A'), (2, 'A')");
  uint32_t count = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(DBS_table_get_row_count(c.instance, "VLM.LAYERS", &count), 0);
    EXPECT_EQ(count, 2u);
  }
  const RowCountStatement *entry = c->cursor_cache.row_counts;
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->table_name, "VLM.LAYERS");
  EXPECT_EQ(entry->cursor.hits, 2);
  // Another spelling counts on a statement of its own.
  ASSERT_EQ(DBS_table_get_row_count(c.instance, "vlm.layers", &count), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(entry->next, nullptr);
  EXPECT_EQ(DBS_table_get_row_count(c.instance, "VLM.NO_SUCH_TABLE", &count), -51);
}

TEST_F(TableInfo, NamesThatAreNoPlainIdentifiersAreRefusedBeforeAnyStatement)
{
  const std::pair<const char *, const char *> max_cases[] = {
      {"VLM.LAYERS WHERE 1 = 0 --", "layer_id"},
      {"VLM.LAYERS", "layer_id) FROM VLM.TABLE_REGISTRY --"},
      {"\"VLM\".LAYERS", "layer_id"},
      {"VLM.LAYERS", ""},
      {"", "layer_id"},
  };
  for (const auto &[table, column] : max_cases) {
    uint32_t id = 7;
    EXPECT_EQ(DBS_table_get_max_id(c.instance, table, column, &id), -66) << table << " " << column;
    EXPECT_EQ(id, 0u);
  }
  for (const char *table : {"VLM.LAYERS; SELECT 1", "VLM.LAYERS l", "VLM..LAYERS", ""}) {
    uint32_t count = 7;
    EXPECT_EQ(DBS_table_get_row_count(c.instance, table, &count), -66) << table;
    EXPECT_EQ(count, 0u);
  }
}

TEST_F(TableInfo, StampsOnlyEverGrowAndStayAfterARollback)
{
  const int32_t now = static_cast<int32_t>(std::time(nullptr)) + 3600;
  ASSERT_EQ(DBS_table_time_last_modified_set(c.instance, "VLM.LAYERS", now), 0)
      << c->error.err_msg2;
  ASSERT_EQ(DBS_table_time_last_modified_set(c.instance, "VLM.LAYERS", now), 0);
  db_transaction_rollback(c.instance);
  EXPECT_EQ(stored_time("LAYERS"), local_text(now + 1));
  // An earlier time stores the stored time and a second.
  ASSERT_EQ(DBS_table_time_last_modified_set(c.instance, "vlm.layers", now - 7200), 0);
  EXPECT_EQ(stored_time("LAYERS"), local_text(now + 2));
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_STAMP_TIME_LAST_MODIFIED].hits, 3);

  int32_t times[DB_TLM_COUNT] = {};
  ASSERT_EQ(DBS_table_time_last_modified_get(c.instance, times), 0) << c->error.err_msg1;
  EXPECT_EQ(times[DB_TLM_LAYERS], now + 2);
  for (int32_t i : {DB_TLM_TABLE_REGISTRY, DB_TLM_XML_COLUMNS, DB_TLM_RASTER_COLUMNS})
    EXPECT_GT(times[i], 0) << i;
}

TEST_F(TableInfo, TheReadSkipsStatesAndLeavesMissingRowsAtZero)
{
  const int32_t later = static_cast<int32_t>(std::time(nullptr)) + 7200;
  ASSERT_EQ(DBS_table_time_last_modified_set(c.instance, "VLM.STATES", later), 0);
  superuser("DELETE FROM vlm.vlm_tables_modified WHERE table_name = 'RASTER_COLUMNS'");
  int32_t times[DB_TLM_COUNT] = {};
  ASSERT_EQ(DBS_table_time_last_modified_get(c.instance, times), 0);
  ASSERT_EQ(DBS_table_time_last_modified_get(c.instance, times), 0);
  EXPECT_EQ(times[DB_TLM_RASTER_COLUMNS], 0);
  for (int32_t i : {DB_TLM_LAYERS, DB_TLM_TABLE_REGISTRY, DB_TLM_XML_COLUMNS}) {
    EXPECT_GT(times[i], 0) << i;
    EXPECT_LT(times[i], later) << i;
  }
  EXPECT_EQ(c->times_last_modified.hits, 2);
  superuser("INSERT INTO vlm.vlm_tables_modified VALUES ('RASTER_COLUMNS', now())");
}

TEST_F(TableInfo, ATableOfAnotherOwnerIsNotStamped)
{
  EXPECT_EQ(DBS_table_time_last_modified_set(c.instance, "SCOTT.LAYERS", 1), -25);
  EXPECT_EQ(DBS_table_time_last_modified_set(c.instance, "LAYERS", 1), -25);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_STAMP_TIME_LAST_MODIFIED].active, 0);
}

TEST_F(TableInfo, AnOlderProcessTableGetsItsThreeColumns)
{
  Connection admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  db_execute_ddlsql(admin.instance, "DROP TABLE process_information", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(admin.instance,
                              "CREATE TABLE process_information (vlm_id INTEGER NOT NULL, "
                              "server_id INTEGER NOT NULL, start_time DATE NOT NULL, rcount "
                              "INTEGER NOT NULL, wcount INTEGER NOT NULL, opcount INTEGER NOT "
                              "NULL, numlocks INTEGER NOT NULL, fb_partial INTEGER NOT NULL, "
                              "fb_count INTEGER NOT NULL, fb_fcount INTEGER NOT NULL, fb_kbytes "
                              "INTEGER NOT NULL, owner VARCHAR2(30) NOT NULL, direct_connect "
                              "VARCHAR2(1) NOT NULL)",
                              0, DB_EXEC_RESET),
            0);
  superuser("INSERT INTO vlm.process_information VALUES (1, 1, now(), 0, 0, 0, 0, 0, 0, 0, 0, "
            "'X', 'F')");
  ASSERT_EQ(DBS_process_information_table_upgrade(admin.instance), 0);
  EXPECT_EQ(superuser("SELECT sysname || nodename || xdr_needed FROM vlm.process_information"),
            "UNKNOWNUNKNOWNN");
  EXPECT_NE(DBS_process_information_table_upgrade(admin.instance), 0);
  DB_instance_close(admin.instance);
  admin.instance = nullptr;
  recreate_shared_tables();
}

} // namespace
} // namespace vlmdb::test
