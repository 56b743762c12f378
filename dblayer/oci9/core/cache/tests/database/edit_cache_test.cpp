// The edit cache on the live cluster.
#include <string>

#include "core/cache/edit_cache.h"
#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

class EditCache : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE A7", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE A7 (id NUMBER(10))", 1, DB_EXEC_RESET), 0)
        << db->error.err_msg1;
  }
  void TearDown() override
  {
    if (db.get())
      db_execute_ddlsql(db.get(), "DROP TABLE A7", 0, DB_EXEC_RESET);
    db.close();
  }

  // One insert through the entry's adds insert cursor.
  void insert(EditCacheEntry *entry, int32_t id)
  {
    HeldCursor &slot = entry->adds_insert;
    int32_t prepared = 0;
    ASSERT_EQ(db_held_cursor_open(db.get(), &slot, "INSERT INTO A7 (id) VALUES (:id)", 1, 0, 0,
                                  &prepared),
              0);
    if (prepared) {
      ASSERT_EQ(db_sda_bind_by_name(&slot.statement, ":id", &value, sizeof value, SQLT_INT, nullptr,
                                    nullptr),
                0);
    }
    value = id;
    ASSERT_EQ(db_sda_execute_stmt(&slot.statement, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
    db_held_cursor_done(db.get(), &slot, false);
  }

  CapturedLog log;
  Instance db;
  int32_t value = 0;
};

TEST_F(EditCache, ATableIsFoundAgainAndAnotherAppendsAnEntry)
{
  EditCacheEntry *first = nullptr, *again = nullptr, *other = nullptr;
  ASSERT_EQ(db_cache_edit_get_by_id(db.get(), 7, &first), 0);
  ASSERT_EQ(db_cache_edit_get_by_id(db.get(), 9, &other), 0);
  ASSERT_EQ(db_cache_edit_get_by_id(db.get(), 7, &again), 0);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(db->cursor_cache.edit_cache, first);
  EXPECT_EQ(first->next, other);
  EXPECT_EQ(first->registration_id, 7);
  EXPECT_EQ(first->binary, nullptr);
  EXPECT_EQ(first->adds_insert.statement.instance, db.get());
}

TEST_F(EditCache, CloseWritesOneLinePerTableWithTheHitsOfItsActiveCursors)
{
  EditCacheEntry *entry = nullptr;
  ASSERT_EQ(db_cache_edit_get_by_id(db.get(), 7, &entry), 0);
  for (int32_t id = 1; id <= 3; ++id)
    insert(entry, id);
  EXPECT_EQ(entry->adds_insert.hits, 3);

  EditCacheEntry *binary_only = nullptr;
  ASSERT_EQ(db_cache_edit_get_by_id(db.get(), 9, &binary_only), 0);
  ASSERT_EQ(db_cache_edit_alloc_binary(&binary_only), 0);
  ASSERT_NE(binary_only->binary, nullptr);
  // A delete-by-log-file buffer belongs to the cache even while the cursor is closed.
  binary_only->binary->feature_delete_by_logfile.buffer = std::calloc(1, 64);

  db_execute_ddlsql(db.get(), "DROP TABLE A7", 0, DB_EXEC_RESET);
  db.close();
  const std::string text = log.text();
  EXPECT_NE(text.find("Cached Versioned Delta and Spatial Tables Cursor Hits.\n\n"
                      "Table Reg [7]    A7: 3 \n"
                      "Table Reg [9] \n"),
            std::string::npos)
      << text;
}

TEST_F(EditCache, AnEmptyCacheWritesNothing)
{
  db.close();
  EXPECT_EQ(log.text().find("Cached Versioned Delta"), std::string::npos);
}

} // namespace
} // namespace vlmdb::test
