// The connection's local lock lists over the lock rows of two workers, the
// scans with visitors and the listings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/captured_log.h"
#include "runtime/server_cache/server_record.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_smlocks.h"

namespace vlmdb::test::lock_lists_test
{
namespace
{

// A worker's connection of a login with its server cache, logging to
// memory.
struct LockWorker {
  ~LockWorker()
  {
    SM_server_close(server);
    DB_instance_close(instance);
  }
  VL_ERROR_CODE open(const std::string &user, const std::string &password, int32_t no_locking = 0)
  {
    if (VL_ERROR_CODE status = DB_instance_open(nullptr, "vlm", user.c_str(), password.c_str(),
                                                &init, 0, &instance, nullptr);
        status != 0) {
      return status;
    }
    return SM_server_open(instance, "locklists", 0, 1, no_locking, -1, 0, &server, log.get());
  }
  std::string rows(const std::string &table, const std::string &where = "TRUE") const
  {
    return superuser("SELECT count(*) FROM vlm." + table +
                     " WHERE vlm_id = " + std::to_string(server->vlm_id) + " AND " + where);
  }
  size_t nodes() const
  {
    size_t n = 0;
    for (const auto &list : {server->locks.layers.empty(), server->locks.states.empty(),
                             server->locks.tables.empty()}) {
      n += list ? 0 : 1;
    }
    return n;
  }
  CapturedLog log;
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
  SM_SERVER *server = nullptr;
};

template <typename List> size_t length(const List &list)
{
  return static_cast<size_t>(std::distance(list.begin(), list.end()));
}

class LockLists : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    clear_lock_rows();
    ASSERT_EQ(a.open(test_user(), test_password()), 0) << a.instance->error.err_msg2;
    const std::string other = std::string(test_user()) + "_B";
    ASSERT_EQ(b.open(other, login_password(other)), 0) << b.instance->error.err_msg2;
  }
  LockWorker a, b;
};

TEST_F(LockLists, AnAutolockUnderAnUpdateLayerLockBecomesARowWhenThatLockGoes)
{
  ASSERT_EQ(SM_lock_add(a.server, 7, VL_INSTANCE_LAYER_WRITE_LOCK, 0, 0, 0, 0), 0);
  ASSERT_EQ(SM_autolock_add(a.server, 7, 1, 2, 3, 4), 0);
  EXPECT_EQ(a.rows("layer_locks"), "1");
  EXPECT_EQ(a.server->locks.layers.front().in_table, 0);
  // Another connection cannot lock the layer; its list stays empty.
  EXPECT_EQ(SM_lock_add(b.server, 7, VL_INSTANCE_AREA_READ_LOCK, 1, 2, 3, 4), -49);
  EXPECT_TRUE(b.server->locks.layers.empty());

  ASSERT_EQ(SM_lock_delete(a.server, 7), 0);
  EXPECT_EQ(a.rows("layer_locks", "autolock = 'Y' AND minx = 1 AND maxy = 4"), "1");
  EXPECT_EQ(a.rows("layer_locks"), "1");
  ASSERT_EQ(length(a.server->locks.layers), 1u);
  EXPECT_EQ(a.server->locks.layers.front().in_table, 1);
  EXPECT_EQ(SM_lock_delete(a.server, 7), -48);
  ASSERT_EQ(SM_autolock_delete(a.server, 7), 0);
  EXPECT_EQ(a.rows("layer_locks"), "0");
  EXPECT_EQ(SM_autolock_delete(a.server, 7), -48);

  // A covered autolock released by itself goes without a row.
  ASSERT_EQ(SM_lock_add(a.server, 7, VL_INSTANCE_LAYER_WRITE_LOCK, 0, 0, 0, 0), 0);
  ASSERT_EQ(SM_autolock_add(a.server, 7, 1, 2, 3, 4), 0);
  ASSERT_EQ(SM_autolock_delete(a.server, 7), 0);
  EXPECT_EQ(a.rows("layer_locks"), "1");
  EXPECT_EQ(length(a.server->locks.layers), 1u);
}

TEST_F(LockLists, ADeleteDropsEveryNodeWhoseRowItTook)
{
  // Two automatic areas on one layer are two rows that one delete takes.
  ASSERT_EQ(SM_autolock_add(a.server, 8, 1, 1, 2, 2), 0);
  ASSERT_EQ(SM_autolock_add(a.server, 8, 5, 5, 6, 6), 0);
  EXPECT_EQ(a.rows("layer_locks"), "2");
  ASSERT_EQ(SM_autolock_delete(a.server, 8), 0);
  EXPECT_EQ(a.rows("layer_locks"), "0");
  EXPECT_TRUE(a.server->locks.layers.empty());
  // The same for an automatic shared and exclusive lock of one state.
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_SHARED_AUTOLOCK), 0);
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_EXCLUSIVE_AUTOLOCK), 0);
  EXPECT_EQ(a.rows("state_locks"), "2");
  ASSERT_EQ(SM_state_lock_delete(a.server, 5, 1, 0), 0);
  EXPECT_EQ(a.rows("state_locks"), "0");
  EXPECT_TRUE(a.server->locks.states.empty());
}

TEST_F(LockLists, StateAutolocksFollowTheConnectionsOwnLocks)
{
  // Only a manual lock held: an automatic delete finds none.
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_SHARED_LOCK), 0);
  EXPECT_EQ(SM_state_lock_delete(a.server, 5, 1, 0), -48);
  // A second manual lock replaces the first.
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_EXCLUSIVE_LOCK), 0);
  ASSERT_EQ(length(a.server->locks.states), 1u);
  EXPECT_EQ(a.server->locks.states.front().lock_type, VL_STATE_EXCLUSIVE_LOCK);
  EXPECT_EQ(a.rows("state_locks"), "1");
  // Under the exclusive lock both automatic kinds are held without rows.
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_SHARED_AUTOLOCK), 0);
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_EXCLUSIVE_AUTOLOCK), 0);
  EXPECT_EQ(a.rows("state_locks"), "1");
  EXPECT_EQ(length(a.server->locks.states), 3u);
  // Releasing the manual lock writes both as rows first.
  ASSERT_EQ(SM_state_lock_delete(a.server, 5, 0, 0), 0);
  EXPECT_EQ(a.rows("state_locks", "autolock = 'Y'"), "2");
  EXPECT_EQ(a.rows("state_locks"), "2");
  EXPECT_EQ(SM_state_lock_add(b.server, 5, VL_STATE_SHARED_LOCK), -49);
  // An automatic lock over an equal or stronger automatic one is dropped.
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_SHARED_AUTOLOCK), 0);
  EXPECT_EQ(length(a.server->locks.states), 2u);
  EXPECT_EQ(a.rows("state_locks"), "2");

  // A recorded lock is a node only; the local walk stops at a 0.
  ASSERT_EQ(SM_state_lock_record(a.server, 9, VL_STATE_EXCLUSIVE_LOCK), 0);
  EXPECT_EQ(a.rows("state_locks", "state_id = 9"), "0");
  struct Walk {
    int32_t seen = 0;
    int32_t wanted_state;
  } walk{0, 9};
  const auto visit = [](const SM_STATE_LOCK_NODE *node, void *context) {
    auto *w = static_cast<Walk *>(context);
    ++w->seen;
    return node->state_id == w->wanted_state && node->lock_type == VL_STATE_EXCLUSIVE_LOCK ? 0 : 1;
  };
  EXPECT_EQ(SM_state_locks_scan_local(a.server, visit, &walk), 0);
  EXPECT_EQ(walk.seen, 1);
  walk = Walk{0, 42};
  EXPECT_NE(SM_state_locks_scan_local(a.server, visit, &walk), 0);
  EXPECT_EQ(walk.seen, 3);

  ASSERT_EQ(SM_state_locks_delete_user(a.server, a.server->vlm_id), 0);
  EXPECT_TRUE(a.server->locks.states.empty());
  EXPECT_EQ(a.rows("state_locks"), "0");
}

TEST_F(LockLists, TableLocksKeepOneNodePerRegistration)
{
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  EXPECT_EQ(a.rows("table_locks"), "1");
  // The same lock again asks nothing of the database.
  clear_lock_rows();
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  EXPECT_EQ(a.rows("table_locks"), "0");
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  EXPECT_EQ(a.rows("table_locks", "lock_type = 'E'"), "1");
  // A refused change keeps the old type.
  ASSERT_EQ(SM_table_lock_add(b.server, 6, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  ASSERT_EQ(SM_table_lock_add(a.server, 6, VL_TABLE_SHARED_SCHEMA_LOCK), -49);
  EXPECT_EQ(length(a.server->locks.tables), 1u);
  ASSERT_EQ(SM_table_lock_delete(a.server, 4), 0);
  EXPECT_TRUE(a.server->locks.tables.empty());
  EXPECT_EQ(SM_table_lock_delete(a.server, 4), -48);

  // Emptying a connection's rows empties its list, so a later request
  // writes its row again.
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  ASSERT_EQ(SM_table_locks_delete_user(a.server, a.server->vlm_id), 0);
  EXPECT_TRUE(a.server->locks.tables.empty());
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  EXPECT_EQ(a.rows("table_locks"), "1");
  // A gone connection's rows leave this list alone.
  ASSERT_EQ(SM_table_locks_delete_user(a.server, 2000000000), 0) << a.instance->error.err_msg2;
  EXPECT_EQ(length(a.server->locks.tables), 1u);
}

TEST_F(LockLists, WithoutLockingNothingIsLockedOrReleased)
{
  LockWorker off;
  const std::string other = std::string(test_user()) + "_B";
  ASSERT_EQ(off.open(other, login_password(other), 1), 0);
  object_lock_t object{0, 3, 1, 999, 0};
  EXPECT_EQ(SM_lock_add(off.server, 1, VL_INSTANCE_LAYER_WRITE_LOCK, 0, 0, 0, 0), 0);
  EXPECT_EQ(SM_autolock_add(off.server, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(SM_state_lock_add(off.server, 1, VL_STATE_EXCLUSIVE_LOCK), 0);
  EXPECT_EQ(SM_table_lock_add(off.server, 1, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  EXPECT_EQ(SM_object_lock_add(off.server, &object, 1), 0);
  EXPECT_EQ(SM_lock_modify(off.server, 1, VL_INSTANCE_LAYER_READ_LOCK, 0, 0, 0, 0), 0);
  EXPECT_EQ(SM_lock_delete(off.server, 1), 0);
  EXPECT_EQ(SM_autolock_delete(off.server, 1), 0);
  EXPECT_EQ(SM_state_lock_delete(off.server, 1, 0, 0), 0);
  EXPECT_EQ(SM_table_lock_delete(off.server, 1), 0);
  EXPECT_EQ(SM_object_lock_delete(off.server, &object, 0), 0);
  EXPECT_EQ(off.nodes(), 0u);
  for (const char *table : {"layer_locks", "state_locks", "table_locks", "object_locks"})
    EXPECT_EQ(off.rows(table), "0") << table;
}

TEST_F(LockLists, ModifyChangesTheRowAndTheManualNode)
{
  ASSERT_EQ(SM_lock_add(a.server, 3, VL_INSTANCE_AREA_READ_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(SM_lock_modify(a.server, 3, VL_INSTANCE_AREA_WRITE_LOCK, 5, 6, 7, 8), 0);
  EXPECT_EQ(a.rows("layer_locks", "lock_type = 'E' AND minx = 5"), "1");
  EXPECT_EQ(a.server->locks.layers.front().lock_type, VL_INSTANCE_AREA_WRITE_LOCK);
  EXPECT_EQ(a.server->locks.layers.front().maxy, 8);
  EXPECT_EQ(SM_lock_modify(a.server, 4, VL_INSTANCE_AREA_WRITE_LOCK, 5, 6, 7, 8), -48);
}

TEST_F(LockLists, ScansVisitEveryConnectionsRows)
{
  ASSERT_EQ(SM_lock_add(a.server, 3, VL_INSTANCE_AREA_READ_LOCK, 1, 2, 3, 4), 0);
  ASSERT_EQ(SM_lock_add(b.server, 3, VL_INSTANCE_AREA_READ_LOCK, 5, 6, 7, 8), 0);
  ASSERT_EQ(SM_lock_add(b.server, 9, VL_INSTANCE_LAYER_READ_LOCK, 0, 0, 0, 0), 0);
  std::vector<int32_t> seen;
  const auto collect = [](void *context, const layer_lock_t *row) {
    static_cast<std::vector<int32_t> *>(context)->push_back(row->vlm_id);
    return 0;
  };
  ASSERT_EQ(SM_locks_find_on_layer(a.server, 3, 1, collect, &seen), 0);
  EXPECT_EQ(seen.size(), 2u);
  seen.clear();
  ASSERT_EQ(SM_layer_locks_get_all(a.instance, a.server, &seen, collect), 0);
  EXPECT_EQ(seen.size(), 3u);
  // A visitor's non-zero answer ends the scan and comes back; -4 as 0.
  const struct {
    int32_t answer;
    int32_t result;
  } stops[] = {{7, 7}, {-4, 0}};
  for (const auto &stop : stops) {
    int32_t answer = stop.answer;
    const auto stopper = [](void *context, const layer_lock_t *) {
      return *static_cast<int32_t *>(context);
    };
    EXPECT_EQ(SM_layer_locks_get_all(nullptr, a.server, &answer, stopper), stop.result);
    EXPECT_EQ(a.server->locks.layer_scan, nullptr);
  }

  object_lock_t version{0, 12, 1, 999, 0};
  object_lock_t other{0, 12, 2, 1, 0};
  ASSERT_EQ(SM_object_lock_add(a.server, &version, VL_OBJECTLOCK_SHARED_LOCK), 0);
  ASSERT_EQ(SM_object_lock_add(b.server, &version, VL_OBJECTLOCK_SHARED_LOCK), 0);
  ASSERT_EQ(SM_object_lock_add(b.server, &other, VL_OBJECTLOCK_EXCLUSIVE_LOCK), 0);
  int32_t count = 0;
  const auto count_rows = [](void *context, const object_lock_t *row) {
    ++*static_cast<int32_t *>(context);
    return row->application_id == 999 ? 0 : 1;
  };
  const object_lock_t example{0, 12, 1, 999, 0};
  ASSERT_EQ(SM_object_locks_find_by_example(a.server, &example, 1, count_rows, &count), 0);
  EXPECT_EQ(count, 2);
  const object_lock_t any{0, 12, 0, 0, 0};
  count = 0;
  EXPECT_EQ(SM_object_locks_find_by_example(a.server, &any, 1, count_rows, &count), 1);
  EXPECT_EQ(a.server->locks.object_scan, nullptr);
  ASSERT_EQ(SM_object_lock_delete(a.server, &version, 0), 0);
  EXPECT_EQ(a.rows("object_locks"), "0");
  EXPECT_EQ(b.rows("object_locks"), "2");
}

TEST_F(LockLists, AFailedScanIsReportedNotTakenForTheEnd)
{
  superuser("SELECT pg_terminate_backend(" +
            scalar(a.instance, "SELECT pg_backend_pid() FROM DUAL") + ")");
  int32_t visits = 0;
  const auto count = [](void *context, const object_lock_t *) {
    ++*static_cast<int32_t *>(context);
    return 0;
  };
  const object_lock_t example{0, 12, 1, 999, 0};
  const int32_t status = SM_object_locks_find_by_example(a.server, &example, 1, count, &visits);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -4);
  EXPECT_EQ(visits, 0);
  EXPECT_EQ(a.server->locks.object_scan, nullptr);
}

TEST_F(LockLists, ListingsWriteTheirLinesAndLeaveMarksOut)
{
  ASSERT_EQ(SM_lock_add(a.server, 3, VL_INSTANCE_AREA_WRITE_LOCK, 10, 20, 30, 40), 0);
  ASSERT_EQ(SM_state_lock_add(a.server, 5, VL_STATE_EXCLUSIVE_LOCK), 0);
  ASSERT_EQ(DBS_state_lock_add(a.instance, a.server->vlm_id, 6, DBS_STATE_MARK_LOCK), 0);
  ASSERT_EQ(SM_table_lock_add(a.server, 4, VL_TABLE_SHARED_SCHEMA_LOCK), 0);
  const object_lock_t version{0, 12, 1, 999, 0};
  ASSERT_EQ(SM_object_lock_add(a.server, &version, VL_OBJECTLOCK_EXCLUSIVE_LOCK), 0);

  EXPECT_EQ(SM_locks_display_used(a.server, nullptr, nullptr), 1);
  EXPECT_EQ(SM_state_locks_display_used(a.server, nullptr, nullptr), 1);
  EXPECT_EQ(SM_table_locks_display_used(a.server, nullptr, nullptr), 1);
  EXPECT_EQ(SM_object_locks_display_used(a.server, nullptr, nullptr), 1);
  char id[8];
  std::snprintf(id, sizeof id, "%5d", a.server->vlm_id);
  const std::string vlm = std::string("VLM Id: ") + id;
  const std::string text = a.log.text();
  for (const std::string &line :
       {"LOCKS IN USE:\n" + vlm +
            ", Map Layer:   3, Lock Type: Update Area\n    Lock Area: minx: "
            "10, miny: 20, maxx: 30, maxy: 40\n",
        "STATE LOCKS IN USE:\n" + vlm + ", State:   5, Lock Type: Exclusive State\n",
        "TABLE LOCKS IN USE:\n" + vlm + ", table:   4, Lock Type: Shared Table\n",
        "OBJECT LOCKS IN USE:\n" + vlm +
            ", Object Id:  12, Object Type:   1 Application: [Velmor Internal]  Lock Type: "
            "Exclusive Object\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  EXPECT_EQ(text.find("State Mark"), std::string::npos);

  // Numbered lines; the area line only when asked for.
  CapturedLog log;
  const layer_lock_t auto_area{41, 2, VL_INSTANCE_AUTO_LOCK, 1, 2, 3, 4};
  SM_lock_display(nullptr, &auto_area, log.get(), 7, 0);
  const state_lock_t state{41, 5, VL_STATE_SHARED_AUTOLOCK};
  SM_state_lock_display(nullptr, &state, log.get(), 8, 1);
  const object_lock_t object{41, 3, 2, 1001, 3};
  SM_object_lock_display(nullptr, &object, log.get(), 9, 0);
  EXPECT_EQ(log.text(), "  7  VLM Id:    41, Map Layer:   2, Lock Type: Auto Area\n"
                        "  8  VLM Id:    41, State:   5, Lock Type: Auto Shared State\n"
                        "  9  VLM Id:    41, Object Id:   3, Object Type:   2 Application: "
                        "[Terrabase]  Lock Type: Auto Exclusive Object\n");

  // With a visitor nothing is written and marks still stay out.
  int32_t handed = 0;
  const auto hand = [](void *context, const state_lock_t *) {
    ++*static_cast<int32_t *>(context);
    return 0;
  };
  EXPECT_EQ(SM_state_locks_display_used(a.server, hand, &handed), 1);
  EXPECT_EQ(handed, 1);
}

} // namespace
} // namespace vlmdb::test::lock_lists_test
