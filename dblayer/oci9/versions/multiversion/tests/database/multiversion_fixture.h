// A test login's table CITIES registered as registration 7 with a
// row-id sequence, the system's state tables with one open state of the
// login, and the login's connection whose current state the package keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/package_call.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/tests/database/layers_connection.h"
#include "testing/versioned_tables.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{

constexpr int32_t kRegistration = 7;

class MultiversionFixture : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
    AdminInstance admin = open_admin();
    ASSERT_TRUE(admin);
    make_state_tables(admin.get());
    ASSERT_FALSE(HasFatalFailure());
    connection = new LayersConnection;
    ASSERT_EQ(connection->status, 0);
    state = insert_open_state(connection->get());
  }
  static void TearDownTestSuite()
  {
    // The view reads the state tables, which the next suite makes afresh.
    if (connection != nullptr && connection->status == 0)
      connection->sql("DROP VIEW cities_mv");
    delete connection;
    connection = nullptr;
  }
  void SetUp() override
  {
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->status, 0);
    for (const char *sql : {"DROP VIEW cities_mv", "DROP TABLE cities", "DROP TABLE a7",
                            "DROP TABLE d7", "DROP SEQUENCE r7", "DROP TABLE l7"}) {
      db.sql(sql);
    }
    superuser_ok("DELETE FROM vlm.table_registry; DELETE FROM vlm.layers");
    std::strcpy(cities.imv_view_name, "CITIES_MV");
  }
  // The registration's row in TABLE_REGISTRY, as the client's create
  // writes it.
  void register_cities()
  {
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date, rowid_column) VALUES (7, 'CITIES', '" +
                 std::string(test_user()) + "', " + std::to_string(cities.flags) +
                 ", 1000, 'OBJECTID')");
  }
  // Runs a statement of the test in the connection's transaction, inside a
  // block so that a refusal comes back as the package status.
  int32_t edit(const std::string &sql)
  {
    const std::string block = "BEGIN /* Velmor plsql */ " + sql +
                              "; :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS "
                              "THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
    return db_package_call(db.get(), block.c_str(), nullptr, 0, "test edit");
  }
  int32_t set_current_state(int32_t id)
  {
    const DB_PACKAGE_BIND input = db_package_integer(":a", &id);
    return db_package_call(db.get(),
                           "BEGIN /* Velmor plsql */ vlm.version_util.set_current_state (:a); "
                           ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                           ":sql_code := SQLCODE; :error_string := SQLERRM; END;",
                           &input, 1, "test state");
  }
  // "row id:name@state" of the adds rows, with the state as "S" for the
  // test's open state.
  std::string adds_rows(const std::string &table = "a7")
  {
    return named_state(
        ordered_rows(db.get(), table, "objectid || ':' || name || '@' || vlm_state_id"));
  }
  std::string deletes(const std::string &table = "d7")
  {
    return named_state(deletes_rows(db.get(), table));
  }
  static std::string named_state(std::string text)
  {
    const std::string id = std::to_string(state);
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) {
      const bool starts = at > 0 && (text[at - 1] == '@' || text[at - 1] == ':');
      const bool ends = at + id.size() == text.size() || text[at + id.size()] == ' ' ||
                        text[at + id.size()] == '@';
      if (starts && ends)
        text.replace(at, id.size(), "S");
    }
    return text;
  }

  static int32_t insert_open_state(DB_INSTANCE *instance)
  {
    int32_t path[] = {0};
    VL_STATEINFO record{};
    record.lineage_length = 1;
    EXPECT_EQ(db_make_lineage_buffer(path, 1, &record.lineage), 0);
    int32_t id = 0, name = 0;
    time_t created = 0;
    EXPECT_EQ(DB_sp_states_def_insert(instance, &record, &id, &name, &created), 0)
        << instance->error.err_msg2;
    std::free(record.lineage);
    return id;
  }

  static inline LayersConnection *connection = nullptr;
  static inline int32_t state = 0;
  LayersConnection &db = *connection;
  VL_REGINFO cities = versioned_registration(kRegistration, "CITIES");
};

} // namespace vlmdb::test
