// The orasql command: statements from standard input, one result line each.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "administrator_login.h"
#include "oci_session.h"
#include "vlm_build_paths.h"

namespace vlmoci::test::orasql_test {
namespace {

// A folder of this program's own for the scripts (other programs run
// orasql at the same time), removed at the end.
class ScriptFolder {
 public:
  ScriptFolder() {
    std::string pattern = testing::TempDir() + "orasql_XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScriptFolder() {
    if (!path.empty()) rmdir(path.c_str());
  }
  std::string path;
};

// orasql's output; `redirect` is added to its command line. With a login,
// the script starts with the password line.
std::string run_orasql(const std::string& login, const std::string& script,
                       const std::string& redirect = "") {
  static ScriptFolder folder;
  const std::string input = folder.path + "/input.sql";
  std::ofstream(input) << script;
  std::string command = std::string(vlm_build::orasql) + " " + login + " < " + input + redirect;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) pclose(pipe);
  std::remove(input.c_str());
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
  EXPECT_EQ(run_orasql(test_user(), test_password() + "\n" + script),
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

TEST(Orasql, RunsBlocksPackagesViewsAndTriggersEndedBySlash) {
  run_orasql("", "DROP PACKAGE demo_util\n/\nDROP VIEW cities_v\n/\nDROP TABLE cities\n/\n"
                 "DROP TABLE a1\n/\nDROP TABLE d1\n/\n");
  const std::string script =
      "CREATE TABLE cities (row_id INTEGER, name VARCHAR2(30), vlm_state_id INTEGER)\n"
      "/\n"
      "CREATE TABLE a1 (row_id INTEGER, name VARCHAR2(30), vlm_state_id INTEGER)\n"
      "/\n"
      "CREATE TABLE d1 (deleted_at INTEGER, vlm_deletes_row_id INTEGER, vlm_state_id INTEGER)\n"
      "/\n"
      "CREATE OR REPLACE VIEW cities_v AS SELECT row_id, name, vlm_state_id FROM cities UNION ALL SELECT row_id, name, vlm_state_id FROM a1\n"
      "/\n"
      "CREATE OR REPLACE PACKAGE demo_util IS\n"
      "  C_package_release CONSTANT NUMBER := 1001;\n"
      "  TYPE item_t IS RECORD (id NUMBER, name VARCHAR2(30));\n"
      "  FUNCTION twice (n IN NUMBER) RETURN NUMBER;\n"
      "  PROCEDURE add_item (item IN item_t);\n"
      "END demo_util;\n"
      "/\n"
      "CREATE OR REPLACE PACKAGE BODY demo_util IS\n"
      "  FUNCTION twice (n IN NUMBER) RETURN NUMBER IS\n"
      "  BEGIN\n"
      "    RETURN n * 2;\n"
      "  END twice;\n"
      "  PROCEDURE add_item (item IN item_t) IS\n"
      "  BEGIN\n"
      "    IF item.id < 0 THEN\n"
      "      raise_application_error(-20001, 'negative');\n"
      "    END IF;\n"
      "    INSERT INTO cities VALUES (item.id, item.name, 0);\n"
      "  END add_item;\n"
      "END demo_util;\n"
      "/\n"
      "CREATE OR REPLACE TRIGGER cities_v_insert INSTEAD OF INSERT ON cities_v FOR EACH ROW\n"
      "DECLARE current_state INTEGER := 5;\n"
      "BEGIN\n"
      "  INSERT INTO a1 (row_id, name, vlm_state_id) VALUES (:new.row_id, :new.name, current_state);\n"
      "END;\n"
      "/\n"
      "CREATE OR REPLACE TRIGGER cities_v_delete INSTEAD OF DELETE ON cities_v FOR EACH ROW\n"
      "DECLARE current_state INTEGER := 5;\n"
      "BEGIN\n"
      "  IF :old.vlm_state_id != current_state THEN\n"
      "    INSERT INTO d1 (deleted_at, vlm_deletes_row_id, vlm_state_id) VALUES (current_state, :old.row_id, :old.vlm_state_id);\n"
      "  ELSE\n"
      "    DELETE FROM a1 WHERE row_id = :old.row_id AND vlm_state_id = :old.vlm_state_id;\n"
      "  END IF;\n"
      "END;\n"
      "/\n"
      "CREATE OR REPLACE TRIGGER cities_v_update INSTEAD OF UPDATE ON cities_v FOR EACH ROW\n"
      "DECLARE current_state INTEGER := 5;\n"
      "BEGIN\n"
      "  IF :old.vlm_state_id != current_state THEN\n"
      "    INSERT INTO a1 VALUES (:old.row_id, :new.name, current_state);\n"
      "    INSERT INTO d1 VALUES (current_state, :old.row_id, :old.vlm_state_id);\n"
      "  ELSE\n"
      "    UPDATE a1 SET name = :new.name WHERE row_id = :old.row_id AND vlm_state_id = :old.vlm_state_id;\n"
      "  END IF;\n"
      "END;\n"
      "/\n"
      "DECLARE item demo_util.item_t;\n"
      "BEGIN\n"
      "  item.id := 1; item.name := 'Bern';\n"
      "  demo_util.add_item(item);\n"
      "END;\n"
      "/\n"
      "INSERT INTO cities_v (row_id, name) VALUES (2, 'Basel')\n"
      "/\n"
      "UPDATE cities_v SET name = 'Berne' WHERE row_id = 1\n"
      "/\n"
      "DELETE FROM cities_v WHERE row_id = 2\n"
      "/\n"
      "SELECT row_id, name, vlm_state_id FROM a1 ORDER BY row_id\n"
      "/\n"
      "SELECT * FROM d1\n"
      "/\n"
      "SELECT demo_util.twice(21) FROM DUAL\n"
      "/\n"
      "GRANT EXECUTE ON demo_util TO PUBLIC\n"
      "/\n"
      "DROP TRIGGER cities_v_insert\n"
      "/\n"
      "DROP PACKAGE demo_util\n"
      "/\n";
  EXPECT_EQ(run_orasql("", script),
            "ok\nok\nok\nok\nok\nok\nok\nok\nok\nok\n"
            "1 rows\n1 rows\n1 rows\n"
            "1|Berne|5\n"
            "5|1|0\n"
            "42\n"
            "ok\nok\nok\n");
}

TEST(Orasql, ServerNoticesStayOffTheTerminal) {
  // Creating a package type drops an older one first: the server notices
  // that there was none.
  const std::string script =
      "DROP PACKAGE notice_util\n/\n"
      "CREATE OR REPLACE PACKAGE notice_util IS TYPE item_t IS RECORD (id NUMBER); END notice_util;\n/\n"
      "DROP PACKAGE notice_util\n/\n";
  const std::string output = run_orasql("", script, " 2>&1");
  EXPECT_EQ(output.substr(output.find('\n') + 1), "ok\nok\n");
}

TEST(Orasql, WithoutALoginRunsAsTheAdministrator) {
  EXPECT_EQ(run_orasql("", "SELECT USER FROM DUAL\n/\n"), "VLM\n");
}

TEST(Orasql, RefusesAWrongPassword) {
  EXPECT_EQ(run_orasql(test_user(), "wrong\nSELECT 1 FROM DUAL\n/\n"), "");
}

// The password comes on standard input: the process list never shows it,
// and one given in the arguments is refused before anything runs.
TEST(Orasql, PasswordNeverAmongTheArguments) {
  const std::string password = test_password();
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    close(to_child[1]);
    close(from_child[0]);
    const std::string user = test_user();
    execl(vlm_build::orasql, vlm_build::orasql, user.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  const std::string input = password + "\nSELECT USER FROM DUAL\n/\n";
  ASSERT_EQ(write(to_child[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  // One answer, then orasql waits for more statements: look at it then.
  std::string answer;
  char c;
  while (read(from_child[0], &c, 1) == 1 && c != '\n') answer += c;
  EXPECT_FALSE(answer.empty());
  for (const char* part : {"cmdline", "environ"}) {
    std::ifstream shown("/proc/" + std::to_string(child) + "/" + part, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(password), std::string::npos) << part;
  }
  close(to_child[1]);
  close(from_child[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const std::string refused =
      std::string(vlm_build::orasql) + " " + test_user() + "/" + password + " </dev/null >/dev/null 2>&1";
  const int code = std::system(refused.c_str());
  EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 2);
}

}  // namespace
}  // namespace vlmoci::test::orasql_test
