// Anonymous PL/SQL blocks: binds in and out, the package-call convention,
// autonomous transactions and the cost of running one block many times.
#include <chrono>
#include <cstring>
#include <iostream>

#include "oci_session.h"

namespace vlmoci::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kConvention =
    " :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE;"
    " :error_string := SQLERRM; END;";

class Blocks : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_block");
    ASSERT_EQ(a.execute("CREATE TABLE t_block (id NUMBER(10), note VARCHAR2(30), at DATE)"), OCI_SUCCESS)
        << a.error_text();
  }

  sword prepare(const std::string& sql) {
    return OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                          static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT);
  }
  void bind(const char* name, void* value, sb4 size, ub2 type, sb2* indicator = nullptr,
            ub2* length = nullptr) {
    OCIBind* b = nullptr;
    ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText*>(name),
                            static_cast<sb4>(std::strlen(name)), value, size, type, indicator, length,
                            nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }
  sword run() { return OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT); }

  // Binds the convention's outputs, cleared.
  void bind_convention() {
    sql_code = 12345;
    std::memset(error_string, 0, sizeof error_string);
    bind(":sql_code", &sql_code, sizeof sql_code, SQLT_INT);
    bind(":error_string", error_string, sizeof error_string, SQLT_STR, &error_indicator);
  }

  int32_t sql_code = 0;
  char error_string[512] = {};
  sb2 error_indicator = 0;
};

TEST_F(Blocks, InOutAndInOutBindsComeBack) {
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

TEST_F(Blocks, ApplicationErrorReachesTheConventionOutputsAndKeepsEarlierWork) {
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

TEST_F(Blocks, SuccessGivesZeroAndServerErrorsGiveOracleNumbers) {
  struct Case {
    const char* body;
    int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"INSERT INTO t_block (id) VALUES (1);", 0, ""},
      {"DECLARE n NUMBER; BEGIN SELECT id INTO n FROM t_block WHERE id = -1; END;", 100,
       "ORA-01403: no data found"},
      {"DECLARE n NUMBER := 0; BEGIN n := 1 / n; END;", -1476, "ORA-01476: division by zero"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ ") + c.body + kConvention), OCI_SUCCESS)
        << c.body << ": " << a.error_text();
    bind_convention();
    ASSERT_EQ(run(), OCI_SUCCESS) << c.body << ": " << a.error_text();
    EXPECT_EQ(sql_code, c.code) << c.body;
    EXPECT_EQ(error_indicator < 0 ? std::string() : std::string(error_string), c.message) << c.body;
  }
}

TEST_F(Blocks, MissingPackageOrConstantIsACompilationError) {
  ASSERT_EQ(prepare("BEGIN /* Velmor plsql */ :package_release := vlm.no_such_util.C_package_release; END;"),
            OCI_SUCCESS);
  ub2 release = 7;
  bind(":package_release", &release, sizeof release, 68);
  EXPECT_EQ(run(), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 6550) << a.error_text();

  ASSERT_EQ(prepare("BEGIN /* Velmor plsql */ :package_release := vlm.vlm_util.C_package_release; END;"),
            OCI_SUCCESS);
  bind(":package_release", &release, sizeof release, 68);
  ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(release, 1014);
}

TEST_F(Blocks, CursorsLoopsAndDateArithmetic) {
  const std::string at = "TO_DATE('2020-01-01 10:00:00', 'YYYY-MM-DD HH24:MI:SS')";
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note, at) VALUES (1, 'a', " + at + ")"), OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note, at) VALUES (2, 'b', " + at + ")"), OCI_SUCCESS);
  const char* block =
      "DECLARE CURSOR c (wanted IN NUMBER) IS SELECT note FROM t_block WHERE id >= wanted FOR UPDATE;"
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

TEST_F(Blocks, CompilationErrorsAreOra06550) {
  const char* texts[] = {
      "BEGIN :x := ; END;",
      "DECLARE v NO_SUCH_TYPE; BEGIN NULL; END;",
  };
  for (const char* text : texts) {
    sword status = prepare(text);
    if (status == OCI_SUCCESS) {
      int32_t x = 0;
      if (std::strstr(text, ":x")) bind(":x", &x, sizeof x, SQLT_INT);
      status = run();
    }
    EXPECT_EQ(status, OCI_ERROR) << text;
    EXPECT_EQ(a.error_code(), 6550) << text << ": " << a.error_text();
  }
}

TEST_F(Blocks, AutonomousBlockCommitsWhileTheCallerRollsBack) {
  OciSession b;
  b.logon_test_user();
  ASSERT_EQ(a.execute("INSERT INTO t_block (id, note) VALUES (1, 'caller')"), OCI_SUCCESS);
  ASSERT_EQ(prepare("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */"
                    " INSERT INTO t_block (id, note) VALUES (:id, 'autonomous'); COMMIT;" +
                    std::string(kConvention).substr(0, std::strlen(kConvention) - 5) + " ROLLBACK; END;"),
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

TEST_F(Blocks, OneTextRunTenThousandTimesIsTranslatedAndMadeOnce) {
  ASSERT_EQ(prepare(std::string("BEGIN /* Velmor plsql */ :n := :n + 1;") + kConvention), OCI_SUCCESS);
  int32_t n = 0;
  bind(":n", &n, sizeof n, SQLT_INT);
  bind_convention();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(run(), OCI_SUCCESS) << a.error_text();
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "10000 executions of one block: " << elapsed << " s\n";
  EXPECT_EQ(n, 10000);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM pg_proc WHERE proname LIKE 'vlm\\_block\\_%'"
                    " AND pronamespace = pg_my_temp_schema()"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace vlmoci::test
