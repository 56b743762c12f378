// Transaction brackets seen from a second session.
#include <string>

#include "core/db_sda.h"
#include "core/tests/database/db_test_login.h"
#include "runtime/transaction.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test {
namespace {

class Transactions : public ::testing::Test {
 protected:
  void SetUp() override {
    worker.init.server_context = &rollbacks;
    worker.init.rollback_notify = [](void *context) { ++*static_cast<int *>(context); };
    worker.open_test_user();
    observer.open_test_user();
    db_execute_ddlsql(worker.get(), "DROP TABLE trans_rows", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(worker.get(), "CREATE TABLE trans_rows (n NUMBER(10))", 1, DB_EXEC_RESET), 0);
  }
  void TearDown() override { db_execute_ddlsql(worker.get(), "DROP TABLE trans_rows", 0, DB_EXEC_RESET); }

  void insert(int n) {
    std::string sql = "INSERT INTO trans_rows (n) VALUES (" + std::to_string(n) + ")";
    ASSERT_EQ(db_execute_ddlsql(worker.get(), sql.c_str(), 0, DB_EXEC_DEFAULT), 0);
  }

  // Rows the second session sees.
  int32_t committed_rows() {
    int32_t count = -1;
    DB_SDA sda;
    db_sda_init(observer.get(), &sda);
    sda.defines_requested = 1;
    EXPECT_EQ(db_sda_prepare_stmt(&sda, "SELECT COUNT(*) FROM trans_rows"), 0);
    EXPECT_EQ(db_sda_define_by_pos(&sda, 1, &count, 4, SQLT_INT, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(db_sda_execute_and_fetch(&sda, 1), 0);
    db_sda_free(&sda);
    db_transaction_commit(observer.get());  // lets the worker drop the table
    return count;
  }

  int rollbacks = 0;
  Instance worker;
  Instance observer;
};

TEST_F(Transactions, IntervalOfThreeCommitsEveryThirdOperationOfAUserTransaction) {
  ASSERT_EQ(DB_trans_set_autocommit(worker.get(), 3), 0);
  ASSERT_EQ(DB_trans_user_start(worker.get()), 0);
  EXPECT_EQ(db_is_user_trans(worker.get()), 1);
  std::vector<int32_t> seen;
  for (int operation = 1; operation <= 10; ++operation) {
    insert(operation);
    ASSERT_EQ(DB_trans_auto_commit_control(worker.get()), 0);
    seen.push_back(committed_rows());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 3, 3, 3, 6, 6, 6, 9, 9}));
  ASSERT_EQ(DB_trans_user_rollback(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 9);
  EXPECT_EQ(rollbacks, 1);
  EXPECT_EQ(db_is_user_trans(worker.get()), 0);
}

TEST_F(Transactions, BracketsInsideAUserTransactionCommitNothing) {
  ASSERT_EQ(DB_trans_user_start(worker.get()), 0);
  insert(1);
  for (auto bracket : {DB_trans_updt_start, DB_trans_def_start, DB_trans_defwr_start,
                       DB_trans_updt_commit, DB_trans_updt_rollback, DB_trans_def_rollback}) {
    EXPECT_EQ(bracket(worker.get()), 0);
  }
  EXPECT_EQ(DB_trans_user_start(worker.get()), 0);  // again: commits nothing, counter reset
  EXPECT_EQ(committed_rows(), 0);
  EXPECT_EQ(rollbacks, 0);

  worker->error.vlm_error = -51;
  EXPECT_EQ(DB_trans_def_commit(worker.get()), 0);
  EXPECT_EQ(worker->error.vlm_error, 0);
  EXPECT_EQ(committed_rows(), 0);

  ASSERT_EQ(DB_trans_user_commit(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 1);
}

TEST_F(Transactions, OutsideAUserTransactionBracketsCommitAndRollBack) {
  insert(1);
  ASSERT_EQ(DB_trans_auto_commit_control(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 1);
  insert(2);
  ASSERT_EQ(DB_trans_updt_rollback(worker.get()), 0);
  EXPECT_EQ(rollbacks, 1);
  insert(3);
  ASSERT_EQ(DB_trans_def_rollback(worker.get()), 0);
  EXPECT_EQ(rollbacks, 2);
  insert(4);
  ASSERT_EQ(DB_trans_def_start(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 2);
  insert(5);
  ASSERT_EQ(DB_trans_release_requests(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 3);
}

TEST_F(Transactions, IntervalZeroNeverCommitsInsideAUserTransaction) {
  ASSERT_EQ(DB_trans_user_start(worker.get()), 0);
  for (int operation = 1; operation <= 4; ++operation) {
    insert(operation);
    ASSERT_EQ(DB_trans_auto_commit_control(worker.get()), 0);
  }
  EXPECT_EQ(committed_rows(), 0);
  int32_t interval = -1;
  EXPECT_EQ(DB_trans_get_autocommit(worker.get(), &interval), 0);
  EXPECT_EQ(interval, 0);
  ASSERT_EQ(DB_trans_user_commit(worker.get()), 0);
  EXPECT_EQ(committed_rows(), 4);
}

TEST_F(Transactions, BufferedWritesCountTowardTheInterval) {
  ASSERT_EQ(DB_trans_set_autocommit(worker.get(), 2), 0);
  std::vector<int32_t> due;
  for (int i = 0; i < 5; ++i) due.push_back(db_auto_commit_buffers(worker.get()));
  EXPECT_EQ(due, (std::vector<int32_t>{0, 1, 0, 1, 0}));
}

TEST_F(Transactions, AFailedCommitIsRecordedAsDbmsError) {
  DB_INSTANCE *instance = worker.get();
  OCISvcCtx *service = instance->svc;
  instance->svc = reinterpret_cast<OCISvcCtx *>(instance->err);  // a handle of the wrong kind
  EXPECT_EQ(DB_trans_updt_commit(instance), -51);
  EXPECT_EQ(instance->error.vlm_error, -51);
  EXPECT_EQ(DB_trans_updt_rollback(instance), -51);
  EXPECT_EQ(rollbacks, 0);
  instance->svc = service;
}

}  // namespace
}  // namespace vlmdb::test
