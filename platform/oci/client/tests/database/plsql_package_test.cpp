// Stored PL/SQL: package state per session, the owner's rights of package
// code, index-by table parameters, triggers with REFERENCING.
#include <cstring>

#include "administrator_login.h"
#include "oci_session.h"

namespace vlmoci::test::plsql_package_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;

constexpr const char *kConvention =
    " :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE;"
    " :error_string := SQLERRM; END;";

// Logs on as the administrator VLM with external credentials.
void logon_administrator(OciSession &s)
{
  ASSERT_EQ(s.logon_external("VLM"), OCI_SUCCESS) << s.error_text();
}

// A block with binds set up by the caller, run once.
class Call
{
public:
  Call(OciSession &s, const std::string &text) : s_(s)
  {
    EXPECT_EQ(OCIStmtPrepare(s.stmt, s.err, reinterpret_cast<const OraText *>(text.c_str()),
                             static_cast<ub4>(text.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << s.error_text();
  }
  Call &bind(const char *name, void *value, sb4 size, ub2 type, ub4 max_elements = 0,
             ub4 *current_elements = nullptr)
  {
    OCIBind *b = nullptr;
    EXPECT_EQ(OCIBindByName(s_.stmt, &b, s_.err, reinterpret_cast<const OraText *>(name),
                            static_cast<sb4>(std::strlen(name)), value, size, type, nullptr,
                            nullptr, nullptr, max_elements, current_elements, OCI_DEFAULT),
              OCI_SUCCESS)
        << s_.error_text();
    return *this;
  }
  Call &convention()
  {
    std::memset(error_string, 0, sizeof error_string);
    return bind(":sql_code", &sql_code, sizeof sql_code, SQLT_INT)
        .bind(":error_string", error_string, sizeof error_string, SQLT_STR);
  }
  sword run()
  {
    return OCIStmtExecute(s_.svc, s_.stmt, s_.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  }

  int32_t sql_code = -1;
  char error_string[512] = {};

private:
  OciSession &s_;
};

class Packages : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    logon_administrator(admin);
    admin.execute("DROP PACKAGE state_demo");
    admin.execute("DROP TABLE owner_rows");
    ASSERT_EQ(admin.execute("CREATE TABLE owner_rows (n NUMBER)"), OCI_SUCCESS)
        << admin.error_text();
    ASSERT_EQ(admin.execute("CREATE OR REPLACE PACKAGE state_demo IS\n"
                            "  TYPE id_list_t IS TABLE OF NUMBER INDEX BY BINARY_INTEGER;\n"
                            "  TYPE item_t IS RECORD (id NUMBER, name VARCHAR2(30));\n"
                            "  TYPE item_list_t IS TABLE OF item_t INDEX BY BINARY_INTEGER;\n"
                            "  PROCEDURE bump (step IN NUMBER);\n"
                            "  FUNCTION current_count RETURN NUMBER;\n"
                            "  PROCEDURE add_rows (ids IN id_list_t);\n"
                            "  PROCEDURE add_items (items IN item_list_t);\n"
                            "END state_demo;"),
              OCI_SUCCESS)
        << admin.error_text();
    ASSERT_EQ(admin.execute(body_text), OCI_SUCCESS) << admin.error_text();
    ASSERT_EQ(admin.execute("GRANT EXECUTE ON state_demo TO PUBLIC WITH GRANT OPTION"), OCI_SUCCESS)
        << admin.error_text();
  }
  void TearDown() override
  {
    // Dropping the package waits for the transactions that used its state.
    OCITransRollback(a.svc, a.err, OCI_DEFAULT);
    admin.execute("DROP PACKAGE state_demo");
    admin.execute("DROP TABLE owner_rows");
  }

  int32_t current_count(OciSession &s)
  {
    int32_t n = -1;
    Call call(s, "BEGIN :n := vlm.state_demo.current_count; END;");
    call.bind(":n", &n, sizeof n, SQLT_INT);
    EXPECT_EQ(call.run(), OCI_SUCCESS) << s.error_text();
    return n;
  }
  void bump(OciSession &s, int32_t step)
  {
    Call call(s, std::string("BEGIN /* Velmor plsql */ vlm.state_demo.bump(:step);") + kConvention);
    call.bind(":step", &step, sizeof step, SQLT_INT).convention();
    ASSERT_EQ(call.run(), OCI_SUCCESS) << s.error_text();
    ASSERT_EQ(call.sql_code, 0) << call.error_string;
  }

  const char *body_text = "CREATE OR REPLACE PACKAGE BODY state_demo IS\n"
                          "  g_count NUMBER := 10;\n"
                          "  PROCEDURE bump (step IN NUMBER) IS\n"
                          "  BEGIN\n"
                          "    g_count := g_count + step;\n"
                          "  END bump;\n"
                          "  FUNCTION current_count RETURN NUMBER IS\n"
                          "  BEGIN\n"
                          "    RETURN g_count;\n"
                          "  END current_count;\n"
                          "  PROCEDURE add_rows (ids IN id_list_t) IS\n"
                          "  BEGIN\n"
                          "    FOR i IN 1 .. ids.COUNT LOOP\n"
                          "      INSERT INTO owner_rows VALUES (ids(i));\n"
                          "    END LOOP;\n"
                          "  END add_rows;\n"
                          "  PROCEDURE add_items (items IN item_list_t) IS\n"
                          "  BEGIN\n"
                          "    FOR i IN items.FIRST .. items.LAST LOOP\n"
                          "      INSERT INTO owner_rows VALUES (items(i).id);\n"
                          "    END LOOP;\n"
                          "  END add_items;\n"
                          "END state_demo;";
  OciSession admin;
};

TEST_F(Packages, VariablesOfAPackageBodyAreKeptPerSession)
{
  OciSession b;
  b.logon_test_user();
  EXPECT_EQ(current_count(a), 10);
  bump(a, 1);
  bump(a, 2);
  EXPECT_EQ(current_count(a), 13);
  EXPECT_EQ(current_count(b), 10);
  bump(b, 5);
  EXPECT_EQ(current_count(b), 15);
  EXPECT_EQ(current_count(a), 13);
  // State lasts across transactions; a new body starts it afresh.
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(current_count(a), 13);
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(admin.execute(body_text), OCI_SUCCESS) << admin.error_text();
  EXPECT_EQ(current_count(a), 10);
  // Only the package's code reads and writes the state.
  EXPECT_EQ(a.execute("SELECT * FROM state_demo.vlm_package_state"), OCI_ERROR);
  EXPECT_EQ(a.execute("BEGIN state_demo.vlm_set_g_count(99); END;"), OCI_ERROR);
  EXPECT_EQ(current_count(a), 10);
}

TEST_F(Packages, PackageCodeRunsWithItsOwnersRights)
{
  EXPECT_EQ(a.execute("INSERT INTO vlm.owner_rows VALUES (1)"), OCI_ERROR);
  int32_t ids[3] = {4, 5, 6};
  ub4 count = 3;
  Call call(a, std::string("BEGIN /* Velmor plsql */ vlm.state_demo.add_rows(:record_list);") +
                   kConvention);
  call.bind(":record_list", ids, sizeof ids[0], SQLT_INT, count, &count).convention();
  ASSERT_EQ(call.run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(call.sql_code, 0) << call.error_string;
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(admin.query("SELECT n FROM owner_rows ORDER BY n"), (Rows{{"4"}, {"5"}, {"6"}}));
}

TEST_F(Packages, RecordsOfAnIndexByTableAreFilledByElement)
{
  int32_t id = 7;
  char name[8] = "seven";
  Call call(a, std::string("DECLARE items vlm.state_demo.item_list_t; BEGIN /* Velmor plsql */"
                           " items(1).id := :id; items(1).name := :name; items(2).id := :id + 1;"
                           " vlm.state_demo.add_items (items);") +
                   kConvention);
  call.bind(":id", &id, sizeof id, SQLT_INT)
      .bind(":name", name, sizeof name, SQLT_STR)
      .convention();
  ASSERT_EQ(call.run(), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(call.sql_code, 0) << call.error_string;
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(admin.query("SELECT n FROM owner_rows ORDER BY n"), (Rows{{"7"}, {"8"}}));
}

TEST_F(DatabaseTest, TriggerRowNamesComeFromReferencing)
{
  a.execute("DROP TABLE t_referencing");
  ASSERT_EQ(a.execute("CREATE TABLE t_referencing (id NUMBER, note VARCHAR2(10))"), OCI_SUCCESS);
  ASSERT_EQ(
      a.execute(
          "CREATE OR REPLACE TRIGGER t_referencing_upper BEFORE INSERT OR UPDATE ON t_referencing"
          " REFERENCING NEW AS fresh OLD AS stale FOR EACH ROW WHEN (fresh.id > 0)"
          " BEGIN :fresh.note := UPPER(:fresh.note) || NVL(:stale.note, ''); END;"),
      OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO t_referencing VALUES (1, 'abc')"), OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO t_referencing VALUES (-1, 'abc')"), OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("UPDATE t_referencing SET note = 'x' WHERE id = 1"), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT id, note FROM t_referencing ORDER BY id"),
            (Rows{{"-1", "abc"}, {"1", "XABC"}}));
  ASSERT_EQ(a.execute("DROP TABLE t_referencing"), OCI_SUCCESS);
}

TEST_F(DatabaseTest, AnOrdinaryLoginCreatesCallsAndDropsItsPackage)
{
  const std::string package = "ocit_pkg_" + std::to_string(getpid());
  ASSERT_EQ(a.execute("CREATE OR REPLACE PACKAGE " + package +
                      " IS FUNCTION twice (n IN NUMBER) RETURN NUMBER; END;"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(
      a.execute("CREATE OR REPLACE PACKAGE BODY " + package +
                " IS FUNCTION twice (n IN NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END; END;"),
      OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT " + package + ".twice(21) FROM DUAL"), (Rows{{"42"}}));
  EXPECT_EQ(a.execute("DROP PACKAGE " + package), OCI_SUCCESS) << a.error_text();
}

} // namespace
} // namespace vlmoci::test::plsql_package_test
