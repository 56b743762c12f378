// Tables a session fills are kept plannable: after commits of many
// inserted rows their new pages are vacuumed, and they are analyzed each
// time they have doubled; rolled-back rows count for nothing.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::table_growth_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class TableGrowth : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_grown");
    ASSERT_EQ(a.execute("CREATE TABLE t_grown (id NUMBER(10) PRIMARY KEY, name VARCHAR2(20))"),
              OCI_SUCCESS)
        << a.error_text();
    // Only this session's upkeep counts.
    const std::unique_ptr<PGconn, decltype(&PQfinish)> pg(PQconnectdb(""), PQfinish);
    ASSERT_EQ(PQstatus(pg.get()), CONNECTION_OK) << PQerrorMessage(pg.get());
    const std::unique_ptr<PGresult, decltype(&PQclear)> off(
        PQexec(pg.get(), "DO $$ BEGIN EXECUTE format('ALTER TABLE %s SET (autovacuum_enabled = "
                         "off)', (SELECT oid::regclass FROM pg_class WHERE relname = 't_grown')); "
                         "END $$"),
        PQclear);
    ASSERT_EQ(PQresultStatus(off.get()), PGRES_COMMAND_OK) << PQerrorMessage(pg.get());
  }

  // Inserts ids first .. first + count - 1 in one statement and ends the
  // transaction with a commit or a rollback.
  void insert(int first, int count, bool commit) {
    const std::string sql = "INSERT INTO t_grown SELECT g, 'row ' || g FROM generate_series(" +
                            std::to_string(first) + ", " + std::to_string(first + count - 1) +
                            ") g";
    ASSERT_EQ(a.execute(sql), OCI_SUCCESS) << a.error_text();
    if (commit)
      ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS) << a.error_text();
    else
      ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS) << a.error_text();
  }

  // How often the table was vacuumed and analyzed (not by autovacuum).
  Rows state() {
    return a.query("SELECT vacuum_count, analyze_count FROM pg_stat_user_tables "
                   "WHERE relname = 't_grown'");
  }
};

TEST_F(TableGrowth, CommitsOfManyRowsVacuumAndAnalyzeTheTablesThatGrew) {
  struct Step {
    int count;
    bool commit;
    Rows expected;  // after the step
  };
  const Step steps[] = {
      {999, true, {{"0", "0"}}},    // too few rows: nothing done
      {500, false, {{"0", "0"}}},   // rolled back: they count for nothing
      {101, true, {{"1", "1"}}},    // 1,100 rows: vacuumed and analyzed
      {1000, true, {{"2", "1"}}},   // grown by 10% or more: vacuumed
      {200, true, {{"3", "2"}}},    // doubled since its analysis: analyzed again
      {200, true, {{"3", "2"}}},    // too little
  };
  int next = 1;
  int step = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++step));
    insert(next, s.count, s.commit);
    if (s.commit)
      next += s.count;
    EXPECT_EQ(state(), s.expected);
  }
}

}  // namespace
}  // namespace vlmoci::test::table_growth_test
