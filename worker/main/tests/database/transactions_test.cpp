// The user transaction of a worker's connection on the live cluster: its
// flag kept in step with the DBMS layer, and the read-only refusals.
#include <gtest/gtest.h>

#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "main/svr_funcs.h"
#include "main/svr_instance.h"
#include "main/svr_loop.h"
#include "worker_login.h"

namespace
{

struct Transactions : ::testing::Test {
  Server_Connection conn{};
  void SetUp() override
  {
    ASSERT_EQ(
        open_instance(&conn, DB_TEST_USER, worker_test::login_password().c_str(), "vlm", "vlm"), 0)
        << conn.error.err_msg1;
    db_execute_ddlsql(conn.dbms, "DROP TABLE tx_probe", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms,
                                "CREATE TABLE tx_probe (n NUMBER(10) CONSTRAINT tx_probe_n UNIQUE "
                                "DEFERRABLE INITIALLY DEFERRED)",
                                1, DB_EXEC_RESET),
              0)
        << conn.dbms->error.err_msg1;
  }
  void TearDown() override
  {
    if (conn.dbms)
      db_execute_ddlsql(conn.dbms, "DROP TABLE tx_probe", 0, DB_EXEC_RESET);
    stop_engine(&conn);
  }
  int32_t insert(int n)
  {
    DB_SDA sda;
    db_sda_init(conn.dbms, &sda);
    int32_t status = db_sda_prepare_stmt(
        &sda, ("INSERT INTO tx_probe VALUES (" + std::to_string(n) + ")").c_str());
    if (status == 0)
      status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
    db_sda_free(&sda);
    return status;
  }
  // Rows seen by another session.
  std::string rows_seen_elsewhere()
  {
    return worker_test::worker_database->superuser("SELECT count(*) FROM " +
                                                   std::string(DB_TEST_USER) + ".tx_probe");
  }
};

TEST_F(Transactions, ASecondBeginIsRefusedAndTheFirstStaysOpenUntilItsCommit)
{
  ASSERT_EQ(start_transaction(&conn), 0);
  EXPECT_EQ(conn.in_user_transaction, 1);
  ASSERT_EQ(insert(1), 0);
  EXPECT_EQ(start_transaction(&conn), -68);
  EXPECT_EQ(conn.in_user_transaction, 1);
  EXPECT_EQ(rows_seen_elsewhere(), "0");
  EXPECT_EQ(commit_transaction(&conn), 0);
  EXPECT_EQ(conn.in_user_transaction, 0);
  EXPECT_EQ(rows_seen_elsewhere(), "1");
}

TEST_F(Transactions, AFailedCommitClearsTheFlagAndLeavesItsError)
{
  ASSERT_EQ(start_transaction(&conn), 0);
  ASSERT_EQ(insert(7), 0);
  ASSERT_EQ(insert(7), 0); // the unique check waits for the commit
  EXPECT_NE(commit_transaction(&conn), 0);
  EXPECT_EQ(conn.in_user_transaction, 0);
  EXPECT_NE(conn.error.vlm_error, 0);
  EXPECT_EQ(start_transaction(&conn), 0);
  EXPECT_EQ(conn.in_user_transaction, 1);
  EXPECT_EQ(rollback_transaction(&conn), 0);
  EXPECT_EQ(conn.in_user_transaction, 0);
}

TEST_F(Transactions, ReadOnlyAnswersTheParentsStatusAndTouchesNothing)
{
  conn.read_only = 1;
  conn.read_only_status = -302;
  int32_t interval = 0;
  ASSERT_EQ(get_autocommit(&conn, &interval), 0);
  EXPECT_EQ(start_transaction(&conn), -302);
  EXPECT_EQ(conn.in_user_transaction, 0);
  EXPECT_EQ(set_autocommit(&conn, interval + 5), -302);
  int32_t after = 0;
  EXPECT_EQ(get_autocommit(&conn, &after), 0);
  EXPECT_EQ(after, interval);
  conn.in_user_transaction = 1;
  EXPECT_EQ(commit_transaction(&conn), -302);
  EXPECT_EQ(conn.in_user_transaction, 0);
}

} // namespace
