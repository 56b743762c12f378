// Query cursors: rows come over as fetches ask for them, other statements
// run in between, commits keep the cursor and finished cursors go away; a
// query run again keeps its rows, counts and errors whatever its size.
#include <cstring>
#include <functional>
#include <memory>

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

  ub4 fetched() { return rows_of(a.stmt); }
  ub4 rows_of(OCIStmt* stmt) {
    ub4 rows = 0;
    OCIAttrGet(stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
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

// A query run again with new binds gives the same rows, row counts, errors
// and open cursors whether its rows fit the first fetch (it then runs from
// a prepared SELECT, no cursor declared) or not (it goes back to a cursor).
// Once its rows have passed the first fetch it stays a cursor: no later
// execute tries the prepared SELECT first and runs the query twice.
TEST_F(Cursors, AQueryRunAgainGivesTheSameRowsCountsAndErrorsWhateverItsSize) {
  // Rows in the order they were inserted: no sort computes every row first.
  const char* sql = "SELECT id, 10 / (id - :stop) FROM t_many WHERE id <= :n";
  OCIStmt* q = nullptr;  // the session's own handle serves its queries
  OCIHandleAlloc(a.env, reinterpret_cast<void**>(&q), OCI_HTYPE_STMT, 0, nullptr);
  const std::unique_ptr<OCIStmt, void (*)(OCIStmt*)> freed(
      q, [](OCIStmt* stmt) { OCIHandleFree(stmt, OCI_HTYPE_STMT); });
  ASSERT_EQ(OCIStmtPrepare(q, a.err, reinterpret_cast<const OraText*>(sql),
                           static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t n = 0, stop = 0;
  OCIBind* binds[2] = {};
  ASSERT_EQ(OCIBindByName(q, &binds[0], a.err, reinterpret_cast<const OraText*>(":n"), 2, &n,
                          sizeof n, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByName(q, &binds[1], a.err, reinterpret_cast<const OraText*>(":stop"), 5,
                          &stop, sizeof stop, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr,
                          OCI_DEFAULT),
            OCI_SUCCESS);
  const auto expect_bare = [&](bool bare) {
    EXPECT_EQ(a.query("SELECT COUNT(*) FROM pg_prepared_statements "
                      "WHERE statement LIKE 'SELECT * FROM (SELECT id, 10 /%) vlm_first_fetch LIMIT %'"),
              (std::vector<std::vector<std::string>>{{bare ? "1" : "0"}}));
  };
  OCIDefine* define = nullptr;
  ASSERT_EQ(OCIDefineByPos(q, &define, a.err, 1, ids, sizeof ids[0], SQLT_INT, nullptr,
                           nullptr, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  struct Case {
    int32_t n, stop;
    int32_t rows;        // rows read before the end or the error
    int execute_error;   // the execute's ORA number, 0 when it succeeds
    int fetch_error;     // the error of the fetch that reaches the failing row
    bool bare;           // the run ended with the bare SELECT prepared
  };
  const Case cases[] = {
      // A cursor that fits, then the prepared SELECT; one that fails runs
      // again as a cursor, whose error is the execute's.
      {5, 0, 5, 0, 0, false},        {5, 0, 5, 0, 0, true},      {3, 0, 3, 0, 0, true},
      {7, 3, 0, 1476, 0, false},     {4, 0, 4, 0, 0, false},     {3, 0, 3, 0, 0, true},
      // Rows past the first fetch: the rest come from the cursor, its error
      // with the fetch that reaches it; from then on it stays a cursor.
      {200, 150, 101, 0, 1476, false}, {250, 0, 250, 0, 0, false}, {3, 0, 3, 0, 0, false},
      {2, 0, 2, 0, 0, false},        {200, 50, 0, 1476, 0, false}, {7, 0, 7, 0, 0, false},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(++step));
    n = c.n;
    stop = c.stop;
    const sword executed = OCIStmtExecute(a.svc, q, a.err, 100, 0, nullptr, nullptr, OCI_DEFAULT);
    if (c.execute_error != 0) {
      EXPECT_EQ(executed, OCI_ERROR);
      EXPECT_EQ(a.error_code(), c.execute_error) << a.error_text();
      expect_bare(c.bare);
      continue;
    }
    ASSERT_TRUE(executed == OCI_SUCCESS || executed == OCI_NO_DATA) << a.error_text();
    int32_t last = 0;
    for (ub4 k = 0; k < rows_of(q); ++k) ASSERT_EQ(ids[k], ++last);
    sword status = executed;
    while (status == OCI_SUCCESS) {
      const ub4 before = rows_of(q);
      status = OCIStmtFetch(q, a.err, 100, OCI_FETCH_NEXT, OCI_DEFAULT);
      for (ub4 k = 0; k < rows_of(q) - before; ++k) ASSERT_EQ(ids[k], ++last);
    }
    EXPECT_EQ(last, c.rows);
    EXPECT_EQ(rows_of(q), static_cast<ub4>(c.rows));
    if (c.fetch_error != 0) {
      EXPECT_EQ(status, OCI_ERROR);
      EXPECT_EQ(a.error_code(), c.fetch_error) << a.error_text();
    } else {
      EXPECT_EQ(status, OCI_NO_DATA);
    }
    ASSERT_EQ(run_other("SELECT id FROM t_many WHERE id = 1"), OCI_SUCCESS);
    EXPECT_EQ(a.query("SELECT name FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%' AND name <> ''"),
              (std::vector<std::vector<std::string>>{}));
    expect_bare(c.bare);
  }
}

// A fetch that fails in a transaction that has only read: with another
// cursor of that transaction open, it undoes only itself and the other
// cursor reads on; as the transaction's only cursor, the transaction ends
// with it, and a cursor held over from a committed transaction reads on.
TEST_F(Cursors, AFetchThatFailsInAReadOnlyTransactionLosesOnlyItsCursor) {
  const char* failing = "SELECT id, 10 / (id - 150) FROM t_many WHERE id <= 300";
  int32_t others[5] = {};
  OCIDefine* define = nullptr;
  const auto fetch_other = [&]() {
    EXPECT_EQ(OCIStmtFetch(other, a.err, 5, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
  };
  const auto open_other = [&]() {
    ASSERT_EQ(run_other("SELECT id FROM t_many ORDER BY id"), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(OCIDefineByPos(other, &define, a.err, 1, others, sizeof others[0], SQLT_INT,
                             nullptr, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    fetch_other();
  };
  const auto fail_fetch = [&]() {
    ASSERT_EQ(a.execute(failing, 100), OCI_SUCCESS) << a.error_text();
    OCIDefine* id = nullptr;
    ASSERT_EQ(OCIDefineByPos(a.stmt, &id, a.err, 1, ids, sizeof ids[0], SQLT_INT, nullptr,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 100, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
    EXPECT_EQ(a.error_code(), 1476) << a.error_text();
  };
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held from a committed transaction" : "of the same transaction");
    if (held) {
      open_other();
      ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
      fail_fetch();
    } else {
      ASSERT_EQ(a.execute(failing, 100), OCI_SUCCESS) << a.error_text();
      open_other();
      EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 100, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
      EXPECT_EQ(a.error_code(), 1476) << a.error_text();
    }
    fetch_other();
    EXPECT_EQ(others[0], 7);
    EXPECT_EQ(OCIStmtFetch(other, a.err, 0, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  }
  ASSERT_EQ(a.execute("INSERT INTO t_many VALUES (0)", 1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_many"), (std::vector<std::vector<std::string>>{{"1001"}}));
}

// A query of DUAL alone comes whole with its execute and leaves no cursor;
// one that fails undoes only itself, the transaction's earlier work stays.
TEST_F(Cursors, AQueryOfDualAloneComesWithItsExecuteAndFailsAlone) {
  a.execute("DROP SEQUENCE s_dual");
  ASSERT_EQ(a.execute("CREATE SEQUENCE s_dual"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(run_other("INSERT INTO t_many VALUES (0)"), OCI_SUCCESS) << a.error_text();
  int32_t value = 0;
  for (int32_t expected = 1; expected <= 3; ++expected) {
    ASSERT_EQ(a.execute("SELECT s_dual.NEXTVAL FROM dual", 1), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(rows_of(a.stmt), 1u);
    OCIDefine* define = nullptr;
    ASSERT_EQ(a.execute("SELECT s_dual.NEXTVAL FROM dual", 0), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 1, &value, sizeof value, SQLT_INT, nullptr,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
    EXPECT_EQ(value, 2 * expected);
  }
  EXPECT_EQ(a.execute("SELECT s_no_such_sequence.NEXTVAL FROM dual", 1), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 2289) << a.error_text();
  EXPECT_EQ(a.query("SELECT name FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%' AND name <> ''"),
            (std::vector<std::vector<std::string>>{}));
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_many WHERE id = 0"),
            (std::vector<std::vector<std::string>>{{"1"}}));
}

// A query that takes sequence values takes one a row it gives, however
// often it runs and whatever its size: it is never run twice.
TEST_F(Cursors, AQueryTakingSequenceValuesTakesOneARowItGives) {
  a.execute("DROP SEQUENCE s_rows");
  ASSERT_EQ(a.execute("CREATE SEQUENCE s_rows"), OCI_SUCCESS) << a.error_text();
  const char* sql = "SELECT s_rows.NEXTVAL FROM t_many WHERE id <= :n";
  OCIStmt* q = nullptr;
  OCIHandleAlloc(a.env, reinterpret_cast<void**>(&q), OCI_HTYPE_STMT, 0, nullptr);
  const std::unique_ptr<OCIStmt, void (*)(OCIStmt*)> freed(
      q, [](OCIStmt* stmt) { OCIHandleFree(stmt, OCI_HTYPE_STMT); });
  ASSERT_EQ(OCIStmtPrepare(q, a.err, reinterpret_cast<const OraText*>(sql),
                           static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t n = 0;
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByName(q, &bind, a.err, reinterpret_cast<const OraText*>(":n"), 2, &n, sizeof n,
                          SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIDefine* define = nullptr;
  ASSERT_EQ(OCIDefineByPos(q, &define, a.err, 1, ids, sizeof ids[0], SQLT_INT, nullptr, nullptr,
                           nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t given = 0;
  for (const int32_t rows : {5, 5, 250, 3}) {
    n = rows;
    sword status = OCIStmtExecute(a.svc, q, a.err, 100, 0, nullptr, nullptr, OCI_DEFAULT);
    while (status == OCI_SUCCESS)
      status = OCIStmtFetch(q, a.err, 100, OCI_FETCH_NEXT, OCI_DEFAULT);
    ASSERT_EQ(status, OCI_NO_DATA) << a.error_text();
    given += rows;
  }
  EXPECT_EQ(a.query("SELECT s_rows.NEXTVAL FROM dual"),
            (std::vector<std::vector<std::string>>{{std::to_string(given + 1)}}));
}

}  // namespace
}  // namespace vlmoci::test::cursor_test
