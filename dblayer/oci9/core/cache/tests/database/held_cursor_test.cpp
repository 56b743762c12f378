// Held cursors and their budget on the live cluster.
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

constexpr const char *kCountSql = "SELECT COUNT(*) FROM user_tables WHERE table_name = :name";

struct CountBuffer {
  char name[32];
  int32_t count;
};

// One use of a held cursor that counts the user's tables of a name.
int32_t use(DB_INSTANCE *instance, HeldCursor &slot, bool log_file_statement, int32_t *prepared)
{
  int32_t status =
      db_held_cursor_open(instance, &slot, kCountSql, 1, 1, sizeof(CountBuffer), prepared);
  if (status != 0)
    return status;
  auto *buffer = static_cast<CountBuffer *>(slot.buffer);
  if (*prepared) {
    status = db_sda_bind_by_name(&slot.statement, ":name", buffer->name, sizeof buffer->name,
                                 SQLT_STR, nullptr, nullptr);
    if (status == 0) {
      status = db_sda_define_by_pos(&slot.statement, 1, &buffer->count, sizeof buffer->count,
                                    SQLT_INT, nullptr, nullptr, nullptr);
    }
    if (status != 0) {
      db_held_cursor_close(instance, &slot);
      return status;
    }
  }
  std::snprintf(buffer->name, sizeof buffer->name, "NO_SUCH_TABLE");
  buffer->count = -1;
  status = db_sda_execute_and_fetch(&slot.statement, 1);
  if (status == 0 && buffer->count != 0)
    status = -1;
  db_held_cursor_done(instance, &slot, log_file_statement);
  return status;
}

TEST(CursorBudget, EightyPerCentOfOpenCursorsTruncated)
{
  struct Case {
    int32_t open_cursors;
    int32_t max_cursors;
  };
  for (const Case c : {Case{300, 240}, Case{299, 239}, Case{50, 40}, Case{1, 0}}) {
    OpenCursors setting(c.open_cursors);
    Instance db;
    db.open_test_user();
    EXPECT_EQ(db->cursor_cache.max_cursors, c.max_cursors) << c.open_cursors;
    EXPECT_EQ(db->cursor_cache.cursors_used, 0);
  }
}

TEST(HeldCursors, OverBudgetAFirstUseIsClosedAgainAndItsBufferKept)
{
  OpenCursors setting(1);
  Instance db;
  db.open_test_user();
  HeldCursor &slot = db->cursor_cache.held[20];
  for (int round = 0; round < 2; ++round) {
    int32_t prepared = 0;
    ASSERT_EQ(use(db.get(), slot, false, &prepared), 0) << db->error.err_msg1;
    EXPECT_EQ(prepared, 1) << "prepared anew at every use";
    EXPECT_EQ(slot.active, 0);
    EXPECT_EQ(slot.hits, 0);
    EXPECT_EQ(slot.statement.stmt, nullptr);
    EXPECT_NE(slot.buffer, nullptr);
    EXPECT_EQ(db->cursor_cache.cursors_used, 0);
  }
}

TEST(HeldCursors, WithinBudgetAStatementIsPreparedOnceAndReusedAfterwards)
{
  Instance db;
  db.open_test_user();
  HeldCursor &slot = db->cursor_cache.held[20];
  int32_t prepared = 0;
  ASSERT_EQ(use(db.get(), slot, false, &prepared), 0) << db->error.err_msg1;
  EXPECT_EQ(prepared, 1);
  OCIStmt *statement = slot.statement.stmt;
  for (int32_t hits = 2; hits <= 3; ++hits) {
    ASSERT_EQ(use(db.get(), slot, false, &prepared), 0);
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(slot.hits, hits);
    EXPECT_EQ(slot.statement.stmt, statement);
  }
  EXPECT_EQ(slot.active, 1);
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);

  // Over budget only a first use is closed again: the reused cursor stays.
  db->cursor_cache.max_cursors = 0;
  ASSERT_EQ(use(db.get(), slot, false, &prepared), 0);
  EXPECT_EQ(slot.active, 1);
  EXPECT_EQ(slot.hits, 4);
  HeldCursor &other = db->cursor_cache.held[21];
  ASSERT_EQ(use(db.get(), other, false, &prepared), 0);
  EXPECT_EQ(other.active, 0);
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);
}

TEST(HeldCursors, WithTheSwitchALogFileCursorNeverShowsMoreThanOneHitAndKeepsNoBuffer)
{
  ScopedEnv dislogcur("VLMDISLOGCUR", "1");
  Instance db;
  db.open_test_user();
  ASSERT_EQ(db->held_cursor_switch, 1);
  HeldCursor &log_file = db->cursor_cache.held[0];
  HeldCursor &other = db->cursor_cache.held[20];
  for (int round = 0; round < 3; ++round) {
    int32_t prepared = 0;
    ASSERT_EQ(
        db_held_cursor_open(db.get(), &log_file, kCountSql, 1, 1, sizeof(CountBuffer), &prepared),
        0);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(log_file.hits, 1);
    db_held_cursor_done(db.get(), &log_file, true);
    EXPECT_EQ(log_file.hits, 0);
    EXPECT_EQ(log_file.active, 0);
    EXPECT_EQ(log_file.buffer, nullptr);
    ASSERT_EQ(use(db.get(), other, false, &prepared), 0);
  }
  EXPECT_EQ(other.hits, 3) << "the switch closes log-file statements only";
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);
}

TEST(HeldCursors, ClosingAfterAFailedDefineLetsTheNextUsePrepareAgain)
{
  Instance db;
  db.open_test_user();
  HeldCursor &slot = db->cursor_cache.held[5];
  int32_t prepared = 0;
  ASSERT_EQ(db_held_cursor_open(db.get(), &slot, kCountSql, 1, 1, sizeof(CountBuffer), &prepared),
            0);
  ASSERT_EQ(prepared, 1);
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);
  int32_t value = 0;
  EXPECT_EQ(db_sda_define_by_pos(&slot.statement, 2, &value, sizeof value, SQLT_INT, nullptr,
                                 nullptr, nullptr),
            -51);
  db_held_cursor_close(db.get(), &slot);
  EXPECT_EQ(slot.active, 0);
  EXPECT_EQ(slot.hits, 0);
  EXPECT_EQ(db->cursor_cache.cursors_used, 0);
  ASSERT_EQ(use(db.get(), slot, false, &prepared), 0) << db->error.err_msg1;
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(slot.hits, 1);
}

TEST(HeldCursors, WhileTracedTheStatementKeepsACopyOfItsText)
{
  Instance db;
  db.open_test_user();
  db->session_trace = new SessionTrace;
  db->session_trace->level = 1;
  HeldCursor &slot = db->cursor_cache.held[20];
  int32_t prepared = 0;
  ASSERT_EQ(use(db.get(), slot, false, &prepared), 0);
  ASSERT_NE(slot.statement.saved_text, nullptr);
  EXPECT_STREQ(slot.statement.saved_text, kCountSql);
}

TEST(HeldCursors, CloseWritesTheHitsOfEveryActiveSlotUnderItsLabel)
{
  CapturedLog log;
  {
    Instance db;
    db.log = log.get();
    db.open_test_user();
    int32_t prepared = 0;
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(use(db.get(), db->cursor_cache.held[0], false, &prepared), 0);
    ASSERT_EQ(use(db.get(), db->cursor_cache.held[51], false, &prepared), 0);
  }
  const std::string text = log.text();
  const auto connection = text.find("Connection Cursors...\n");
  ASSERT_NE(connection, std::string::npos) << text;
  const auto first = text.find("Cached Logfile Delete Hits: 2\n", connection);
  const auto last = text.find("Cached Delete pinfo Hits: 1\n", connection);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(last, std::string::npos) << text;
  EXPECT_LT(first, last);
  EXPECT_EQ(text.find("Cached Logfile Insert Hits"), std::string::npos)
      << "idle slots write nothing";
}

} // namespace
} // namespace vlmdb::test
