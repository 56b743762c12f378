// Indexes made from a column list and a storage clause.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/systables/table_index.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

TEST(TableIndex, CreatedOnceThenRefused)
{
  CapturedLog log;
  Instance db;
  db.log = log.get();
  db.open_test_user();
  db_execute_ddlsql(db.get(), "DROP TABLE t_index", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_index (a INTEGER, b INTEGER, c INTEGER)", 0,
                              DB_EXEC_RESET),
            0);
  const char *columns[] = {"a", "b"};
  EXPECT_EQ(db_table_create_index_by_config_string(db.get(), "t_index", columns, 2, "t_index_ab",
                                                   nullptr),
            0);
  // The name is taken, and so is the column list.
  EXPECT_EQ(db_table_create_index_by_config_string(db.get(), "t_index", columns + 1, 1,
                                                   "t_index_ab", nullptr),
            -63);
  EXPECT_EQ(db_table_create_index_by_config_string(db.get(), "t_index", columns, 2, "t_index_ab2",
                                                   nullptr),
            -63);
  const char *third[] = {"c"};
  EXPECT_EQ(db_table_create_index_by_config_string(db.get(), "t_index", third, 1, "t_index_c",
                                                   "PCTFREE 5 INITRANS 2"),
            0)
      << log.text();
  EXPECT_EQ(db_table_create_index_by_config_string(db.get(), "no_such_table", third, 1, "t_index_x",
                                                   nullptr),
            -51);
  EXPECT_NE(log.text().find("Error creating index t_index_x on table no_such_table, Oracle Error "
                            "942\nSQL: CREATE INDEX t_index_x ON no_such_table(c)"),
            std::string::npos)
      << log.text();
}

TEST(TableIndex, NamesAndClausesThatCannotGoIntoTheStatementAreRefused)
{
  Instance db;
  db.open_test_user();
  db_execute_ddlsql(db.get(), "DROP TABLE t_unsafe", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_unsafe (a INTEGER)", 0, DB_EXEC_RESET), 0);
  const struct {
    const char *table, *column, *index, *storage;
  } cases[] = {
      {"t_unsafe(a); DROP TABLE t_unsafe; --", "a", "t_unsafe_a", nullptr},
      {"t_unsafe", "a) TABLESPACE x; DROP TABLE t_unsafe; --", "t_unsafe_a", nullptr},
      {"t_unsafe", "a", "t_unsafe_a ON t_unsafe(a); --", nullptr},
      {"t_unsafe", "a", "t_unsafe_a", "PCTFREE 5; DROP TABLE t_unsafe"},
      {"t_unsafe", "a", "t_unsafe_a", "PCTFREE 5 -- comment"},
      {"t_unsafe", "a", "t_unsafe_a", "STORAGE (INITIAL 10K"},
      {"t_unsafe", nullptr, "t_unsafe_a", nullptr},
  };
  for (const auto &c : cases) {
    const char *columns[] = {c.column};
    EXPECT_EQ(db_table_create_index_by_config_string(db.get(), c.table, columns, 1, c.index,
                                                     c.storage),
              -66)
        << c.table << " " << (c.column ? c.column : "(null)") << " " << c.index;
  }
  EXPECT_EQ(db_execute_ddlsql(db.get(), "SELECT COUNT(*) FROM t_unsafe", 0, DB_EXEC_DEFAULT), 0)
      << "the table is still there";
}

} // namespace
} // namespace vlmdb::test
