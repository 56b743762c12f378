// Checks and upkeep of registered tables on the live cluster: the table
// check before registering, the registry loaded from the layers, the adds
// and deletes tables emptied, the dependent tables, the privileges of a
// list and the upgrade of users' log-file tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "layers/tests/database/layers_connection.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "vlm_dbregistration_checks.h"

namespace vlmdb::test
{
namespace
{

class RegistrationChecks : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    superuser_ok("DROP TABLE IF EXISTS vlm.vlm_xml_columns; CREATE TABLE vlm.vlm_xml_columns "
                 "(column_id integer, registration_id integer); GRANT SELECT ON "
                 "vlm.vlm_xml_columns TO PUBLIC");
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    superuser_ok("DELETE FROM vlm.vlm_xml_columns");
    db.open_test_user();
    for (const char *view : {"parcels_v", "parcels_w"})
      db_execute_ddlsql(db.get(), (std::string("DROP VIEW ") + view).c_str(), 0, DB_EXEC_RESET);
    for (const char *table : {"parcels", "a5", "d5", "vlm_xml_doc3", "vlm_xml_idx3",
                              "vlm_xml_doc4", "vlm_xml_idx4", "vlm_logfiles"})
      db_execute_ddlsql(db.get(), (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
    run("CREATE TABLE parcels (objectid INTEGER NOT NULL, code NUMBER NOT NULL, free NUMBER, "
        "name VARCHAR2(20))");
    std::strcpy(reg.owner, test_user());
    std::strcpy(reg.table_name, "PARCELS");
    reg.reg_id = 5;
  }
  void run(const std::string &sql)
  {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_COMMIT), 0) << sql;
  }
  std::vector<std::string> dependent_tables(int32_t expected_status = 0)
  {
    char **names = nullptr;
    int32_t count = -1;
    EXPECT_EQ(DB_registration_get_dependent_tables(db.get(), &reg, "PARCELS", &names, &count),
              expected_status)
        << db->error.err_msg1;
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i) {
      out.emplace_back(names[i]);
      std::free(names[i]);
    }
    std::free(names);
    return out;
  }

  Instance db;
  VL_REGINFO reg{};
};

TEST_F(RegistrationChecks, TheTableAndItsUserRowidColumnAreChecked)
{
  struct Case {
    const char *table;
    int32_t flags;
    const char *column;
    VL_ERROR_CODE status;
  } cases[] = {
      {"PARCELS", 0x2, "", 0},              // "*" only: the table can be read
      {"NO_SUCH_TABLE", 0x2, "", -37},
      {"PARCELS", 0x1, "OBJECTID", 0},      // integer
      {"PARCELS", 0x1, "CODE", 0},          // NUMBER without precision, NOT NULL
      {"PARCELS", 0x1, "FREE", -53},        // the same, but nullable
      {"PARCELS", 0x1, "NAME", -53},        // text
      {"PARCELS", 0x1, "MISSING", -38},
      {"PARCELS", 0x1, "objectid FROM parcels; --", -66},
      {"parcels x, parcels", 0x2, "", -66},
      // Names longer than the database's identifiers, refused unsent.
      {"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT", 0x2, "", -37},
      {"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT", 0x2, "", -66},
      {"PARCELS", 0x1, "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", -66},
  };
  for (const Case &c : cases) {
    VL_REGINFO r = reg;
    std::strcpy(r.table_name, c.table);
    r.flags = c.flags;
    std::strcpy(r.rowid_column, c.column);
    EXPECT_EQ(DB_registration_verify_table(db.get(), &r), c.status) << c.table << " " << c.column;
  }
}

TEST_F(RegistrationChecks, LayersLoadAsRegistrationsAfterTheHighestId)
{
  for (int32_t id = 1; id <= 3; ++id) {
    LayerRow layer;
    layer.layer_id = id;
    layer.owner = test_user();
    layer.table = "T" + std::to_string(id);
    layer.cdate = 1000 + id;
    layer.layer_config = "'DEFAULTS'";
    add_layer(layer);
  }
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  int32_t count = 0;
  ASSERT_EQ(DB_registry_load_from_layers(admin.get(), 1, &count), 0) << admin->error.err_msg1;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(superuser("SELECT string_agg(registration_id || ':' || table_name || ':' || "
                      "object_flags || ':' || registration_date || ':' || config_keyword, ',' "
                      "ORDER BY registration_id) FROM vlm.table_registry"),
            "1:T1:4:1001:DEFAULTS,2:T2:4:1002:DEFAULTS,3:T3:4:1003:DEFAULTS");

  // Kept rows keep their ids; new ones follow the highest.
  superuser_ok("DELETE FROM vlm.table_registry WHERE registration_id < 3; UPDATE "
               "vlm.table_registry SET registration_id = 7");
  ASSERT_EQ(DB_registry_load_from_layers(admin.get(), 0, &count), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(registration_id || ':' || table_name, ',' ORDER BY "
                      "registration_id) FROM vlm.table_registry"),
            "7:T3,8:T1,9:T2");
}

TEST_F(RegistrationChecks, AddsAndDeletesAreEmptiedEvenWhenTheAddsTableFails)
{
  run("CREATE TABLE d5 (sde_deletes_row_id INTEGER)");
  run("INSERT INTO d5 VALUES (1)");
  EXPECT_EQ(DB_registered_table_truncate(db.get(), &reg), -37);
  EXPECT_EQ(db->error.ext_error, 942); // the adds table's failure, kept
  run("CREATE TABLE a5 (objectid INTEGER)");
  run("INSERT INTO a5 VALUES (1)");
  run("INSERT INTO d5 VALUES (2)");
  EXPECT_EQ(DB_registered_table_truncate(db.get(), &reg), 0) << db->error.err_msg1;
  for (const char *table : {"a5", "d5"}) {
    uint32_t rows = 9;
    int16_t indicator = 0;
    ASSERT_EQ(db_select_uint32(db.get(), (std::string("SELECT COUNT(*) FROM ") + table).c_str(),
                               &rows, &indicator, nullptr),
              0);
    EXPECT_EQ(rows, 0u) << table;
  }
}

TEST_F(RegistrationChecks, DependentTablesAreTheOnesThatExist)
{
  EXPECT_TRUE(dependent_tables().empty());
  reg.flags = 0x8;
  run("CREATE TABLE a5 (objectid INTEGER)");
  EXPECT_EQ(dependent_tables(), std::vector<std::string>{"A5"}); // D5 dropped by hand
  run("CREATE TABLE d5 (sde_deletes_row_id INTEGER)");
  EXPECT_EQ(dependent_tables(), (std::vector<std::string>{"A5", "D5"}));

  reg.flags = 0x2000;
  superuser_ok("INSERT INTO vlm.vlm_xml_columns VALUES (3, 5), (4, 5), (6, 9)");
  for (const char *table : {"vlm_xml_doc3", "vlm_xml_idx3", "vlm_xml_doc4", "vlm_xml_idx4"})
    run(std::string("CREATE TABLE ") + table + " (id INTEGER)");
  EXPECT_EQ(dependent_tables(), (std::vector<std::string>{"VLM_XML_DOC3", "VLM_XML_IDX3",
                                                          "VLM_XML_DOC4", "VLM_XML_IDX4"}));

  // A layer that cannot be read is the answer only when nothing else applies.
  reg.flags = 0x4;
  EXPECT_TRUE(dependent_tables(-20).empty());
  reg.flags = 0x4 | 0x8;
  EXPECT_EQ(dependent_tables(), (std::vector<std::string>{"A5", "D5"}));
}

TEST_F(RegistrationChecks, PrivilegesAreReadOnlyWhereTheListAsksForThem)
{
  VL_REGINFO list[3] = {reg, reg, reg};
  list[1].privileges = 0x10;
  std::strcpy(list[2].owner, "VLM");
  std::strcpy(list[2].table_name, "LAYERS_NOT_THERE");
  list[0].privileges = list[2].privileges = -1;
  ASSERT_EQ(DB_registration_list_get_permissions(db.get(), list, 3), 0) << db->error.err_msg1;
  EXPECT_GT(list[0].privileges, 0);
  EXPECT_EQ(list[1].privileges, 0x10);
  EXPECT_EQ(list[2].privileges, 0);
}

TEST_F(RegistrationChecks, LogFileTablesOfTheOlderLayoutsKeepTheirRows)
{
  run("CREATE TABLE vlm_logfiles (logfile_name VARCHAR2(256) NOT NULL, logfile_id INTEGER NOT "
      "NULL, logfile_data_id INTEGER NOT NULL, registration_id INTEGER NOT NULL, flags INTEGER "
      "NOT NULL, session_tag INTEGER NOT NULL, session_pool_id INTEGER)");
  run("INSERT INTO vlm_logfiles VALUES ('kept', 1, 1, 5, 0, 0, 3)");
  EXPECT_EQ(DB_registered_tables_upgrade(db.get()), -25); // only the administrator

  const std::string owner = std::string(test_user());
  // The administrator may alter the login's tables, as it must to upgrade them.
  superuser_ok("GRANT " + owner + " TO vlm");
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(DB_registered_tables_upgrade(admin.get()), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(column_name::text, ',' ORDER BY ordinal_position) FROM "
                      "information_schema.columns WHERE table_schema = lower('" +
                      owner + "') AND table_name = 'vlm_logfiles' AND column_name <> 'rowid'"),
            "logfile_name,logfile_id,logfile_data_id,registration_id,flags,session_tag,"
            "logfile_data_db,logfile_data_owner,logfile_data_table");
  EXPECT_EQ(superuser("SELECT logfile_name FROM " + owner + ".vlm_logfiles"), "kept");
  // A second run finds nothing to change.
  ASSERT_EQ(DB_registered_tables_upgrade(admin.get()), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM " + owner + ".vlm_logfiles"), "1");
}

TEST_F(RegistrationChecks, AViewOverAnSdoLayerTakesItsTablesRowidSettings)
{
  LayerRow sdo;
  sdo.owner = test_user();
  sdo.table = "PARCELS";
  sdo.eflags = 0x8000000 | 0x2;
  add_layer(sdo);
  LayerRow binary = sdo;
  binary.layer_id = 2;
  binary.table = "ROADS";
  binary.eflags = 0x2;
  add_layer(binary);
  register_table(5, test_user(), "PARCELS", 0x3 | 0x4);
  register_table(6, test_user(), "ROADS", 0x3 | 0x4);
  run("CREATE VIEW parcels_v AS SELECT objectid, name FROM parcels");
  run("CREATE VIEW parcels_w AS SELECT name FROM parcels");
  LayersConnection connection;
  ASSERT_EQ(connection.status, 0);

  const struct {
    const char *view;
    int32_t layer_id;
    const char *column;
    int32_t flags;
    const char *rowid_column;
  } cases[] = {
      {"PARCELS_V", 1, "SHAPE", 0x80 | 0x7, "OBJECTID"},  // the table's integer column
      {"PARCELS_W", 1, "SHAPE", 0x80 | 0x7, "VL_SDO_ROWID"}, // the view lacks it
      {"PARCELS_V", 2, "SHAPE", 0x80, ""},                // not an Oracle Spatial layer
      {"PARCELS_V", 77, "SHAPE", 0x80, ""},               // no such layer
      {"PARCELS_V", 0, "SHAPE", 0x80, ""},
      {"PARCELS_V", 1, "", 0x80, ""},
  };
  for (const auto &c : cases) {
    VL_REGINFO view{};
    std::strcpy(view.owner, test_user());
    std::strcpy(view.table_name, c.view);
    view.flags = 0x80;
    EXPECT_EQ(DB_registration_set_rowid_info(connection.get(), &view, c.layer_id, c.column), 0)
        << c.view << " " << c.layer_id;
    EXPECT_EQ(view.flags, c.flags) << c.view << " " << c.layer_id;
    EXPECT_STREQ(view.rowid_column, c.rowid_column) << c.view << " " << c.layer_id;
  }
}

} // namespace
} // namespace vlmdb::test
