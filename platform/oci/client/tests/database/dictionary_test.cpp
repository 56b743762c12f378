// Oracle's dictionary views over the PostgreSQL catalogs.
#include <unistd.h>

#include "oci_session.h"

namespace vlmoci::test::dictionary_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class Dictionary : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE d_parts");
    a.execute("DROP SEQUENCE d_seq");
    for (const char* sql : {
             "CREATE TABLE d_parts (id NUMBER(10) CONSTRAINT d_parts_pk PRIMARY KEY, "
             "name VARCHAR2(30) NOT NULL, f FLOAT(126), key RAW(16), made DATE, "
             "CONSTRAINT d_parts_ck CHECK (id > 0))",
             "CREATE INDEX d_parts_i ON d_parts (name, made)",
             "CREATE SEQUENCE d_seq INCREMENT BY 16 START WITH 58",
         }) {
      ASSERT_EQ(a.execute(sql), OCI_SUCCESS) << sql << ": " << a.error_text();
    }
    user = a.query("SELECT USER FROM DUAL")[0][0];
  }
  std::string user;
};

TEST_F(Dictionary, ViewsAnswerWithOracleNamesAndTypes) {
  struct Case {
    std::string sql;
    Rows rows;
  };
  const Case cases[] = {
      {"SELECT table_name FROM user_tables WHERE table_name = 'D_PARTS' AND iot_type IS NULL", {{"D_PARTS"}}},
      {"SELECT owner FROM all_tables WHERE table_name = 'D_PARTS'", {{user}}},
      {"SELECT column_name, data_type, data_length, data_precision, data_scale, nullable "
       "FROM user_tab_columns WHERE table_name = 'D_PARTS' ORDER BY column_id",
       {{"ID", "NUMBER", "22", "10", "0", "N"},
        {"NAME", "VARCHAR2", "30", "", "", "N"},
        {"F", "FLOAT", "22", "126", "", "Y"},
        {"KEY", "RAW", "16", "", "", "Y"},
        {"MADE", "DATE", "7", "", "", "Y"}}},
      {"SELECT ind.index_name, ind.uniqueness, ind_col.column_name FROM all_indexes ind, "
       "all_ind_columns ind_col WHERE ind.table_owner = '" + user + "' AND ind.table_name = 'D_PARTS' "
       "AND ind.index_name = ind_col.index_name AND ind.table_owner = ind_col.table_owner "
       "AND ind.table_name = ind_col.table_name ORDER BY ind.index_name, ind_col.column_position",
       {{"D_PARTS_I", "NONUNIQUE", "NAME"}, {"D_PARTS_I", "NONUNIQUE", "MADE"}, {"D_PARTS_PK", "UNIQUE", "ID"}}},
      {"SELECT table_name FROM user_indexes WHERE index_name = 'D_PARTS_I'", {{"D_PARTS"}}},
      {"SELECT constraint_name, constraint_type, status FROM user_constraints "
       "WHERE table_name = 'D_PARTS' AND constraint_name NOT LIKE 'SYS%' ORDER BY 1",
       {{"D_PARTS_CK", "C", "ENABLED"}, {"D_PARTS_PK", "P", "ENABLED"}}},
      // NOT NULL is a check named by the system.
      {"SELECT constraint_type, search_condition, status FROM user_constraints "
       "WHERE table_name = 'D_PARTS' AND constraint_name LIKE 'SYS\\_C%' ESCAPE '\\'",
       {{"C", "\"NAME\" IS NOT NULL", "ENABLED"}}},
      {"SELECT column_name, position FROM all_cons_columns WHERE constraint_name = 'D_PARTS_PK'",
       {{"ID", "1"}}},
      {"SELECT last_number, increment_by FROM all_sequences WHERE sequence_owner = '" + user +
           "' AND sequence_name = 'D_SEQ'",
       {{"58", "16"}}},
      {"SELECT object_type FROM user_objects WHERE object_name LIKE 'D\\_%' ESCAPE '\\' ORDER BY 1",
       {{"INDEX"}, {"INDEX"}, {"SEQUENCE"}, {"TABLE"}}},
      {"SELECT COUNT(*) FROM all_users WHERE username = USER", {{"1"}}},
      {"SELECT DISTINCT COUNT (*)FROM   (SELECT privilege FROM   user_sys_privs WHERE  privilege IN "
       "('CREATE SESSION','CREATE TABLE','CREATE PROCEDURE','CREATE SEQUENCE','CREATE TRIGGER',"
       "'UNLIMITED TABLESPACE')UNION SELECT privilege FROM   role_sys_privs WHERE  privilege IN "
       "('CREATE SESSION','CREATE TABLE','CREATE PROCEDURE','CREATE SEQUENCE','CREATE TRIGGER',"
       "'UNLIMITED TABLESPACE'))",
       {{"6"}}},
      {"SELECT COUNT(*) FROM session_privs WHERE privilege = 'SELECT ANY TABLE'", {{"0"}}},
      {"SELECT banner FROM v$version WHERE banner LIKE '%Release 9.2.0.1.0%' AND ROWNUM = 1",
       {{"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"}}},
      {"SELECT value FROM v$parameter WHERE name = 'open_cursors'", {{"300"}}},
      {"SELECT value FROM nls_database_parameters WHERE parameter = 'NLS_NCHAR_CHARACTERSET'",
       {{"AL16UTF16"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(a.query(c.sql), c.rows) << c.sql;
}

// A name as Oracle shows it: unquoted names upper case, quoted ones as
// written; only ASCII letters change case (a, z, A, Z and the characters
// beside them in the code table, @ [ ` {, included).
TEST_F(Dictionary, NamesShowAsOracleWritesThem) {
  struct Case {
    const char* written;
    const char* shown;
  };
  const Case cases[] = {
      {"d_plain", "D_PLAIN"},
      {"\"d_Low\"", "d_Low"},
      {"\"D_az_AZ\"", "D_az_AZ"},
      {"\"d_@[`{\"", "d_@[`{"},
      {"\"D_\xc3\x89t\xc3\xa9_z\"", "D_\xc3\x89t\xc3\xa9_z"},
  };
  for (const Case& c : cases) {
    a.execute(std::string("DROP TABLE ") + c.written);
    ASSERT_EQ(a.execute(std::string("CREATE TABLE ") + c.written + " (id NUMBER(10))"), OCI_SUCCESS)
        << c.written << ": " << a.error_text();
    EXPECT_EQ(a.query("SELECT table_name, table_type FROM all_catalog WHERE owner = '" + user +
                      "' AND table_name = '" + c.shown + "'"),
              (Rows{{c.shown, "TABLE"}}))
        << c.written;
    EXPECT_EQ(a.execute(std::string("DROP TABLE ") + c.written), OCI_SUCCESS) << c.written;
  }
}

TEST_F(Dictionary, SequenceLastNumberIsTheNextValue) {
  EXPECT_EQ(a.query("SELECT d_seq.NEXTVAL FROM DUAL"), (Rows{{"58"}}));
  EXPECT_EQ(a.query("SELECT last_number FROM user_sequences WHERE sequence_name = 'D_SEQ'"), (Rows{{"74"}}));
}

TEST_F(Dictionary, GrantsShowInTablePrivileges) {
  ASSERT_EQ(a.execute("GRANT SELECT ON d_parts TO PUBLIC"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT grantee, table_name, privilege FROM user_tab_privs WHERE table_name = 'D_PARTS'"),
            (Rows{{"PUBLIC", "D_PARTS", "SELECT"}}));
  EXPECT_EQ(a.query("SELECT grantee, table_schema FROM all_tab_privs WHERE table_name = 'D_PARTS'"),
            (Rows{{"PUBLIC", user}}));
}

// Stored code's text as written, a row per line, gone with its object.
TEST_F(Dictionary, SourceViewsGiveStoredCodeAsWritten) {
  for (const char* sql : {"DROP PACKAGE d_pkg", "DROP FUNCTION d_twice"}) a.execute(sql);
  for (const char* sql : {
           "create or replace function d_twice (n IN NUMBER) RETURN NUMBER IS\n"
           "  -- doubles\n"
           "BEGIN\n  RETURN n * 2;\nEND;",
           "CREATE PACKAGE d_pkg AS\n  FUNCTION f RETURN NUMBER;\nEND d_pkg;",
           "CREATE PACKAGE BODY d_pkg AS\n  FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\nEND d_pkg;",
           "CREATE OR REPLACE TRIGGER d_parts_t BEFORE INSERT ON d_parts FOR EACH ROW\n"
           "BEGIN\n  :new.name := UPPER(:new.name);\nEND;",
       }) {
    ASSERT_EQ(a.execute(sql), OCI_SUCCESS) << sql << ": " << a.error_text();
  }
  const std::string lines =
      "SELECT name, type, line, text FROM user_source WHERE name LIKE 'D\\_%' ESCAPE '\\' "
      "ORDER BY name, type, line";
  EXPECT_EQ(a.query(lines), (Rows{{"D_PARTS_T", "TRIGGER", "1",
                                   "TRIGGER d_parts_t BEFORE INSERT ON d_parts FOR EACH ROW\n"},
                                  {"D_PARTS_T", "TRIGGER", "2", "BEGIN\n"},
                                  {"D_PARTS_T", "TRIGGER", "3", "  :new.name := UPPER(:new.name);\n"},
                                  {"D_PARTS_T", "TRIGGER", "4", "END;"},
                                  {"D_PKG", "PACKAGE", "1", "PACKAGE d_pkg AS\n"},
                                  {"D_PKG", "PACKAGE", "2", "  FUNCTION f RETURN NUMBER;\n"},
                                  {"D_PKG", "PACKAGE", "3", "END d_pkg;"},
                                  {"D_PKG", "PACKAGE BODY", "1", "PACKAGE BODY d_pkg AS\n"},
                                  {"D_PKG", "PACKAGE BODY", "2",
                                   "  FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\n"},
                                  {"D_PKG", "PACKAGE BODY", "3", "END d_pkg;"},
                                  {"D_TWICE", "FUNCTION", "1",
                                   "function d_twice (n IN NUMBER) RETURN NUMBER IS\n"},
                                  {"D_TWICE", "FUNCTION", "2", "  -- doubles\n"},
                                  {"D_TWICE", "FUNCTION", "3", "BEGIN\n"},
                                  {"D_TWICE", "FUNCTION", "4", "  RETURN n * 2;\n"},
                                  {"D_TWICE", "FUNCTION", "5", "END;"}}));
  EXPECT_EQ(a.query("SELECT owner, COUNT(*) FROM all_source WHERE name = 'D_TWICE' GROUP BY owner"),
            (Rows{{user, "5"}}));
  // A new text replaces the old; a drop takes the text along.
  ASSERT_EQ(a.execute("CREATE OR REPLACE FUNCTION d_twice (n IN NUMBER) RETURN NUMBER IS "
                      "BEGIN RETURN n + n; END;"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("DROP PACKAGE BODY d_pkg"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(a.execute("DROP TRIGGER d_parts_t"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT name, type, COUNT(*) FROM user_source WHERE name LIKE 'D\\_%' ESCAPE '\\' "
                    "GROUP BY name, type ORDER BY 1, 2"),
            (Rows{{"D_PKG", "PACKAGE", "3"}, {"D_TWICE", "FUNCTION", "1"}}));
  ASSERT_EQ(a.execute("DROP PACKAGE d_pkg"), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(a.execute("DROP FUNCTION d_twice"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM user_source WHERE name LIKE 'D\\_%' ESCAPE '\\'"),
            (Rows{{"0"}}));
}

// A synonym gives no right: the object's grants decide what it may do.
TEST_F(Dictionary, SynonymOfAnotherUsersTableHasOnlyTheTablesGrants) {
  const std::string other = "d_syn_" + std::to_string(getpid());
  run_as_superuser("CREATE ROLE " + other + "; CREATE SCHEMA " + other + " AUTHORIZATION " + other +
                   "; SET ROLE " + other + "; CREATE TABLE " + other + ".d_owned (id numeric); INSERT INTO " +
                   other + ".d_owned VALUES (1)");
  a.execute("DROP SYNONYM d_theirs");
  ASSERT_EQ(a.execute("CREATE SYNONYM d_theirs FOR " + other + ".d_owned"), OCI_SUCCESS) << a.error_text();
  struct Case {
    std::string grant;  // run as the superuser first
    std::string sql;
    std::string error;  // empty: succeeds
  };
  const Case cases[] = {
      {"GRANT USAGE ON SCHEMA " + other + " TO " + test_user() + "; GRANT SELECT ON " + other + ".d_owned TO " +
           test_user(),
       "SELECT id FROM d_theirs", ""},
      {"", "INSERT INTO d_theirs VALUES (2)", "ORA-01031: insufficient privileges"},
      {"GRANT INSERT ON " + other + ".d_owned TO " + test_user(), "INSERT INTO d_theirs VALUES (2)", ""},
      {"", "CREATE PUBLIC SYNONYM d_everyones FOR d_parts", "ORA-01031: insufficient privileges"},
      {"", "DROP PUBLIC SYNONYM d_theirs", "ORA-01031: insufficient privileges"},
  };
  for (const Case& c : cases) {
    if (!c.grant.empty()) run_as_superuser(c.grant);
    EXPECT_EQ(a.execute(c.sql), c.error.empty() ? OCI_SUCCESS : OCI_ERROR) << c.sql;
    if (!c.error.empty()) EXPECT_EQ(a.error_text(), c.error) << c.sql;
  }
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM d_theirs"), (Rows{{"2"}}));
  ASSERT_EQ(a.execute("DROP SYNONYM d_theirs"), OCI_SUCCESS) << a.error_text();
  run_as_superuser("DROP SCHEMA " + other + " CASCADE; DROP OWNED BY " + other + "; DROP ROLE " + other);
}

// Another user's objects: ALL_ views show them once the user may use
// them, USER_ views never.
TEST_F(Dictionary, OtherUsersObjectsShowOnlyWhenGranted) {
  const std::string other = "d_other_" + std::to_string(getpid());
  const std::string upper_other = "D_OTHER_" + std::to_string(getpid());
  run_as_superuser("CREATE ROLE " + other + "; CREATE SCHEMA " + other + " AUTHORIZATION " + other +
                   "; SET ROLE " + other + "; CREATE TABLE " + other +
                   ".d_hidden (id numeric PRIMARY KEY, name varchar(5) NOT NULL); CREATE SEQUENCE " + other +
                   ".d_hidden_seq; COMMENT ON TABLE " + other + ".d_hidden IS 'x'; CREATE FUNCTION " + other +
                   ".d_hidden_t() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'; CREATE TRIGGER "
                   "d_hidden_t BEFORE INSERT ON " + other + ".d_hidden FOR EACH ROW EXECUTE FUNCTION " + other +
                   ".d_hidden_t()");
  const std::string where = " WHERE owner = '" + upper_other + "'";
  struct Case {
    std::string sql;
    std::string before, granted;  // COUNT(*) before and after GRANT SELECT on the table
  };
  const Case cases[] = {
      {"SELECT COUNT(*) FROM all_tables" + where, "0", "1"},
      {"SELECT COUNT(*) FROM all_tab_columns" + where, "0", "2"},
      {"SELECT COUNT(*) FROM all_indexes" + where, "0", "1"},
      {"SELECT COUNT(*) FROM all_constraints" + where, "0", "2"},
      {"SELECT COUNT(*) FROM all_cons_columns" + where, "0", "2"},
      {"SELECT COUNT(*) FROM all_tab_comments" + where, "0", "1"},
      {"SELECT COUNT(*) FROM all_objects" + where + " AND object_type IN ('TABLE', 'INDEX')", "0", "2"},
      {"SELECT COUNT(*) FROM all_objects" + where + " AND object_type IN ('SEQUENCE', 'TRIGGER')", "0", "0"},
      {"SELECT COUNT(*) FROM all_triggers" + where, "0", "0"},
      {"SELECT COUNT(*) FROM user_tables WHERE table_name = 'D_HIDDEN'", "0", "0"},
      {"SELECT COUNT(*) FROM user_objects WHERE object_name IN ('D_HIDDEN', 'D_HIDDEN_SEQ', 'D_HIDDEN_T')", "0", "0"},
      {"SELECT COUNT(*) FROM user_constraints WHERE table_name = 'D_HIDDEN'", "0", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(a.query(c.sql), (Rows{{c.before}})) << c.sql;
  run_as_superuser("GRANT USAGE ON SCHEMA " + other + " TO " + test_user() + "; GRANT SELECT ON " +
                   other + ".d_hidden TO " + test_user());
  for (const Case& c : cases) EXPECT_EQ(a.query(c.sql), (Rows{{c.granted}})) << c.sql;
  run_as_superuser("DROP SCHEMA " + other + " CASCADE; DROP OWNED BY " + other + "; DROP ROLE " + other);
}

}  // namespace
}  // namespace vlmoci::test::dictionary_test
