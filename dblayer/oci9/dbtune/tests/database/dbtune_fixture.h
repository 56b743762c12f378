// VLM.DBTUNE for database tests: made by the administrator when missing,
// and the rows of keywords replaced.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/shared/tests/database/admin_login.h"

namespace vlmdb::test
{

using DbtuneRows = std::vector<std::pair<std::string, std::string>>;

inline void ensure_dbtune_table()
{
  AdminInstance admin = open_admin();
  ASSERT_TRUE(admin);
  const int32_t status = db_execute_ddlsql(
      admin.get(),
      "CREATE TABLE dbtune (keyword VARCHAR2(32) NOT NULL, parameter_name VARCHAR2(32) NOT "
      "NULL, config_string VARCHAR2(2048) NULL, CONSTRAINT dbtune_uk UNIQUE (keyword, "
      "parameter_name))",
      0, DB_EXEC_RESET);
  ASSERT_TRUE(status == 0 || status == 955) << status;
  ASSERT_EQ(db_execute_ddlsql(admin.get(), "GRANT SELECT ON dbtune TO PUBLIC", 0, DB_EXEC_RESET),
            0);
}

// Replaces the keyword's rows (parameter, value; a value "NULL" is NULL).
inline void set_keyword(const std::string &keyword, const DbtuneRows &rows)
{
  std::string sql = "DELETE FROM vlm.dbtune WHERE keyword = '" + keyword + "';";
  for (const auto &[parameter, value] : rows) {
    sql += "INSERT INTO vlm.dbtune VALUES ('" + keyword + "', '" + parameter + "', " +
           (value == "NULL" ? value : "'" + value + "'") + ");";
  }
  const std::string out = superuser(sql);
  ASSERT_EQ(out.rfind("error", 0), std::string::npos) << out;
}

} // namespace vlmdb::test
