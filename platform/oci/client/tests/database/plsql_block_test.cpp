// Anonymous PL/SQL blocks: binds in and out, the package-call convention,
// autonomous transactions and the cost of running one block many times.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "client/connection.h"
#include "oci_session.h"

namespace vlmoci::test::plsql_block_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;

constexpr const char *kConvention =
    " :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE;"
    " :error_string := SQLERRM; END;";

class Blocks : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_block");
    ASSERT_EQ(
        a.execute("CREATE TABLE t_block (id NUMBER(10) PRIMARY KEY, note VARCHAR2(30), at DATE)"),
        OCI_SUCCESS)
        << a.error_text();
  }

  sword prepare(const std::string &sql)
  {
    return OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText *>(sql.c_str()),
                          static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT);
  }
  void bind(const char *name, void *value, sb4 size, ub2 type, sb2 *indicator = nullptr,
            ub2 *length = nullptr)
  {
    OCIBind *b = nullptr;
    ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(name),
                            static_cast<sb4>(std::strlen(name)), value, size, type, indicator,
                            length, nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }
  sword run()
  {
    return OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  }

  // Binds the convention's outputs, cleared.
  void bind_convention()
  {
    sql_code = 12345;
    std::memset(error_string, 0, sizeof error_string);
    bind(":sql_code", &sql_code, sizeof sql_code, SQLT_INT);
    bind(":error_string", error_string, sizeof error_string, SQLT_STR, &error_indicator);
  }

  int32_t sql_code = 0;
  char error_string[512] = {};
  sb2 error_indicator = 0;
};

TEST_F(Blocks, InOutAndInOutBindsComeBack)
{
  ASSERT_EQ(prepare("BEGIN :doubled := :given * 2; :total := :total + :given; END;"), OCI_SUCCESS)
      << a.error_text();
  int32_t given = 21, doubled = 0, total = 100;
  bind(":given", &given, sizeof given, SQLT_INT);
  bind(":doubled", &doubled, sizeof doubled, SQLT_INT);
  bind(":total", &total, sizeof total, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(given, 21);
  EXPECT_EQ(doubled, 42);
  EXPECT_EQ(total, 121);
  // Executed again, the values bound now are read.
  given = 1;
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(doubled, 2);
  EXPECT_EQ(total, 122);
}

TEST_F(Blocks, ApplicationErrorReachesTheConventionOutputsAndKeepsEarlierWork)
{
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'before')"), OCI_SUCCESS);
  ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ raise_application_error(-20049, 'x');") +
                    kConvention),
            OCI_SUCCESS)
      << a.error_text();
  bind_convention();
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(sql_code, -20049);
  EXPECT_STREQ(error_string, "ORA-20049: x");
  EXPECT_EQ(a.query("SELECT note FROM t_block"), (Rows{{"before"}}));
}

TEST_F(Blocks, SuccessGivesZeroAndServerErrorsGiveOracleNumbers)
{
  struct Case {
    const char *body;
    int32_t code;
    const char *message;
  };
  const Case cases[] = {
      {"INSERT INTO t_block (id) VALUES (1);", 0, ""},
      {"DECLARE n NUMBER; BEGIN SELECT id INTO n FROM t_block WHERE id = -1; END;", 100,
       "ORA-01403: no data found"},
      {"DECLARE n NUMBER := 0; BEGIN n := 1 / n; END;", -1476, "ORA-01476: divisor is equal to zero"},
      {"DECLARE n NUMBER := 0; BEGIN n := 1 / n; EXCEPTION WHEN ZERO_DIVIDE OR VALUE_ERROR THEN "
       "NULL; END;",
       0, ""},
      {"BEGIN INSERT INTO t_block (id) VALUES (1); INSERT INTO t_block (id) VALUES (1);"
       " EXCEPTION WHEN DUP_VAL_ON_INDEX THEN raise_application_error(-20254, 'exists'); END;",
       -20254, "ORA-20254: exists"},
      {"DECLARE missing EXCEPTION; other EXCEPTION; BEGIN RAISE missing;"
       " EXCEPTION WHEN other THEN NULL; WHEN missing THEN raise_application_error(-20255, "
       "'missing'); END;",
       -20255, "ORA-20255: missing"},
      {"DECLARE missing EXCEPTION; BEGIN RAISE missing; END;", 1, "User-Defined Exception"},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ ") + c.body + kConvention), OCI_SUCCESS)
        << c.body << ": " << a.error_text();
    bind_convention();
    ASSERT_EQ(run(), OCI_SUCCESS) << c.body << ": " << a.error_text();
    EXPECT_EQ(sql_code, c.code) << c.body;
    EXPECT_EQ(error_indicator < 0 ? std::string() : std::string(error_string), c.message) << c.body;
  }
}

TEST_F(Blocks, AnUnhandledUserDefinedExceptionIsOra06510)
{
  ASSERT_EQ(prepare("DECLARE missing EXCEPTION; BEGIN RAISE missing; END;"), OCI_SUCCESS);
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 6510) << a.error_text();
}

TEST_F(Blocks, MissingPackageOrConstantIsACompilationError)
{
  ASSERT_EQ(
      prepare(
          "BEGIN /* Velmor plsql */ :package_release := vlm.no_such_util.C_package_release; END;"),
      OCI_SUCCESS);
  ub2 release = 7;
  bind(":package_release", &release, sizeof release, 68);
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 6550) << a.error_text();

  ASSERT_EQ(
      prepare("BEGIN /* Velmor plsql */ :package_release := vlm.vlm_util.C_package_release; END;"),
      OCI_SUCCESS);
  bind(":package_release", &release, sizeof release, 68);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(release, 1014);
}

TEST_F(Blocks, CursorsLoopsAndDateArithmetic)
{
  const std::string at = "TO_DATE('2020-01-01 10:00:00', 'YYYY-MM-DD HH24:MI:SS')";
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note, at) VALUES (1, 'a', " + at + ")"),
            OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note, at) VALUES (2, 'b', " + at + ")"),
            OCI_SUCCESS);
  const char *block =
      "DECLARE CURSOR c (wanted IN NUMBER) IS SELECT note FROM t_block WHERE id >= wanted FOR "
      "UPDATE;"
      " v t_block.note%TYPE; seen VARCHAR2(30) := ''; total NUMBER := 0;"
      " a_second NUMBER := 1/(24 * 60 * 60); r SYS_REFCURSOR;"
      " BEGIN OPEN c (1); LOOP FETCH c INTO v; EXIT WHEN c%NOTFOUND; seen := seen || v; END LOOP;"
      " IF c%ISOPEN THEN CLOSE c; END IF;"
      " FOR row IN (SELECT id FROM t_block) LOOP total := total + row.id; END LOOP;"
      " OPEN r FOR SELECT note FROM t_block WHERE id = 2; FETCH r INTO v; CLOSE r;"
      " UPDATE t_block SET at = at + a_second WHERE id = 1;"
      " EXECUTE IMMEDIATE 'UPDATE t_block SET note = ''z'' WHERE id = 2';"
      " :result := seen || ':' || TO_CHAR(total) || ':' || v; END;";
  ASSERT_EQ(prepare(block), OCI_SUCCESS) << a.error_text();
  char result[64] = {};
  bind(":result", result, sizeof result, SQLT_STR);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_STREQ(result, "ab:3:b");
  EXPECT_EQ(a.query("SELECT note, TO_CHAR(at, 'YYYY-MM-DD HH24:MI:SS') FROM t_block ORDER BY id"),
            (Rows{{"a", "2020-01-01 10:00:01"}, {"z", "2020-01-01 10:00:00"}}));
}

TEST_F(Blocks, CompilationErrorsAreOra06550)
{
  const char *texts[] = {
      "BEGIN :x := ; END;",
      "DECLARE v NO_SUCH_TYPE; BEGIN NULL; END;",
      "DECLARE denied EXCEPTION; PRAGMA EXCEPTION_INIT(denied, -1031); BEGIN NULL; END;",
  };
  for (const char *text : texts) {
    sword status = prepare(text);
    if (status == OCI_SUCCESS) {
      int32_t x = 0;
      if (std::strstr(text, ":x"))
        bind(":x", &x, sizeof x, SQLT_INT);
      status = run();
    }
    EXPECT_EQ(status, OCI_ERROR) << text;
    EXPECT_EQ(a.error_code(), 6550) << text << ": " << a.error_text();
  }
}

TEST_F(Blocks, AutonomousBlockCommitsWhileTheCallerRollsBack)
{
  OciSession b;
  b.logon_test_user();
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */"
                    " INSERT INTO t_block (id, note) VALUES (:id, 'autonomous'); COMMIT;" +
                    std::string(kConvention).substr(0, std::strlen(kConvention) - 5) +
                    " ROLLBACK; END;"),
            OCI_SUCCESS)
      << a.error_text();
  int32_t id = 2;
  bind(":id", &id, sizeof id, SQLT_INT);
  bind_convention();
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(sql_code, 0) << error_string;
  EXPECT_EQ(b.query("SELECT note FROM t_block"), (Rows{{"autonomous"}}));
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.query("SELECT note FROM t_block"), (Rows{{"autonomous"}}));
}

// A block that only calls an autonomous procedure (the package-call
// convention around it) commits the procedure's row whatever the caller
// does next, and never the caller's pending work. With nothing pending (a
// sequence's values drawn are not) the call runs on the caller's own
// session, no second login; with a transaction open, elsewhere. Both
// kinds: a procedure with its owner's rights (which takes a loopback
// session itself) and one with the caller's (the call layer's autonomous
// session).
TEST_F(Blocks, AnAutonomousCallCommitsAloneWithOrWithoutACallersTransaction)
{
  OciSession b;
  b.logon_test_user();
  a.execute("DROP SEQUENCE t_block_ids");
  ASSERT_EQ(a.execute("CREATE SEQUENCE t_block_ids"), OCI_SUCCESS) << a.error_text();
  // The first value drawn is the one the server records at once.
  ASSERT_EQ(a.query("SELECT t_block_ids.NEXTVAL FROM DUAL"), (Rows{{"1"}}));
  const Rows own_pid = a.query("SELECT TO_CHAR(pg_backend_pid()) FROM DUAL");
  ASSERT_EQ(own_pid.size(), 1u);
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  constexpr const char *kPending = "INSERT INTO t_block (id, note) VALUES (1000, 'caller')";
  constexpr const char *kDraw =
      "DECLARE n NUMBER; BEGIN SELECT t_block_ids.NEXTVAL INTO n FROM DUAL; END;";
  struct Case {
    const char *rights;
    const char *before; // what the caller runs first, or nothing
  } cases[] = {{"", nullptr},
               {"", kDraw},
               {"", kPending},
               {"AUTHID CURRENT_USER ", nullptr},
               {"AUTHID CURRENT_USER ", kPending}};
  int32_t id = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.rights) + (c.before ? c.before : "nothing before"));
    ASSERT_EQ(a.execute(std::string("CREATE OR REPLACE PROCEDURE t_note (n IN NUMBER) ") +
                        c.rights +
                        "IS PRAGMA AUTONOMOUS_TRANSACTION; BEGIN INSERT INTO t_block (id, note)"
                        " SELECT n, TO_CHAR(pg_backend_pid()) FROM DUAL; COMMIT; END;"),
              OCI_SUCCESS)
        << a.error_text();
    ASSERT_EQ(a.execute("DELETE FROM t_block", 1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS);
    if (c.before)
      ASSERT_EQ(a.execute(c.before), OCI_SUCCESS) << a.error_text();
    const bool caller_pending = c.before == kPending;
    ASSERT_EQ(prepare("BEGIN /* Velmor plsql */ t_note (:id);" + std::string(kConvention)),
              OCI_SUCCESS)
        << a.error_text();
    ++id;
    bind(":id", &id, sizeof id, SQLT_INT);
    bind_convention();
    ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(sql_code, 0) << error_string;
    const Rows written = b.query("SELECT id, note FROM t_block");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0][0], std::to_string(id));
    EXPECT_EQ(written[0][1] == own_pid[0][0], !caller_pending) << written[0][1];
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(b.query("SELECT id FROM t_block"), (Rows{{std::to_string(id)}}));
  }
}

// Executed with an iteration count, a block runs once per row of its
// binds; a failing row undoes every row of the execution.
TEST_F(Blocks, IterationsRunTheBlockOncePerRow)
{
  OciSession b;
  b.logon_test_user();
  ASSERT_EQ(prepare("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */"
                    " INSERT INTO t_block (id, note) VALUES (:id, 'row'); COMMIT;"
                    " EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; "),
            OCI_SUCCESS)
      << a.error_text();
  int32_t ids[4] = {1, 2, 3, 1};
  bind(":id", ids, sizeof ids[0], SQLT_INT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  ub4 rows = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(b.query("SELECT id FROM t_block ORDER BY id"), (Rows{{"1"}, {"2"}, {"3"}}));
  ids[0] = 4;
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 4, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1) << a.error_text();
  EXPECT_EQ(b.query("SELECT count(*) FROM t_block"), (Rows{{"3"}}));
}

// A block that only runs one DML statement, executed with an iteration
// count, keeps the block's transaction rules and reports a failing row as
// the block run once does.
TEST_F(Blocks, ALoneStatementBlockKeepsTheBlocksTransactionAndErrors)
{
  OciSession b;
  b.logon_test_user();
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (10, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("BEGIN INSERT INTO t_block (id, note) VALUES (:id, 'row'); END;"), OCI_SUCCESS)
      << a.error_text();
  int32_t ids[3] = {1, 2, 3};
  sb2 indicators[3] = {0, 0, 0};
  bind(":id", ids, sizeof ids[0], SQLT_INT, indicators);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(b.query("SELECT count(*) FROM t_block"), (Rows{{"0"}})); // not committed

  // A NULL id in the second row: the error of the block run once, and only
  // the block's rows undone.
  ids[0] = 4;
  indicators[1] = -1;
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  const int32_t code = a.error_code();
  const std::string text = a.error_text();
  ids[0] = 5;
  indicators[0] = -1;
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(code, a.error_code());
  EXPECT_EQ(text, a.error_text());
  EXPECT_EQ(a.query("SELECT id FROM t_block ORDER BY id"), (Rows{{"1"}, {"2"}, {"3"}, {"10"}}));
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);

  // Its COMMIT commits the caller's work with the rows.
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (10, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("BEGIN INSERT INTO t_block (id, note) VALUES (:id, 'row'); COMMIT; END;"),
            OCI_SUCCESS)
      << a.error_text();
  int32_t more[2] = {7, 8};
  bind(":id", more, sizeof more[0], SQLT_INT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 2, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(b.query("SELECT id FROM t_block ORDER BY id"), (Rows{{"7"}, {"8"}, {"10"}}));
}

// The password opens the autonomous session once and is then forgotten: a
// lost autonomous session is reported, never opened again, and the caller's
// own session goes on.
TEST_F(Blocks, LostAutonomousSessionIsReportedNotReopened)
{
  const std::string block = "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN"
                            " INSERT INTO t_block (id, note) SELECT :id, TO_CHAR(pg_backend_pid())"
                            " FROM DUAL; COMMIT; END;";
  const auto autonomous_insert = [&](int32_t id) {
    EXPECT_EQ(prepare(block), OCI_SUCCESS) << a.error_text();
    bind(":id", &id, sizeof id, SQLT_INT);
    return run();
  };
  ASSERT_EQ(autonomous_insert(1), OCI_SUCCESS) << a.error_text();
  const Rows pid = a.query("SELECT note FROM t_block WHERE id = 1");
  ASSERT_EQ(pid.size(), 1u);
  run_as_superuser("SELECT pg_terminate_backend(" + pid[0][0] + ", 10000)");

  // The call that finds the session gone, then every call after.
  EXPECT_EQ(autonomous_insert(2), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 3113) << a.error_text();
  for (int32_t id : {3, 4}) {
    EXPECT_EQ(autonomous_insert(id), OCI_ERROR);
    EXPECT_EQ(a.error_code(), 3114) << a.error_text();
    EXPECT_NE(a.error_text().find("autonomous"), std::string::npos) << a.error_text();
  }
  EXPECT_EQ(a.query("SELECT count(*) FROM t_block"), (Rows{{"1"}}));
}

TEST_F(Blocks, OnlyTheMostRecentBlocksKeepTheirFunctions)
{
  const std::size_t blocks = Connection::kMaxBlockFunctions + 20;
  for (std::size_t k = 0; k < blocks; ++k) {
    ASSERT_EQ(prepare("BEGIN :x := " + std::to_string(k) + "; END;"), OCI_SUCCESS)
        << a.error_text();
    int32_t x = -1;
    bind(":x", &x, sizeof x, SQLT_INT);
    ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(x, static_cast<int32_t>(k));
  }
  EXPECT_EQ(a.query("SELECT count(*) FROM pg_catalog.pg_proc WHERE pronamespace = "
                    "pg_catalog.pg_my_temp_schema()"
                    " AND proname LIKE 'vlm\\_block\\_%' ESCAPE '\\'"),
            (Rows{{std::to_string(Connection::kMaxBlockFunctions)}}));
  // Each kept function has its prepared call; a dropped one's goes with it.
  EXPECT_EQ(a.query("SELECT count(*) FROM pg_catalog.pg_prepared_statements WHERE statement LIKE "
                    "'%vlm\\_block\\_%' ESCAPE '\\'"),
            (Rows{{std::to_string(Connection::kMaxBlockFunctions)}}));
  ASSERT_EQ(prepare("BEGIN :x := 0; END;"), OCI_SUCCESS)
      << a.error_text(); // the first, dropped: made again
  int32_t x = -1;
  bind(":x", &x, sizeof x, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(x, 0);
}

// A TRUNCATE in an autonomous block never waits for the caller, which
// waits for the block: a table the caller only read, or the server's
// upkeep holds, is emptied (Oracle's readers take no lock), one it wrote
// is ORA-00054 at once.
TEST_F(Blocks, AnAutonomousTruncateNeverWaitsForItsCaller)
{
  OciSession b;
  b.logon_test_user();
  for (const char *table : {"t_read", "t_upkeep"}) {
    b.execute(std::string("DROP TABLE ") + table);
    ASSERT_EQ(b.execute(std::string("CREATE TABLE ") + table + " (n NUMBER)"), OCI_SUCCESS)
        << b.error_text();
    ASSERT_EQ(b.execute(std::string("INSERT INTO ") + table + " VALUES (1)", 1,
                        OCI_COMMIT_ON_SUCCESS),
              OCI_SUCCESS);
  }
  // The caller's transaction writes t_block and reads t_read; a vacuum's
  // lock is held on t_upkeep.
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(a.query("SELECT COUNT(*) FROM t_read"), (Rows{{"1"}}));
  std::string schema = test_user();
  std::transform(schema.begin(), schema.end(), schema.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::unique_ptr<PGconn, decltype(&PQfinish)> upkeep(PQconnectdb(""), PQfinish);
  std::unique_ptr<PGresult, decltype(&PQclear)> locked(
      PQexec(upkeep.get(), ("BEGIN; LOCK TABLE " + schema +
                            ".t_upkeep IN SHARE UPDATE EXCLUSIVE MODE")
                               .c_str()),
      PQclear);
  ASSERT_EQ(PQresultStatus(locked.get()), PGRES_COMMAND_OK) << PQerrorMessage(upkeep.get());
  struct Case {
    const char *table;
    int error;
  } cases[] = {{"t_read", 0}, {"t_upkeep", 0}, {"t_block", 54}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    const auto start = std::chrono::steady_clock::now();
    auto truncated = std::async(std::launch::async, [&] {
      return a.execute(std::string("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN EXECUTE "
                                   "IMMEDIATE 'TRUNCATE TABLE ") +
                       c.table + "'; END;");
    });
    if (truncated.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the autonomous truncate waits for its caller";
      run_as_superuser("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE "
                       "wait_event_type = 'Lock' AND usename = lower('" + test_user() + "')");
    }
    const sword status = truncated.get();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(status, c.error == 0 ? OCI_SUCCESS : OCI_ERROR) << a.error_text();
    if (c.error != 0)
      EXPECT_EQ(a.error_code(), c.error);
  }
  upkeep.reset();
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_read"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT COUNT(*) FROM t_upkeep"), (Rows{{"0"}}));
  EXPECT_EQ(a.query("SELECT note FROM t_block"), (Rows{{"caller"}}));
}

TEST_F(Blocks, AutonomousBlockInCommitModeCommitsTheCallersWork)
{
  OciSession b;
  b.logon_test_user();
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN"
                    " INSERT INTO t_block (id, note) VALUES (2, 'autonomous'); COMMIT; END;"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(b.query("SELECT note FROM t_block ORDER BY id"), (Rows{{"caller"}, {"autonomous"}}));
}

TEST_F(Blocks, CommitAndRollbackInsideABlockEndTheCallersTransaction)
{
  struct Case {
    const char *body;
    Rows seen_by_other;  // right after the block
    Rows after_rollback; // after the caller then rolls back
  };
  const Case cases[] = {
      {"INSERT INTO t_block (id, note) VALUES (2, 'block'); COMMIT;",
       {{"block"}, {"caller"}},
       {{"block"}, {"caller"}}},
      {"INSERT INTO t_block (id, note) VALUES (2, 'block'); ROLLBACK;", {}, {}},
      {"INSERT INTO t_block (id, note) VALUES (2, 'block'); raise_application_error(-20001, 'no');"
       " EXCEPTION WHEN OTHERS THEN ROLLBACK;",
       {},
       {}},
      {"INSERT INTO t_block (id, note) VALUES (2, 'block');", {}, {}},
  };
  OciSession b;
  b.logon_test_user();
  for (const Case &c : cases) {
    ASSERT_EQ(a.execute("DELETE FROM t_block"), OCI_SUCCESS);
    ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'caller')"), OCI_SUCCESS);
    ASSERT_EQ(prepare(std::string("BEGIN ") + c.body + " END;"), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(run(), OCI_SUCCESS) << c.body << ": " << a.error_text();
    EXPECT_EQ(b.query("SELECT note FROM t_block ORDER BY note"), c.seen_by_other) << c.body;
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(a.query("SELECT note FROM t_block ORDER BY note"), c.after_rollback) << c.body;
  }
}

TEST_F(Blocks, ABlockMadeInARolledBackTransactionIsMadeAgain)
{
  ASSERT_EQ(prepare("BEGIN :n := :n + 1; END;"), OCI_SUCCESS) << a.error_text();
  int32_t n = 1;
  bind(":n", &n, sizeof n, SQLT_INT);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
  EXPECT_EQ(n, 3);
}

// A block whose handler catches every error runs its later calls without a
// savepoint: a failing row leaves the rows before it, and after the
// transaction is rolled back (however) its function is made again.
TEST_F(Blocks, AHandlerBlockKeepsEachRowsOutcomeAndOutlivesARollback)
{
  const char *ends[] = {"OCITransRollback", "ROLLBACK", "BEGIN ROLLBACK; END;"};
  for (const char *end : ends) {
    ASSERT_EQ(
        prepare(std::string("BEGIN /* Velmor plsql */ INSERT INTO t_block (id) VALUES (:id);") +
                kConvention),
        OCI_SUCCESS)
        << a.error_text();
    int32_t id = 0;
    bind(":id", &id, sizeof id, SQLT_INT);
    bind_convention();
    const std::pair<int32_t, int32_t> rows[] = {{1, 0}, {2, 0}, {1, -1}, {3, 0}}; // id, code
    for (const auto &[next, code] : rows) {
      id = next;
      ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
      EXPECT_EQ(sql_code, code) << end << " " << next << ": " << error_string;
    }
    if (std::string(end) == "OCITransRollback")
      ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    else
      ASSERT_EQ(a.execute(end), OCI_SUCCESS) << a.error_text();
    ASSERT_EQ(
        prepare(std::string("BEGIN /* Velmor plsql */ INSERT INTO t_block (id) VALUES (:id);") +
                kConvention),
        OCI_SUCCESS);
    bind(":id", &id, sizeof id, SQLT_INT);
    bind_convention();
    id = 5;
    ASSERT_EQ(run(), OCI_SUCCESS) << end << ": " << a.error_text();
    EXPECT_EQ(sql_code, 0) << end << ": " << error_string;
    EXPECT_EQ(a.query("SELECT id FROM t_block ORDER BY id"), (Rows{{"5"}})) << end;
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
}

// Executed with an iteration count, a handler block gives each row its own
// outputs: a row failing in the middle keeps its code and message, and the
// rows around it run and stay.
TEST_F(Blocks, AHandlerBlockRunManyTimesGivesEachRowItsOutputs)
{
  int32_t ids[5];
  char notes[5][8];
  int32_t codes[5];
  char messages[5][512];
  sb2 message_indicators[5];
  // The function is made, then undone by a rollback and made again, then
  // called as one known to exist.
  for (int32_t round = 0; round < 3; ++round) {
    ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ INSERT INTO t_block (id, note) "
                                  "VALUES (:id, :note); :note := 'kept';") +
                      kConvention),
              OCI_SUCCESS)
        << a.error_text();
    bind(":id", ids, sizeof ids[0], SQLT_INT);
    bind(":note", notes, sizeof notes[0], SQLT_STR);
    bind(":sql_code", codes, sizeof codes[0], SQLT_INT);
    bind(":error_string", messages, sizeof messages[0], SQLT_STR, message_indicators);
    const int32_t base = 10 * round;
    const int32_t round_ids[5] = {base + 1, base + 2, base + 1, base + 3, base + 4};
    std::copy(std::begin(round_ids), std::end(round_ids), ids); // the third repeats the first
    for (int row = 0; row < 5; ++row)
      std::snprintf(notes[row], sizeof notes[row], "%c", 'a' + row);
    std::fill(std::begin(codes), std::end(codes), 12345);
    std::fill(std::begin(message_indicators), std::end(message_indicators), sb2{-1});
    std::memset(messages, 0, sizeof messages);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 5, 0, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << round << ": " << a.error_text();
    for (int row = 0; row < 5; ++row) {
      const bool failing = row == 2;
      EXPECT_EQ(codes[row], failing ? -1 : 0) << round << " " << row;
      EXPECT_EQ(message_indicators[row] < 0, !failing) << round << " " << row;
      if (failing)
        EXPECT_EQ(std::string(messages[row]).rfind("ORA-00001", 0), 0u) << messages[row];
      EXPECT_STREQ(notes[row], failing ? "c" : "kept") << round << " " << row;
    }
    const auto id = [&](int32_t k) { return std::to_string(base + k); };
    EXPECT_EQ(a.query("SELECT id, note FROM t_block WHERE id > " + std::to_string(base) +
                      " ORDER BY id"),
              (Rows{{id(1), "a"}, {id(2), "b"}, {id(3), "d"}, {id(4), "e"}}))
        << round;
    if (round == 0)
      ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
}

// A cancel is caught by a WHEN OTHERS handler as any other error: the
// block answers ORA-01013 and the transaction keeps its earlier work, also
// for a block that runs without a savepoint.
TEST_F(Blocks, ACancelledHandlerBlockKeepsTheTransaction)
{
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'before')"), OCI_SUCCESS);
  const Rows pid = a.query("SELECT pg_backend_pid() FROM dual");
  ASSERT_EQ(pid.size(), 1u);
  ASSERT_EQ(
      prepare(std::string("BEGIN /* Velmor plsql */ FOR i IN 1 .. :rounds LOOP NULL; END LOOP;") +
              kConvention),
      OCI_SUCCESS)
      << a.error_text();
  int32_t rounds = 0;
  bind(":rounds", &rounds, sizeof rounds, SQLT_INT);
  bind_convention();
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text(); // the block's function now exists
  ASSERT_EQ(sql_code, 0) << error_string;
  rounds = 2000000000;
  std::thread canceller([&pid] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run_as_superuser("SELECT pg_cancel_backend(" + pid[0][0] + ")");
  });
  const auto start = std::chrono::steady_clock::now();
  const sword ran = run();
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ASSERT_EQ(ran, OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(sql_code, -1013) << error_string;
  EXPECT_EQ(a.query("SELECT note FROM t_block"), (Rows{{"before"}}));
}

// A handler whose own assignment can fail (SQLERRM into a number) keeps
// the savepoint: its failure undoes only the block.
TEST_F(Blocks, AHandlerThatCanFailUndoesOnlyItsBlock)
{
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'before')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("BEGIN IF :fail = 1 THEN raise_application_error(-20001, 'x'); END IF; "
                    "EXCEPTION WHEN OTHERS THEN :code := SQLERRM; END;"),
            OCI_SUCCESS);
  int32_t fail = 0, code = 0;
  bind(":fail", &fail, sizeof fail, SQLT_INT);
  bind(":code", &code, sizeof code, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  fail = 1;
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.query("SELECT note FROM t_block"), (Rows{{"before"}}));
}

TEST_F(Blocks, SqlRowCountFoundAndNotFoundFollowTheLastStatement)
{
  for (int id : {1, 2, 3}) {
    ASSERT_EQ(a.execute("INSERT INTO t_block (id) VALUES (" + std::to_string(id) + ")"),
              OCI_SUCCESS);
  }
  ASSERT_EQ(prepare("BEGIN UPDATE t_block SET note = 'x' WHERE id <= 2; :updated := SQL%ROWCOUNT;"
                    " IF SQL%FOUND THEN :found := 1; END IF;"
                    " DELETE FROM t_block WHERE id = 99; IF SQL%NOTFOUND THEN :missing := "
                    "SQL%ROWCOUNT; END IF;"
                    " EXECUTE IMMEDIATE 'DELETE FROM t_block'; :dynamic := SQL%ROWCOUNT; END;"),
            OCI_SUCCESS)
      << a.error_text();
  int32_t updated = -1, found = -1, missing = -1, dynamic = -1;
  bind(":updated", &updated, sizeof updated, SQLT_INT);
  bind(":found", &found, sizeof found, SQLT_INT);
  bind(":missing", &missing, sizeof missing, SQLT_INT);
  bind(":dynamic", &dynamic, sizeof dynamic, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(updated, 2);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(dynamic, 3);
}

TEST_F(Blocks, IndexByTableBindsGoInAndComeBack)
{
  ASSERT_EQ(prepare("BEGIN FOR i IN 1 .. :list.COUNT LOOP :total := :total + :list(i);"
                    " :list(i) := :list(i) * 10; END LOOP; :list(:list.COUNT + 1) := -1;"
                    " :joined := :names(1) || '/' || NVL(:names(2), '-') || '/' || :names(3);"
                    " IF :names.EXISTS(4) THEN :joined := 'four'; END IF; END;"),
            OCI_SUCCESS)
      << a.error_text();
  int32_t list[5] = {1, 2, 3, 0, 0};
  ub4 list_count = 3;
  int32_t total = 0;
  char names[3][8] = {"a\"b", "", "c,d\\"};
  sb2 name_indicators[3] = {0, -1, 0};
  ub4 name_count = 3;
  char joined[32] = {};
  OCIBind *b = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(":list"), 5, list,
                          sizeof list[0], SQLT_INT, nullptr, nullptr, nullptr, 5, &list_count,
                          OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(":names"), 6, names,
                          sizeof names[0], SQLT_STR, name_indicators, nullptr, nullptr, 3,
                          &name_count, OCI_DEFAULT),
            OCI_SUCCESS);
  bind(":total", &total, sizeof total, SQLT_INT);
  bind(":joined", joined, sizeof joined, SQLT_STR);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(total, 6);
  EXPECT_EQ(list_count, 4u);
  EXPECT_EQ(std::vector<int32_t>(list, list + 4), (std::vector<int32_t>{10, 20, 30, -1}));
  EXPECT_STREQ(joined, "a\"b/-/c,d\\");
  EXPECT_EQ(name_count, 3u);
  EXPECT_EQ(name_indicators[1], -1);

  // More elements than the host array holds is refused.
  list_count = 5;
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 6513) << a.error_text();
}

TEST_F(Blocks, ATableTooLongForItsHostArrayUndoesTheBlock)
{
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'before')"), OCI_SUCCESS);
  ASSERT_EQ(
      prepare("BEGIN INSERT INTO t_block (id, note) VALUES (2, 'block'); :list(3) := 3; END;"),
      OCI_SUCCESS)
      << a.error_text();
  int32_t list[2] = {1, 2};
  ub4 list_count = 2;
  OCIBind *b = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(":list"), 5, list,
                          sizeof list[0], SQLT_INT, nullptr, nullptr, nullptr, 2, &list_count,
                          OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 6513) << a.error_text();
  EXPECT_EQ(list_count, 2u);
  EXPECT_EQ(a.query("SELECT note FROM t_block ORDER BY id"), (Rows{{"before"}}));
}

TEST_F(Blocks, ForallRunsTheStatementForEachIndex)
{
  ASSERT_EQ(prepare("BEGIN FORALL indx IN:first .. :last INSERT INTO t_block (id, note)"
                    " VALUES (:ids(indx), :notes(indx)); :inserted := SQL%ROWCOUNT; END;"),
            OCI_SUCCESS)
      << a.error_text();
  int32_t ids[3] = {7, 8, 9}, first = 2, last = 3, inserted = 0;
  char notes[3][4] = {"x", "y", "z"};
  ub4 id_count = 3, note_count = 3;
  OCIBind *b = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(":ids"), 4, ids,
                          sizeof ids[0], SQLT_INT, nullptr, nullptr, nullptr, 3, &id_count,
                          OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText *>(":notes"), 6, notes,
                          sizeof notes[0], SQLT_STR, nullptr, nullptr, nullptr, 3, &note_count,
                          OCI_DEFAULT),
            OCI_SUCCESS);
  bind(":first", &first, sizeof first, SQLT_INT);
  bind(":last", &last, sizeof last, SQLT_INT);
  bind(":inserted", &inserted, sizeof inserted, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT id, note FROM t_block ORDER BY id"), (Rows{{"8", "y"}, {"9", "z"}}));
  EXPECT_EQ(inserted, 2); // the rows of every iteration
}

TEST_F(Blocks, DateMinusDateIsANumberOfDays)
{
  ASSERT_EQ(
      prepare(
          "DECLARE d1 DATE := TO_DATE('2020-01-01 00:00', 'YYYY-MM-DD HH24:MI');"
          " d2 DATE := TO_DATE('2020-01-03 12:00', 'YYYY-MM-DD HH24:MI'); n NUMBER;"
          " BEGIN n := d2 - d1; :days := n; IF d2 - d1 > 2 THEN :later := 1; END IF;"
          " :rounded := ROUND(d2 - d1); :hours := (d2 - d1) * 24; :shifted := d2 - d1 - 0.5; END;"),
      OCI_SUCCESS)
      << a.error_text();
  double days = 0;
  int32_t later = 0, rounded = 0, hours = 0, shifted = 0;
  bind(":days", &days, sizeof days, SQLT_FLT);
  bind(":later", &later, sizeof later, SQLT_INT);
  bind(":rounded", &rounded, sizeof rounded, SQLT_INT);
  bind(":hours", &hours, sizeof hours, SQLT_INT);
  bind(":shifted", &shifted, sizeof shifted, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_DOUBLE_EQ(days, 2.5);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(rounded, 3);
  EXPECT_EQ(hours, 60);
  EXPECT_EQ(shifted, 2);
  // Fetched as it is, the difference is a number of days too.
  EXPECT_EQ(
      a.query(
          "SELECT TO_DATE('2020-01-03 12:00', 'YYYY-MM-DD HH24:MI') - TO_DATE('2020-01-01', "
          "'YYYY-MM-DD'),"
          " TO_DATE('2020-01-01', 'YYYY-MM-DD') - TO_DATE('2020-01-01 06:00', 'YYYY-MM-DD HH24:MI')"
          " FROM DUAL"),
      (Rows{{"2.5", "-.25"}}));
}

TEST_F(Blocks, SubprogramsDefinedInTheDeclarationsAreCalled)
{
  ASSERT_EQ(
      prepare("DECLARE total NUMBER := 0;"
              " FUNCTION twice (n IN NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END twice;"
              " PROCEDURE note (note_id IN NUMBER, text IN VARCHAR2) IS"
              "   FUNCTION shout (s IN VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN UPPER(s); END;"
              " BEGIN INSERT INTO t_block (id, note) VALUES (note_id, shout(text)); END note;"
              " BEGIN note(1, 'one'); note(twice(2), 'four'); :result := twice(twice(5)); END;"),
      OCI_SUCCESS)
      << a.error_text();
  int32_t result = 0;
  bind(":result", &result, sizeof result, SQLT_INT);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(result, 20);
  EXPECT_EQ(a.query("SELECT id, note FROM t_block ORDER BY id"),
            (Rows{{"1", "ONE"}, {"4", "FOUR"}}));
}

TEST_F(Blocks, OneTextRunAThousandTimesIsTranslatedAndMadeOnce)
{
  ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ :n := :n + 1;") + kConvention),
            OCI_SUCCESS);
  int32_t n = 0;
  bind(":n", &n, sizeof n, SQLT_INT);
  bind_convention();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "1000 executions of one block: " << elapsed << " s\n";
  EXPECT_EQ(n, 1000);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM pg_proc WHERE proname LIKE 'vlm\\_block\\_%' ESCAPE '\\'"
                    " AND pronamespace = pg_my_temp_schema()"),
            (Rows{{"1"}}));
}

} // namespace
} // namespace vlmoci::test::plsql_block_test
