// Registrations created, altered and deleted by their clients on the live
// cluster: the checks before anything is written, what is written, the
// refusal of a table that still carries a layer, and the tables that
// versioning and row locks make and drop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "gk_coordref.h"
#include "schema/layers.h"
#include "schema/registering.h"
#include "schema/registration_catalogue.h"
#include "schema/server_callbacks.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::registration_changes_test
{
namespace
{

struct RegistrationChanges : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    // The DBMS layer reads registered columns through the worker.
    server_callbacks_fill(&worker.init, &conn);
    worker.open(conn, "registrations");
    db_execute_ddlsql(conn.dbms, "DROP TABLE lakes", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms, "CREATE TABLE lakes (id INTEGER)", 0, DB_EXEC_RESET), 0);
    ASSERT_EQ(register_table_creation(conn.registry, "lakes", "DEFAULTS"), 0)
        << conn.error.err_msg1;
    ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  std::string stored(const std::string &columns, const char *table = "LAKES")
  {
    DB_trans_updt_commit(conn.dbms);
    return superuser("SELECT " + columns + " FROM vlm.table_registry WHERE table_name = '" + table +
                     "'");
  }
  VL_REGINFO lakes()
  {
    VL_REGINFO registration{};
    EXPECT_EQ(registration_get_by_name(conn.registry, "LAKES", &registration), 0);
    return registration;
  }

  WorkerInstance worker;
  Server_Connection conn{};
};

TEST_F(RegistrationChanges, DeletionRemovesTheRegistrationOfAPlainTableOnly)
{
  VL_LAYERINFO layer{};
  std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
  std::snprintf(layer.table, sizeof layer.table, "ROADS");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  ASSERT_EQ(register_layer_creation(conn.registry, &layer), 0) << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);

  const std::string other_owner = "SOMEONE_ELSE.LAKES";
  const struct {
    const char *table;
    VL_ERROR_CODE status;
  } cases[] = {{"roads", -222}, {other_owner.c_str(), -96}, {"rivers", -220}};
  for (const auto &c : cases)
    EXPECT_EQ(registration_delete(conn.registry, c.table), c.status) << c.table;
  EXPECT_EQ(stored("count(*)", "ROADS"), "1");

  ASSERT_EQ(registration_delete(conn.registry, "lakes"), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("count(*)"), "0");
}

TEST_F(RegistrationChanges, CreationChecksComeBeforeAnyWrite)
{
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  const struct {
    const char *table;
    int32_t flags;
    VL_ERROR_CODE status;
  } cases[] = {
      {"lakes", 0, -218},
      {"rivers", 0x8, -169},
      {"rivers", 0x20 | 0x1, -169},
      {"SOMEONE_ELSE.RIVERS", 0, -96},
  };
  for (const auto &c : cases) {
    std::snprintf(registration.table_name, sizeof registration.table_name, "%s", c.table);
    registration.flags = c.flags;
    EXPECT_EQ(registration_create(conn.registry, &registration), c.status) << c.table;
  }
  EXPECT_EQ(stored("count(*)", "RIVERS"), "0");
}

TEST_F(RegistrationChanges, AlterationWritesTheRecordsFieldsAndRefusesBadFlags)
{
  VL_REGINFO change = lakes();
  std::snprintf(change.description, sizeof change.description, "fresh water");
  ASSERT_EQ(registration_alter(conn.registry, &change), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("description || '|' || config_keyword"), "fresh water|DEFAULTS");
  std::snprintf(change.config_keyword, sizeof change.config_keyword, "LAKE_STORAGE");
  ASSERT_EQ(registration_alter(conn.registry, &change), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("config_keyword"), "LAKE_STORAGE");

  const struct {
    int32_t flags;
    VL_ERROR_CODE status;
  } cases[] = {
      {0x8, -169},           // versioning without system row ids
      {0x8000, -178},        // interior edits without versioning
      {0x1, -38},            // a user row-id column the table does not have
  };
  for (const auto &c : cases) {
    VL_REGINFO refused = lakes();
    refused.flags = c.flags;
    std::snprintf(refused.rowid_column, sizeof refused.rowid_column, "OBJECTID");
    std::snprintf(refused.description, sizeof refused.description, "refused");
    EXPECT_EQ(registration_alter(conn.registry, &refused), c.status) << c.flags;
  }
  EXPECT_EQ(stored("description || '|' || object_flags"), "fresh water|0");
}

// The registered columns the worker holds, handed to the DBMS layer as a
// copy it frees.
int32_t serve_registered_columns(void *context, const char *table, void **list, int16_t *count)
{
  auto *conn = static_cast<Server_Connection *>(context);
  VL_COLUMNINFO *columns = nullptr;
  const VL_ERROR_CODE status = registered_column_get_list(conn->registry, table, &columns, count);
  *list = nullptr;
  if (status != 0 || *count == 0)
    return status;
  *list = std::malloc(sizeof(VL_COLUMNINFO) * static_cast<size_t>(*count));
  std::memcpy(*list, columns, sizeof(VL_COLUMNINFO) * static_cast<size_t>(*count));
  return 0;
}

void free_served_columns(int16_t, void *list)
{
  std::free(list);
}

TEST_F(RegistrationChanges, ARegisteredColumnTakesItsNewNullability)
{
  conn.dbms->init.registered_column_get_list = serve_registered_columns;
  conn.dbms->init.registered_column_free_list = free_served_columns;
  VL_COLUMNINFO *columns = nullptr;
  int16_t count = 0;
  ASSERT_EQ(registered_column_get_list(conn.registry, "LAKES", &columns, &count), 0)
      << conn.error.err_msg1;
  ASSERT_EQ(count, 1);
  VL_COLUMNINFO id = columns[0];
  ASSERT_EQ(id.column_flags & 0x4, 0x4);
  id.column_flags &= ~0x4;
  std::snprintf(id.column_name, sizeof id.column_name, "id");
  ASSERT_EQ(registered_column_alter(conn.registry, "lakes", &id), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT is_nullable FROM information_schema.columns WHERE table_schema = "
                      "lower('" + std::string(test_user()) +
                      "') AND table_name = 'lakes' AND column_name = 'id'"),
            "NO");
  ASSERT_EQ(registered_column_get_list(conn.registry, "LAKES", &columns, &count), 0);
  EXPECT_EQ(columns[0].column_flags & 0x4, 0); // the cached rows were read again

  std::snprintf(id.column_name, sizeof id.column_name, "DEPTH");
  EXPECT_EQ(registered_column_alter(conn.registry, "lakes", &id), -38);
  EXPECT_EQ(registered_column_alter(conn.registry, "rivers", &id), -220);
}

// Whether the test login has the table.
bool table_exists(const std::string &table)
{
  return superuser("SELECT count(*) FROM information_schema.tables WHERE table_schema = lower('" +
                   std::string(test_user()) + "') AND table_name = lower('" + table + "')") == "1";
}

struct VersionedRegistrations : RegistrationChanges {
  void SetUp() override
  {
    RegistrationChanges::SetUp();
    // What earlier cases left: registrations' own tables, sequences and
    // registered columns.
    superuser("DELETE FROM vlm.column_registry WHERE owner = '" + std::string(test_user()) + "'");
    superuser("DO $$ DECLARE r record; BEGIN FOR r IN SELECT c.relname, c.relkind FROM pg_class c "
              "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = lower('" +
              std::string(test_user()) +
              "') AND c.relname ~ '^[adlr][0-9]+$' AND c.relkind IN ('r', 'S') LOOP EXECUTE 'DROP "
              "' || CASE r.relkind WHEN 'S' THEN 'SEQUENCE ' ELSE 'TABLE ' END || lower('" +
              std::string(test_user()) + "') || '.' || r.relname || ' CASCADE'; END LOOP; END $$");
    for (const char *table : {"rivers", "roads"})
      db_execute_ddlsql(conn.dbms, (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms,
                                "CREATE TABLE rivers (objectid INTEGER NOT NULL, name VARCHAR2(20))",
                                0, DB_EXEC_COMMIT),
              0);
  }
  VL_ERROR_CODE create(const char *table, int32_t flags, VL_REGINFO *made)
  {
    *made = VL_REGINFO{};
    std::memcpy(made->tag, "ReG", 4);
    std::snprintf(made->table_name, sizeof made->table_name, "%s", table);
    std::snprintf(made->rowid_column, sizeof made->rowid_column, "OBJECTID");
    made->flags = flags;
    made->minimum_id = 1;
    return registration_create(conn.registry, made);
  }
  // The registration's own tables: adds, deletes and row locks.
  std::string own_tables(int32_t id)
  {
    std::string out;
    for (const char *kind : {"A", "D", "L"})
      if (table_exists(kind + std::to_string(id)))
        out += kind;
    return out;
  }
};

TEST_F(VersionedRegistrations, CreationMakesWhatTheFlagsAskFor)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x20 | 0x3, &rivers), 0) << conn.error.err_msg1;
  EXPECT_GT(rivers.reg_id, 0);
  EXPECT_EQ(own_tables(rivers.reg_id), "ADL");
  EXPECT_EQ(stored("object_flags || '|' || rowid_column || '|' || config_keyword", "RIVERS"),
            "43|OBJECTID|DEFAULTS");
  EXPECT_NE(superuser("SELECT count(*) FROM vlm.column_registry WHERE table_name = 'RIVERS'"), "0");

  char **names = nullptr;
  int32_t count = 0;
  ASSERT_EQ(registration_get_dependent_tables(conn.registry, "rivers", &names, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(names[0]) + "," + names[1],
            "A" + std::to_string(rivers.reg_id) + ",D" + std::to_string(rivers.reg_id));
  registration_free_dependent_tables(names, count);
}

TEST_F(VersionedRegistrations, CreationTakesBackWhatItMadeWhenAStepFails)
{
  VL_REGINFO rivers{};
  // A layer's table cannot have both versioning and row locks.
  EXPECT_EQ(create("rivers", 0x4 | 0x8 | 0x20 | 0x3, &rivers), -34);
  EXPECT_EQ(stored("count(*)", "RIVERS"), "0");
  for (int32_t id = 1; id < 10; ++id)
    EXPECT_EQ(own_tables(id), "") << id;

  const struct {
    const char *table;
    const char *column;
    VL_ERROR_CODE status;
  } refused[] = {{"roads", "OBJECTID", -37}, {"rivers", "NAME", -53}, {"rivers", "GONE", -38}};
  for (const auto &c : refused) {
    VL_REGINFO r{};
    std::memcpy(r.tag, "ReG", 4);
    std::snprintf(r.table_name, sizeof r.table_name, "%s", c.table);
    std::snprintf(r.rowid_column, sizeof r.rowid_column, "%s", c.column);
    r.flags = 0x1;
    EXPECT_EQ(registration_create(conn.registry, &r), c.status) << c.table << " " << c.column;
  }
  EXPECT_EQ(stored("count(*)", "RIVERS"), "0");
}

TEST_F(VersionedRegistrations, VersioningAndRowLocksAreSwitchedOnAndOff)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x3, &rivers), 0) << conn.error.err_msg1;
  const int32_t id = rivers.reg_id;
  const struct {
    int32_t flags;
    const char *tables;
  } steps[] = {{0x8 | 0x3, "AD"}, {0x8 | 0x20 | 0x3, "ADL"}, {0x20 | 0x3, "L"}, {0x3, ""}};
  for (const auto &step : steps) {
    VL_REGINFO change{};
    ASSERT_EQ(registration_get_by_id(conn.registry, id, &change), 0);
    change.flags = step.flags;
    ASSERT_EQ(registration_alter(conn.registry, &change), 0) << step.flags << conn.error.err_msg1;
    EXPECT_EQ(own_tables(id), step.tables) << step.flags;
    EXPECT_EQ(stored("object_flags", "RIVERS"), std::to_string(step.flags));
  }
}

TEST_F(VersionedRegistrations, AFailedRowLockTableUndoesTheVersioningOfTheSameChange)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x3, &rivers), 0) << conn.error.err_msg1;
  const std::string lock_table = "L" + std::to_string(rivers.reg_id);
  ASSERT_EQ(db_execute_ddlsql(conn.dbms, ("CREATE TABLE " + lock_table + " (x INTEGER)").c_str(),
                              0, DB_EXEC_COMMIT),
            0);
  VL_REGINFO change = rivers;
  change.flags = 0x8 | 0x20 | 0x3;
  EXPECT_LT(registration_alter(conn.registry, &change), 0);
  EXPECT_EQ(own_tables(rivers.reg_id), "L"); // the one made by hand
  EXPECT_EQ(stored("object_flags", "RIVERS"), "3");
  db_execute_ddlsql(conn.dbms, ("DROP TABLE " + lock_table).c_str(), 0, DB_EXEC_COMMIT);
}

TEST_F(VersionedRegistrations, AddingASystemRowidColumnNumbersTheRows)
{
  ASSERT_EQ(db_execute_ddlsql(conn.dbms, "INSERT INTO lakes VALUES (7)", 0, DB_EXEC_COMMIT), 0);
  VL_REGINFO change = lakes();
  change.flags = 0x3;
  std::snprintf(change.rowid_column, sizeof change.rowid_column, "objectid");
  ASSERT_EQ(registration_alter(conn.registry, &change), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("rowid_column || '|' || object_flags"), "OBJECTID|3");
  EXPECT_EQ(superuser("SELECT count(objectid) FROM " + std::string(test_user()) + ".lakes"), "1");
}

// A versioned table's LONG RAW column, in the table and its adds table,
// converted to BLOB under its multiversion view, which comes back.
TEST_F(VersionedRegistrations, BinaryColumnsConvertInTheAddsTableToo)
{
  ASSERT_EQ(db_execute_ddlsql(conn.dbms, "DROP TABLE rivers", 0, DB_EXEC_COMMIT), 0);
  ASSERT_EQ(db_execute_ddlsql(conn.dbms,
                              "CREATE TABLE rivers (objectid INTEGER NOT NULL, photo LONG RAW)", 0,
                              DB_EXEC_COMMIT),
            0);
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x3, &rivers), 0) << conn.error.err_msg1;
  const std::string owner = test_user();
  const std::string adds = owner + ".a" + std::to_string(rivers.reg_id);
  superuser("INSERT INTO " + owner + ".rivers VALUES (1, '\\x0102'), (2, '\\x0304')");
  superuser("INSERT INTO " + adds + " (objectid, photo, vlm_state_id) VALUES (3, '\\x0506', 1)");
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
  ASSERT_EQ(table_create_imv_view(&conn, "RIVERS", "RIVERS_MV"), 0) << conn.error.err_msg1;
  const auto photos = [&](const std::string &table) {
    return superuser("SELECT string_agg(encode(photo, 'hex'), ',' ORDER BY objectid) FROM " +
                     table);
  };
  const auto types = [&] {
    return superuser("SELECT string_agg(data_type, ',' ORDER BY table_name) FROM "
                     "oracompat.all_tab_columns WHERE owner = '" +
                     owner + "' AND column_name = 'PHOTO' AND table_name IN ('RIVERS', 'A" +
                     std::to_string(rivers.reg_id) + "')");
  };
  EXPECT_EQ(types(), "LONG RAW,LONG RAW");

  ASSERT_EQ(convert_binary_table(&conn, "RIVERS", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(types(), "BLOB,BLOB");
  EXPECT_EQ(photos(owner + ".rivers"), "0102,0304");
  EXPECT_EQ(photos(adds), "0506");
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_views WHERE viewname = 'rivers_mv'"), "1");
  EXPECT_EQ(table_delete_imv_view(&conn, "RIVERS"), 0) << conn.error.err_msg1;
}

// Emptying the layer of a versioned table takes the shapes of its rows and
// of its adds rows; the rows, their versions and the layer stay.
TEST_F(VersionedRegistrations, EmptyingALayerKeepsTheVersionsRows)
{
  ASSERT_EQ(db_execute_ddlsql(conn.dbms, "DROP TABLE rivers", 0, DB_EXEC_COMMIT), 0);
  ASSERT_EQ(db_execute_ddlsql(conn.dbms,
                              "CREATE TABLE rivers (objectid INTEGER NOT NULL, shape INTEGER)", 0,
                              DB_EXEC_COMMIT),
            0);
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x3, &rivers), 0) << conn.error.err_msg1;
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  coordref->xyUnits = 1000;
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  std::snprintf(layer.table, sizeof layer.table, "rivers");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "shape");
  layer.eflags = 0x4 | 0x01000000;
  layer.grid_sizes[0] = 100;
  layer.envelope = {0, 0, 1000, 1000};
  layer.minimum_id = 1;
  layer.coordref = coordref;
  const VL_ERROR_CODE created = layer_create(&conn, &layer, 0, 0);
  GkCoordRefFree(coordref);
  ASSERT_EQ(created, 0) << conn.error.err_msg1;
  const std::string owner = test_user();
  const std::string adds = owner + ".a" + std::to_string(rivers.reg_id);
  superuser("INSERT INTO " + owner + ".f" + std::to_string(layer.layer_id) +
            " (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len) VALUES (1, 1, 1, 0, "
            "0, 1, 1, 0, 0), (2, 1, 1, 0, 0, 1, 1, 0, 0)");
  superuser("INSERT INTO " + owner + ".rivers VALUES (1, 1)");
  superuser("INSERT INTO " + adds + " (objectid, shape, vlm_state_id) VALUES (2, 2, 1)");
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());

  ASSERT_EQ(layer_remove(&conn, "rivers", "shape", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT (SELECT count(*) FROM " + owner + ".f" +
                      std::to_string(layer.layer_id) + ") || '|' || (SELECT count(shape) || '/' "
                      "|| count(*) FROM " + owner + ".rivers) || '|' || (SELECT count(shape) || "
                      "'/' || count(*) FROM " + adds + ")"),
            "0|0/1|0/1");
  ASSERT_EQ(layer_remove(&conn, "rivers", "shape", 1), 0) << conn.error.err_msg1;
}

TEST_F(VersionedRegistrations, EmptyingAndDroppingAVersionedTableTakeItsOwnTables)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x20 | 0x3, &rivers), 0) << conn.error.err_msg1;
  const std::string adds = std::string(test_user()) + ".a" + std::to_string(rivers.reg_id);
  superuser("INSERT INTO " + adds + " (objectid, vlm_state_id) VALUES (5, 1)");
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
  ASSERT_EQ(table_delete(&conn, "RIVERS", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM " + adds), "0");
  EXPECT_EQ(own_tables(rivers.reg_id), "ADL");

  ASSERT_EQ(table_delete(&conn, "RIVERS", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(own_tables(rivers.reg_id), "");
  EXPECT_EQ(stored("count(*)", "RIVERS"), "0");
  EXPECT_FALSE(table_exists("RIVERS"));
}

TEST_F(VersionedRegistrations, ColumnsIndexesAndGrantsOfAVersionedTableReachItsAddsTable)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x3, &rivers), 0) << conn.error.err_msg1;
  const std::string schema = std::string(test_user());
  const std::string adds = "a" + std::to_string(rivers.reg_id);
  auto columns_of = [&](const std::string &table) {
    return superuser("SELECT string_agg(column_name, ',' ORDER BY column_name) FROM "
                     "information_schema.columns WHERE table_schema = lower('" +
                     schema + "') AND table_name = '" + table + "' AND column_name = 'depth'");
  };
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
  VL_COLUMN_DEF depth{};
  std::snprintf(depth.column_name, sizeof depth.column_name, "DEPTH");
  depth.vlm_type = 4; // 64-bit float
  depth.nulls_allowed = 1;
  depth.row_id_type = 3;
  ASSERT_EQ(table_add_column(&conn, "RIVERS", &depth), 0) << conn.error.err_msg1;
  EXPECT_EQ(columns_of("rivers"), "depth");
  EXPECT_EQ(columns_of(adds), "depth");

  ASSERT_EQ(table_create_index(&conn, "RIVERS", "NAME", 0, 1, "RIVERS_NAME_IX", ""), 0)
      << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_indexes "
                      "WHERE schemaname = lower('" +
                      schema + "') AND indexname LIKE 'rivers_name_ix%'"),
            adds + ",rivers");
  ASSERT_EQ(table_delete_index(&conn, "RIVERS", "RIVERS_NAME_IX"), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_indexes WHERE schemaname = lower('" + schema +
                      "') AND indexname LIKE 'rivers_name_ix%'"),
            "0");

  ASSERT_EQ(table_grant_access(&conn, "RIVERS", 0x02, 0, "PUBLIC"), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', '" + schema + "." + adds +
                      "', 'SELECT')"),
            "t");
  ASSERT_EQ(table_revoke_access(&conn, "RIVERS", 0x02, "PUBLIC"), 0) << conn.error.err_msg1;

  ASSERT_EQ(table_drop_column(&conn, "RIVERS", "DEPTH"), 0) << conn.error.err_msg1;
  EXPECT_EQ(columns_of("rivers"), "");
  EXPECT_EQ(columns_of(adds), "");
}

TEST_F(VersionedRegistrations, RevokingAllButReadingTakesTheGranteesRowLocks)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x20 | 0x3, &rivers), 0) << conn.error.err_msg1;
  superuser("CREATE ROLE reader");
  const std::string locks =
      std::string(test_user()) + ".l" + std::to_string(rivers.reg_id);
  superuser("INSERT INTO " + locks + " (row_id, user_name) VALUES (1, 'READER'), (2, 'OTHER')");
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
  ASSERT_EQ(table_grant_access(&conn, "RIVERS", 0x02 | 0x04, 0, "READER"), 0)
      << conn.error.err_msg1;
  // Revoking a writing privilege keeps the locks; revoking the rest takes them.
  ASSERT_EQ(table_revoke_access(&conn, "RIVERS", 0x04, "READER"), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(user_name, ',' ORDER BY row_id) FROM " + locks),
            "READER,OTHER");
  ASSERT_EQ(table_revoke_access(&conn, "RIVERS", 0x02, "READER"), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(user_name, ',' ORDER BY row_id) FROM " + locks), "OTHER");
}

TEST_F(VersionedRegistrations, AVersionsEditsAreWrittenIntoTheBusinessTable)
{
  VL_REGINFO rivers{};
  ASSERT_EQ(create("rivers", 0x8 | 0x3, &rivers), 0) << conn.error.err_msg1;
  const std::string schema = std::string(test_user());
  superuser("INSERT INTO " + schema + ".rivers VALUES (1, 'old')");
  superuser("INSERT INTO " + schema + ".a" + std::to_string(rivers.reg_id) +
            " (objectid, name, vlm_state_id) VALUES (9, 'new', 0)");
  EXPECT_EQ(registration_make_single_version(conn.registry, "VLM.NO_SUCH_VERSION", &rivers),
            -126);
  ASSERT_EQ(registration_make_single_version(conn.registry, "VLM.DEFAULT", &rivers), 0)
      << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(objectid || ':' || name, ',' ORDER BY objectid) FROM " +
                      schema + ".rivers"),
            "1:old,9:new");
}

} // namespace
} // namespace vlmdb::test::registration_changes_test
