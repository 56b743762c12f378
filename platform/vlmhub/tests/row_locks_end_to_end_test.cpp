// Row locks as two clients take them: two logins connected through the
// listener to their workers on the live cluster.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub_fixture.h"
#include "second_login.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_row_lock_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"
#include "vlm_table_index_api.h"

namespace row_locks_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kRegistration = 6101;
const char *const kOther = kSecondUser;
const std::string kTable = std::string(DB_TEST_USER) + ".E2E_LOCKED";

// What a lock change answers: the status and, after a failure, the row.
struct Answer {
  VL_ERROR_CODE status = -1;
  int32_t row = 0;
};

Answer add(VL_CONNECTION *connection, const std::vector<int32_t> &ids)
{
  Answer answer;
  answer.status = VL_table_add_rowlocks(
      connection, kTable.c_str(), static_cast<int32_t>(ids.size()), ids.data(), -1, &answer.row);
  return answer;
}

Answer remove(VL_CONNECTION *connection, const std::vector<int32_t> &ids)
{
  Answer answer;
  answer.status = VL_table_remove_rowlocks(
      connection, kTable.c_str(), static_cast<int32_t>(ids.size()), ids.data(), -1, &answer.row);
  return answer;
}

// Every lock as "id:user".
std::vector<std::string> locks(VL_CONNECTION *connection)
{
  int32_t count = 0;
  int32_t *ids = nullptr;
  char **users = nullptr;
  if (const VL_ERROR_CODE status =
          VL_table_get_rowlocks(connection, kTable.c_str(), &count, &ids, &users);
      status != 0)
    return {"failed " + std::to_string(status)};
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i)
    out.push_back(std::to_string(ids[i]) + ":" + users[i]);
  VL_table_free_rowlocks_list(count, ids, users);
  return out;
}

// One user's locked rows.
std::vector<int32_t> locks_of(VL_CONNECTION *connection, const char *user)
{
  int32_t count = 0;
  int32_t *ids = nullptr;
  if (VL_table_get_rowlocks_by_user(connection, kTable.c_str(), user, &count, &ids) != 0)
    return {-1};
  std::vector<int32_t> out(ids, ids + count);
  VL_table_free_rowlocks_list(count, ids, nullptr);
  return out;
}

// What a query of the table by one login fetched with a stream's row-locking
// actions: how many rows came back, and the status the fetches ended with.
struct Fetched {
  VL_ERROR_CODE status = -1;
  int32_t rows = 0;
};

// Runs while the fetching stream is still open, after its last fetch.
using WhileOpen = std::function<void()>;

Fetched fetch_locking(VL_CONNECTION *connection, int32_t actions, const char *where,
                      const WhileOpen &while_open = {})
{
  Fetched fetched;
  VL_STREAM *stream = nullptr;
  if ((fetched.status = VL_stream_create(connection, &stream)) != 0)
    return fetched;
  std::string table = kTable;
  std::string condition = where;
  // The row id is not selected: the lock needs it all the same.
  char column[] = "NAME";
  char *columns[] = {column}, *tables[] = {table.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, condition.data()};
  fetched.status = VL_stream_set_rowlocking(stream, actions);
  if (fetched.status == 0)
    fetched.status = VL_stream_query(stream, 1, columns, &construct);
  if (fetched.status == 0)
    fetched.status = VL_stream_execute(stream);
  while (fetched.status == 0 && (fetched.status = VL_stream_fetch(stream)) == 0)
    ++fetched.rows;
  if (while_open)
    while_open();
  VL_stream_free(stream);
  return fetched;
}

class RowLocks : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    second_password();
    const std::string owner = DB_TEST_USER;
    const std::string lock_table = owner + ".L" + std::to_string(kRegistration);
    for (const std::string &sql : {
             "DROP TABLE IF EXISTS " + kTable,
             "DROP TABLE IF EXISTS " + lock_table,
             "DELETE FROM vlm.table_registry WHERE registration_id = " +
                 std::to_string(kRegistration),
             "CREATE TABLE " + kTable + " (objectid INTEGER, name VARCHAR(20))",
             "INSERT INTO " + kTable + " VALUES (1, 'a'), (2, 'b'), (3, 'c')",
             "CREATE TABLE " + lock_table +
                 " (row_id INTEGER NOT NULL, user_name VARCHAR(32) NOT NULL, CONSTRAINT L" +
                 std::to_string(kRegistration) + "_UK1 UNIQUE (row_id))",
             "ALTER TABLE " + kTable + " OWNER TO " + owner,
             "ALTER TABLE " + lock_table + " OWNER TO " + owner,
             "GRANT USAGE ON SCHEMA " + owner + " TO " + kOther,
             "GRANT SELECT, INSERT, UPDATE, DELETE ON " + kTable + " TO " + kOther,
             "GRANT SELECT, INSERT, DELETE ON " + lock_table + " TO " + kOther,
             "INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
             "registration_date, rowid_column) VALUES (" +
                 std::to_string(kRegistration) + ", 'E2E_LOCKED', '" + owner +
                 "', 35, 1000, "
                 "'OBJECTID')",
         }) {
      const std::string out = worker_test::worker_database->superuser(sql);
      ASSERT_EQ(out.rfind("error", 0), std::string::npos) << sql << ": " << out;
    }
  }
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    first = connect(DB_TEST_USER, worker_test::login_password());
    second = connect(kOther, second_password());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
  }
  void TearDown() override
  {
    for (VL_CONNECTION *connection : {first, second}) {
      if (connection != nullptr)
        VL_connection_free(connection);
    }
  }
  VL_CONNECTION *connect(const char *user, const std::string &password)
  {
    VL_ERROR error{};
    VL_CONNECTION *made = nullptr;
    EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", user, password.c_str(),
                                   &error, &made),
              0)
        << user << " " << error.vlm_error << " " << error.err_msg1;
    return made;
  }
  Hub &hub = plain_hub();
  VL_CONNECTION *first = nullptr;
  VL_CONNECTION *second = nullptr;
};

TEST_F(RowLocks, TheSecondClientIsRefusedTheRowTheFirstHolds)
{
  const std::string mine = std::string(":") + DB_TEST_USER;
  const std::string theirs = std::string(":") + kOther;
  Answer answer = add(first, {2});
  ASSERT_EQ(answer.status, 0) << first->error.err_msg1;
  answer = add(second, {3, 2});
  EXPECT_EQ(answer.status, -49);
  EXPECT_EQ(answer.row, 2);
  answer = add(second, {9});
  EXPECT_EQ(answer.status, -22);
  EXPECT_EQ(answer.row, 9);
  // Nothing of a refused request stays locked.
  EXPECT_EQ(locks(second), (std::vector<std::string>{"2" + mine}));
  answer = remove(second, {2});
  EXPECT_EQ(answer.status, -49);
  EXPECT_EQ(answer.row, 2);

  ASSERT_EQ(remove(first, {2}).status, 0);
  ASSERT_EQ(add(second, {2, 3}).status, 0);
  EXPECT_EQ(locks(first), (std::vector<std::string>{"2" + theirs, "3" + theirs}));
  EXPECT_EQ(locks_of(first, kOther), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(locks_of(first, DB_TEST_USER).empty());
  EXPECT_EQ(remove(second, {2, 3}).status, 0);
  EXPECT_TRUE(locks(first).empty());
}

TEST_F(RowLocks, ARowNamedTwiceIsLockedOnce)
{
  ASSERT_EQ(add(first, {1, 3, 1, 2}).status, 0) << first->error.err_msg1;
  const std::string mine = std::string(":") + DB_TEST_USER;
  EXPECT_EQ(locks(second), (std::vector<std::string>{"1" + mine, "2" + mine, "3" + mine}));
  int32_t failed = 5;
  const int32_t none = 1;
  EXPECT_EQ(VL_table_add_rowlocks(first, kTable.c_str(), 0, &none, -1, &failed), -66);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(remove(first, {1, 2, 3}).status, 0);
}

TEST_F(RowLocks, AStreamTakesItsRowLockingActions)
{
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(first, &stream), 0);
  // The worker's stream actions may not be built yet (-83); the stream
  // keeps its actions only when the worker took them.
  const VL_ERROR_CODE status = VL_stream_set_rowlocking(stream, 0x101);
  EXPECT_TRUE(status == 0 || status == -83) << status;
  EXPECT_EQ(stream->row_locking, status == 0 ? 1 : 0);
  EXPECT_EQ(VL_stream_set_rowlocking(stream, 0x21), -241);
  EXPECT_EQ(VL_stream_free(stream), 0);
}

TEST_F(RowLocks, AQueryLocksTheRowsItFetchesAndFetchOnlyReturnsNone)
{
  const std::string mine = std::string(":") + DB_TEST_USER;
  const std::string theirs = std::string(":") + kOther;
  struct Step {
    VL_CONNECTION *connection;
    int32_t actions;
    const char *where;
    Fetched fetched;
    std::vector<std::string> locks;
    // A row the fetch locked: the other login is refused it as soon as the
    // last fetch returns, before the stream closes (0: none).
    int32_t held;
  };
  const Step steps[] = {
      // Rows fetched are locked for their reader.
      {first, 0x1, "OBJECTID <= 2", {-4, 2}, {"1" + mine, "2" + mine}, 2},
      // A batch that meets another login's lock locks none of its rows.
      {second, 0x101, "OBJECTID >= 1", {-49, 0}, {"1" + mine, "2" + mine}, 0},
      // Only the rows nobody holds: locked, and none returned.
      {second, 0x181, "OBJECTID >= 1", {-4, 0}, {"1" + mine, "2" + mine, "3" + theirs}, 3},
      // A row already held by its reader is not locked twice.
      {second, 0x1, "OBJECTID = 3", {-4, 1}, {"1" + mine, "2" + mine, "3" + theirs}, 3},
      // Unlocking meets another login's lock: nothing is unlocked.
      {first, 0x8, "OBJECTID >= 1", {-49, 0}, {"1" + mine, "2" + mine, "3" + theirs}, 0},
      {first, 0x108, "OBJECTID <= 2", {-4, 0}, {"3" + theirs}, 0},
      {second, 0x8, "OBJECTID = 3", {-4, 1}, {}, 0},
      // Locking only, every row: each is held when the fetch returns.
      {first, 0x101, "OBJECTID >= 1", {-4, 0}, {"1" + mine, "2" + mine, "3" + mine}, 3},
      {first, 0x108, "OBJECTID >= 1", {-4, 0}, {}, 0},
  };
  for (const Step &step : steps) {
    const std::string label = std::to_string(step.actions) + " " + step.where;
    VL_CONNECTION *other = step.connection == first ? second : first;
    const Fetched fetched =
        fetch_locking(step.connection, step.actions, step.where, [&, other] {
          if (step.held == 0)
            return;
          const Answer answer = add(other, {step.held});
          EXPECT_EQ(answer.status, -49) << label << ": the lock is not taken yet";
          EXPECT_EQ(answer.row, step.held) << label;
        });
    EXPECT_EQ(fetched.status, step.fetched.status) << label;
    if (step.fetched.status == -4)
      EXPECT_EQ(fetched.rows, step.fetched.rows) << label;
    EXPECT_EQ(locks(first), step.locks) << label;
  }
  remove(first, {1, 2, 3});
  remove(second, {3});
}

TEST_F(RowLocks, AFetchOfOneRowLocksItAtOnce)
{
  struct Case {
    int32_t actions;
    // The fetch answers a row only when it does not just lock.
    bool returned;
    // What the other login's lock of the row answers while the stream is
    // still open: refused while the fetch holds it, taken once it let go.
    VL_ERROR_CODE other;
  };
  const Case cases[] = {
      {0x1, true, -49},
      {0x101, false, -49},
      {0x8, true, 0},
      {0x108, false, 0},
  };
  char column[] = "NAME";
  char *columns[] = {column};
  for (const Case &c : cases) {
    const std::string label = std::to_string(c.actions);
    if ((c.actions & 0x8) != 0)
      ASSERT_EQ(add(first, {2}).status, 0) << label;
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(first, &stream), 0) << label;
    ASSERT_EQ(VL_stream_set_rowlocking(stream, c.actions), 0) << label;
    ASSERT_EQ(VL_stream_fetch_row(stream, kTable.c_str(), 2, 1, columns), 0)
        << label << " " << stream->last_error.err_msg1;
    char name[8] = "";
    EXPECT_EQ(VL_stream_get_string(stream, 1, name), c.returned ? 0 : -113) << label;
    if (c.returned)
      EXPECT_STREQ(name, "b") << label;
    const Answer answer = add(second, {2});
    EXPECT_EQ(answer.status, c.other) << label;
    EXPECT_EQ(VL_stream_free(stream), 0) << label;
    remove(first, {2});
    remove(second, {2});
    EXPECT_TRUE(locks(first).empty()) << label;
  }
}

TEST_F(RowLocks, AStreamClosedWithoutResetKeepsLockingItsQueries)
{
  std::string table = kTable;
  char column[] = "NAME";
  char *columns[] = {column}, *tables[] = {table.data()};
  const std::string mine = std::string(":") + DB_TEST_USER;
  // Rows each query fetches, and the locks it leaves.
  auto query = [&](VL_STREAM *stream, const char *where) {
    std::string condition = where;
    const VL_SQL_CONSTRUCT construct{1, tables, condition.data()};
    int32_t rows = 0;
    VL_ERROR_CODE status = VL_stream_query(stream, 1, columns, &construct);
    if (status == 0)
      status = VL_stream_execute(stream);
    while (status == 0 && (status = VL_stream_fetch(stream)) == 0)
      ++rows;
    EXPECT_EQ(status, -4) << where << " " << stream->last_error.err_msg1;
    return rows;
  };
  struct Case {
    int32_t actions;
    int32_t rows; // a query answers
  };
  for (const Case c : {Case{0x1, 1}, Case{0x101, 0}}) {
    const std::string label = std::to_string(c.actions);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(first, &stream), 0) << label;
    ASSERT_EQ(VL_stream_set_rowlocking(stream, c.actions), 0) << label;
    EXPECT_EQ(query(stream, "OBJECTID = 1"), c.rows) << label;
    EXPECT_EQ(VL_stream_close(stream, 0), 0) << label;
    EXPECT_EQ(query(stream, "OBJECTID = 3"), c.rows) << label;
    EXPECT_EQ(locks(second), (std::vector<std::string>{"1" + mine, "3" + mine})) << label;
    // A reset drops the actions: the next query returns its row, unlocked.
    EXPECT_EQ(VL_stream_close(stream, 1), 0) << label;
    EXPECT_EQ(query(stream, "OBJECTID = 2"), 1) << label;
    EXPECT_EQ(locks(second), (std::vector<std::string>{"1" + mine, "3" + mine})) << label;
    EXPECT_EQ(VL_stream_free(stream), 0) << label;
    EXPECT_EQ(remove(first, {1, 3}).status, 0) << label;
  }
}

TEST_F(RowLocks, ATableRegisteredWithRowLocksTakesThem)
{
  const std::string table = std::string(DB_TEST_USER) + ".E2E_REGISTERED";
  for (const std::string &sql :
       {"DROP TABLE IF EXISTS " + table, "CREATE TABLE " + table + " (objectid INTEGER NOT NULL)",
        "INSERT INTO " + table + " VALUES (3), (5), (7)",
        "ALTER TABLE " + table + " OWNER TO " + DB_TEST_USER}) {
    const std::string out = worker_test::worker_database->superuser(sql);
    ASSERT_EQ(out.rfind("error", 0), std::string::npos) << sql << ": " << out;
  }
  VL_REGINFO *record = nullptr;
  ASSERT_EQ(VL_reginfo_create(&record), 0);
  const std::unique_ptr<VL_REGINFO, decltype(&VL_reginfo_free)> owned(record, VL_reginfo_free);
  VL_REGINFO *registration = owned.get();
  ASSERT_EQ(VL_reginfo_set_table_name(registration, "E2E_REGISTERED"), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID", 1), 0);
  ASSERT_EQ(VL_reginfo_set_rowlocks(registration, 1), 0);
  const VL_ERROR_CODE created = VL_registration_create(first, registration);
  if (created == -83)
    GTEST_SKIP() << "the worker does not register tables yet";
  ASSERT_EQ(created, 0) << first->error.err_msg1;
  ASSERT_EQ(VL_registration_get_info(first, "E2E_REGISTERED", registration), 0);
  EXPECT_GT(registration->reg_id, 0);
  EXPECT_NE(VL_reginfo_allow_rowlocks(registration), 0);
  // The other login reads the table, and with it its row locks.
  ASSERT_EQ(VL_table_grant_access(first, "E2E_REGISTERED", 0x2, 0, kOther), 0)
      << first->error.err_msg1;

  const int32_t ids[] = {7, 3, 7, 5};
  int32_t failed = -1;
  ASSERT_EQ(VL_table_add_rowlocks(first, "E2E_REGISTERED", 4, ids, -1, &failed), 0)
      << first->error.err_msg1;
  int32_t count = 0;
  int32_t *locked = nullptr;
  char **users = nullptr;
  ASSERT_EQ(VL_table_get_rowlocks(second, table.c_str(), &count, &locked, &users), 0)
      << second->error.err_msg1;
  EXPECT_EQ(count, 3);
  VL_table_free_rowlocks_list(count, locked, users);
  // A registration does not go while its row locks are on.
  EXPECT_EQ(VL_registration_delete(first, "E2E_REGISTERED"), -222);
}

TEST_F(RowLocks, RowIdsReservedForOneLoginAreNeverTheOthers)
{
  int32_t start = 0, count = 0;
  const VL_ERROR_CODE reserved = VL_table_get_ids(first, kTable.c_str(), 10, &start, &count);
  if (reserved == -83)
    GTEST_SKIP() << "the worker does not hand out row-id ranges yet";
  ASSERT_EQ(reserved, 0) << first->error.err_msg1;
  EXPECT_GE(count, 10); // the worker may reserve a whole block
  int32_t other_start = 0, other_count = 0;
  ASSERT_EQ(VL_table_get_ids(second, kTable.c_str(), 10, &other_start, &other_count), 0);
  EXPECT_TRUE(other_start >= start + count || other_start + other_count <= start);
  EXPECT_EQ(VL_table_return_ids(first, kTable.c_str(), start, count), 0) << first->error.err_msg1;
  EXPECT_EQ(VL_table_return_ids(second, kTable.c_str(), other_start, other_count), 0)
      << second->error.err_msg1;
}

TEST_F(RowLocks, AGrantLetsTheOtherLoginSelect)
{
  const VL_ERROR_CODE granted = VL_table_grant_access(first, kTable.c_str(), 0x2, 0, kOther);
  if (granted == -83)
    GTEST_SKIP() << "the worker does not grant table access yet";
  ASSERT_EQ(granted, 0) << first->error.err_msg1;
  int32_t permissions = 0;
  ASSERT_EQ(VL_table_get_permissions(second, kTable.c_str(), &permissions), 0);
  EXPECT_NE(permissions & 0x2, 0);
}

TEST_F(RowLocks, AnIndexMadeIsDescribedAndDropped)
{
  const VL_ERROR_CODE made =
      VL_table_create_index(first, kTable.c_str(), "NAME", 0, 1, "E2E_LOCKED_IX", nullptr);
  if (made == -83)
    GTEST_SKIP() << "the worker does not create indexes yet";
  ASSERT_EQ(made, 0) << first->error.err_msg1;
  int16_t count = 0;
  VL_INDEX_DEF *indexes = nullptr;
  ASSERT_EQ(VL_table_describe_indexes(first, kTable.c_str(), &count, &indexes), 0)
      << first->error.err_msg1;
  bool found = false;
  for (int16_t i = 0; i < count; ++i)
    found = found || std::string(indexes[i].index_name) == "E2E_LOCKED_IX";
  EXPECT_TRUE(found);
  VL_table_free_index_descriptions(count, indexes);
  EXPECT_EQ(VL_table_delete_index(first, kTable.c_str(), "E2E_LOCKED_IX"), 0)
      << first->error.err_msg1;
}

} // namespace
} // namespace row_locks_end_to_end_test
