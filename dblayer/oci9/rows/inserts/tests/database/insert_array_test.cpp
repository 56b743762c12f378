// Buffered array inserts on a hand-prepared INSERT: capacity, executions
// when the arrays fill or the autocommit rule asks, the flush and a failed
// execution.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "rows/inserts/insert_array.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/values/row_values.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class InsertArray : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    make_table("t_array", "i INTEGER NOT NULL, s VARCHAR2(4), f FLOAT, d DATE, ns NVARCHAR2(3)");
    ASSERT_EQ(sql("CREATE UNIQUE INDEX t_array_i ON t_array (i)"), 0);
  }
  // A stream whose arrays are bound to the INSERT; its capacity.
  int32_t start(int32_t attribute_bytes, int32_t max_array_size, int32_t row_bytes = 0)
  {
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = attribute_bytes;
    spec.max_array_size = max_array_size;
    open_stream(spec);
    EXPECT_EQ(db_row_values_allocate(stream, columns, 5, 0), 0);
    int32_t sizes[5];
    int32_t total = 0;
    for (int k = 0; k < 5; ++k)
      total += sizes[k] = db_value_slot_size(&columns[k], 0);
    prepare("INSERT INTO t_array (i, s, f, d, ns) VALUES (:a1, :a2, :a3, :a4, :a5)", 5);
    EXPECT_EQ(S_allocate_insert_array(stream, sizes, columns, row_bytes ? row_bytes : total), 0)
        << log.text();
    return stream->insert_array.capacity;
  }
  int32_t buffer(int32_t i, const char *s = "abcdefgh")
  {
    double f = i / 2.0;
    struct tm d {
    };
    d.tm_year = 100, d.tm_mon = 0, d.tm_mday = 1 + i % 28;
    uint16_t ns[] = {u'x', 0xD83D, 0xDE00, u'y', u'z', 0};
    void *values[] = {&i, const_cast<char *>(s), &f, &d, ns};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE,
                                  VL_IND_VALUE};
    int32_t feature_id = -1;
    return db_buffer_insert_row(stream, indicators, values, &feature_id);
  }
  int32_t committed()
  {
    return committed_count("t_array");
  }
  std::string count()
  {
    return scalar("SELECT COUNT(*) FROM t_array");
  }
  const VL_COLUMN_DEF columns[5] = {column("I", VL_INT32_TYPE), column("S", VL_STRING_TYPE, 4),
                                    column("F", VL_FLOAT64_TYPE), column("D", VL_DATE_TYPE),
                                    column("NS", VL_NSTRING_TYPE, 3)};
};

TEST_F(InsertArray, CapacityFromTheAttributeBufferAndTheArrayLimit)
{
  struct Case {
    int32_t attribute_bytes, max_array_size, row_bytes, capacity;
  } cases[] = {
      {10000, 250, 96, 99}, // q = 100 is below 250: q - 1
      {10000, 50, 96, 50},  // room for 100 rows, at most 50
      {150, 250, 96, 1},    // room for one row: each row alone
  };
  for (const Case &c : cases) {
    EXPECT_EQ(start(c.attribute_bytes, c.max_array_size, c.row_bytes), c.capacity)
        << c.attribute_bytes << " " << c.max_array_size;
    DB_stream_free(stream);
    std::free(stream);
    stream = nullptr;
  }
}

TEST_F(InsertArray, TheRowThatFillsTheArraysExecutesThem)
{
  ASSERT_EQ(start(10000, 250, 96), 99);
  for (int32_t i = 1; i <= 98; ++i)
    ASSERT_EQ(buffer(i), 0) << i;
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(stream->insert_array.rows_buffered, 98);
  ASSERT_EQ(buffer(99), 0) << db->error.err_msg1;
  EXPECT_EQ(count(), "99");
  EXPECT_EQ(stream->insert_array.rows_buffered, 0);
  // Strings and national strings are cut to their columns in the arrays.
  EXPECT_EQ(rows("SELECT DISTINCT s || '/' || ns FROM t_array"),
            std::vector<std::string>{"abcd/x\xF0\x9F\x98\x80y"});
  EXPECT_EQ(scalar("SELECT f || ' ' || TO_CHAR(d, 'YYYY-MM-DD') FROM t_array WHERE i = 31"),
            "15.5 2000-01-04");
}

TEST_F(InsertArray, AutocommitIntervalOneCommitsEveryRow)
{
  ASSERT_EQ(DB_trans_set_autocommit(db.get(), 1), 0);
  start(10000, 250);
  for (int32_t i = 1; i <= 3; ++i) {
    ASSERT_EQ(buffer(i), 0);
    EXPECT_EQ(committed(), i);
  }
}

TEST_F(InsertArray, AFailedExecutionRollsBackAndDropsTheBufferedRows)
{
  start(10000, 250);
  ASSERT_EQ(buffer(1), 0);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(stream), 0); // committed outside a user transaction
  ASSERT_EQ(DB_trans_user_start(db.get()), 0);
  ASSERT_EQ(buffer(2), 0);
  ASSERT_EQ(buffer(1), 0); // a duplicate of a committed row
  EXPECT_EQ(db_execute_all_buffers(stream), -51);
  EXPECT_EQ(stream->error.vlm_error, -51);
  EXPECT_EQ(stream->insert_array.rows_buffered, 0);
  EXPECT_EQ(db->user_transaction, 0);
  EXPECT_EQ(rows("SELECT i FROM t_array"), std::vector<std::string>{"1"});
}

TEST_F(InsertArray, AFlushWithNothingBufferedOnlyCommits)
{
  start(10000, 250);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "INSERT INTO t_array (i) VALUES (5)", 0, DB_EXEC_DEFAULT),
            0);
  EXPECT_EQ(committed(), 0);
  EXPECT_EQ(DB_stream_flush_buffered_inserts(stream), 0);
  EXPECT_EQ(committed(), 1);
}

TEST_F(InsertArray, ColumnsThatCannotBeArrayBoundAreRefused)
{
  open_stream();
  const VL_COLUMN_DEF blob[] = {column("I", VL_INT32_TYPE), column("B", VL_BLOB_TYPE)};
  ASSERT_EQ(db_row_values_allocate(stream, blob, 2, 0), 0);
  prepare("INSERT INTO t_array (i, s) VALUES (:a1, :a2)", 2);
  const int32_t sizes[] = {8, 16};
  EXPECT_EQ(S_allocate_insert_array(stream, sizes, blob, 24), -114);
  EXPECT_NE(log.text().find("S_allocate_insert_array::Invalid column data type (6)\n"),
            std::string::npos);
}

} // namespace
} // namespace vlmdb::test
