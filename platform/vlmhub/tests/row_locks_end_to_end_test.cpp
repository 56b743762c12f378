// Row locks as two clients take them: two logins connected through the
// listener to their workers on the live cluster, sending the row-lock
// requests as the client writes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hub_fixture.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

namespace row_locks_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kRegistration = 6101;
constexpr char kOther[] = DB_TEST_USER "_B";
const std::string kTable = std::string(DB_TEST_USER) + ".E2E_LOCKED";

// The second login's password; the login is made on the first call.
const std::string &other_password()
{
  static const std::string password = [] {
    const std::string made = vlmdb::test::random_hex(12);
    FILE *setup = popen(
        (std::string(vlm_build::vlmoci_setup) + " --user " + kOther + " >/dev/null 2>&1").c_str(),
        "w");
    if (setup) {
      std::fprintf(setup, "%s\n", made.c_str());
      if (pclose(setup) == 0)
        return made;
    }
    ADD_FAILURE() << "vlmoci-setup failed for " << kOther;
    return std::string();
  }();
  return password;
}

// What a lock change answers: the status and, after a failure, the row.
struct Answer {
  VL_ERROR_CODE status = -1;
  int32_t row = 0;
};

// RowLockAdd (160) or RowLockRemove (161) of the ids, no state.
Answer change(VL_CONNECTION *connection, CH_COMMAND_CODE code, const std::vector<int32_t> &ids)
{
  Answer answer;
  if ((answer.status = VLS_connection_ok(connection)) != 0)
    return answer;
  VLS_clear_connection_error(connection);
  CHANLSYS *channel = connection->channel;
  const auto count = static_cast<int32_t>(ids.size());
  VL_ERROR_CODE status = VLS_srvr_command(channel, code);
  if (status == 0 &&
      (CH_write_string(channel, kTable.c_str()) != 0 || CH_write_long(channel, count) != 0 ||
       CH_write_fid_array(channel, ids.data(), count) != 0 || CH_write_long(channel, -1) != 0 ||
       CH_read_long(channel, &status) != 0)) {
    status = -10;
  }
  if (status != 0 && status != -10 && CH_read_long(channel, &answer.row) != 0)
    status = -10;
  answer.status = VLS_connection_return(connection, status, 1);
  return answer;
}

// RowLockGet (162): every lock as "id:user".
std::vector<std::string> locks(VL_CONNECTION *connection)
{
  std::vector<std::string> out;
  if (VLS_connection_ok(connection) != 0)
    return {"not connected"};
  VLS_clear_connection_error(connection);
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, RowLockGet);
  int32_t count = 0;
  if (status == 0 &&
      (CH_write_string(channel, kTable.c_str()) != 0 || CH_read_long(channel, &status) != 0))
    status = -10;
  if (status == 0 && CH_read_long(channel, &count) != 0)
    status = -10;
  std::vector<int32_t> ids(static_cast<size_t>(count > 0 ? count : 0));
  if (status == 0 && count > 0 && CH_read_fid_array(channel, ids.data(), count) != 0)
    status = -10;
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    char *user = nullptr;
    if (CH_read_dynamic_string(channel, &user) != 0)
      status = -10;
    out.push_back(std::to_string(ids[i]) + ":" + (user ? user : ""));
    std::free(user);
  }
  if (VLS_connection_return(connection, status, 1) != 0)
    return {"failed " + std::to_string(status)};
  return out;
}

class RowLocks : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    other_password();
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
    second = connect(kOther, other_password());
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
  Answer answer = change(first, RowLockAdd, {2});
  ASSERT_EQ(answer.status, 0) << first->error.err_msg1;
  answer = change(second, RowLockAdd, {3, 2});
  EXPECT_EQ(answer.status, -49);
  EXPECT_EQ(answer.row, 2);
  answer = change(second, RowLockAdd, {9});
  EXPECT_EQ(answer.status, -22);
  EXPECT_EQ(answer.row, 9);
  // Nothing of a refused request stays locked.
  EXPECT_EQ(locks(second), (std::vector<std::string>{"2" + mine}));
  answer = change(second, RowLockRemove, {2});
  EXPECT_EQ(answer.status, -49);
  EXPECT_EQ(answer.row, 2);

  ASSERT_EQ(change(first, RowLockRemove, {2}).status, 0);
  ASSERT_EQ(change(second, RowLockAdd, {2, 3}).status, 0);
  EXPECT_EQ(locks(first), (std::vector<std::string>{"2" + theirs, "3" + theirs}));
  EXPECT_EQ(change(second, RowLockRemove, {2, 3}).status, 0);
  EXPECT_TRUE(locks(first).empty());
}

} // namespace
} // namespace row_locks_end_to_end_test
