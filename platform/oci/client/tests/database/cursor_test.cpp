// Query cursors: rows come over as fetches ask for them, other statements
// run in between, commits keep the cursor and finished cursors go away.
#include <cstring>
#include <functional>

#include "client/connection.h"
#include "client/handles.h"
#include "oci_session.h"

namespace vlmoci::test::cursor_test {
namespace {

class Cursors : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_many");
    ASSERT_EQ(a.execute("CREATE TABLE t_many (id NUMBER(10))"), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(a.execute("INSERT INTO t_many SELECT g FROM generate_series(1, 1000) g", 1,
                        OCI_COMMIT_ON_SUCCESS),
              OCI_SUCCESS)
        << a.error_text();
    OCIHandleAlloc(a.env, reinterpret_cast<void**>(&other), OCI_HTYPE_STMT, 0, nullptr);
  }
  void TearDown() override { OCIHandleFree(other, OCI_HTYPE_STMT); }

  // Prepares and executes `sql` on the second statement handle.
  sword run_other(const char* sql) {
    OCIStmtPrepare(other, a.err, reinterpret_cast<const OraText*>(sql),
                   static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT);
    return OCIStmtExecute(a.svc, other, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  }

  // Opens the query of all ids in order with a define of 300 integers.
  void open_ids() {
    ASSERT_EQ(a.execute("SELECT id FROM t_many ORDER BY id", 0), OCI_SUCCESS) << a.error_text();
    OCIDefine* define = nullptr;
    ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 1, ids, sizeof ids[0], SQLT_INT, nullptr,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
  }

  ub4 fetched() {
    ub4 rows = 0;
    OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
    return rows;
  }

  OCIStmt* other = nullptr;
  int32_t ids[300] = {};
};

TEST_F(Cursors, FetchesGoOnAcrossOtherStatementsAndCommitsAndSeeTheRowsOfTheExecute) {
  open_ids();
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 10, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[9], 10);
  ASSERT_EQ(run_other("INSERT INTO t_many VALUES (1001)"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);

  int32_t last = 10;
  sword status = OCI_SUCCESS;
  while (status == OCI_SUCCESS) {
    const ub4 before = fetched();
    status = OCIStmtFetch(a.stmt, a.err, 300, OCI_FETCH_NEXT, OCI_DEFAULT);
    for (ub4 k = 0; k < fetched() - before; ++k) ASSERT_EQ(ids[k], ++last);
  }
  EXPECT_EQ(status, OCI_NO_DATA);
  EXPECT_EQ(last, 1000);  // the row inserted after the execute is not seen
  EXPECT_EQ(fetched(), 1000u);
}

TEST_F(Cursors, FinishedCancelledAndReplacedCursorsAreClosed) {
  open_ids();
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 300, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  open_ids();  // executed again before the end
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 5, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 0, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);  // cancelled
  ASSERT_EQ(run_other("SELECT id FROM t_many WHERE id = 1"), OCI_SUCCESS);  // one row, read whole
  EXPECT_EQ(a.query("SELECT name FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%' AND name <> ''"),
            (std::vector<std::vector<std::string>>{}));
}

// A query read whole at its execute gives its cursor back; the next
// statement closes it, whatever ran in between, and runs as usual.
TEST_F(Cursors, ACursorReadWholeAtExecuteIsClosedByTheNextStatement) {
  struct Case {
    const char* between;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"commit", [&] { ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS); }},
      {"rollback", [&] { ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS); }},
      {"failed statement", [&] { ASSERT_EQ(run_other("SELECT no_such_column FROM t_many"), OCI_ERROR); }},
      {"ddl", [&] { ASSERT_EQ(a.execute("CREATE TABLE t_between (id NUMBER(10))"), OCI_SUCCESS); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    a.execute("DROP TABLE t_between");
    ASSERT_EQ(run_other("INSERT INTO t_many VALUES (0)"), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(run_other("SELECT id FROM t_many WHERE id = 1"), OCI_SUCCESS) << a.error_text();
    c.run();
    ASSERT_EQ(a.execute("INSERT INTO t_many VALUES (2000)"), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_many WHERE id = 2000"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(a.query("SELECT name FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%' AND name <> ''"),
              (std::vector<std::vector<std::string>>{}));
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
}

TEST_F(Cursors, RollbackOfTheExecutingTransactionEndsTheCursor) {
  ASSERT_EQ(run_other("INSERT INTO t_many VALUES (0)"), OCI_SUCCESS);
  open_ids();
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 3, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(ids[0], 0);
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 3, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1002);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_many"), (std::vector<std::vector<std::string>>{{"1000"}}));
}

// A query given back unread leaves no cursor for the commit to read: here
// one that would fail when read (the sequence has no current value yet).
TEST_F(Cursors, AQueryFreedUnreadFailsNeitherTheCommitNorTheNextDdl) {
  a.execute("DROP SEQUENCE s_unread");
  ASSERT_EQ(a.execute("CREATE SEQUENCE s_unread"), OCI_SUCCESS) << a.error_text();
  for (const char* end : {"commit", "ddl"}) {
    ASSERT_EQ(run_other("INSERT INTO t_many VALUES (0)"), OCI_SUCCESS) << a.error_text();
    OCIStmt* unread = nullptr;
    OCIHandleAlloc(a.env, reinterpret_cast<void**>(&unread), OCI_HTYPE_STMT, 0, nullptr);
    const char* sql = "SELECT s_unread.CURRVAL FROM dual";
    OCIStmtPrepare(unread, a.err, reinterpret_cast<const OraText*>(sql),
                   static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT);
    EXPECT_EQ(OCIStmtExecute(a.svc, unread, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << end;
    OCIHandleFree(unread, OCI_HTYPE_STMT);
    if (std::strcmp(end, "commit") == 0) {
      EXPECT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS) << a.error_text();
    } else {
      EXPECT_EQ(a.execute("DROP SEQUENCE s_unread"), OCI_SUCCESS) << a.error_text();
    }
  }
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_many WHERE id = 0"),
            (std::vector<std::vector<std::string>>{{"2"}}));
}

// A command ahead of the statement in its round trip fails (here the close
// of a cursor that is not there): the statement did not run and says so.
TEST_F(Cursors, AStatementSkippedByAFailedCommandAheadOfItReportsAnError) {
  a.svc->server->connection->close_exhausted_cursor("vlm_no_such_cursor");
  EXPECT_EQ(a.execute("INSERT INTO t_many VALUES (-1)"), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 600) << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO t_many VALUES (-2)", 1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT id FROM t_many WHERE id < 0"),
            (std::vector<std::vector<std::string>>{{"-2"}}));
}

}  // namespace
}  // namespace vlmoci::test::cursor_test
