// The orasql command: statements from standard input, one result line each.
#include <cstdio>
#include <fstream>

#include "oci_session.h"

namespace vlmoci::test {
namespace {

std::string run_orasql(const std::string& login, const std::string& script) {
  std::string input = testing::TempDir() + "orasql_input.sql";
  std::ofstream(input) << script;
  std::string command = std::string(ORASQL) + " " + login + " < " + input;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) pclose(pipe);
  return output;
}

TEST(Orasql, PrintsRowsCountsOkAndErrorsAndGoesOn) {
  const std::string script =
      "DROP TABLE t_orasql\n/\n"
      "CREATE TABLE t_orasql (id NUMBER(10), amount NUMBER(10,2), note VARCHAR2(10))\n/\n"
      "INSERT INTO t_orasql VALUES (1, 0.50, 'a')\n/\n"
      "INSERT INTO t_orasql VALUES (2, -12.00, NULL)\n/\n"
      "SELECT id, amount, note\n  FROM t_orasql\n ORDER BY id\n/\n"
      "UPDATE t_orasql SET note = 'b'\n/\n"
      "SELECT * FROM no_such_table\n/\n"
      "ROLLBACK\n/\n"
      "SELECT COUNT(*) FROM t_orasql\n/\n";
  EXPECT_EQ(run_orasql(test_user() + "/" + test_password(), script),
            "ORA-00942: table or view does not exist\n"
            "ok\n"
            "1 rows\n"
            "1 rows\n"
            "1|.5|a\n"
            "2|-12|\n"
            "2 rows\n"
            "ORA-00942: table or view does not exist\n"
            "ok\n"
            "0\n");
}

TEST(Orasql, WithoutALoginRunsAsTheAdministrator) {
  EXPECT_EQ(run_orasql("", "SELECT USER FROM DUAL\n/\n"), "VLM\n");
}

TEST(Orasql, RefusesAWrongPassword) {
  EXPECT_EQ(run_orasql(test_user() + "/wrong", "SELECT 1 FROM DUAL\n/\n"), "");
}

}  // namespace
}  // namespace vlmoci::test
