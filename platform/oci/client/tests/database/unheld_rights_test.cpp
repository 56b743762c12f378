// Statements that need a right the user does not hold fail as Oracle's do,
// and do nothing: PostgreSQL would skip the work with a warning and
// succeed (ANALYZE of another's table, a grant without the grant option,
// a privilege a sequence cannot have). A grant made with the grant option
// lets the grantee reach the object.
#include <libpq-fe.h>

#include <cctype>
#include <memory>
#include <string>

#include "administrator_login.h"
#include "oci_session.h"

namespace vlmoci::test::unheld_rights_test {
namespace {

// The first value a query of the superuser gives ("" for none).
std::string superuser_value(const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg(PQconnectdb(""), PQfinish);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(pg.get(), sql.c_str()), PQclear);
  return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class UnheldRights : public ::testing::Test {
 protected:
  void SetUp() override {
    user.logon_test_user();
    ASSERT_EQ(admin.logon_external("VLM"), OCI_SUCCESS) << admin.error_text();
    schema = lower(test_user());
    for (const char* sql : {"DROP TABLE uh_admin", "DROP TABLE uh_mine", "DROP SEQUENCE uh_seq",
                            "DROP PROCEDURE uh_proc"}) {
      user.execute(sql);
      admin.execute(sql);
    }
    superuser_value("DROP ROLE IF EXISTS uh_reader; CREATE ROLE uh_reader");
    for (const char* sql : {"CREATE TABLE uh_mine (n NUMBER)", "CREATE SEQUENCE uh_seq",
                            "CREATE PROCEDURE uh_proc AS BEGIN NULL; END;",
                            "GRANT SELECT ON uh_mine TO VLM"}) {
      ASSERT_EQ(user.execute(sql), OCI_SUCCESS) << sql << ": " << user.error_text();
    }
    for (std::string sql : {std::string("CREATE TABLE uh_admin (n NUMBER)"),
                            "GRANT SELECT ON uh_admin TO " + test_user()}) {
      ASSERT_EQ(admin.execute(sql), OCI_SUCCESS) << sql << ": " << admin.error_text();
    }
  }
  void TearDown() override {
    user.execute("DROP PROCEDURE uh_proc");
    superuser_value("DROP OWNED BY uh_reader; DROP ROLE IF EXISTS uh_reader");
  }
  std::string analyzed(const std::string& table) {
    return superuser_value("SELECT analyze_count FROM pg_stat_user_tables WHERE relid = '" + table +
                           "'::regclass");
  }

  OciSession user, admin;
  std::string schema;
};

TEST_F(UnheldRights, AnalyzeNeedsTheOwnerOrAnalyzeAny) {
  // The test's login may read VLM's table, not analyze it.
  EXPECT_EQ(user.execute("ANALYZE TABLE vlm.uh_admin COMPUTE STATISTICS"), OCI_ERROR);
  EXPECT_EQ(user.error_code(), 1031);
  EXPECT_EQ(user.execute("BEGIN DBMS_STATS.GATHER_TABLE_STATS('VLM', 'UH_ADMIN'); END;"), OCI_ERROR);
  EXPECT_EQ(user.error_code(), 20000);
  EXPECT_EQ(analyzed("vlm.uh_admin"), "0");
  // VLM holds ANALYZE ANY: the login's table is analyzed.
  EXPECT_EQ(admin.execute("ANALYZE TABLE " + test_user() + ".uh_mine COMPUTE STATISTICS"), OCI_SUCCESS)
      << admin.error_text();
  EXPECT_EQ(analyzed(schema + ".uh_mine"), "1");
}

TEST_F(UnheldRights, AGrantNeedsTheOwnerOrTheGrantOption) {
  struct Case {
    OciSession* session;
    std::string sql;
    int error;
  } cases[] = {
      {&admin, "GRANT SELECT ON " + test_user() + ".uh_mine TO uh_reader", 1031},
      {&admin, "GRANT ALL ON " + test_user() + ".uh_mine TO uh_reader", 1031},
      {&admin, "GRANT EXECUTE ON " + test_user() + ".uh_proc TO uh_reader", 1031},
      {&user, "GRANT SELECT ON vlm.uh_admin TO uh_reader", 1031},
      {&user, "GRANT INSERT ON vlm.uh_admin TO uh_reader", 1031},
      {&user, "GRANT INSERT ON uh_seq TO uh_reader", 2205},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(c.session->execute(c.sql), OCI_ERROR);
    EXPECT_EQ(c.session->error_code(), c.error);
  }
  EXPECT_EQ(superuser_value("SELECT count(*) FROM pg_class c, aclexplode(c.relacl) a "
                            "WHERE c.relname IN ('uh_mine', 'uh_admin', 'uh_seq') "
                            "AND a.grantee = 'uh_reader'::regrole"),
            "0");
}

TEST_F(UnheldRights, AGrantWithTheGrantOptionReachesTheObject) {
  for (const char* sql : {"GRANT SELECT ON uh_mine TO VLM WITH GRANT OPTION",
                          "GRANT EXECUTE ON uh_proc TO VLM WITH GRANT OPTION"}) {
    ASSERT_EQ(user.execute(sql), OCI_SUCCESS) << sql << ": " << user.error_text();
  }
  for (std::string sql : {"GRANT SELECT ON " + test_user() + ".uh_mine TO uh_reader",
                          "GRANT EXECUTE ON " + test_user() + ".uh_proc TO uh_reader"}) {
    EXPECT_EQ(admin.execute(sql), OCI_SUCCESS) << sql << ": " << admin.error_text();
  }
  EXPECT_EQ(superuser_value("SELECT has_table_privilege('uh_reader', '" + schema +
                            ".uh_mine', 'SELECT') AND has_schema_privilege('uh_reader', '" + schema +
                            "', 'USAGE') AND has_function_privilege('uh_reader', '" + schema +
                            ".uh_proc()', 'EXECUTE')"),
            "t");
}

}  // namespace
}  // namespace vlmoci::test::unheld_rights_test
