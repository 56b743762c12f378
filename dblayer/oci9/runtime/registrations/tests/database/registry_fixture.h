// VLM.TABLE_REGISTRY made afresh by the administrator, and rows put into it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/shared/tests/database/shared_fixture.h"

namespace vlmdb::test
{

inline void recreate_table_registry()
{
  Instance admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
  // Tables of the set-up that refer to it lose their references.
  db_execute_ddlsql(admin.get(), "DROP TABLE table_registry CASCADE CONSTRAINTS", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(admin.get(),
                              "CREATE TABLE table_registry (registration_id INTEGER NOT NULL, "
                              "table_name VARCHAR2(160) NOT NULL, owner VARCHAR2(32) NOT NULL, "
                              "rowid_column VARCHAR2(32) NULL, description VARCHAR2(65) NULL, "
                              "object_flags INTEGER NOT NULL, registration_date INTEGER NOT NULL, "
                              "config_keyword VARCHAR2(32) NULL, minimum_id INTEGER NULL, "
                              "imv_view_name VARCHAR2(32) NULL, CONSTRAINT registry_pk PRIMARY "
                              "KEY (registration_id), CONSTRAINT registry_uk2 UNIQUE (table_name, "
                              "owner))",
                              1, DB_EXEC_RESET),
            0)
      << admin->error.err_msg1;
  ASSERT_EQ(
      db_execute_ddlsql(admin.get(), "GRANT SELECT ON table_registry TO PUBLIC", 1, DB_EXEC_COMMIT),
      0);
}

// A registration row registered at 1000; `rest` gives rowid_column,
// description, config_keyword, minimum_id and imv_view_name as SQL values.
inline void register_table(int32_t id, const std::string &owner, const std::string &table,
                           int32_t flags,
                           const std::string &rest = "'OBJECTID', NULL, NULL, NULL, NULL")
{
  const std::string sql =
      "INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
      "registration_date, rowid_column, description, config_keyword, minimum_id, imv_view_name) "
      "VALUES (" +
      std::to_string(id) + ", '" + table + "', '" + owner + "', " + std::to_string(flags) +
      ", 1000, " + rest + ")";
  const std::string out = superuser(sql);
  ASSERT_EQ(out.rfind("error", 0), std::string::npos) << out;
}

} // namespace vlmdb::test
