// Row locks of a registered table held by two users on two connections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/other_login.h"
#include "versions/row_locks.h"
#include "versions/row_locks/row_lock_data.h"
#include "vlm_dbstream.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLockRegistration = 97;
constexpr int32_t kLockRows = 300;
constexpr int32_t kLockable = 0x1 | 0x2 | 0x20;

struct LockStream {
  explicit LockStream(DB_INSTANCE *instance)
  {
    EXPECT_EQ(DB_stream_init(&stream, instance, test_user(), "locks", VL_STREAM_SPEC{}), 0);
  }
  ~LockStream()
  {
    db_stream_destroy(stream);
  }
  LockStream(const LockStream &) = delete;
  LockStream &operator=(const LockStream &) = delete;
  DB_STREAM *operator->() const
  {
    return stream;
  }
  DB_STREAM *stream = nullptr;
};

VL_REGINFO lock_registration(int32_t flags = kLockable)
{
  VL_REGINFO reg{};
  reg.reg_id = kLockRegistration;
  std::strcpy(reg.owner, test_user());
  std::strcpy(reg.table_name, "LOCKED_ROWS");
  std::strcpy(reg.rowid_column, "OBJECTID");
  reg.flags = flags;
  return reg;
}

std::vector<int32_t> lock_ids(int32_t first, int32_t count)
{
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < count; ++i)
    ids.push_back(first + i);
  return ids;
}

class RowLocks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    ASSERT_EQ(other.open(other_user(), other_password()), 0);
    for (const char *table : {"LOCKED_ROWS", "L97", "A97", "D97"}) {
      db_execute_ddlsql(db.get(), (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
    }
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE LOCKED_ROWS (OBJECTID INTEGER, NAME VARCHAR2(20))", 0,
                                DB_EXEC_COMMIT),
              0);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "BEGIN FOR i IN 1..300 LOOP INSERT INTO LOCKED_ROWS VALUES (i, "
                                "'row'); END LOOP; END;",
                                0, DB_EXEC_COMMIT),
              0);
    const VL_REGINFO reg = lock_registration();
    ASSERT_EQ(DB_row_lock_table_create(db.get(), &reg), 0);
    const std::string grants = std::string(" TO ") + other_user();
    ASSERT_EQ(db_execute_ddlsql(db.get(), ("GRANT SELECT ON LOCKED_ROWS" + grants).c_str(), 0,
                                DB_EXEC_COMMIT),
              0);
    ASSERT_EQ(db_execute_ddlsql(db.get(), ("GRANT SELECT, INSERT, DELETE ON L97" + grants).c_str(),
                                0, DB_EXEC_COMMIT),
              0);
  }

  void TearDown() override
  {
    for (const char *table : {"LOCKED_ROWS", "L97", "A97", "D97"})
      db_execute_ddlsql(db.get(), (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
  }

  // A stream of the connection locking (0x101) or unlocking (0x8) by ids.
  static void prepare(const LockStream &s, int32_t mode, int32_t buffered = 0, int32_t capacity = 0,
                      const VL_REGINFO &reg = lock_registration())
  {
    ASSERT_EQ(DB_row_lock_init(s.stream, &reg, buffered, 0, capacity, mode), 0);
  }

  // Every lock as "id:user" in row order.
  std::vector<std::string> locks()
  {
    LockStream s(db.get());
    prepare(s, 0x60);
    int32_t count = 0;
    int32_t *ids = nullptr;
    char **users = nullptr;
    EXPECT_EQ(DB_row_lock_get_where(s.stream, nullptr, 1, 1, &count, &ids, &users), 0);
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i)
      out.push_back(std::to_string(ids[i]) + ":" + users[i]);
    std::free(ids);
    std::free(users);
    return out;
  }

  std::string mine(int32_t id) const
  {
    return std::to_string(id) + ":" + test_user();
  }
  std::string theirs(int32_t id) const
  {
    return std::to_string(id) + ":" + other_user();
  }

  Instance db;
  Instance other;
};

TEST_F(RowLocks, ModesAreCheckedAndCombined)
{
  LockStream s(db.get());
  const struct {
    std::vector<int32_t> modes;
    int32_t status;
    int32_t mode;
  } cases[] = {
      {{0x9}, -241, 0},      {{0x14}, -241, 0},        {{0x41}, -241, 0},
      {{0x21}, -241, 0},     {{0x88}, -241, 0},        {{0x100}, -66, 0},
      {{0x200}, -66, 0},     {{0x8, 0x1}, 0, 0x1},     {{0x20, 0x40}, 0, 0x60},
      {{0x10, 0x4}, 0, 0x4}, {{0x1, 0x100}, 0, 0x101}, {{0x20, 0x1}, -241, 0x20},
  };
  for (const auto &c : cases) {
    s->row_locks.mode = 0;
    int32_t status = 0;
    for (int32_t mode : c.modes)
      status = DB_stream_set_rowlocking(s.stream, mode, nullptr);
    EXPECT_EQ(status, c.status) << c.modes.back();
    EXPECT_EQ(s->row_locks.mode, c.mode) << c.modes.back();
  }
  int32_t fetch_only = 0;
  s->row_locks.mode = 0;
  EXPECT_EQ(DB_stream_set_rowlocking(s.stream, 0x101, &fetch_only), 0);
  EXPECT_EQ(fetch_only, 1);
}

TEST_F(RowLocks, InitialisationSetsTheBatchSizeAndRefusesBothDirections)
{
  const struct {
    int32_t capacity;
    int32_t expected;
  } sizes[] = {{0, 150}, {-3, 150}, {1, 1}, {250, 250}, {1000, 250}};
  for (const auto &c : sizes) {
    LockStream s(db.get());
    prepare(s, 0x101, 0, c.capacity);
    EXPECT_EQ(s->row_locks.data->capacity, c.expected) << c.capacity;
  }
  LockStream both(db.get());
  const VL_REGINFO reg = lock_registration();
  EXPECT_EQ(DB_row_lock_init(both.stream, &reg, 0, 0, 0, 0x11), -241);

  // Without the row-lock flag locking stays off and adds are refused.
  LockStream off(db.get());
  const VL_REGINFO plain = lock_registration(0x3);
  EXPECT_EQ(DB_row_lock_init(off.stream, &plain, 0, 0, 0, 0x101), 0);
  EXPECT_EQ(off->row_locks.on, 0);
  const int32_t id = 1;
  int32_t failing = 0;
  EXPECT_EQ(DB_row_lock_add(off.stream, 1, &id, -1, nullptr, &failing), -224);

  const struct {
    int32_t flags;
    int32_t reason;
  } reasons[] = {{kLockable, 0}, {0x3, -224}, {0x22, -186}, {0x21, -169}};
  for (const auto &c : reasons) {
    const VL_REGINFO r = lock_registration(c.flags);
    int32_t reason = 1;
    EXPECT_EQ(DB_row_lock_is_enable(&r, &reason), c.reason == 0 ? 1 : 0);
    EXPECT_EQ(reason, c.reason) << c.flags;
  }
  EXPECT_EQ(DB_row_lock_table_create(db.get(), &reg), -62);
}

TEST_F(RowLocks, TwoUsersCannotHoldTheSameRow)
{
  LockStream a(db.get());
  LockStream b(other.get());
  prepare(a, 0x101);
  prepare(b, 0x101);
  const int32_t first[] = {5, 6};
  int32_t failing = -1;
  ASSERT_EQ(DB_row_lock_add(a.stream, 2, first, -1, nullptr, &failing), 0);
  EXPECT_EQ(failing, 0);
  // A lock held again writes no second row.
  ASSERT_EQ(DB_row_lock_add(a.stream, 2, first, -1, nullptr, &failing), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{mine(5), mine(6)}));

  const int32_t contested[] = {4, 6};
  EXPECT_EQ(DB_row_lock_add(b.stream, 2, contested, -1, nullptr, &failing), -49);
  EXPECT_EQ(failing, 6);
  // When both pass the test, the unique key decides.
  EXPECT_EQ(db_row_lock_add_by_query(b.stream, nullptr, nullptr, "OBJECTID = 5"), -49);

  // A missing row names its id and nothing of its batch is locked.
  const int32_t missing[] = {7, 999};
  EXPECT_EQ(DB_row_lock_add(b.stream, 2, missing, -1, nullptr, &failing), -22);
  EXPECT_EQ(failing, 999);
  ASSERT_EQ(db_transaction_commit(other.get()), 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{mine(5), mine(6)}));

  LockStream unlock(other.get());
  prepare(unlock, 0x8);
  EXPECT_EQ(DB_row_lock_remove_by_ids(unlock.stream, 1, &first[0], -1, nullptr, &failing), -49);
  EXPECT_EQ(failing, 5);
  // Only the table's owner or the administrator removes another's locks.
  EXPECT_EQ(DB_row_lock_remove_by_query(unlock.stream, test_user(), -1, nullptr, nullptr, nullptr,
                                        nullptr),
            -25);
  LockStream owner(db.get());
  prepare(owner, 0x8);
  EXPECT_EQ(DB_row_lock_remove_by_ids(owner.stream, 1, &first[0], -1, nullptr, &failing), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(DB_row_lock_add(b.stream, 1, &first[0], -1, nullptr, &failing), 0);
  ASSERT_EQ(db_transaction_commit(other.get()), 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{theirs(5), mine(6)}));
  EXPECT_EQ(DB_row_lock_conflict_by_ids(owner.stream, 2, first, &failing), -49);
  EXPECT_EQ(failing, 5);
  EXPECT_EQ(DB_row_lock_remove_by_query(owner.stream, other_user(), -1, nullptr, nullptr, nullptr,
                                        "ROW_ID = 5"),
            0);
  EXPECT_EQ(DB_row_lock_conflict_by_ids(owner.stream, 2, first, &failing), 0);
}

TEST_F(RowLocks, ACallersClauseAndUserCannotWidenTheStatement)
{
  LockStream a(db.get());
  prepare(a, 0x101);
  const int32_t id = 3;
  int32_t failing = 0;
  ASSERT_EQ(DB_row_lock_add(a.stream, 1, &id, -1, nullptr, &failing), 0);
  for (const char *where : {"1 = 1) OR (1 = 1", "1 = 1; DELETE FROM L97", "1 = 1 --"}) {
    int32_t count = 0;
    int32_t *ids = nullptr;
    char **users = nullptr;
    EXPECT_EQ(DB_row_lock_get_where(a.stream, where, 1, 1, &count, &ids, &users), -66) << where;
    EXPECT_EQ(db_row_lock_add_by_query(a.stream, nullptr, nullptr, where), -66) << where;
  }
  // The user of a listing is a value, never SQL.
  int32_t count = -1;
  int32_t *ids = nullptr;
  char **users = nullptr;
  EXPECT_EQ(DB_row_lock_get_by_user(a.stream, "x' OR 'a' = 'a", &count, &ids, &users), 0);
  EXPECT_EQ(count, 0);
  std::string lower = test_user();
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(DB_row_lock_get_by_user(a.stream, lower.c_str(), &count, &ids, &users), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(ids[0], 3);
  EXPECT_STREQ(users[0], test_user());
  std::free(ids);
  std::free(users);
  EXPECT_EQ(DB_row_lock_get_by_user(a.stream, "", &count, &ids, &users), -66);
}

TEST_F(RowLocks, BufferedIdsAreWrittenAsTheListFills)
{
  LockStream a(db.get());
  prepare(a, 0x101, 1, 150);
  const std::vector<int32_t> ids = lock_ids(1, kLockRows);
  int32_t failing = 0;
  ASSERT_EQ(DB_row_lock_add(a.stream, 149, ids.data(), -1, nullptr, &failing), 0);
  EXPECT_EQ(a->row_locks.pending, 149);
  EXPECT_TRUE(locks().empty());
  ASSERT_EQ(DB_row_lock_add(a.stream, 151, ids.data() + 149, -1, nullptr, &failing), 0);
  EXPECT_EQ(a->row_locks.pending, 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(locks().size(), static_cast<size_t>(kLockRows));
}

TEST_F(RowLocks, AFailedFlushKeepsItsIdsAndTakesNoMore)
{
  LockStream a(db.get());
  prepare(a, 0x101);
  const int32_t held = 5;
  int32_t failing = 0;
  ASSERT_EQ(DB_row_lock_add(a.stream, 1, &held, -1, nullptr, &failing), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);

  LockStream b(other.get());
  prepare(b, 0x101, 1, 2);
  const int32_t wanted[] = {5, 6, 7};
  EXPECT_EQ(DB_row_lock_add(b.stream, 2, wanted, -1, nullptr, &failing), -49);
  EXPECT_EQ(b->row_locks.pending, 2);
  EXPECT_EQ(DB_row_lock_add(b.stream, 1, &wanted[2], -1, nullptr, &failing), -49);
  EXPECT_EQ(b->row_locks.data->pending, (std::vector<int32_t>{5, 6}));
  ASSERT_EQ(db_transaction_commit(other.get()), 0);

  LockStream unlock(db.get());
  prepare(unlock, 0x8);
  ASSERT_EQ(DB_row_lock_remove_by_ids(unlock.stream, 1, &held, -1, nullptr, &failing), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(DB_row_lock_flush(b.stream), 0);
  EXPECT_EQ(b->row_locks.pending, 0);
  ASSERT_EQ(db_transaction_commit(other.get()), 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{theirs(5), theirs(6)}));
}

TEST_F(RowLocks, AVersionedTableLocksTheRowsItsStateSees)
{
  ASSERT_EQ(db_execute_ddlsql(db.get(),
                              "CREATE TABLE A97 (OBJECTID INTEGER, NAME VARCHAR2(20), "
                              "VLM_STATE_ID INTEGER)",
                              0, DB_EXEC_COMMIT),
            0);
  ASSERT_EQ(db_execute_ddlsql(db.get(),
                              "CREATE TABLE D97 (VLM_STATE_ID INTEGER, VLM_DELETES_ROW_ID INTEGER, "
                              "DELETED_AT INTEGER)",
                              0, DB_EXEC_COMMIT),
            0);
  for (const char *sql :
       {"INSERT INTO A97 VALUES (301, 'add', 3)", "INSERT INTO A97 VALUES (302, 'other branch', 4)",
        "INSERT INTO D97 VALUES (0, 2, 3)", "INSERT INTO D97 VALUES (0, 4, 4)"}) {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_COMMIT), 0) << sql;
  }
  LockStream a(db.get());
  prepare(a, 0x101, 0, 0, lock_registration(kLockable | 0x8));
  const struct {
    std::vector<int32_t> ids;
    int32_t status;
    int32_t failing;
  } cases[] = {
      {{1, 301, 4}, 0, 0}, // row 4 is deleted only in another branch
      {{2}, -22, 2},       // deleted in the state's lineage
      {{302}, -22, 302},   // written in another branch
  };
  for (const auto &c : cases) {
    int32_t failing = -1;
    EXPECT_EQ(DB_row_lock_add(a.stream, static_cast<int32_t>(c.ids.size()), c.ids.data(), 3, "0,3",
                              &failing),
              c.status)
        << c.ids[0];
    EXPECT_EQ(failing, c.failing);
  }
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{mine(1), mine(4), mine(301)}));
}

} // namespace
} // namespace vlmdb::test
