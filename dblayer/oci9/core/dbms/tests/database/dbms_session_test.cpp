// Privileges of the connected user, the database clock and the SQL trace
// switch, on a live connection.
#include <gtest/gtest.h>

#include <ctime>

#include "core/dbms/dbms_session.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbms.h"

namespace
{

using vlmdb::test::CapturedLog;
using vlmdb::test::Instance;

TEST(DbmsSession, OrdinaryLoginHoldsTheBasicPrivilegesOnly)
{
  Instance db;
  db.open_test_user();
  EXPECT_EQ(DB_check_special_privileges(db.get(), 0), 0) << db->error.err_msg1;
  EXPECT_EQ(DB_check_special_privileges(db.get(), 1), -25) << db->error.err_msg1;
  EXPECT_EQ(db->error.vlm_error, 0);
}

TEST(DbmsSession, SecondClockReadAsksNothing)
{
  Instance db;
  db.open_test_user();
  db->session_trace = new SessionTrace{};
  db->session_trace->level = 1;
  int32_t first = 0;
  ASSERT_EQ(DB_dbms_current_time(db.get(), &first), 0) << db->error.err_msg1;
  EXPECT_LE(std::abs(first - static_cast<int32_t>(std::time(nullptr))), 5);
  const int32_t executed = db->session_trace->execute;
  EXPECT_GE(executed, 1);
  int32_t second = 0;
  ASSERT_EQ(DB_dbms_current_time(db.get(), &second), 0);
  EXPECT_EQ(db->session_trace->execute, executed);
  EXPECT_GE(second, first);
  EXPECT_LE(second - first, 5);
}

TEST(DbmsSession, SqlTraceSwitchAlwaysAnswersZero)
{
  CapturedLog log;
  Instance db;
  db.log = log.get();
  db.open_test_user();
  EXPECT_EQ(db_analyze_sql(db.get(), 1), 0);
  EXPECT_EQ(db_analyze_sql(db.get(), 0), 0);
  const std::string text = log.text();
  const bool switched = text.find("SQL Trace Facility On...") != std::string::npos &&
                        text.find("SQL Trace Facility Off...") != std::string::npos;
  const bool refused = text.find("db_analyze_sql SQL_TRACE SET Error") != std::string::npos;
  EXPECT_TRUE(switched || refused) << text;
}

TEST(DbmsSession, Accessors)
{
  Instance db;
  db.open_test_user();
  db_set_vlm_id(db.get(), 42);
  EXPECT_EQ(db->connection_id, 42);
  SQLstringPoolEntry *pool = nullptr;
  db_get_string_pool_handle(db.get(), &pool);
  EXPECT_EQ(pool, &db->sql_strings.first);
}

} // namespace
