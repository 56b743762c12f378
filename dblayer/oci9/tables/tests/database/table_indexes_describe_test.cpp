// The indexes of a table with their keys in order, and the table of an
// index.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbtables.h"
#include "vlm_query_values.h"

namespace vlmdb::test
{
namespace
{

// "NAME(unique):COL asc|COL desc,..." per index.
std::string describe(DB_INSTANCE *instance, const char *table)
{
  int16_t count = -1;
  VL_INDEX_DEF *indexes = nullptr;
  const int32_t status = DB_table_describe_indexes(instance, table, &count, &indexes);
  if (status != 0)
    return "status " + std::to_string(status);
  std::string out;
  for (int16_t i = 0; i < count; ++i) {
    const VL_INDEX_DEF &index = indexes[i];
    out += (i ? " " : "") + std::string(index.index_name) + (index.unique ? "(unique):" : ":");
    for (int16_t c = 0; c < index.num_columns; ++c) {
      out += (c ? "," : "") + std::string(index.column_names[c]) +
             (index.ascending[c] ? " asc" : " desc");
    }
  }
  VLS_free_index_defs(count, indexes);
  return out;
}

TEST(TableIndexesDescribe, KeysInPositionOrderWithTheirDirection)
{
  Instance db;
  db.open_test_user();
  db_execute_ddlsql(db.get(), "DROP TABLE t_keys", 0, DB_EXEC_RESET);
  for (const char *sql : {"CREATE TABLE t_keys (a INTEGER, b INTEGER, c VARCHAR2(10))",
                          "CREATE INDEX t_keys_ba ON t_keys (b DESC, a)",
                          "CREATE UNIQUE INDEX t_keys_cab ON t_keys (c, a, b)"}) {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET), 0) << sql;
  }
  EXPECT_EQ(describe(db.get(), "t_keys"),
            "T_KEYS_BA:B desc,A asc T_KEYS_CAB(unique):C asc,A asc,B asc");
  const std::string qualified = std::string(test_user()) + ".T_KEYS";
  EXPECT_EQ(describe(db.get(), qualified.c_str()),
            "T_KEYS_BA:B desc,A asc T_KEYS_CAB(unique):C asc,A asc,B asc");
  EXPECT_EQ(describe(db.get(), "no_such_table"), "");
  // A name is a bound value, never SQL.
  EXPECT_EQ(describe(db.get(), "t_keys' OR 'x' = 'x"), "");

  char table[160] = "unchanged";
  ASSERT_EQ(DB_table_get_name_from_index_name(db.get(), "t_keys_ba", table), 0)
      << db->error.err_msg1;
  EXPECT_STREQ(table, "T_KEYS");
  EXPECT_EQ(DB_table_get_name_from_index_name(db.get(), "no_such_index", table), -64);
  EXPECT_EQ(DB_table_get_name_from_index_name(db.get(), "x' OR 'x' = 'x", table), -64);
}

} // namespace
} // namespace vlmdb::test
