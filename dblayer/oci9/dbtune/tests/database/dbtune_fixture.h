// VLM.DBTUNE for database tests: made by the administrator when missing,
// and the rows of keywords replaced.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/tests/database/admin_login.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{

using DbtuneRows = std::vector<std::pair<std::string, std::string>>;

inline void ensure_dbtune_table()
{
  AdminInstance admin = open_admin();
  ASSERT_TRUE(admin);
  if (scalar(admin.get(), "SELECT count(*) FROM vlm.dbtune") == "error") {
    ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr), 0)
        << admin->error.err_msg1;
  }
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
