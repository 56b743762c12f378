// Oracle numbers for constraint, sequence and server-raised failures.
#include <algorithm>
#include <cctype>
#include <functional>

#include "oci_session.h"

namespace vlmoci::test::errors_test
{
namespace
{

class Errors : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    for (const char *sql :
         {"DROP TABLE t_child", "DROP TABLE t_parent", "DROP SEQUENCE s_errors"}) {
      a.execute(sql);
    }
    for (const char *sql :
         {"CREATE TABLE t_parent (id NUMBER(10) PRIMARY KEY, name VARCHAR2(8) NOT NULL)",
          "CREATE TABLE t_child (id NUMBER(10), parent NUMBER(10) REFERENCES t_parent (id))",
          "CREATE SEQUENCE s_errors", "INSERT INTO t_parent VALUES (1, 'one')",
          "INSERT INTO t_child VALUES (1, 1)"}) {
      ASSERT_EQ(a.execute(sql), OCI_SUCCESS) << sql << ": " << a.error_text();
    }
  }
  std::string schema() const
  {
    std::string name = test_user();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return name;
  }
};

TEST_F(Errors, EachFailureHasItsOracleNumber)
{
  run_as_superuser("CREATE OR REPLACE FUNCTION " + schema() +
                   ".fail_custom() RETURNS int LANGUAGE plpgsql AS $$ BEGIN "
                   "RAISE EXCEPTION 'ORA-20001: custom failure'; END $$");
  struct Case {
    const char *sql;
    int code;
    const char *text; // beginning of the text
  } cases[] = {
      {"INSERT INTO t_parent (id) VALUES (2)", 1400, "ORA-01400: cannot insert NULL into (\""},
      {"INSERT INTO t_child VALUES (2, 99)", 2291, "ORA-02291: integrity constraint ("},
      {"DELETE FROM t_parent", 2292, "ORA-02292: integrity constraint ("},
      {"SELECT s_errors.CURRVAL FROM DUAL", 8002, "ORA-08002: sequence S_ERRORS.CURRVAL"},
      {"ALTER TABLE t_parent ADD (name VARCHAR2(8))", 1430, "ORA-01430: column being added"},
      {"CREATE INDEX i_parent_name_2 ON t_parent (id)", 1408, "ORA-01408: such column list"},
      {"SELECT fail_custom() FROM DUAL", 20001, "ORA-20001: custom failure"},
      {"SELECT 1 / 0 FROM DUAL", 1476, "ORA-01476: divisor is equal to zero"},
      {"DROP VIEW t_parent", 942, "ORA-00942"},
      {"DROP INDEX no_such_sql_ix1", 1418, "ORA-01418: specified index does not exist"},
      {"GRANT SELECT ON t_parent TO no_such_role_38", 1917,
       "ORA-01917: user or role 'NO_SUCH_ROLE_38' does not exist"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(a.execute(c.sql, 1), OCI_ERROR) << c.sql;
    EXPECT_EQ(a.error_code(), c.code) << c.sql << ": " << a.error_text();
    EXPECT_EQ(a.error_text().rfind(c.text, 0), 0u) << a.error_text();
  }
  // None of the failures disturbed the rows.
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_child"),
            (std::vector<std::vector<std::string>>{{"1"}}));
}

// A deferred constraint fails at commit, however the commit is asked for:
// the transaction is rolled back (ORA-02091) and the constraint's error
// follows on the next line.
TEST_F(Errors, DeferredConstraintFailsAtCommitAndRollsBack)
{
  a.execute("DROP TABLE t_deferred");
  ASSERT_EQ(a.execute("CREATE TABLE t_deferred (id NUMBER(10), parent NUMBER(10) CONSTRAINT "
                      "t_deferred_fk REFERENCES t_parent (id) DEFERRABLE INITIALLY DEFERRED)"),
            OCI_SUCCESS)
      << a.error_text();
  std::string owner = test_user();
  std::transform(owner.begin(), owner.end(), owner.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  const std::string cause = "ORA-02291: integrity constraint (" + owner +
                            ".T_DEFERRED_FK) violated - parent key not found";
  struct Case {
    const char *name;
    std::function<sword()> commit;
  } cases[] = {
      {"COMMIT statement", [&] { return a.execute("COMMIT"); }},
      {"OCITransCommit", [&] { return OCITransCommit(a.svc, a.err, OCI_DEFAULT); }},
      {"commit on success",
       [&] { return a.execute("INSERT INTO t_child VALUES (3, 1)", 1, OCI_COMMIT_ON_SUCCESS); }},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(a.execute("INSERT INTO t_deferred VALUES (1, 99)"), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(c.commit(), OCI_ERROR) << c.name;
    EXPECT_EQ(a.error_code(), 2091) << c.name;
    EXPECT_EQ(a.error_text(), "ORA-02091: transaction rolled back\n" + cause) << c.name;
    EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_deferred"),
              (std::vector<std::vector<std::string>>{{"0"}}))
        << c.name;
  }
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_child"), (std::vector<std::vector<std::string>>{{"1"}}));
}

} // namespace
} // namespace vlmoci::test::errors_test
