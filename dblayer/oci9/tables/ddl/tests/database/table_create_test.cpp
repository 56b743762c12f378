// Tables, columns and indexes created from column and index definitions,
// with the storage clauses of a storage keyword.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0, int16_t decimals = 0,
                     int32_t nulls = 1)
{
  VL_COLUMN_DEF c{};
  std::strcpy(c.column_name, name);
  c.vlm_type = type;
  c.size = size;
  c.decimal_digits = decimals;
  c.nulls_allowed = nulls;
  return c;
}

// An index definition that owns its column slots.
struct IndexDef {
  IndexDef(const char *name, std::vector<std::string> names, int32_t unique = 0)
      : columns(std::move(names))
  {
    for (const std::string &c : columns)
      pointers.push_back(const_cast<char *>(c.c_str()));
    ascending.assign(columns.size(), 1);
    def.num_columns = static_cast<int16_t>(columns.size());
    def.column_names = pointers.data();
    std::strcpy(def.index_name, name);
    def.unique = unique;
    def.ascending = ascending.data();
  }
  std::vector<std::string> columns;
  std::vector<char *> pointers;
  std::vector<int32_t> ascending;
  VL_INDEX_DEF def{};
};

class TableCreate : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("DEFAULTS", {{"B_STORAGE", "PCTFREE 0 INITRANS 4"}, {"ATTRIBUTE_BINARY", "BLOB"}});
    set_keyword("T116_BLOB", {{"ATTRIBUTE_BINARY", "BLOB"},
                              {"B_INDEX_USER", "PCTFREE 10 INITRANS 2 STORAGE (INITIAL 64K)"},
                              {"A_STORAGE", "PCTFREE 5 LOB (BLOBS) STORE AS (CHUNK 8K)"}});
  }

  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    for (const char *table : {"T_MADE", "T_BIN", "T_LONG", "T_ADDS", "T_IDX"})
      db_execute_ddlsql(db.get(), (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
  }

  std::string data_type(const char *table, const char *column)
  {
    return scalar(db.get(), std::string("SELECT data_type FROM user_tab_columns WHERE "
                                        "table_name = '") +
                                table + "' AND column_name = '" + column + "'");
  }

  int32_t count_indexes(const char *table)
  {
    return std::stoi(scalar(db.get(), std::string("SELECT COUNT(*) FROM user_indexes WHERE "
                                                  "table_name = '") +
                                          table + "'"));
  }

  CapturedLog log;
  Instance db;
};

TEST_F(TableCreate, ColumnsTypesAndKeywordStorage)
{
  const VL_COLUMN_DEF columns[] = {
      column("ID", VL_INT32_TYPE, 0, 0, 0),   column("AMOUNT", VL_INT32_TYPE, 38, 4),
      column("RATIO", VL_FLOAT32_TYPE, 7, 2), column("TOTAL", VL_FLOAT64_TYPE, 12, 0),
      column("NAME", VL_STRING_TYPE, 40),     column("WHEN_MADE", VL_DATE_TYPE),
      column("BLOBS", VL_BLOB_TYPE),          column("KEY", VL_UUID_TYPE)};
  ASSERT_EQ(DB_table_create(db.get(), "t_made", 8, columns, "", DB_TABLE_KIND_BUSINESS), 0)
      << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT data_precision || ',' || data_scale FROM user_tab_columns "
                             "WHERE table_name = 'T_MADE' AND column_name = 'AMOUNT'"),
            "38,4");
  // Without a keyword a binary column is LONG RAW, whatever DEFAULTS says.
  EXPECT_EQ(data_type("T_MADE", "BLOBS"), "LONG RAW");
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 1, columns, "", DB_TABLE_KIND_BUSINESS), -62);
  EXPECT_NE(log.text().find("Error: Table already exists (955)\nSQL \"CREATE TABLE t_made"),
            std::string::npos);

  // The keyword's binary type (lower case keyword) and the adds table's
  // storage clause with its LOB clause.
  ASSERT_EQ(DB_table_create(db.get(), "t_adds", 8, columns, "t116_blob", DB_TABLE_KIND_ADDS), 0)
      << log.text();
  EXPECT_EQ(data_type("T_ADDS", "BLOBS"), "BLOB");
}

// The keyword's ATTRIBUTE_BINARY names the type of binary columns: "BLOB"
// in any case, anything else LONG RAW; a table takes one LONG RAW column.
TEST_F(TableCreate, BinaryColumnsTakeTheKeywordsType)
{
  const struct {
    const char *value;
    const char *type;
  } cases[] = {
      {"LONGRAW", "LONG RAW"}, {"blob", "BLOB"}, {"LONG RAW", "LONG RAW"}, {"RAW(8)", "LONG RAW"}};
  const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("B1", VL_BLOB_TYPE),
                                   column("B2", VL_BLOB_TYPE)};
  for (const auto &c : cases) {
    set_keyword("T_BINARY_KW", {{"ATTRIBUTE_BINARY", c.value}});
    db_execute_ddlsql(db.get(), "DROP TABLE t_bin", 0, DB_EXEC_RESET);
    ASSERT_EQ(DB_table_create(db.get(), "t_bin", 2, columns, "T_BINARY_KW", 0), 0)
        << c.value << log.text();
    EXPECT_EQ(data_type("T_BIN", "B1"), c.type) << c.value;
  }
  // Two BLOB columns are a table; two LONG RAW columns are refused as
  // Oracle refuses them, and nothing is made.
  set_keyword("T_BINARY_KW", {{"ATTRIBUTE_BINARY", "BLOB"}});
  db_execute_ddlsql(db.get(), "DROP TABLE t_bin", 0, DB_EXEC_RESET);
  EXPECT_EQ(DB_table_create(db.get(), "t_bin", 3, columns, "T_BINARY_KW", 0), 0) << log.text();
  set_keyword("T_BINARY_KW", {{"ATTRIBUTE_BINARY", "LONGRAW"}});
  EXPECT_EQ(DB_table_create(db.get(), "t_long", 3, columns, "T_BINARY_KW", 0), -51);
  EXPECT_EQ(db->error.ext_error, 1754);
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM user_tables WHERE table_name = 'T_LONG'"), "0");
}

TEST_F(TableCreate, RefusedBeforeAnySql)
{
  const VL_COLUMN_DEF good[] = {column("A", VL_INT32_TYPE)};
  // DEFAULTS rows alone make no keyword.
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 1, good, "NO_SUCH_KEYWORD", 0), -87);
  const VL_COLUMN_DEF bad_size[] = {column("A", VL_FLOAT64_TYPE, 8, 0)};
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 1, bad_size, "", 0), -56);
  const VL_COLUMN_DEF shape[] = {column("A", VL_SHAPE_TYPE)};
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 1, shape, "", 0), -53);
  for (const char *name :
       {"t_made; DROP TABLE x", "a.b.c", "t made", "", "T234567890123456789012345678901"}) {
    EXPECT_EQ(DB_table_create(db.get(), name, 1, good, "", 0), -66) << name;
  }
  const VL_COLUMN_DEF injected[] = {column("A INTEGER, B", VL_INT32_TYPE)};
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 1, injected, "", 0), -66);
  EXPECT_EQ(DB_table_create(db.get(), "t_made", 0, good, "", 0), -66); // no columns
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM user_tables WHERE table_name = 'T_MADE'"), "0");
}

TEST_F(TableCreate, ColumnsAddedAndDropped)
{
  const VL_COLUMN_DEF first[] = {column("A", VL_INT32_TYPE)};
  ASSERT_EQ(DB_table_create(db.get(), "t_made", 1, first, "", 0), 0) << log.text();
  const VL_COLUMN_DEF ratio = column("RATIO", VL_FLOAT32_TYPE, 7, 2);
  EXPECT_EQ(DB_table_add_column(db.get(), "t_made", &ratio), -56);
  const VL_COLUMN_DEF key = column("KEY", VL_UUID_TYPE, 0, 0, 0);
  EXPECT_EQ(DB_table_add_column(db.get(), "t_made", &key), 0) << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT nullable FROM user_tab_columns WHERE table_name = 'T_MADE' "
                             "AND column_name = 'KEY'"),
            "Y");
  EXPECT_EQ(DB_table_add_column(db.get(), "t_made", &key), -291);
  EXPECT_EQ(DB_table_add_column(db.get(), "t_none", &key), -37);
  EXPECT_NE(log.text().find("DB_table_add_column(t_none) Execute DDL Error (-37)\n"),
            std::string::npos);

  ASSERT_EQ(db_execute_ddlsql(db.get(), "ALTER TABLE t_made ADD CHECK (a > 0)", 0, DB_EXEC_RESET),
            0);
  EXPECT_EQ(DB_table_drop_column(db.get(), "t_made", "a"), 0) << log.text();
  EXPECT_EQ(DB_table_drop_column(db.get(), "t_made", "a"), -38);
  EXPECT_EQ(DB_table_drop_column(db.get(), "t_none", "a"), -37);
  EXPECT_EQ(DB_table_drop_column(db.get(), "t_made", "a) CASCADE"), -66);
}

TEST_F(TableCreate, IndexesFromColumnLists)
{
  const VL_COLUMN_DEF columns[] = {column("A", VL_INT32_TYPE), column("B", VL_INT32_TYPE),
                                   column("C", VL_INT32_TYPE)};
  ASSERT_EQ(DB_table_create(db.get(), "t_idx", 3, columns, "", 0), 0) << log.text();
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "a, b", 1, 0, "t_idx_ab", "T116_BLOB", 0), 0)
      << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT uniqueness FROM user_indexes WHERE index_name = 'T_IDX_AB'"),
            "UNIQUE");
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "c", 0, 0, "t_idx_ab", "", 0), -63);
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "a,b", 0, 0, "t_idx_ab2", "", 0), -63);
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "nope", 0, 0, "t_idx_n", "", 0), -38);
  EXPECT_EQ(DB_table_create_index(db.get(), "t_none", "a", 0, 0, "t_none_a", "", 0), -37);
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "c", 0, 0, "t_idx_c", "NO_SUCH_KEYWORD", 0),
            -87);
  EXPECT_EQ(DB_table_create_index(db.get(), "t_idx", "c) TABLESPACE x --", 0, 0, "t_idx_c", "", 0),
            -66);
}

TEST_F(TableCreate, IndexDefinitionsStopAtTheFirstFailureAndDropWhatTheyMade)
{
  const VL_COLUMN_DEF columns[] = {column("A", VL_INT32_TYPE), column("B", VL_INT32_TYPE),
                                   column("C", VL_INT32_TYPE)};
  ASSERT_EQ(DB_table_create(db.get(), "t_idx", 3, columns, "", 0), 0) << log.text();
  IndexDef defs[] = {IndexDef("t_idx_a", {"a"}), IndexDef("t_idx_nope", {"nope"}),
                     IndexDef("t_idx_c", {"c"})};
  std::vector<VL_INDEX_DEF> list;
  for (const IndexDef &d : defs)
    list.push_back(d.def);
  EXPECT_EQ(DB_table_create_indexes(db.get(), "t_idx", 3, list.data(), "", 0), -38);
  EXPECT_EQ(count_indexes("T_IDX"), 0) << "the first index stays, or the third was made";
  EXPECT_EQ(db->error.ext_error, 904) << "the failure's error survives the drops";

  // The same list with a good second definition: all three, with the
  // descending key and the uniqueness asked.
  IndexDef good("t_idx_bc", {"b", "c"}, 1);
  good.ascending[1] = 0;
  list[1] = good.def;
  EXPECT_EQ(DB_table_create_indexes(db.get(), "t_idx", 3, list.data(), "T116_BLOB", 0), 0)
      << log.text();
  EXPECT_EQ(count_indexes("T_IDX"), 3);
  EXPECT_EQ(scalar(db.get(), "SELECT descend FROM user_ind_columns WHERE index_name = 'T_IDX_BC' "
                             "AND column_name = 'C'"),
            "DESC");
  // A second index of the same column list.
  IndexDef again("t_idx_a2", {"a"});
  EXPECT_EQ(DB_table_create_indexes(db.get(), "t_idx", 1, &again.def, "", 0), -63);
  IndexDef unsafe("t_idx_x", {"a DESC) --"});
  EXPECT_EQ(DB_table_create_indexes(db.get(), "t_idx", 1, &unsafe.def, "", 0), -66);
}

} // namespace
} // namespace vlmdb::test
