// A worker connection of the test login with its registration cache and
// per-process cache, for the raster column, band and raster suites, and
// the business tables they make.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "schema/rasters.h"
#include "schema/registry.h"
#include "schema/server_callbacks.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{

struct RasterWorker {
  // Opens the connection as `user` (the test login by default).
  void open(const char *user = nullptr, const std::string &password = test_password())
  {
    std::snprintf(conn.user_name, sizeof conn.user_name, "%s", user ? user : test_user());
    server_callbacks_fill(&init, &conn);
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", conn.user_name, password.c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "rasters", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
  }
  void close()
  {
    if (!conn.dbms)
      return;
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
    conn.dbms = nullptr;
  }
  ~RasterWorker() { close(); }

  // DDL or DML as this connection's user, committed.
  int32_t run(const std::string &sql)
  {
    const int32_t status = db_execute_ddlsql(conn.dbms, sql.c_str(), 0, DB_EXEC_RESET);
    DB_trans_updt_commit(conn.dbms);
    return status;
  }

  // A raster column record for table.column of the connection's user.
  static VL_RASCOLINFO column(const char *table, const char *name)
  {
    VL_RASCOLINFO record{};
    std::memcpy(record.tag, "RaS", 4);
    std::snprintf(record.table_name, sizeof record.table_name, "%s", table);
    std::snprintf(record.raster_column, sizeof record.raster_column, "%s", name);
    record.minimum_id = 1;
    return record;
  }

  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

// The system schema with a DEFAULTS storage keyword of its own.
inline void set_up_raster_schema()
{
  run_system_setup();
  ensure_dbtune_table();
  set_keyword("DEFAULTS", {{"UI_TEXT", "NULL"}});
}

// Drops what earlier tests left of the raster columns and their tables.
inline void clear_raster_catalogue()
{
  superuser("DELETE FROM vlm.raster_columns; DELETE FROM vlm.table_registry");
}

} // namespace vlmdb::test
