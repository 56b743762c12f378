// The session trace and the SQL trace on the live cluster: the rows a
// traced connection writes, the switch statements and the server test.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/instance.h"
#include "core/systables/shared_tables_create.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/trace/session_trace.h"

namespace vlmdb::test
{
namespace
{

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The test login's schema, where its trace tables live.
const std::string &schema()
{
  static const std::string name = lower(test_user());
  return name;
}

std::string session_rows(const std::string &columns, const std::string &where = "true")
{
  return superuser("SELECT string_agg(concat_ws(' ', " + columns + "), '|' ORDER BY session_id) " +
                   "FROM " + schema() + ".velmor_trace_session WHERE " + where);
}

std::string sql_rows(const std::string &where = "true")
{
  return superuser("SELECT string_agg(concat_ws(' ', user_id, sql_id, sql_type, text), '|' "
                   "ORDER BY user_id, sql_id) FROM " +
                   schema() + ".velmor_sql_trace WHERE " + where);
}

class SessionTraceTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    db.close();
  }
  // Opens the test login with VLMSERVERTRACE set to `level`.
  void open_traced(const char *level)
  {
    ScopedEnv trace("VLMSERVERTRACE", level);
    db.log = log.get();
    db.open_test_user();
  }
  // Runs a statement as a client's SQL would reach the layer: the switch
  // statements first, then prepare and execute. The status of the first
  // failing step.
  int32_t run(const std::string &text)
  {
    const char *sql = text.c_str();
    if (int32_t status = db_session_trace_parse_sql(db.get(), &sql); status != 0)
      return status;
    last_sql = sql;
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    int32_t status = db_sda_prepare_stmt(&sda, sql);
    if (status == 0)
      status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
    db_sda_free(&sda);
    return status;
  }

  CapturedLog log;
  Instance db;
  std::string last_sql;
};

TEST_F(SessionTraceTest, RunsAreNumberedAndTheirStatementsTraced)
{
  // Rows left by an earlier connection are emptied by the start.
  open_traced("1");
  ASSERT_NE(db->session_trace, nullptr);
  db.close();
  ASSERT_EQ(session_rows("session_id"), "1");
  open_traced("1");
  EXPECT_EQ(session_rows("session_id"), "");

  // Before any run nothing is traced at level 1.
  ASSERT_EQ(run("SELECT 7 FROM DUAL"), 0);
  EXPECT_EQ(sql_rows(), "");

  ASSERT_EQ(run("VLMSESSIONTRACE ON nightly"), 0);
  EXPECT_EQ(last_sql, "SELECT 1 FROM DUAL");
  EXPECT_EQ(db->session_trace->user_id, 100);
  EXPECT_EQ(db->session_trace->user_tag, "nightly");
  ASSERT_EQ(run("SELECT 8 FROM DUAL"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0) << db->error.err_msg1;
  EXPECT_EQ(last_sql, "SELECT 1 FROM DUAL");
  EXPECT_EQ(db->session_trace->level, 1);
  // The run's rows, committed with the connection's work: the replaced
  // switch statement and the traced select (the switch that ends the run
  // runs after it).
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(sql_rows("user_id = 100"), "100 1 1 SELECT 1 FROM DUAL|100 2 1 SELECT 8 FROM DUAL");
  // The run's session row carries its own counters and its tag.
  EXPECT_EQ(session_rows("session_id, user_tag, user_id, selects, execute, parse"),
            "1 nightly 100 2 2 2");

  // A second run; an ON inside a run keeps its number.
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  EXPECT_EQ(db->session_trace->user_id, 101);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  EXPECT_EQ(db->session_trace->user_id, 102);
  ASSERT_EQ(run("VLMSESSIONTRACE ON again"), 0);
  EXPECT_EQ(db->session_trace->user_id, 103);
  EXPECT_EQ(db->session_trace->user_tag, "again");

  // Lower case is an ordinary statement text.
  const char *text = "select 'vlmsessiontrace on' from dual";
  const char *sql = text;
  EXPECT_EQ(db_session_trace_parse_sql(db.get(), &sql), 0);
  EXPECT_EQ(sql, text);

  // The closing row: the run's tag, the session's totals are not written
  // at level 2, the current counters are.
  db.close();
  EXPECT_EQ(session_rows("session_id, user_id", "session_id > 2"), "3 103");
}

TEST_F(SessionTraceTest, SecondRunAfterFirstRowIsNumberedOnFromTheFirst)
{
  open_traced("1");
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  EXPECT_EQ(db->session_trace->user_id, 100); // no row written yet
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  EXPECT_EQ(db->session_trace->user_id, 101);
}

TEST_F(SessionTraceTest, SessionRowNeitherCommitsNorLosesPendingWork)
{
  open_traced("1");
  ASSERT_EQ(run("CREATE TABLE trace_pending (n int)"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("INSERT INTO trace_pending VALUES (1)"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0) << db->error.err_msg1;
  // The session row is there for everyone; the insert still waits for
  // the connection's own commit, and so do the run's SQL trace rows.
  EXPECT_EQ(session_rows("user_id, inserts"), "100 1");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() + ".trace_pending"), "0");
  EXPECT_EQ(sql_rows(), "");
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() + ".trace_pending"), "1");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() + ".velmor_sql_trace"), "2");

  // A rollback after a row takes the pending work and leaves the row.
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("INSERT INTO trace_pending VALUES (2)"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema() + ".trace_pending"), "1");
  EXPECT_EQ(session_rows("user_id"), "100|101");
  ASSERT_EQ(run("DROP TABLE trace_pending"), 0);
}

TEST_F(SessionTraceTest, LongTextsAndTagsAreCut)
{
  open_traced("1");
  const std::string tag(40, 't');
  ASSERT_EQ(run("VLMSESSIONTRACE ON " + tag), 0);
  EXPECT_EQ(db->session_trace->user_tag, tag.substr(0, 32));
  // A text of 5000 bytes whose 4000th byte ends a character of two (in
  // literals of less than 4000 bytes each).
  const std::string text = "SELECT '" + std::string(1990, 'x') + "' || '" + std::string(1994, 'x') +
                           "\xc3\xa9' || '" + std::string(1000, 'y') + "' FROM DUAL";
  ASSERT_EQ(run(text), 0) << db->error.err_msg1;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(superuser("SELECT octet_length(text) FROM " + schema() +
                      ".velmor_sql_trace WHERE sql_id = 2"),
            "3998");
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  EXPECT_EQ(session_rows("user_tag"), tag.substr(0, 32));
}

TEST_F(SessionTraceTest, LevelTwoFromTheStartTracesEveryStatement)
{
  open_traced("2");
  ASSERT_EQ(run("SELECT 5 FROM DUAL"), 0);
  ASSERT_EQ(run("SELECT 6 FROM DUAL"), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(sql_rows(), "0 0 1 SELECT 5 FROM DUAL|0 1 1 SELECT 6 FROM DUAL");
  db.close();
  // The closing row carries the current counters, and no run took place.
  EXPECT_EQ(session_rows("session_id, user_id, selects"), "1 0 2");
}

TEST_F(SessionTraceTest, ClosingRowCountsTheTraceStatementsAsFreed)
{
  open_traced("1");
  ASSERT_EQ(run("SELECT 1 FROM DUAL"), 0);
  const int32_t freed = db->session_trace->cursors_free;
  db.close();
  EXPECT_EQ(session_rows("cursors_free - " + std::to_string(freed)), "2");

  open_traced("1");
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  const int32_t freed_after_run = db->session_trace->cursors_free;
  db.close();
  EXPECT_EQ(session_rows("cursors_free - " + std::to_string(freed_after_run), "session_id = 2"),
            "3");
}

TEST_F(SessionTraceTest, FailedTraceRowFailsTheStatementAndGivesBackItsCursor)
{
  open_traced("1");
  const int32_t used = db->cursor_cache.cursors_used;
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  EXPECT_EQ(db->cursor_cache.cursors_used, used + 1); // the kept SQL trace insert
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  superuser("DROP TABLE " + schema() + ".velmor_sql_trace");
  EXPECT_EQ(run("SELECT 2 FROM DUAL"), -51);
  EXPECT_EQ(db->error.ext_error, 942);
  EXPECT_EQ(db->cursor_cache.cursors_used, used);
  EXPECT_EQ(db->session_trace->sql_insert_prepared, 0);
}

TEST_F(SessionTraceTest, TraceStatementsAreClosedOverTheBudget)
{
  OpenCursors budget(1); // a budget of no kept statements
  open_traced("1");
  const int32_t used = db->cursor_cache.cursors_used;
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("SELECT 3 FROM DUAL"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  EXPECT_EQ(db->cursor_cache.cursors_used, used);
  EXPECT_EQ(db->session_trace->sql_insert_prepared, 0);
  EXPECT_EQ(db->session_trace->session_insert_prepared, 0);
  // Prepared again at their next use.
  ASSERT_EQ(run("VLMSESSIONTRACE ON"), 0);
  ASSERT_EQ(run("VLMSESSIONTRACE OFF"), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(sql_rows(), "100 1 1 SELECT 1 FROM DUAL|100 2 1 SELECT 3 FROM DUAL|101 1 1 SELECT 1 "
                        "FROM DUAL");
  EXPECT_EQ(session_rows("user_id"), "100|101");
}

TEST_F(SessionTraceTest, TablesThatCannotBeEmptiedLeaveTracingOff)
{
  superuser("DROP TABLE " + schema() + ".velmor_sql_trace; CREATE VIEW " + schema() +
            ".velmor_sql_trace AS SELECT 1 AS n");
  open_traced("1");
  EXPECT_EQ(db->session_trace, nullptr);
  EXPECT_NE(log.text().find("db_session_trace_init:Error truncating table VELMOR_SQL_TRACE ("),
            std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find("Velmor Session Trace Aborted"), std::string::npos);
  db.close();
  superuser("DROP VIEW " + schema() + ".velmor_sql_trace");
}

class ServerTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    db_execute_ddlsql(admin.get(), "DROP TABLE lineages_modified", 0, DB_EXEC_RESET);
    const DB_SYSTAB_CONFIG config{};
    EXPECT_EQ(DBS_lineages_modified_create(admin.get(), &config), 0) << admin->error.err_msg1;
  }
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
  }

  CapturedLog log;
  Instance db;
};

TEST_F(ServerTest, LiveLinkPassesAndGoneLinkGives409)
{
  EXPECT_EQ(DB_instance_test_server(db.get()), 0) << db->error.err_msg1;
  superuser("SELECT pg_terminate_backend(" + scalar(db.get(), "SELECT pg_backend_pid() FROM DUAL") +
            ", 10000)");
  EXPECT_EQ(DB_instance_test_server(db.get()), -409);
  EXPECT_EQ(log.text().find("Error in testing server status"), std::string::npos);
}

TEST_F(ServerTest, OtherDatabaseErrorsAreLogged)
{
  // A read that fails on the server for a reason other than a lost link.
  superuser("ALTER TABLE vlm.lineages_modified RENAME TO lineages_elsewhere; "
            "CREATE VIEW vlm.lineages_modified AS SELECT -1 AS lineage_name, "
            "localtimestamp(0) + (1 / 0) * interval '1 day' AS time_last_modified; "
            "GRANT SELECT ON vlm.lineages_modified TO PUBLIC");
  EXPECT_EQ(DB_instance_test_server(db.get()), -51);
  EXPECT_EQ(db->error.ext_error, 1476);
  EXPECT_NE(log.text().find("Error in testing server status\n"), std::string::npos);
  superuser("DROP VIEW vlm.lineages_modified; "
            "ALTER TABLE vlm.lineages_elsewhere RENAME TO lineages_modified");
}

} // namespace
} // namespace vlmdb::test
