// The two preparation calls of a stream's insert on plain tables, adds
// tables under a state and deletes tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cache/edit_cache.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_state.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/values/row_values.h"
#include "vlm_dbinserts.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class InsertPrepare : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    spec.max_array_size = 50;
    open_stream(spec);
  }
  int32_t init(const char *table, int32_t state_id, const std::vector<const char *> &names,
               const VL_REGINFO *reg = nullptr)
  {
    const VL_REGINFO none{};
    return DB_stream_init_insert_table(stream, table, reg ? reg : &none, state_id,
                                       static_cast<int16_t>(names.size()), names.data(), nullptr);
  }
  VL_REGINFO registration(int32_t id, const char *table)
  {
    VL_REGINFO r{};
    r.reg_id = id;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
    r.flags = VL_REG_ROWID_SYSTEM | VL_REG_MULTIVERSION;
    return r;
  }
  // Writes one row of an integer and a string through the prepared insert.
  int32_t write(int32_t a, const char *b)
  {
    void *values[] = {&a, const_cast<char *>(b)};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    EXPECT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
    return db_sda_execute_stmt(stream->write_statement, 1, DB_EXEC_DEFAULT);
  }
  int32_t buffer(int32_t a, const char *b)
  {
    void *values[] = {&a, const_cast<char *>(b)};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    int32_t feature_id = 0;
    return db_buffer_insert_row(stream, indicators, values, &feature_id);
  }
  EditCacheEntry *entry(int32_t id)
  {
    EditCacheEntry *e = nullptr;
    EXPECT_EQ(db_cache_edit_get_by_id(db.get(), id, &e), 0);
    return e;
  }
  const VL_COLUMN_DEF ab[2] = {column("A", VL_INT32_TYPE), column("B", VL_STRING_TYPE, 8)};
};

TEST_F(InsertPrepare, APlainTableWritesThroughTheStreamsOwnInsert)
{
  make_table("t_plain", "a INTEGER, b VARCHAR2(8)");
  ASSERT_EQ(init("t_plain", 0, {"A", "B"}), 0) << db->error.err_msg1;
  EXPECT_EQ(stream->write_statement, &stream->insert);
  EXPECT_STREQ(stream->layer_owner, test_user());
  EXPECT_STREQ(stream->layer_table, "T_PLAIN");
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, ab, 0), 0);
  void *slots = stream->row_values.block;
  // A second call changes nothing.
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, ab, 1), 0);
  EXPECT_EQ(stream->row_values.block, slots);
  EXPECT_EQ(stream->insert_array.capacity, 0);
  ASSERT_EQ(write(7, "seven"), 0) << db->error.err_msg1;
  EXPECT_EQ(scalar("SELECT a || ' ' || b FROM t_plain"), "7 seven");
}

TEST_F(InsertPrepare, UnderAStateTheAddsTableReceivesTheStateId)
{
  make_table("t_vers", "a INTEGER, b VARCHAR2(8)");
  make_table("A12", "a INTEGER, b VARCHAR2(8), vlm_state_id INTEGER");
  const VL_REGINFO reg = registration(12, "T_VERS");
  ASSERT_EQ(init("t_vers", 5, {"A", "B"}, &reg), 0) << db->error.err_msg1;
  EditCacheEntry *adds = entry(12);
  EXPECT_EQ(stream->inserts.edit_mode, DB_EDIT_ADDS);
  EXPECT_EQ(stream->write_statement, &adds->adds_insert.statement);
  EXPECT_STREQ(stream->layer_table, "A12");
  ASSERT_EQ(adds->adds_column_count, 2);
  EXPECT_STREQ(adds->adds_column_names[1], "B");
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, ab, 1), 0) << log.text();
  ASSERT_GT(stream->insert_array.capacity, 1);
  for (int32_t a = 1; a <= 3; ++a)
    ASSERT_EQ(buffer(a, "x"), 0);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(stream), 0) << db->error.err_msg1;
  EXPECT_EQ(rows("SELECT a || ':' || vlm_state_id FROM A12 ORDER BY a"),
            (std::vector<std::string>{"1:5", "2:5", "3:5"}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_vers"), "0");
}

TEST_F(InsertPrepare, ALongRawColumnIsBoundLastAndKeepsTheRowToOneAtATime)
{
  make_table("t_lr", "a INTEGER, pic LONG RAW, b VARCHAR2(8)");
  ASSERT_EQ(init("t_lr", 0, {"A", "PIC", "B"}), 0) << db->error.err_msg1;
  EXPECT_EQ(stream->blobs.oracle_types[1], 24);
  EXPECT_EQ(stream->row_values.long_raw_bind, 3);
  const VL_COLUMN_DEF columns[] = {column("A", VL_INT32_TYPE), column("PIC", VL_BLOB_TYPE),
                                   column("B", VL_STRING_TYPE, 8)};
  ASSERT_EQ(DB_stream_init_array_insert(stream, 3, columns, 1), 0);
  EXPECT_EQ(stream->inserts.has_lob, 1);
  EXPECT_EQ(stream->insert_array.capacity, 0);
}

TEST_F(InsertPrepare, TheDeletesTableColumnsNeedNoDescribe)
{
  make_table("D12", "vlm_deletes_row_id INTEGER, vlm_state_id INTEGER, deleted_at INTEGER");
  ASSERT_EQ(db_insert_use_edit_cache(stream, 12, DB_EDIT_DELETES), 0);
  const std::vector<const char *> names = {"VLM_DELETES_ROW_ID", "VLM_STATE_ID", "DELETED_AT"};
  // No table of that name: a describe would have failed.
  ASSERT_EQ(init("NO_SUCH_D12", 0, names), 0) << db->error.err_msg1;
  EXPECT_EQ(stream->blobs.column_count, 3);
  EXPECT_EQ(stream->blobs.lob_count, 0);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(stream->blobs.oracle_types[k], SQLT_INT);
  DB_stream_close(stream, 0, 0);

  ASSERT_EQ(db_insert_use_edit_cache(stream, 12, DB_EDIT_DELETES), 0);
  ASSERT_EQ(init("D12", 0, names), 0);
  EXPECT_EQ(stream->write_statement, &entry(12)->deletes_insert.statement);
  const VL_COLUMN_DEF ints[] = {column("VLM_DELETES_ROW_ID", VL_INT32_TYPE),
                                column("VLM_STATE_ID", VL_INT32_TYPE),
                                column("DELETED_AT", VL_INT32_TYPE)};
  ASSERT_EQ(DB_stream_init_array_insert(stream, 3, ints, 0), 0);
  int32_t v[] = {40, 2, 3};
  void *values[] = {&v[0], &v[1], &v[2]};
  const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE};
  ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
  ASSERT_EQ(db_sda_execute_stmt(stream->write_statement, 1, DB_EXEC_DEFAULT), 0)
      << db->error.err_msg1;
  EXPECT_EQ(scalar("SELECT vlm_deletes_row_id || ' ' || vlm_state_id || ' ' || deleted_at "
                   "FROM D12"),
            "40 2 3");
}

TEST_F(InsertPrepare, RefusedNamesMissingTablesAndBadCalls)
{
  make_table("t_plain", "a INTEGER, b VARCHAR2(8)");
  EXPECT_EQ(init("t_plain; DROP TABLE x", 0, {"A"}), -66);
  EXPECT_EQ(init("t_plain", 0, {"A", "B) SELECT 1,2 FROM dual --"}), -66);
  EXPECT_EQ(init("t_plain", 0, {}), -66);
  EXPECT_EQ(DB_stream_init_array_insert(stream, 2, ab, 0), -66); // nothing prepared
  EXPECT_EQ(init("no_such_table", 0, {"A"}), -37);

  ASSERT_EQ(init("t_plain", 0, {"A", "B"}), 0);
  EXPECT_EQ(DB_stream_init_array_insert(stream, 1, ab, 0), -66); // another count
  const VL_COLUMN_DEF bad[] = {column("A", 0), column("B", VL_STRING_TYPE, 8)};
  EXPECT_EQ(DB_stream_init_array_insert(stream, 2, bad, 0), -114);
  EXPECT_NE(log.text().find("DB_init_array_insert::Invalid column data type (0)\n"),
            std::string::npos);
}

} // namespace
} // namespace vlmdb::test
