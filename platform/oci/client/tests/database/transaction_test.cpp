// Oracle's transaction semantics between two sessions.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "oci_session.h"

namespace vlmoci::test::transaction_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;

class TwoSessions : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    b.logon_test_user();
    a.execute("DROP TABLE t_pair");
    ASSERT_EQ(a.execute("CREATE TABLE t_pair (id NUMBER(10) PRIMARY KEY, note VARCHAR2(10))"),
              OCI_SUCCESS)
        << a.error_text();
  }
  OciSession b;
};

TEST_F(TwoSessions, FailedStatementUndoesOnlyItselfAndOthersSeeNothingBeforeCommit)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')"), OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (2, 'two')"), OCI_SUCCESS);
  EXPECT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'again')"), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1);
  EXPECT_EQ(a.error_text().substr(0, 30), "ORA-00001: unique constraint (");

  EXPECT_EQ(a.query("SELECT id FROM t_pair ORDER BY id"), (Rows{{"1"}, {"2"}}));
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"0"}}));
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"2"}}));
}

// Each failure undoes only its statement, again and again in one
// transaction, and so after DDL has committed and the session's statements
// are parsed again.
TEST_F(TwoSessions, EveryFailureUndoesOnlyItselfBeforeAndAfterDdl)
{
  for (int first : {1, 11}) {
    SCOPED_TRACE(first);
    for (int id : {first, first + 1}) {
      const std::string insert = "INSERT INTO t_pair VALUES (" + std::to_string(id) + ", 'x')";
      ASSERT_EQ(a.execute(insert), OCI_SUCCESS) << a.error_text();
      EXPECT_EQ(a.execute(insert), OCI_ERROR);
      EXPECT_EQ(a.error_code(), 1);
    }
    EXPECT_EQ(a.execute("UPDATE t_pair SET note = 'too long a note'"), OCI_ERROR);
    if (first == 1) {
      ASSERT_EQ(a.execute("CREATE TABLE t_other (x NUMBER)"), OCI_SUCCESS) << a.error_text();
      ASSERT_EQ(a.execute("DROP TABLE t_other"), OCI_SUCCESS) << a.error_text();
    }
  }
  EXPECT_EQ(a.query("SELECT id, note FROM t_pair ORDER BY id"),
            (Rows{{"1", "x"}, {"2", "x"}, {"11", "x"}, {"12", "x"}}));
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"2"}}));
}

TEST_F(TwoSessions, RowLockedByOneSessionGives54ToNowaitInTheOther)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  ASSERT_EQ(a.execute("UPDATE t_pair SET note = 'mine' WHERE id = 1"), OCI_SUCCESS);
  EXPECT_EQ(b.execute("SELECT id FROM t_pair WHERE id = 1 FOR UPDATE NOWAIT", 0), OCI_ERROR);
  EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.execute("SELECT id FROM t_pair WHERE id = 1 FOR UPDATE NOWAIT", 0), OCI_SUCCESS);
}

TEST_F(TwoSessions, WaitForALockedRowEndsWith30006AndLaterStatementsWaitAgain)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  ASSERT_EQ(a.execute("UPDATE t_pair SET note = 'mine' WHERE id = 1"), OCI_SUCCESS);
  ASSERT_EQ(b.execute("INSERT INTO t_pair VALUES (2, 'two')"), OCI_SUCCESS);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(b.execute("SELECT id FROM t_pair WHERE id = 1 FOR UPDATE WAIT 1", 0), OCI_ERROR);
  EXPECT_EQ(b.error_text(), "ORA-30006: resource busy; acquire with WAIT timeout expired");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // The failed statement undid only itself; the time limit went with it.
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair WHERE id = 2"), (Rows{{"1"}}));
  EXPECT_EQ(b.query("SELECT setting FROM pg_settings WHERE name = 'lock_timeout'"), (Rows{{"0"}}));
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.execute("SELECT id FROM t_pair WHERE id = 1 FOR UPDATE WAIT 1", 0), OCI_SUCCESS)
      << b.error_text();
  EXPECT_EQ(b.query("SELECT setting FROM pg_settings WHERE name = 'lock_timeout'"), (Rows{{"0"}}));
}

TEST_F(TwoSessions, DdlCommitsTheOpenTransaction)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')"), OCI_SUCCESS);
  a.execute("DROP TABLE t_other");
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"1"}}));
  // A failing DDL commits what came before it too.
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (2, 'two')"), OCI_SUCCESS);
  EXPECT_EQ(a.execute("CREATE TABLE t_pair (x NUMBER)"), OCI_ERROR);
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"2"}}));
}

// Oracle refuses DDL on a table another transaction has locked, at once;
// a session that only read the table does not hold it.
TEST_F(TwoSessions, DdlOnATableAnotherSessionLockedGives54AtOnce)
{
  ASSERT_EQ(b.execute("CREATE INDEX t_pair_note ON t_pair (note)"), OCI_SUCCESS) << b.error_text();
  const char *ddl[] = {"DROP TABLE t_pair", "ALTER TABLE t_pair ADD (extra NUMBER)",
                       "TRUNCATE TABLE t_pair", "CREATE INDEX t_pair_both ON t_pair (note, id)",
                       "DROP INDEX t_pair_note", "RENAME t_pair TO t_pair2"};
  for (const char *lock : {"INSERT INTO t_pair VALUES (1, 'one')",
                           "LOCK TABLE t_pair IN ROW SHARE MODE"}) {
    ASSERT_EQ(a.execute(lock), OCI_SUCCESS) << lock << ": " << a.error_text();
    for (const char *text : ddl) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(b.execute(text), OCI_ERROR) << text;
      EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"0"}}));
  EXPECT_EQ(b.execute("CREATE INDEX t_pair_both ON t_pair (note, id)"), OCI_SUCCESS) << b.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.execute("ALTER TABLE t_pair ADD (extra NUMBER)"), OCI_SUCCESS) << b.error_text();
}

TEST_F(TwoSessions, ArrayInsertKeepsTheRowsBeforeAFailingOne)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (3, 'three')"), OCI_SUCCESS);
  const char *sql = "INSERT INTO t_pair (id, note) VALUES (:id, :note)";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText *>(sql), std::strlen(sql),
                           OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t ids[5] = {1, 2, 3, 4, 5};
  char notes[5][4] = {"a", "b", "c", "d", "e"};
  OCIBind *b1 = nullptr, *b2 = nullptr;
  OCIBindByName(a.stmt, &b1, a.err, reinterpret_cast<const OraText *>(":id"), 3, ids, sizeof ids[0],
                SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  OCIBindByName(a.stmt, &b2, a.err, reinterpret_cast<const OraText *>(":note"), 5, notes,
                sizeof notes[0], SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 5, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1);
  ub4 rows = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(a.query("SELECT id, note FROM t_pair ORDER BY id"),
            (Rows{{"1", "a"}, {"2", "b"}, {"3", "three"}}));
}

// Locks that sessions other than b's hold on t_pair.
std::string locks_of_others(OciSession &b)
{
  const Rows rows = b.query("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'relation' "
                            "AND pid <> pg_backend_pid() AND relation = (SELECT oid FROM pg_class "
                            "WHERE relname = 't_pair' AND pg_table_is_visible(oid))");
  return rows.empty() ? "" : rows[0][0];
}

// A table lock another session holds refuses NOWAIT at once when the modes
// conflict; one that does not conflict is taken and kept to the commit, and
// the session's lock timeout is what it was.
TEST_F(TwoSessions, TableLockNowaitIsRefusedOnlyByAConflictingLock)
{
  struct Case {
    const char *held;
    const char *asked;
    bool refused;
  };
  const Case cases[] = {
      {"LOCK TABLE t_pair IN ROW SHARE MODE", "LOCK TABLE t_pair IN EXCLUSIVE MODE NOWAIT", true},
      {"LOCK TABLE t_pair IN ROW SHARE MODE", "LOCK TABLE t_pair IN SHARE MODE NOWAIT", false},
      {"INSERT INTO t_pair VALUES (1, 'one')", "LOCK TABLE t_pair IN SHARE MODE NOWAIT", true},
      {"INSERT INTO t_pair VALUES (1, 'one')", "LOCK TABLE t_pair IN ROW EXCLUSIVE MODE NOWAIT",
       false},
      {"LOCK TABLE t_pair IN SHARE MODE", "LOCK TABLE t_pair IN SHARE UPDATE MODE NOWAIT", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.held) + " / " + c.asked);
    ASSERT_EQ(a.execute(c.held), OCI_SUCCESS) << a.error_text();
    const auto start = std::chrono::steady_clock::now();
    if (c.refused) {
      EXPECT_EQ(b.execute(c.asked), OCI_ERROR);
      EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    } else {
      EXPECT_EQ(b.execute(c.asked), OCI_SUCCESS) << b.error_text();
      EXPECT_EQ(locks_of_others(a), "1");
    }
    EXPECT_EQ(b.query("SELECT setting FROM pg_settings WHERE name = 'lock_timeout'"),
              (Rows{{"0"}}));
    ASSERT_EQ(OCITransRollback(b.svc, b.err, OCI_DEFAULT), OCI_SUCCESS);
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"0"}}));
}

// An object created while another session's creation of the same name is
// still open: once that one commits, the name is in use. A table's name
// meets the other's row type first, an index's the other's relation.
TEST_F(TwoSessions, ACreationRacingAnotherOfTheSameNameFindsTheNameUsed)
{
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg(PQconnectdb(""), PQfinish);
  ASSERT_EQ(PQstatus(pg.get()), CONNECTION_OK) << PQerrorMessage(pg.get());
  std::string schema = a.query("SELECT USER FROM DUAL").at(0).at(0);
  std::transform(schema.begin(), schema.end(), schema.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto run = [&](const std::string &text) {
    PGresult *result = PQexec(pg.get(), text.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
  };
  ASSERT_EQ(a.execute("CREATE TABLE t_other (x NUMBER)"), OCI_SUCCESS) << a.error_text();
  struct Case {
    std::string held;  // the first creation, left open
    const char *racing;
    const char *drop;
  };
  const Case cases[] = {
      {"CREATE TABLE " + schema + ".t_race (x integer)", "CREATE TABLE t_race (x NUMBER)",
       "DROP TABLE t_race"},
      {"CREATE INDEX t_race_ix ON " + schema + ".t_pair (note)",
       "CREATE INDEX t_race_ix ON t_other (x)", "DROP INDEX t_race_ix"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.racing);
    ASSERT_TRUE(run("BEGIN"));
    ASSERT_TRUE(run(c.held)) << PQerrorMessage(pg.get());
    sword created = OCI_SUCCESS;
    std::thread racing([&] { created = b.execute(c.racing); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(run("COMMIT"));
    racing.join();
    EXPECT_EQ(created, OCI_ERROR);
    EXPECT_EQ(b.error_text(), "ORA-00955: name is already used by an existing object");
    EXPECT_EQ(a.execute(c.drop), OCI_SUCCESS) << a.error_text();
  }
  EXPECT_EQ(a.execute("DROP TABLE t_other"), OCI_SUCCESS) << a.error_text();
}

// A query on its own statement handle, left open after its first rows.
class OpenCursor
{
public:
  OpenCursor(OciSession &s, const std::string &sql) : s_(s)
  {
    OCIHandleAlloc(s.env, reinterpret_cast<void **>(&stmt_), OCI_HTYPE_STMT, 0, nullptr);
    OCIStmtPrepare(stmt_, s.err, reinterpret_cast<const OraText *>(sql.c_str()),
                   static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT);
    OCIDefine *define = nullptr;
    OCIDefineByPos(stmt_, &define, s.err, 1, &value_, sizeof value_, SQLT_INT, nullptr, nullptr,
                   nullptr, OCI_DEFAULT);
    executed_ = OCIStmtExecute(s.svc, stmt_, s.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  }
  ~OpenCursor()
  {
    close();
  }
  sword executed() const
  {
    return executed_;
  }
  int32_t value() const
  {
    return value_;
  }
  sword fetch()
  {
    return OCIStmtFetch(stmt_, s_.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
  }
  void close()
  {
    if (stmt_)
      OCIHandleFree(stmt_, OCI_HTYPE_STMT);
    stmt_ = nullptr;
  }

private:
  OciSession &s_;
  OCIStmt *stmt_ = nullptr;
  int32_t value_ = 0;
  sword executed_ = OCI_ERROR;
};

// PostgreSQL keeps a read lock to the transaction's end; Oracle takes none.
// A transaction that only read ends with its last cursor, however the
// cursor ended, and the other session's DDL goes through at once.
TEST_F(TwoSessions, ASessionThatReadATableToItsEndLeavesItToOtherSessionsDdl)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (2, 'two')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  // Rows fetched one by one to the end; all rows with the execute.
  EXPECT_EQ(a.query("SELECT id FROM t_pair ORDER BY id"), (Rows{{"1"}, {"2"}}));
  EXPECT_EQ(locks_of_others(b), "0");
  ASSERT_EQ(a.execute("SELECT id FROM t_pair", 10), OCI_NO_DATA) << a.error_text();
  EXPECT_EQ(locks_of_others(b), "0");
  // Run again, the same statement is a prepared SELECT of its first fetch.
  ASSERT_EQ(a.execute("SELECT id FROM t_pair", 10), OCI_NO_DATA) << a.error_text();
  EXPECT_EQ(locks_of_others(b), "0");

  // Two cursors: the transaction ends with the second to end, not before.
  {
    OpenCursor first(a, "SELECT id FROM t_pair ORDER BY id");
    ASSERT_EQ(first.executed(), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(first.value(), 1);
    EXPECT_EQ(a.query("SELECT note FROM t_pair ORDER BY id"), (Rows{{"one"}, {"two"}}));
    EXPECT_NE(locks_of_others(b), "0");
    ASSERT_EQ(first.fetch(), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(first.value(), 2);
    EXPECT_NE(locks_of_others(b), "0");
    EXPECT_EQ(first.fetch(), OCI_NO_DATA);
    EXPECT_EQ(locks_of_others(b), "0");
  }
  // A cursor given back before its end.
  {
    OpenCursor left(a, "SELECT id FROM t_pair ORDER BY id");
    ASSERT_EQ(left.executed(), OCI_SUCCESS) << a.error_text();
    EXPECT_NE(locks_of_others(b), "0");
    left.close();
    EXPECT_EQ(locks_of_others(b), "0");
  }

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(b.execute("DROP TABLE t_pair"), OCI_SUCCESS) << b.error_text();
  EXPECT_EQ(b.execute("CREATE TABLE t_pair (id NUMBER(10), extra VARCHAR2(10))"), OCI_SUCCESS)
      << b.error_text();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(a.execute("INSERT INTO t_pair (id, extra) VALUES (3, 'new')"), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT id, extra FROM t_pair"), (Rows{{"3", "new"}}));
}

// A cursor left open keeps its table's read lock: the other session's DDL
// is refused at once rather than waiting for the cursor's next fetch, and
// goes through once the cursor is given back.
TEST_F(TwoSessions, DdlOnATableWhoseCursorAnotherSessionLeftOpenGives54AtOnce)
{
  for (int id : {1, 2})
    ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (" + std::to_string(id) + ", 'x')", 1,
                        OCI_COMMIT_ON_SUCCESS),
              OCI_SUCCESS);
  OpenCursor open(a, "SELECT id FROM t_pair ORDER BY id");
  ASSERT_EQ(open.executed(), OCI_SUCCESS) << a.error_text();
  for (const char *text : {"DROP TABLE t_pair", "ALTER TABLE t_pair ADD (extra NUMBER)",
                           "TRUNCATE TABLE t_pair"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(b.execute(text), OCI_ERROR) << text;
    EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  ASSERT_EQ(open.fetch(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(open.value(), 2);
  open.close();
  EXPECT_EQ(b.execute("DROP TABLE t_pair"), OCI_SUCCESS) << b.error_text();
}

// A block that opened the transaction and wrote or locked nothing ends it,
// as a query that only read does (or drew a sequence's values, which no
// rollback takes back, or asked in vain for a lock); one that wrote or
// locked keeps it.
TEST_F(TwoSessions, ABlockThatOnlyReadEndsItsTransaction)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  a.execute("DROP SEQUENCE t_pair_ids");
  ASSERT_EQ(a.execute("CREATE SEQUENCE t_pair_ids"), OCI_SUCCESS) << a.error_text();
  // The first value drawn is the one the server records at once.
  ASSERT_EQ(a.query("SELECT t_pair_ids.NEXTVAL FROM DUAL"), (Rows{{"1"}}));
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  // A lock b holds for its session, which a's requests do not get.
  ASSERT_EQ(b.execute("DECLARE h VARCHAR2(128); s INTEGER; BEGIN DBMS_LOCK.ALLOCATE_UNIQUE "
                      "('t_pair_busy', h); s := DBMS_LOCK.REQUEST (h, DBMS_LOCK.X_MODE, 0, FALSE); "
                      "END;"),
            OCI_SUCCESS)
      << b.error_text();
  struct Case {
    const char *block;
    bool keeps;     // the transaction stays open with its locks
    bool row_lock;  // among them id 1's row lock
  };
  const Case cases[] = {
      {"DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM t_pair; END;", false, false},
      {"DECLARE n VARCHAR2(10); BEGIN FOR r IN (SELECT note FROM t_pair) LOOP n := r.note; "
       "END LOOP; END;",
       false, false},
      {"DECLARE n NUMBER; BEGIN SELECT t_pair_ids.NEXTVAL INTO n FROM DUAL; SELECT COUNT(*) "
       "INTO n FROM t_pair; END;",
       false, false},
      {"BEGIN UPDATE t_pair SET note = 'uno' WHERE id = 1; END;", true, true},
      {"DECLARE n NUMBER; BEGIN SELECT id INTO n FROM t_pair WHERE id = 1 FOR UPDATE; END;",
       true, true},
      {"BEGIN EXECUTE IMMEDIATE 'LOCK TABLE t_pair IN SHARE MODE'; END;", true, false},
      // A lock to be released at commit keeps the transaction once granted.
      {"DECLARE h VARCHAR2(128); s INTEGER; BEGIN DBMS_LOCK.ALLOCATE_UNIQUE ('t_pair_free', h); "
       "s := DBMS_LOCK.REQUEST (h, DBMS_LOCK.X_MODE, 0, TRUE); SELECT COUNT(*) INTO s FROM "
       "t_pair; END;",
       true, false},
      {"DECLARE h VARCHAR2(128); s INTEGER; BEGIN DBMS_LOCK.ALLOCATE_UNIQUE ('t_pair_busy', h); "
       "s := DBMS_LOCK.REQUEST (h, DBMS_LOCK.X_MODE, 0, TRUE); SELECT COUNT(*) INTO s FROM "
       "t_pair; END;",
       false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    for (int run = 0; run < 2; ++run) { // made, then only called
      ASSERT_EQ(a.execute(c.block), OCI_SUCCESS) << a.error_text();
      if (c.keeps) {
        EXPECT_NE(locks_of_others(b), "0");
        if (c.row_lock) {
          EXPECT_EQ(b.execute("SELECT id FROM t_pair WHERE id = 1 FOR UPDATE NOWAIT"), OCI_ERROR);
          EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
        }
        ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
      }
      EXPECT_EQ(locks_of_others(b), "0");
    }
  }
  EXPECT_EQ(a.query("SELECT note FROM t_pair"), (Rows{{"one"}}));
  ASSERT_EQ(a.execute(cases[0].block), OCI_SUCCESS) << a.error_text();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(b.execute("DROP TABLE t_pair"), OCI_SUCCESS) << b.error_text();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A lock the session holds across its transactions (as each worker holds
// its connection's) leaves a block that only read free to end its
// transaction; a lock released at commit keeps the transaction to it.
TEST_F(TwoSessions, OnlyLocksReleasedAtCommitKeepAReadingBlocksTransaction)
{
  const char *read = "DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM t_pair; END;";
  ASSERT_EQ(a.execute("DECLARE s INTEGER; BEGIN s := DBMS_LOCK.REQUEST(4242, DBMS_LOCK.X_MODE, "
                      "0, FALSE); END;"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute(read), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(locks_of_others(b), "0");
  ASSERT_EQ(a.execute("DECLARE s INTEGER; n NUMBER; BEGIN s := DBMS_LOCK.REQUEST(4243, "
                      "DBMS_LOCK.X_MODE, 0, TRUE); SELECT COUNT(*) INTO n FROM t_pair; END;"),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_NE(locks_of_others(b), "0");
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  // The mark goes with the transaction: the next one ends again.
  ASSERT_EQ(a.execute(read), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(locks_of_others(b), "0");
  ASSERT_EQ(a.execute("DECLARE s INTEGER; BEGIN s := DBMS_LOCK.RELEASE(4242); END;"),
            OCI_SUCCESS)
      << a.error_text();
}

// A transaction that did anything but read keeps to its commit: its locks
// stay, and so do its savepoints and settings.
TEST_F(TwoSessions, ATransactionThatDidMoreThanReadDoesNotEndByItself)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  struct Case {
    const char *first;   // opens the transaction
    const char *after;   // succeeds only in the same transaction
  };
  const Case cases[] = {
      {"INSERT INTO t_pair VALUES (2, 'two')", "ROLLBACK TO SAVEPOINT kept"},
      {"UPDATE t_pair SET note = 'uno'", "ROLLBACK TO SAVEPOINT kept"},
      {"SELECT id FROM t_pair FOR UPDATE", "ROLLBACK TO SAVEPOINT kept"},
      {"LOCK TABLE t_pair IN SHARE MODE", "ROLLBACK TO SAVEPOINT kept"},
      {"BEGIN NULL; END;", "ROLLBACK TO SAVEPOINT kept"},
      {"SAVEPOINT kept", "ROLLBACK TO SAVEPOINT kept"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(a.execute(c.first), OCI_SUCCESS) << a.error_text();
    if (std::strncmp(c.first, "SAVEPOINT", 9) != 0)
      ASSERT_EQ(a.execute("SAVEPOINT kept"), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{c.first[0] == 'I' ? "2" : "1"}}));
    EXPECT_NE(locks_of_others(b), "0");
    EXPECT_EQ(a.execute(c.after), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(locks_of_others(b), "0");
  }
  // A serializable transaction's snapshot holds to its end.
  ASSERT_EQ(a.execute("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"1"}}));
  ASSERT_EQ(b.execute("INSERT INTO t_pair VALUES (2, 'two')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"1"}}));
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"2"}}));
}

// LOCK TABLE modes held by one session against those another asks for
// with NOWAIT: Oracle's table of conflicts.
TEST_F(TwoSessions, LockTableModesConflictAsOraclesDo)
{
  const char *modes[] = {"ROW SHARE", "ROW EXCLUSIVE", "SHARE", "SHARE ROW EXCLUSIVE",
                         "EXCLUSIVE"};
  // conflicts[held][asked]
  const bool conflicts[5][5] = {{false, false, false, false, true},
                                {false, false, true, true, true},
                                {false, true, false, true, true},
                                {false, true, true, true, true},
                                {true, true, true, true, true}};
  for (int held = 0; held < 5; ++held) {
    ASSERT_EQ(a.execute(std::string("LOCK TABLE t_pair IN ") + modes[held] + " MODE"), OCI_SUCCESS)
        << a.error_text();
    for (int asked = 0; asked < 5; ++asked) {
      SCOPED_TRACE(std::string(modes[held]) + " held, " + modes[asked] + " asked");
      const std::string lock = std::string("LOCK TABLE t_pair IN ") + modes[asked] + " MODE NOWAIT";
      if (conflicts[held][asked]) {
        EXPECT_EQ(b.execute(lock), OCI_ERROR);
        EXPECT_EQ(b.error_text(), "ORA-00054: resource busy and acquire with NOWAIT specified");
      } else {
        EXPECT_EQ(b.execute(lock), OCI_SUCCESS) << b.error_text();
      }
      ASSERT_EQ(OCITransRollback(b.svc, b.err, OCI_DEFAULT), OCI_SUCCESS);
    }
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
  // A table locked SHARE is read by others and locked for update by none.
  ASSERT_EQ(a.execute("LOCK TABLE t_pair IN SHARE MODE"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_pair"), (Rows{{"0"}}));
  EXPECT_EQ(b.execute("SELECT id FROM t_pair FOR UPDATE NOWAIT", 0), OCI_SUCCESS) << b.error_text();
  ASSERT_EQ(OCITransRollback(b.svc, b.err, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
}

// SERIALIZABLE and READ ONLY transactions read the data as it was when
// they began; a serializable one that updates a row another transaction
// changed and committed since then fails with ORA-08177.
TEST_F(TwoSessions, SerializableAndReadOnlyTransactionsReadAsOfTheirStart)
{
  ASSERT_EQ(a.execute("INSERT INTO t_pair VALUES (1, 'one')", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  int next = 2;
  for (const char *set : {"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE",
                          "SET TRANSACTION READ ONLY"}) {
    SCOPED_TRACE(set);
    ASSERT_EQ(a.execute(set), OCI_SUCCESS) << a.error_text();
    const std::string insert = "INSERT INTO t_pair VALUES (" + std::to_string(next++) + ", 'b')";
    ASSERT_EQ(b.execute(insert, 1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS) << b.error_text();
    EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_pair"), (Rows{{std::to_string(next - 2)}}));
    ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
  ASSERT_EQ(a.execute("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT note FROM t_pair WHERE id = 1"), (Rows{{"one"}}));
  ASSERT_EQ(b.execute("UPDATE t_pair SET note = 'b' WHERE id = 1", 1, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS);
  EXPECT_EQ(a.execute("UPDATE t_pair SET note = 'other' WHERE id = 2"), OCI_SUCCESS);
  EXPECT_EQ(a.execute("UPDATE t_pair SET note = 'a' WHERE id = 1"), OCI_ERROR);
  EXPECT_EQ(a.error_text(), "ORA-08177: can't serialize access for this transaction");
  // The failed statement undid only itself.
  EXPECT_EQ(a.query("SELECT note FROM t_pair WHERE id = 2"), (Rows{{"other"}}));
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT note FROM t_pair WHERE id = 1"), (Rows{{"b"}}));
}

} // namespace
} // namespace vlmoci::test::transaction_test
