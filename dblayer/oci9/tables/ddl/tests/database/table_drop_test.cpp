// Drops of tables, indexes and views and the emptying of tables, with the
// status each gives for a missing object.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"

namespace vlmdb::test
{
namespace
{

TEST(TableDrop, DropsAndTruncationOfPresentAndMissingObjects)
{
  CapturedLog log;
  Instance db;
  db.log = log.get();
  db.open_test_user();
  auto run = [&](const char *sql) { return db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET); };
  run("DROP VIEW t_dropped_v");
  run("DROP TABLE t_dropped");
  ASSERT_EQ(run("CREATE TABLE t_dropped (a INTEGER)"), 0);
  ASSERT_EQ(run("CREATE INDEX t_dropped_a ON t_dropped (a)"), 0);
  ASSERT_EQ(run("CREATE VIEW t_dropped_v AS SELECT a FROM t_dropped"), 0);
  ASSERT_EQ(run("INSERT INTO t_dropped VALUES (1)"), 0);

  EXPECT_EQ(DB_table_truncate(db.get(), "t_dropped"), 0) << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM t_dropped"), "0");
  db_transaction_commit(db.get());

  const struct {
    const char *what;
    VL_ERROR_CODE status;
  } cases[] = {
      {"truncate missing", DB_table_truncate(db.get(), "t_no_such")},
      {"index", DB_table_drop_index(db.get(), nullptr, "t_dropped_a")},
      {"index again", DB_table_drop_index(db.get(), nullptr, "t_dropped_a")},
      {"view", DB_view_drop(db.get(), "t_dropped_v")},
      {"view again", DB_view_drop(db.get(), "t_dropped_v")},
      {"table (mixed case)", DB_table_drop(db.get(), "T_Dropped")},
      {"table again", DB_table_drop(db.get(), "t_dropped")},
      {"unsafe view", DB_view_drop(db.get(), "v; drop table x")},
      {"unsafe index", DB_table_drop_index(db.get(), nullptr, "i cascade")},
      {"unsafe truncate", DB_table_truncate(db.get(), "t reuse")},
  };
  const VL_ERROR_CODE expected[] = {-37, 0, -64, 0, -239, 0, -37, -66, -66, -66};
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].status, expected[i]) << cases[i].what << "\n" << log.text();
}

} // namespace
} // namespace vlmdb::test
