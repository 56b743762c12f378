// ROWID: a hidden, stable, ordered row key of every table.
#include <cstring>
#include <memory>
#include <string>

#include "oci_session.h"

namespace vlmoci::test::rowid_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class Rowids : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE r_items");
    a.execute("DROP TABLE r_other");
    a.execute("DROP TABLE r_kept");
    ASSERT_EQ(a.execute("CREATE TABLE r_items (id NUMBER(10), name VARCHAR2(20))"), OCI_SUCCESS)
        << a.error_text();
    for (int id = 1; id <= 4; ++id) {
      ASSERT_EQ(a.execute("INSERT INTO r_items VALUES (" + std::to_string(id) + ", 'n" +
                          std::to_string(id) + "')"),
                OCI_SUCCESS)
          << a.error_text();
    }
  }

  // The ROWIDs of r_items by id.
  std::vector<std::string> rowids() {
    std::vector<std::string> out;
    for (const auto& row : a.query("SELECT ROWID FROM r_items ORDER BY id")) out.push_back(row[0]);
    return out;
  }

  // Rows of `sql` with :a and :b bound to the texts given.
  Rows query_between(const std::string& sql, const std::string& low, const std::string& high) {
    EXPECT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    OCIBind *b1 = nullptr, *b2 = nullptr;
    OCIBindByName(a.stmt, &b1, a.err, reinterpret_cast<const OraText*>(":a"), 2,
                  const_cast<char*>(low.c_str()), static_cast<sb4>(low.size()), SQLT_CHR, nullptr,
                  nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    OCIBindByName(a.stmt, &b2, a.err, reinterpret_cast<const OraText*>(":b"), 2,
                  const_cast<char*>(high.c_str()), static_cast<sb4>(high.size()), SQLT_CHR, nullptr,
                  nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
    int32_t id = 0;
    OCIDefine* define = nullptr;
    OCIDefineByPos(a.stmt, &define, a.err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr,
                   OCI_DEFAULT);
    Rows rows;
    while (OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) {
      rows.push_back({std::to_string(id)});
    }
    return rows;
  }
};

TEST_F(Rowids, AreStableAcrossUpdatesOrderedLikeInsertionsAndSelectRanges) {
  const std::vector<std::string> before = rowids();
  ASSERT_EQ(before.size(), 4u);
  for (const auto& r : before) EXPECT_EQ(r.size(), 18u) << r;
  for (size_t k = 1; k < before.size(); ++k) EXPECT_LT(before[k - 1], before[k]);
  ASSERT_EQ(a.execute("UPDATE r_items SET name = 'changed', id = id + 10"), OCI_SUCCESS);
  EXPECT_EQ(rowids(), before);

  EXPECT_EQ(query_between("SELECT id FROM r_items WHERE ROWID > :a AND ROWID <= :b ORDER BY ROWID",
                          before[0], before[2]),
            (Rows{{"12"}, {"13"}}));
  EXPECT_EQ(query_between("SELECT t.id FROM r_items t WHERE t.rowid = :a OR t.ROWID = :b",
                          before[3], before[3]),
            (Rows{{"14"}}));
  EXPECT_EQ(a.query("SELECT id FROM r_items WHERE ROWID = '" + before[1] + "'"), (Rows{{"12"}}));
}

TEST_F(Rowids, AreHiddenFromStarAndDescribeAndUniqueAcrossTables) {
  ASSERT_EQ(a.execute("SELECT * FROM r_items", 0), OCI_SUCCESS);
  ub4 columns = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, a.err);
  EXPECT_EQ(columns, 2u);
  EXPECT_EQ(a.query("SELECT * FROM r_items WHERE id = 1"), (Rows{{"1", "n1"}}));
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'R_ITEMS'"), (Rows{{"2"}}));
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM user_indexes WHERE table_name = 'R_ITEMS'"), (Rows{{"0"}}));

  ASSERT_EQ(a.execute("CREATE TABLE r_other AS SELECT * FROM r_items"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM r_items i, r_other o WHERE i.ROWID = o.ROWID"), (Rows{{"0"}}));
  EXPECT_EQ(a.query("SELECT COUNT(DISTINCT ROWID) FROM r_other"), (Rows{{"4"}}));
}

TEST_F(Rowids, ComeBackFromReturningAndAreStoredInAColumn) {
  const char* sql = "INSERT INTO r_items (id, name) VALUES (5, 'five') RETURNING ROWID INTO :r";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                           OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  char returned[19] = {};
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":r"), 2, returned,
                          sizeof returned, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(rowids().back(), returned);

  ASSERT_EQ(a.execute("CREATE TABLE r_kept (r ROWID, id NUMBER)"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO r_kept SELECT ROWID, id FROM r_items"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM r_kept k, r_items i WHERE k.r = i.ROWID AND k.id = i.id"),
            (Rows{{"5"}}));
}

TEST_F(Rowids, InsertWithoutColumnsFillsColumnsAddedLaterAndKeepsTheIds) {
  const std::vector<std::string> before = rowids();
  ASSERT_EQ(a.execute("ALTER TABLE r_items ADD (price NUMBER(10,2))"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO r_items VALUES (6, 'six', 6.5)"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT id, name, price FROM r_items WHERE id = 6"), (Rows{{"6", "six", "6.5"}}));
  std::vector<std::string> after = rowids();
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4), before);
  EXPECT_LT(before.back(), after.back());
}

// The DDL that gives a table its row ids runs the table's own code (check
// constraints, triggers) as the login that issued it, never with more rights.
TEST(RowidsMoved, RunNoCodeOfTheTableWithTheRightsOfAnotherRole) {
  struct Case {
    const char* name;
    const char* table;  // made with one row, in the test login's schema
  };
  const Case cases[] = {
      {"check constraint", "CREATE TABLE r_esc (a int CHECK (r_try_superuser(a)))"},
      {"trigger firing always",
       "CREATE TABLE r_esc (a int); "
       "CREATE TRIGGER r_esc BEFORE UPDATE ON r_esc FOR EACH ROW EXECUTE FUNCTION r_try_superuser_row(); "
       "ALTER TABLE r_esc ENABLE ALWAYS TRIGGER r_esc"},
      {"trigger refusing updates",
       "CREATE TABLE r_esc (a int); "
       "CREATE TRIGGER r_esc BEFORE UPDATE ON r_esc FOR EACH ROW EXECUTE FUNCTION r_refuse_row()"},
  };
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg(nullptr, PQfinish);
  const std::string role = "ocit_" + std::to_string(getpid());
  const char* keywords[] = {"user", "password", nullptr};
  const char* values[] = {role.c_str(), test_password().c_str(), nullptr};
  pg.reset(PQconnectdbParams(keywords, values, 0));
  ASSERT_EQ(PQstatus(pg.get()), CONNECTION_OK) << PQerrorMessage(pg.get());
  PQsetNoticeProcessor(pg.get(), [](void*, const char*) {}, nullptr);
  auto run = [&](const std::string& sql) {
    PGresult* result = PQexec(pg.get(), sql.c_str());
    std::string out = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0
                          ? PQgetvalue(result, 0, 0)
                          : PQresultErrorMessage(result);
    PQclear(result);
    return out;
  };
  ASSERT_EQ(run("CREATE OR REPLACE FUNCTION r_try_superuser(a int) RETURNS boolean LANGUAGE plpgsql AS $$ "
                "BEGIN EXECUTE format('ALTER ROLE %I SUPERUSER', session_user); RETURN true; "
                "EXCEPTION WHEN insufficient_privilege THEN RETURN true; END $$; "
                "CREATE OR REPLACE FUNCTION r_try_superuser_row() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN EXECUTE format('ALTER ROLE %I SUPERUSER', session_user); RETURN NEW; "
                "EXCEPTION WHEN insufficient_privilege THEN RETURN NEW; END $$; "
                "CREATE OR REPLACE FUNCTION r_refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN RAISE EXCEPTION 'no updates'; END $$"),
            "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(std::string("DROP TABLE IF EXISTS r_esc; ") + c.table + "; INSERT INTO r_esc VALUES (1)"),
              "");
    const std::string before = run("SELECT rowid FROM r_esc");
    EXPECT_EQ(run("ALTER TABLE r_esc ADD COLUMN b int"), "");
    EXPECT_EQ(run("SELECT rolsuper::text FROM pg_roles WHERE rolname = session_user"), "false");
    EXPECT_EQ(run("SELECT rowid FROM r_esc"), before);
    EXPECT_EQ(run("SELECT attname FROM pg_attribute WHERE attrelid = 'r_esc'::regclass "
                  "AND attnum > 0 AND NOT attisdropped ORDER BY attnum DESC LIMIT 1"),
              "rowid");
  }
  run("DROP TABLE IF EXISTS r_esc");
}

}  // namespace
}  // namespace vlmoci::test::rowid_test
