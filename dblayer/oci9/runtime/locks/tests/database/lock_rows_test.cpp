// Lock rows written through vlm.lock_util by two sessions of two logins:
// the conflict rules, the callers each may act for, rows committed on their
// own, and the held calls.
#include <gtest/gtest.h>

#include <string>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dblocks.h"

namespace vlmdb::test
{
namespace
{

std::string count_rows(const std::string &table, const std::string &where = "TRUE")
{
  return superuser("SELECT count(*) FROM vlm." + table + " WHERE " + where);
}

class LockRows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    clear_lock_rows();
    ASSERT_EQ(a.open(test_user(), test_password()), 0) << a->error.err_msg2;
    const std::string other = std::string(test_user()) + "_B";
    ASSERT_EQ(b.open(other, login_password(other)), 0) << b->error.err_msg2;
  }

  Connection a, b;
};

TEST_F(LockRows, AnotherSessionsStateLockIsRefusedUntilReleased)
{
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_EXCLUSIVE_LOCK), 0)
      << a->error.err_msg2;
  EXPECT_EQ(DBS_state_lock_add(b.instance, b.id, 5, VL_STATE_SHARED_LOCK), -49);
  EXPECT_EQ(b->error.vlm_error, -49);
  EXPECT_EQ(b->error.ext_error, 0);
  EXPECT_STREQ(b->error.err_msg1, "Error executing stored procedure vlm.lock_util.add_state_lock");
  EXPECT_NE(std::string(b->error.err_msg2).find("ORA-20049"), std::string::npos);

  ASSERT_EQ(DBS_state_lock_delete(a.instance, a.id, 5, 0), 0) << a->error.err_msg2;
  EXPECT_EQ(DBS_state_lock_add(b.instance, b.id, 5, VL_STATE_SHARED_LOCK), 0) << b->error.err_msg2;
}

// A lock request of one connection.
struct Request {
  char kind; // 'L'ayer, 'S'tate, 'T'able, 'O'bject
  int32_t key;
  int32_t type;
  int64_t envelope[4];
  int32_t object_type = 1;
  int32_t application = 999;
};

int32_t add(Connection &c, const Request &r)
{
  switch (r.kind) {
  case 'L':
    return DBS_layer_lock_add(c.instance, c.id, r.key, r.type, r.envelope[0], r.envelope[1],
                              r.envelope[2], r.envelope[3]);
  case 'S':
    return DBS_state_lock_add(c.instance, c.id, r.key, r.type);
  case 'T':
    return DBS_table_lock_add(c.instance, c.id, r.key, r.type);
  default: {
    const object_lock_t key{c.id, r.key, r.object_type, r.application, 0};
    return DBS_object_lock_add(c.instance, &key, static_cast<int16_t>(r.type));
  }
  }
}

TEST_F(LockRows, RequestsConflictOnlyAsTheRulesSay)
{
  struct Case {
    Request held, asked;
    int32_t status;
  };
  const Case cases[] = {
      // Layers: exclusive meets any lock whose area meets its own.
      {{'L', 7, 1, {}}, {'L', 7, 2, {0, 0, 10, 10}}, -49},
      {{'L', 7, 0, {}}, {'L', 7, 0, {}}, 0},
      {{'L', 7, 0, {}}, {'L', 7, 3, {0, 0, 10, 10}}, -49},
      {{'L', 7, 3, {0, 0, 10, 10}}, {'L', 7, 3, {20, 20, 30, 30}}, 0},
      {{'L', 7, 3, {0, 0, 10, 10}}, {'L', 7, 2, {10, 10, 20, 20}}, -49},
      {{'L', 7, 2, {0, 0, 10, 10}}, {'L', 7, 2, {5, 5, 6, 6}}, 0},
      {{'L', 7, 4, {0, 0, 10, 10}}, {'L', 7, 2, {5, 5, 6, 6}}, -49},
      {{'L', 7, 1, {}}, {'L', 8, 1, {}}, 0},
      // States.
      {{'S', 3, 1, {}}, {'S', 9, 2, {}}, -49},
      {{'S', 3, 2, {}}, {'S', 9, 1, {}}, -49},
      {{'S', 3, 1, {}}, {'S', 9, 6, {}}, 0},
      {{'S', 3, 6, {}}, {'S', 9, 1, {}}, 0},
      {{'S', 3, 0, {}}, {'S', 9, 0, {}}, 0},
      {{'S', 3, 0, {}}, {'S', 9, 1, {}}, -49},
      {{'S', 5, 3, {}}, {'S', 5, 2, {}}, -49},
      {{'S', 5, 3, {}}, {'S', 6, 2, {}}, 0},
      {{'S', 5, 2, {}}, {'S', 5, 4, {}}, 0},
      {{'S', 5, 2, {}}, {'S', 5, 5, {}}, -49},
      {{'S', 5, 6, {}}, {'S', 5, 3, {}}, 0},
      {{'S', 5, 3, {}}, {'S', 5, 0, {}}, 0},
      // Tables and objects: exclusive meets any, shared meets exclusive.
      {{'T', 4, 1, {}}, {'T', 4, 1, {}}, 0},
      {{'T', 4, 1, {}}, {'T', 4, 2, {}}, -49},
      {{'T', 4, 2, {}}, {'T', 5, 1, {}}, 0},
      {{'O', 1, 0, {}}, {'O', 1, 0, {}}, 0},
      {{'O', 1, 0, {}}, {'O', 1, 1, {}}, -49},
      {{'O', 1, 2, {}}, {'O', 1, 0, {}}, -49},
      {{'O', 1, 1, {}}, {'O', 1, 0, {}, 2}, 0},
      {{'O', 1, 1, {}}, {'O', 1, 0, {}, 1, 1}, 0},
  };
  for (const Case &c : cases) {
    const std::string which = std::string(1, c.held.kind) + std::to_string(c.held.type) + " then " +
                              std::string(1, c.asked.kind) + std::to_string(c.asked.type);
    // The connection's own locks never stand in its way.
    ASSERT_EQ(add(a, c.held), 0) << which << ": " << a->error.err_msg2;
    EXPECT_EQ(add(a, c.asked), 0) << which << ": " << a->error.err_msg2;
    ASSERT_EQ(DBS_all_locks_delete_user(a.instance, a.id), 0) << a->error.err_msg2;

    ASSERT_EQ(add(a, c.held), 0) << which << ": " << a->error.err_msg2;
    EXPECT_EQ(add(b, c.asked), c.status) << which << ": " << b->error.err_msg2;
    ASSERT_EQ(DBS_all_locks_delete_user(a.instance, a.id), 0) << a->error.err_msg2;
    ASSERT_EQ(DBS_all_locks_delete_user(b.instance, b.id), 0) << b->error.err_msg2;
  }
  EXPECT_EQ(count_rows("layer_locks"), "0");
  EXPECT_EQ(count_rows("state_locks"), "0");
  EXPECT_EQ(count_rows("table_locks"), "0");
  EXPECT_EQ(count_rows("object_locks"), "0");
}

TEST_F(LockRows, ANewManualStateOrTableLockReplacesTheEarlierRow)
{
  const std::string own = "vlm_id = " + std::to_string(a.id);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_EXCLUSIVE_LOCK), 0);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_SHARED_AUTOLOCK), 0);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_SHARED_LOCK), 0);
  EXPECT_EQ(count_rows("state_locks", own + " AND autolock = 'N'"), "1");
  EXPECT_EQ(count_rows("state_locks", own + " AND lock_type = 'S'"), "2");
  // Now b may share the state.
  EXPECT_EQ(DBS_state_lock_add(b.instance, b.id, 5, VL_STATE_SHARED_LOCK), 0);

  ASSERT_EQ(DBS_table_lock_add(a.instance, a.id, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  ASSERT_EQ(DBS_table_lock_add(a.instance, a.id, 4, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  EXPECT_EQ(count_rows("table_locks", own), "1");
  EXPECT_EQ(DBS_table_lock_add(b.instance, b.id, 4, VL_TABLE_SHARED_SCHEMA_LOCK), -49);
}

TEST_F(LockRows, DeletingALockWithoutARowGivesMinus48)
{
  const object_lock_t key{a.id, 1, 1, 999, 0};
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_SHARED_AUTOLOCK), 0);
  ASSERT_EQ(DBS_layer_lock_add(a.instance, a.id, 7, VL_INSTANCE_LAYER_READ_LOCK, 0, 0, 0, 0), 0);
  struct Case {
    const char *what;
    int32_t status;
  };
  const Case cases[] = {
      {"manual state lock", DBS_state_lock_delete(a.instance, a.id, 5, 0)},
      {"layer lock", DBS_layer_lock_delete(a.instance, a.id, 8, 0)},
      {"automatic layer lock", DBS_layer_lock_delete(a.instance, a.id, 7, 1)},
      {"table lock", DBS_table_lock_delete(a.instance, a.id, 4)},
      {"object lock", DBS_object_lock_delete(a.instance, &key, 0)},
      {"layer modify", DBS_layer_lock_modify(a.instance, a.id, 8, 1, 0, 0, 0, 0)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.status, -48) << c.what;
  EXPECT_STREQ(a->error.err_msg1,
               "Error executing stored procedure vlm.lock_util.modify_layer_lock");
  EXPECT_EQ(DBS_state_lock_delete(a.instance, a.id, 5, 1), 0);
  EXPECT_EQ(DBS_layer_lock_delete(a.instance, a.id, 7, 0), 0);
}

TEST_F(LockRows, LayerModifyChangesTheRowWhenNobodyMinds)
{
  ASSERT_EQ(DBS_layer_lock_add(a.instance, a.id, 7, VL_INSTANCE_LAYER_READ_LOCK, 0, 0, 0, 0), 0);
  ASSERT_EQ(DBS_layer_lock_add(b.instance, b.id, 7, VL_INSTANCE_AREA_READ_LOCK, 0, 0, 5, 5), 0);
  EXPECT_EQ(DBS_layer_lock_modify(a.instance, a.id, 7, VL_INSTANCE_LAYER_WRITE_LOCK, 0, 0, 0, 0),
            -49);
  ASSERT_EQ(DBS_layer_lock_modify(a.instance, a.id, 7, VL_INSTANCE_AREA_WRITE_LOCK, 10, 10, 20, 20),
            0)
      << a->error.err_msg2;
  EXPECT_EQ(superuser("SELECT lock_type || minx || maxy FROM vlm.layer_locks WHERE vlm_id = " +
                      std::to_string(a.id)),
            "E1020");
}

TEST_F(LockRows, OnlyOwnGoneOrAdministratorsCallsActOnAConnection)
{
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_SHARED_LOCK), 0);
  EXPECT_EQ(DBS_state_lock_add(b.instance, a.id, 6, VL_STATE_SHARED_LOCK), -25);
  EXPECT_EQ(DBS_state_lock_delete(b.instance, a.id, 5, 0), -25);
  EXPECT_EQ(DBS_all_locks_delete_user(b.instance, a.id), -25);
  EXPECT_EQ(count_rows("state_locks"), "1");

  Connection admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  EXPECT_EQ(DBS_state_lock_add(admin.instance, a.id, 6, VL_STATE_SHARED_LOCK), 0)
      << admin->error.err_msg2;

  // Once a's session is gone, anyone may clear what it left.
  const int32_t gone = a.id;
  superuser("SELECT pg_terminate_backend(" + a.scalar("SELECT pg_backend_pid() FROM DUAL") +
            ", 10000)");
  EXPECT_EQ(DBS_state_lock_delete(b.instance, gone, 5, 0), 0) << b->error.err_msg2;
  EXPECT_EQ(DBS_state_lock_delete_user(b.instance, gone), 0) << b->error.err_msg2;
  EXPECT_EQ(count_rows("state_locks"), "0");
  EXPECT_EQ(DBS_state_lock_add(b.instance, gone, 6, VL_STATE_SHARED_LOCK), -25);
}

TEST_F(LockRows, RowsStayWhenTheCallerRollsBack)
{
  ASSERT_EQ(DBS_table_lock_add(a.instance, a.id, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  db_transaction_rollback(a.instance);
  EXPECT_EQ(count_rows("table_locks"), "1");
  ASSERT_EQ(DBS_table_lock_delete(a.instance, a.id, 4), 0);
  db_transaction_rollback(a.instance);
  EXPECT_EQ(count_rows("table_locks"), "0");
}

TEST_F(LockRows, UndefinedLockTypesAreRefusedBeforeAnyStatement)
{
  const object_lock_t key{a.id, 1, 1, 999, 0};
  EXPECT_EQ(DBS_layer_lock_add(a.instance, a.id, 7, 5, 0, 0, 1, 1), -66);
  EXPECT_EQ(DBS_layer_lock_modify(a.instance, a.id, 7, -1, 0, 0, 1, 1), -66);
  EXPECT_EQ(DBS_state_lock_add(a.instance, a.id, 5, 7), -66);
  EXPECT_EQ(DBS_table_lock_add(a.instance, a.id, 4, 0), -66);
  EXPECT_EQ(DBS_table_lock_add(a.instance, a.id, 4, 3), -66);
  EXPECT_EQ(DBS_object_lock_add(a.instance, &key, 3), -66);
  const CursorCache &cache = a->cursor_cache;
  for (int32_t slot : {DB_HELD_ADD_STATE_LOCK, DB_HELD_ADD_TABLE_LOCK, DB_HELD_ADD_OBJECT_LOCK})
    EXPECT_EQ(cache.held[slot].active, 0) << slot;
  EXPECT_EQ(count_rows("layer_locks") + count_rows("state_locks") + count_rows("table_locks") +
                count_rows("object_locks"),
            "0000");
}

TEST_F(LockRows, HeldCallsStayPreparedAndObjectCallsAreNeverCounted)
{
  CapturedLog log;
  Connection c;
  c.log = log.get();
  ASSERT_EQ(
      c.open(std::string(test_user()) + "_B", login_password(std::string(test_user()) + "_B")), 0);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_EXCLUSIVE_LOCK), 0);

  const HeldCursor &add_state = c->cursor_cache.held[DB_HELD_ADD_STATE_LOCK];
  EXPECT_EQ(DBS_state_lock_add(c.instance, c.id, 5, VL_STATE_SHARED_LOCK), -49);
  ASSERT_EQ(add_state.active, 1);
  const OCIStmt *statement = add_state.statement.stmt;
  EXPECT_EQ(DBS_state_lock_add(c.instance, c.id, 6, VL_STATE_SHARED_LOCK), 0);
  EXPECT_EQ(add_state.statement.stmt, statement); // not prepared again
  EXPECT_EQ(add_state.hits, 2);

  const object_lock_t key{c.id, 11, 1, 999, 0};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DBS_object_lock_add(c.instance, &key, VL_OBJECTLOCK_EXCLUSIVE_LOCK), 0);
    ASSERT_EQ(DBS_object_lock_delete(c.instance, &key, 0), 0) << c->error.err_msg2;
  }
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_ADD_OBJECT_LOCK].hits, 0);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_DELETE_OBJECT_LOCK].active, 1);
  DB_instance_close(c.instance);
  c.instance = nullptr;
  const std::string text = log.text();
  EXPECT_NE(text.find("Cached Add_state_lock Query Hits: 2\n"), std::string::npos);
  EXPECT_NE(text.find("Cached Add_object_lock Query Hits: 0\n"), std::string::npos);
  EXPECT_NE(text.find("Cached Del_object_lock Query Hits: 0\n"), std::string::npos);
}

TEST_F(LockRows, AllLocksOfAConnectionGoAtOnce)
{
  const object_lock_t key{a.id, 1, 1, 999, 0};
  ASSERT_EQ(DBS_layer_lock_add(a.instance, a.id, 7, VL_INSTANCE_AUTO_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.id, 5, VL_STATE_TREE_SHARED_LOCK), 0);
  ASSERT_EQ(DBS_table_lock_add(a.instance, a.id, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  ASSERT_EQ(DBS_object_lock_add(a.instance, &key, VL_OBJECTLOCK_SHARED_LOCK), 0);
  ASSERT_EQ(DBS_state_lock_add(b.instance, b.id, 5, VL_STATE_TREE_SHARED_LOCK), 0);
  ASSERT_EQ(DBS_all_locks_delete_user(a.instance, a.id), 0);
  EXPECT_EQ(count_rows("layer_locks") + count_rows("state_locks") + count_rows("table_locks") +
                count_rows("object_locks"),
            "0100");
  // The single-kind deletes by connection.
  ASSERT_EQ(DBS_layer_lock_add(a.instance, a.id, 7, VL_INSTANCE_AUTO_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(DBS_table_lock_add(a.instance, a.id, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  ASSERT_EQ(DBS_object_lock_add(a.instance, &key, VL_OBJECTLOCK_SHARED_LOCK), 0);
  EXPECT_EQ(DBS_layer_lock_delete_user(a.instance, a.id), 0);
  EXPECT_EQ(DBS_table_lock_delete_user(a.instance, a.id), 0);
  EXPECT_EQ(DBS_object_lock_delete_user(a.instance, a.id), 0);
  EXPECT_EQ(DBS_state_lock_delete_user(b.instance, b.id), 0);
  EXPECT_EQ(count_rows("layer_locks") + count_rows("state_locks") + count_rows("table_locks") +
                count_rows("object_locks"),
            "0000");
}

} // namespace
} // namespace vlmdb::test
