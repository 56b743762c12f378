// Business tables on the live cluster through the worker's operations:
// made and registered, described, listed, renamed, emptied and dropped
// with their registration; columns, indexes and grants; and what each
// refuses before it changes anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "gk_coordref.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dbtrans.h"
#include "vlm_query_values.h"
#include "vlm_row.h"

namespace vlmdb::test::table_operations_test
{
namespace
{

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::snprintf(definition.column_name, sizeof definition.column_name, "%s", name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = 3;
  return definition;
}

struct TableOperations : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    superuser("DELETE FROM vlm.column_registry");
    open(conn, "tables");
    for (const char *name : {"PARCELS", "LOTS", "HIDDEN_ONE", "PARCEL_VIEW"}) {
      superuser(std::string("DROP VIEW IF EXISTS ") + test_user() + "." + name);
      superuser(std::string("DROP TABLE IF EXISTS ") + test_user() + "." + name + " CASCADE");
    }
  }
  void TearDown() override
  {
    if (second_open)
      WorkerInstance::close(second);
    WorkerInstance::close(conn);
  }
  void open(Server_Connection &c, const char *name)
  {
    worker.open(c, name);
    std::snprintf(c.user_name, sizeof c.user_name, "%s", test_user());
    c.peer_release = 91003;
  }
  // A table of parcels; a name of its own where another test's layer on
  // PARCELS may still be cached.
  VL_ERROR_CODE make_parcels(const char *name = "PARCELS")
  {
    VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("NAME", VL_STRING_TYPE, 20),
                               column("AREA", VL_FLOAT64_TYPE)};
    return table_create(&conn, name, 3, columns, "");
  }
  std::string recorded_columns(const char *table)
  {
    return superuser(std::string("SELECT count(*) FROM vlm.column_registry WHERE table_name = '") +
                     table + "'");
  }
  std::string registered(const char *table)
  {
    return superuser(std::string("SELECT count(*) FROM vlm.table_registry WHERE table_name = '") +
                     table + "'");
  }
  std::string exists(const char *table)
  {
    return superuser(std::string("SELECT count(*) FROM pg_class WHERE relname = lower('") + table +
                     "') AND relnamespace = lower('" + test_user() + "')::regnamespace");
  }
  std::string described(Server_Connection &c, const char *table)
  {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    const VL_ERROR_CODE status = table_describe(&c, table, &count, &columns);
    std::string text = std::to_string(status);
    for (int16_t i = 0; i < count; ++i)
      text += std::string(" ") + columns[i].column_name + ":" + std::to_string(columns[i].vlm_type);
    std::free(columns);
    return text;
  }
  bool listed(const char *table)
  {
    int32_t count = 0;
    char **names = nullptr;
    EXPECT_EQ(table_list(&conn, 0x02, &count, &names), 0) << conn.error.err_msg1;
    bool found = false;
    const std::string wanted = std::string(test_user()) + "." + table;
    for (int32_t i = 0; i < count; ++i)
      found = found || strcasecmp(names[i], wanted.c_str()) == 0;
    table_free_names(count, names);
    return found;
  }

  WorkerInstance worker;
  Server_Connection conn{};
  Server_Connection second{};
  bool second_open = false;
};

TEST_F(TableOperations, ATableIsMadeRegisteredChangedAndDroppedWithItsRegistration)
{
  ASSERT_EQ(make_parcels("PARCEL_LIFE"), 0) << conn.error.err_msg1;
  EXPECT_EQ(registered("PARCEL_LIFE"), "1");
  // Its columns are recorded with it, before anyone reads them.
  EXPECT_EQ(recorded_columns("PARCEL_LIFE"), "3");
  EXPECT_EQ(described(conn, "PARCEL_LIFE"), "0 ID:2 NAME:5 AREA:4");
  EXPECT_TRUE(listed("PARCEL_LIFE"));
  int32_t permissions = 0;
  EXPECT_EQ(table_get_permissions(&conn, "PARCEL_LIFE", &permissions), 0);
  EXPECT_EQ(permissions, 30);

  VL_COLUMN_DEF owner = column("OWNER_NAME", VL_STRING_TYPE, 30);
  ASSERT_EQ(table_add_column(&conn, "PARCEL_LIFE", &owner), 0) << conn.error.err_msg1;
  EXPECT_EQ(described(conn, "PARCEL_LIFE"), "0 ID:2 NAME:5 AREA:4 OWNER_NAME:5");
  ASSERT_EQ(table_drop_column(&conn, "PARCEL_LIFE", "NAME"), 0) << conn.error.err_msg1;
  EXPECT_EQ(described(conn, "PARCEL_LIFE"), "0 ID:2 AREA:4 OWNER_NAME:5");

  superuser(std::string("INSERT INTO ") + test_user() + ".parcel_life (id) VALUES (1), (2)");
  ASSERT_EQ(table_delete(&conn, "PARCEL_LIFE", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser(std::string("SELECT count(*) FROM ") + test_user() + ".parcel_life"), "0");
  EXPECT_EQ(registered("PARCEL_LIFE"), "1");

  ASSERT_EQ(table_delete(&conn, "PARCEL_LIFE", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(exists("PARCEL_LIFE"), "0");
  EXPECT_EQ(registered("PARCEL_LIFE"), "0");
  EXPECT_EQ(recorded_columns("PARCEL_LIFE"), "0");
  EXPECT_EQ(table_delete(&conn, "PARCEL_LIFE", 1), -37);
}

// Column rows a table dropped around the system left under its name make
// the recording of a new table of that name fail: neither the table nor
// its registration stays.
TEST_F(TableOperations, ATableWhoseColumnsCannotBeRecordedIsTakenBack)
{
  ASSERT_EQ(make_parcels("PARCEL_STALE"), 0) << conn.error.err_msg1;
  superuser("DELETE FROM vlm.table_registry WHERE table_name = 'PARCEL_STALE'");
  superuser(std::string("DROP TABLE ") + test_user() + ".parcel_stale");
  ASSERT_EQ(recorded_columns("PARCEL_STALE"), "3");
  EXPECT_NE(make_parcels("PARCEL_STALE"), 0);
  EXPECT_EQ(exists("PARCEL_STALE"), "0");
  EXPECT_EQ(registered("PARCEL_STALE"), "0");
}

TEST_F(TableOperations, AnXmlColumnIsRefusedAndNothingIsMade)
{
  VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("DOC", VL_XML_TYPE)};
  EXPECT_EQ(table_create(&conn, "PARCELS", 2, columns, ""), -53);
  EXPECT_EQ(exists("PARCELS"), "0");
  EXPECT_EQ(registered("PARCELS"), "0");
}

TEST_F(TableOperations, ATableAnotherConnectionHasLockedIsNotDropped)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  open(second, "tables-second");
  second_open = true;
  ASSERT_EQ(table_lock(&second, "PARCELS", 2), 0);
  EXPECT_EQ(table_delete(&conn, "PARCELS", 1), -248);
  EXPECT_EQ(conn.error.vlm_error, -248);
  EXPECT_EQ(exists("PARCELS"), "1");
  EXPECT_EQ(registered("PARCELS"), "1");
  VL_COLUMN_DEF extra = column("EXTRA", VL_INT32_TYPE);
  EXPECT_EQ(table_add_column(&conn, "PARCELS", &extra), -248);
  ASSERT_EQ(table_free_lock(&second, "PARCELS"), 0);
  EXPECT_EQ(table_delete(&conn, "PARCELS", 1), 0) << conn.error.err_msg1;
}

TEST_F(TableOperations, DeletingAViewDropsTheView)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  superuser(std::string("CREATE VIEW ") + test_user() + ".parcel_view AS SELECT id FROM " +
            test_user() + ".parcels");
  superuser(std::string("ALTER VIEW ") + test_user() + ".parcel_view OWNER TO " + test_user());
  ASSERT_EQ(exists("PARCEL_VIEW"), "1");
  EXPECT_EQ(table_delete(&conn, "PARCEL_VIEW", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(exists("PARCEL_VIEW"), "0");
  EXPECT_EQ(exists("PARCELS"), "1");
}

TEST_F(TableOperations, AViewIsMadeRegisteredWithItsColumnsAndKeepsToOneClause)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  char parcels[] = "PARCELS";
  char *tables[] = {parcels};
  char pid[] = "PID", pname[] = "PNAME", id[] = "ID", name[] = "NAME";
  char *view_columns[] = {pid, pname};
  char *table_columns[] = {id, name};
  for (const char *where : {"1=1) OR (1=1", "id > 1; DROP TABLE parcels", "id > 1 --"}) {
    std::string text = where;
    VL_SQL_CONSTRUCT construct{1, tables, text.data()};
    EXPECT_EQ(
        table_create_view(&conn, "PARCEL_VIEW", 2, 2, view_columns, table_columns, &construct), -66)
        << where;
  }
  EXPECT_EQ(exists("PARCEL_VIEW"), "0");

  std::string where = "id > 1";
  VL_SQL_CONSTRUCT construct{1, tables, where.data()};
  ASSERT_EQ(table_create_view(&conn, "PARCEL_VIEW", 2, 2, view_columns, table_columns, &construct),
            0)
      << conn.error.err_msg1;
  EXPECT_EQ(exists("PARCEL_VIEW"), "1");
  EXPECT_EQ(superuser("SELECT object_flags || '|' || config_keyword FROM vlm.table_registry WHERE "
                      "table_name = 'PARCEL_VIEW'"),
            "128|DEFAULTS");
  EXPECT_EQ(superuser("SELECT string_agg(column_name, ',' ORDER BY column_name) FROM "
                      "vlm.column_registry WHERE table_name = 'PARCEL_VIEW'"),
            "PID,PNAME");
  // A second view of that name changes nothing.
  EXPECT_EQ(table_create_view(&conn, "PARCEL_VIEW", 2, 2, view_columns, table_columns, &construct),
            -238);
  EXPECT_EQ(registered("PARCEL_VIEW"), "1");
}

TEST_F(TableOperations, ARenameCarriesTheRegistrationAndATakenNameChangesNothing)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  ASSERT_EQ(table_rename(&conn, "PARCELS", "LOTS"), 0) << conn.error.err_msg1;
  EXPECT_EQ(exists("LOTS"), "1");
  EXPECT_EQ(registered("LOTS"), "1");
  EXPECT_EQ(registered("PARCELS"), "0");
  EXPECT_EQ(described(conn, "LOTS"), "0 ID:2 NAME:5 AREA:4");

  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  EXPECT_EQ(table_rename(&conn, "PARCELS", "LOTS"), -62);
  EXPECT_EQ(registered("PARCELS"), "1");
  EXPECT_EQ(registered("LOTS"), "1");
}

TEST_F(TableOperations, HiddenTablesAreNotListed)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE)};
  ASSERT_EQ(table_create(&conn, "HIDDEN_ONE", 1, columns, ""), 0) << conn.error.err_msg1;
  VL_REGINFO registration{};
  ASSERT_EQ(registration_get_by_name(conn.registry, "HIDDEN_ONE", &registration), 0);
  registration.flags |= 0x800;
  ASSERT_EQ(Hub_Registry_Update_Def(&conn, &registration), 0);
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_TRUE(listed("PARCELS"));
  EXPECT_FALSE(listed("HIDDEN_ONE"));
}

TEST_F(TableOperations, ATableRegisteredAsAViewIsNotEmptied)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  superuser(std::string("INSERT INTO ") + test_user() + ".parcels (id) VALUES (1)");
  VL_REGINFO registration{};
  ASSERT_EQ(registration_get_by_name(conn.registry, "PARCELS", &registration), 0);
  registration.flags |= 0x80;
  ASSERT_EQ(Hub_Registry_Update_Def(&conn, &registration), 0);
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_EQ(table_delete(&conn, "PARCELS", 0), -251);
  EXPECT_EQ(superuser(std::string("SELECT count(*) FROM ") + test_user() + ".parcels"), "1");
  VL_COLUMN_DEF extra = column("EXTRA", VL_INT32_TYPE);
  EXPECT_EQ(table_add_column(&conn, "PARCELS", &extra), -251);
}

TEST_F(TableOperations, GrantsTakeOnlyTablePrivilegesAndPlainGrantees)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  const struct {
    const char *what;
    int32_t mask;
    const char *grantee;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"a bit no table has", 0x02 | 0x40, "PUBLIC", -66},
      {"no bit", 0, "PUBLIC", -66},
      {"a grantee carrying SQL", 0x02, "PUBLIC; DROP TABLE PARCELS", -66},
      {"SELECT to PUBLIC", 0x02, "PUBLIC", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table_grant_access(&conn, "PARCELS", c.mask, 0, c.grantee), c.expected);
  }
  EXPECT_EQ(superuser(std::string("SELECT has_table_privilege('public', '") + test_user() +
                      ".parcels', 'SELECT')"),
            "t");
  EXPECT_EQ(table_revoke_access(&conn, "PARCELS", 0x80, "PUBLIC"), -66);
  EXPECT_EQ(table_revoke_access(&conn, "PARCELS", 0x02, "PUBLIC"), 0) << conn.error.err_msg1;
  EXPECT_EQ(exists("PARCELS"), "1");
}

TEST_F(TableOperations, OnlyAUuidColumnIsFilledWithUuids)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  EXPECT_EQ(populate_uuid_column(&conn, "PARCELS", "ID"), -372);
  EXPECT_EQ(populate_uuid_column(&conn, "PARCELS", "NO_SUCH"), -372);
  EXPECT_EQ(populate_uuid_column(&conn, "PARCELS", ""), -371);
}

TEST_F(TableOperations, TerrabaseTablesTellTheirChangeCountsWhenTheirTableExists)
{
  superuser("DROP TABLE IF EXISTS vlm.tdb_tables_last_modified");
  uint32_t stamp = 9;
  EXPECT_EQ(tdbtable_get_timestamp(&conn, "tdb_styles", &stamp), -37);
  EXPECT_EQ(stamp, 0u);
  ASSERT_EQ(superuser("CREATE TABLE vlm.tdb_tables_last_modified (table_name varchar(160), "
                      "last_modified_count integer); ALTER TABLE vlm.tdb_tables_last_modified "
                      "OWNER TO vlm; GRANT SELECT ON vlm.tdb_tables_last_modified TO PUBLIC"),
            "");
  // An empty table lists nothing.
  SV_TDBTABLE_TIMESTAMP *none = nullptr;
  int32_t none_count = 5;
  ASSERT_EQ(tdbtable_get_timestamp_list(&conn, &none, &none_count), 0) << conn.error.err_msg1;
  EXPECT_EQ(none_count, 0);
  tdbtable_free_timestamp_list(none_count, none);
  ASSERT_EQ(DB_trans_def_commit(conn.dbms), 0);
  ASSERT_EQ(superuser("INSERT INTO vlm.tdb_tables_last_modified VALUES ('TDB_STYLES', 4), "
                      "('TDB_RULES', 11)"),
            "");
  EXPECT_EQ(tdbtable_get_timestamp(&conn, "tdb_styles", &stamp), 0) << conn.error.err_msg1;
  EXPECT_EQ(stamp, 4u);
  EXPECT_EQ(tdbtable_get_timestamp(&conn, "tdb_other", &stamp), -37);
  SV_TDBTABLE_TIMESTAMP *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(tdbtable_get_timestamp_list(&conn, &list, &count), 0) << conn.error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].table_name, "TDB_RULES");
  EXPECT_EQ(list[1].time_stamp, 11u);
  tdbtable_free_timestamp_list(count, list);
  // The reads' transaction ends before the table goes.
  ASSERT_EQ(DB_trans_def_commit(conn.dbms), 0);
  superuser("DROP TABLE vlm.tdb_tables_last_modified");
}

TEST_F(TableOperations, IndexesAreMadeDescribedAndDropped)
{
  ASSERT_EQ(make_parcels(), 0) << conn.error.err_msg1;
  ASSERT_EQ(table_create_index(&conn, "PARCELS", "ID", 1, 1, "PARCELS_ID", ""), 0)
      << conn.error.err_msg1;
  int16_t count = 0;
  VL_INDEX_DEF *indexes = nullptr;
  ASSERT_EQ(table_describe_indexes(&conn, "PARCELS", &count, &indexes), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STRCASEEQ(indexes[0].index_name, "PARCELS_ID");
  VLS_free_index_defs(count, indexes);
  // No table named: the index's own is found.
  EXPECT_EQ(table_delete_index(&conn, "  ", "PARCELS_ID"), 0) << conn.error.err_msg1;
  ASSERT_EQ(table_describe_indexes(&conn, "PARCELS", &count, &indexes), 0);
  EXPECT_EQ(count, 0);
  VLS_free_index_defs(count, indexes);
}

// A layer on PARCELS.SHAPE, stored in binary feature tables.
struct TableWithLayer : TableOperations {
  void SetUp() override
  {
    TableOperations::SetUp();
    superuser("DELETE FROM vlm.geometry_columns");
    superuser("DELETE FROM vlm.layers");
    superuser(std::string("DO $$DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables "
                          "WHERE schemaname = lower('") +
              test_user() +
              "') AND tablename ~ '^[fs][0-9]+$' LOOP EXECUTE 'DROP TABLE ' || lower('" +
              test_user() + "') || '.' || t; END LOOP; END$$");
    VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("SHAPE", VL_INT32_TYPE)};
    ASSERT_EQ(table_create(&conn, "PARCELS", 2, columns, ""), 0) << conn.error.err_msg1;
    ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
    coordref->xyUnits = 1000;
    VL_LAYERINFO layer{};
    std::memcpy(layer.tag, "LaY", 4);
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.eflags = 0x10;
    layer.grid_sizes[0] = 100;
    layer.envelope = {0, 0, 1000, 1000};
    layer.minimum_id = 1;
    layer.coordref = coordref;
    ASSERT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
    layer_id = layer.layer_id;
  }
  void TearDown() override
  {
    GkCoordRefFree(coordref);
    TableOperations::TearDown();
  }
  std::string layer_traces()
  {
    return superuser("SELECT (SELECT count(*) FROM vlm.layers) || '|' || (SELECT count(*) FROM "
                     "pg_tables WHERE schemaname = lower('" +
                     std::string(test_user()) + "') AND tablename ~ '^[fs][0-9]+$')");
  }
  VL_COORDREF *coordref = nullptr;
  int32_t layer_id = 0;
};

TEST_F(TableWithLayer, DroppingTheTableRemovesItsLayer)
{
  ASSERT_EQ(layer_traces(), "1|2");
  ASSERT_EQ(table_delete(&conn, "PARCELS", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(layer_traces(), "0|0");
  EXPECT_EQ(exists("PARCELS"), "0");
  EXPECT_EQ(registered("PARCELS"), "0");
}

TEST_F(TableWithLayer, EmptyingTheTableKeepsItsLayer)
{
  superuser(std::string("INSERT INTO ") + test_user() + ".parcels (id) VALUES (1)");
  ASSERT_EQ(table_delete(&conn, "PARCELS", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(layer_traces(), "1|2");
  EXPECT_EQ(registered("PARCELS"), "1");
  EXPECT_EQ(superuser(std::string("SELECT count(*) FROM ") + test_user() + ".parcels"), "0");
}

TEST_F(TableWithLayer, AShapeColumnTakesNoIndexHoweverItIsNamed)
{
  EXPECT_EQ(table_create_index(&conn, "PARCELS", "SHAPE", 0, 1, "PARCELS_SHAPE", ""), -405);
  EXPECT_EQ(table_create_index(&conn, "PARCELS", "ID, SHAPE", 0, 1, "PARCELS_BOTH", ""), -405);
  EXPECT_EQ(table_create_index(&conn, "PARCELS", "PARCELS.SHAPE", 0, 1, "PARCELS_Q", ""), -405);
  EXPECT_EQ(table_create_index(&conn, "PARCELS", "ID", 0, 1, "PARCELS_ID", ""), 0)
      << conn.error.err_msg1;
}

TEST_F(TableWithLayer, AGrantOnTheLayerReachesItsTablesWithTheTablePrivilegesOnly)
{
  EXPECT_EQ(layer_grant_access(&conn, "PARCELS", "SHAPE", 0x40, 0, "PUBLIC"), -66);
  ASSERT_EQ(layer_grant_access(&conn, "PARCELS", "SHAPE", 0x02, 0, "PUBLIC"), 0)
      << conn.error.err_msg1;
  const std::string f_table = std::string(test_user()) + ".f" + std::to_string(layer_id);
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', '" + f_table + "', 'SELECT')"), "t");
  ASSERT_EQ(layer_revoke_access(&conn, "PARCELS", "SHAPE", 0x02, "PUBLIC"), 0)
      << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', '" + f_table + "', 'SELECT')"), "f");
}

TEST_F(TableWithLayer, AShapeColumnNeverGoesWithoutItsLayer)
{
  // The layer's removal is the layer operations': when it cannot be done
  // the column stays with its layer.
  const VL_ERROR_CODE status = table_drop_column(&conn, "PARCELS", "SHAPE");
  EXPECT_EQ(layer_traces(), status == 0 ? "0|0" : "1|2");
  EXPECT_EQ(described(conn, "PARCELS").find("SHAPE") == std::string::npos, status == 0);
}

} // namespace
} // namespace vlmdb::test::table_operations_test
