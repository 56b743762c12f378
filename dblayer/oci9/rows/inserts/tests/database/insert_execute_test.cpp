// Rows inserted through prepared streams: the buffered and the direct
// path, LOB and LONG RAW values, the autocommit rule, the shared adds
// insert of an edit cache entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cache/edit_cache.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "versions/row_locks.h"
#include "vlm_dbinserts.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class InsertExecute : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    make_table("t_exec", "a INTEGER, b VARCHAR2(8)");
    make_table("t_vers", "a INTEGER, b VARCHAR2(8)");
    make_table("A12", "a INTEGER, b VARCHAR2(8), vlm_state_id INTEGER");
    reg.reg_id = 12;
    std::snprintf(reg.owner, sizeof reg.owner, "%s", test_user());
    std::snprintf(reg.table_name, sizeof reg.table_name, "T_VERS");
    reg.flags = VL_REG_ROWID_SYSTEM | VL_REG_MULTIVERSION;
  }
  void TearDown() override
  {
    for (DB_STREAM *s : others) {
      DB_stream_free(s);
      std::free(s);
    }
    RowWriteTest::TearDown();
  }
  DB_STREAM *make_stream()
  {
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    spec.max_array_size = 50;
    DB_STREAM *s = nullptr;
    EXPECT_EQ(DB_stream_init(&s, db.get(), test_user(), "rows", spec), 0);
    others.push_back(s);
    return s;
  }
  // A stream prepared for the columns of an integer A and a string B, in
  // the given order.
  DB_STREAM *prepared(const char *table, int32_t state_id, int32_t buffered, bool b_first = false)
  {
    DB_STREAM *s = make_stream();
    const VL_REGINFO none{};
    std::vector<const char *> names = {"A", "B"};
    if (b_first)
      std::swap(names[0], names[1]);
    EXPECT_EQ(DB_stream_init_insert_table(s, table, state_id ? &reg : &none, state_id, 2,
                                          names.data(), nullptr),
              0)
        << db->error.err_msg1;
    // The stream keeps the column definitions by pointer.
    EXPECT_EQ(DB_stream_init_array_insert(s, 2, b_first ? ba : ab, buffered), 0) << log.text();
    return s;
  }
  int32_t insert(DB_STREAM *s, int32_t a, const char *b, int32_t buffered, bool b_first = false)
  {
    void *values[] = {&a, const_cast<char *>(b)};
    if (b_first)
      std::swap(values[0], values[1]);
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    return DB_stream_execute_insert_table(s, indicators, values, buffered, 0);
  }
  EditCacheEntry *entry()
  {
    EditCacheEntry *e = nullptr;
    EXPECT_EQ(db_cache_edit_get_by_id(db.get(), 12, &e), 0);
    return e;
  }
  const VL_COLUMN_DEF ab[2] = {column("A", VL_INT32_TYPE), column("B", VL_STRING_TYPE, 8)};
  const VL_COLUMN_DEF ba[2] = {ab[1], ab[0]};
  VL_REGINFO reg{};
  std::vector<DB_STREAM *> others;
};

TEST_F(InsertExecute, BufferedRowsWaitForTheFlushDirectRowsDoNot)
{
  DB_STREAM *s = prepared("t_exec", 0, 1);
  ASSERT_EQ(insert(s, 1, "one", 1), 0);
  ASSERT_EQ(insert(s, 2, "two", 1), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_exec"), "0");
  EXPECT_EQ(s->insert_array.rows_buffered, 2);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(s), 0);
  // Asked for one row, a stream of array layout still buffers it; a stream
  // of one-row layout writes every row at once.
  DB_STREAM *direct = prepared("t_exec", 0, 0);
  ASSERT_EQ(insert(direct, 3, "three", 1), 0) << db->error.err_msg1;
  EXPECT_EQ(rows("SELECT a || b FROM t_exec ORDER BY a"),
            (std::vector<std::string>{"1one", "2two", "3three"}));
}

TEST_F(InsertExecute, ATableWithABlobNeverTakesTheBufferedPath)
{
  make_table("t_blob", "a INTEGER, doc BLOB, lr_b VARCHAR2(8)");
  DB_STREAM *s = make_stream();
  const VL_REGINFO none{};
  const char *names[] = {"A", "DOC"};
  const VL_COLUMN_DEF columns[] = {column("A", VL_INT32_TYPE), column("DOC", VL_BLOB_TYPE)};
  ASSERT_EQ(DB_stream_init_insert_table(s, "t_blob", &none, 0, 2, names, nullptr), 0);
  ASSERT_EQ(DB_stream_init_array_insert(s, 2, columns, 1), 0);
  unsigned char bytes[] = {1, 2, 3, 0, 5};
  VL_BLOB_INFO doc{};
  doc.blob_length = 5;
  doc.blob_buffer = bytes;
  int32_t a = 4;
  void *values[] = {&a, &doc};
  const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
  ASSERT_EQ(DB_stream_execute_insert_table(s, indicators, values, 1, 0), 0)
      << log.text() << db->error.err_msg1;
  EXPECT_EQ(s->insert_array.rows_buffered, 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_blob WHERE a = 4 AND doc IS NOT NULL"), "1");
}

TEST_F(InsertExecute, TheLongRawValueIsBoundLast)
{
  make_table("t_lr", "a INTEGER, pic LONG RAW, b VARCHAR2(8)");
  DB_STREAM *s = make_stream();
  const VL_REGINFO none{};
  const char *names[] = {"A", "PIC", "B"};
  const VL_COLUMN_DEF columns[] = {column("A", VL_INT32_TYPE), column("PIC", VL_BLOB_TYPE),
                                   column("B", VL_STRING_TYPE, 8)};
  ASSERT_EQ(DB_stream_init_insert_table(s, "t_lr", &none, 0, 3, names, nullptr), 0);
  ASSERT_EQ(DB_stream_init_array_insert(s, 3, columns, 0), 0);
  unsigned char bytes[] = {9, 8, 7};
  VL_BLOB_INFO pic{};
  pic.blob_length = 3;
  pic.blob_buffer = bytes;
  int32_t a = 5;
  char b[] = "five";
  void *values[] = {&a, &pic, b};
  const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE};
  ASSERT_EQ(DB_stream_execute_insert_table(s, indicators, values, 0, 0), 0)
      << log.text() << db->error.err_msg1;
  EXPECT_EQ(scalar("SELECT a || b FROM t_lr WHERE pic IS NOT NULL"), "5five");
}

TEST_F(InsertExecute, TheAutocommitRuleCountsEachRowOnce)
{
  struct Case {
    int32_t interval, buffered;
    std::vector<int32_t> seen; // by another session after each of three rows
  } cases[] = {
      {0, 0, {0, 0, 0}},
      {1, 0, {1, 2, 3}},
      // Buffered rows count once each: the second row executes and commits
      // both.
      {2, 1, {0, 2, 2}},
  };
  for (const Case &c : cases) {
    sql("DELETE FROM t_exec");
    ASSERT_EQ(DB_trans_set_autocommit(db.get(), c.interval), 0);
    DB_STREAM *s = prepared("t_exec", 0, c.buffered);
    for (int32_t i = 0; i < 3; ++i) {
      ASSERT_EQ(insert(s, i, "x", c.buffered), 0);
      EXPECT_EQ(committed_count("t_exec"), c.seen[static_cast<size_t>(i)])
          << "interval " << c.interval << " row " << i;
    }
    DB_stream_close(s, 0, 0);
    db_transaction_rollback(db.get());
  }
}

TEST_F(InsertExecute, StreamsNamingTheSameColumnsShareTheAddsInsert)
{
  DB_STREAM *first = prepared("t_vers", 5, 0);
  ASSERT_EQ(insert(first, 1, "a", 0), 0) << db->error.err_msg1;
  EXPECT_EQ(entry()->adds_insert.active, 1);
  EXPECT_EQ(entry()->adds_insert.hits, 1);
  DB_STREAM *second = prepared("t_vers", 6, 1);
  EXPECT_EQ(second->inserts.must_prepare, 0);
  EXPECT_EQ(second->write_statement, &entry()->adds_insert.statement);
  DB_STREAM *swapped = prepared("t_vers", 7, 0, true);
  EXPECT_EQ(swapped->inserts.edit_mode, DB_EDIT_OWN);
  EXPECT_EQ(swapped->write_statement, &swapped->insert);

  // Each writes its own values under its own state.
  ASSERT_EQ(insert(second, 2, "b", 1), 0);
  ASSERT_EQ(insert(first, 3, "c", 0), 0);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(second), 0) << db->error.err_msg1;
  ASSERT_EQ(insert(swapped, 4, "d", 0, true), 0) << db->error.err_msg1;
  EXPECT_EQ(rows("SELECT a || b || vlm_state_id FROM A12 ORDER BY a"),
            (std::vector<std::string>{"1a5", "2b6", "3c5", "4d7"}));
}

TEST_F(InsertExecute, ASharedInsertClosedByTheCursorBudgetIsPreparedAgain)
{
  db->cursor_cache.max_cursors = 0; // every statement used once is closed again
  DB_STREAM *s = prepared("t_vers", 5, 0);
  ASSERT_EQ(insert(s, 1, "a", 0), 0);
  EXPECT_EQ(entry()->adds_insert.active, 0);
  ASSERT_EQ(insert(s, 2, "b", 0), 0) << db->error.err_msg1;
  EXPECT_EQ(rows("SELECT a || b || vlm_state_id FROM A12 ORDER BY a"),
            (std::vector<std::string>{"1a5", "2b5"}));
}

TEST_F(InsertExecute, AFailedInsertReleasesTheStatementAndUnpreparedStreamsAreRefused)
{
  ASSERT_EQ(sql("CREATE UNIQUE INDEX t_exec_a ON t_exec (a)"), 0);
  DB_STREAM *s = prepared("t_exec", 0, 0);
  ASSERT_EQ(insert(s, 1, "a", 0), 0);
  EXPECT_EQ(insert(s, 1, "a", 0), -51);
  EXPECT_EQ(s->error.vlm_error, -51);
  EXPECT_NE(log.text().find("DB_execute_insert_table OCI Execute Error ("), std::string::npos);
  EXPECT_EQ(s->insert.stmt, nullptr);

  DB_STREAM *bare = make_stream();
  EXPECT_EQ(insert(bare, 2, "b", 0), -66);
}

// A stream whose mode locks inserted rows collects their ids and writes
// the locks when the stream closes.
TEST_F(InsertExecute, InsertedRowsAreLockedForTheWriter)
{
  VL_REGINFO lockable = reg;
  lockable.reg_id = 13;
  std::snprintf(lockable.table_name, sizeof lockable.table_name, "T_EXEC");
  std::snprintf(lockable.rowid_column, sizeof lockable.rowid_column, "A");
  lockable.flags = 0x1 | 0x2 | VL_REG_ROW_LOCKS;
  sql("DROP TABLE L13");
  ASSERT_EQ(DB_row_lock_table_create(db.get(), &lockable), 0);
  DB_STREAM *locking = make_stream();
  int32_t fetch_only = 0;
  ASSERT_EQ(DB_stream_set_rowlocking(locking, 0x2, &fetch_only), 0);
  ASSERT_EQ(DB_row_lock_set_reginfo(locking, &lockable), 0);
  const char *names[] = {"A", "B"};
  ASSERT_EQ(DB_stream_init_insert_table(locking, "t_exec", &lockable, 0, 2, names, nullptr), 0);
  ASSERT_EQ(DB_stream_init_array_insert(locking, 2, ab, 0), 0);
  ASSERT_EQ(insert(locking, 7, "g", 0), 0) << locking->error.err_msg1;
  ASSERT_EQ(insert(locking, 8, "h", 0), 0) << locking->error.err_msg1;
  EXPECT_EQ(locking->row_locks.pending, 2);
  DB_stream_close(locking, 0, 0);
  EXPECT_EQ(
      rows("SELECT row_id || user_name FROM L13 ORDER BY row_id"),
      (std::vector<std::string>{std::string("7") + test_user(), std::string("8") + test_user()}));
}

} // namespace
} // namespace vlmdb::test
