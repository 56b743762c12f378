// Statements: binds, defines, fetches, attributes and errors.
#include <cstring>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::statement_test {
namespace {

class Statements : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_items");
    ASSERT_EQ(a.execute("CREATE TABLE t_items (id NUMBER(10) PRIMARY KEY, name VARCHAR2(32), "
                        "price NUMBER(10,2), made DATE)"),
              OCI_SUCCESS)
        << a.error_text();
  }
};

TEST_F(Statements, NamedBindsAreCaseInsensitiveAndOneNameServesSeveralPlaces) {
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err,
                           reinterpret_cast<const OraText*>(
                               "INSERT INTO t_items (id, name, price) VALUES (:ID, :Name, :id * 2)"),
                           66, OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t id = 7;
  char name[] = "seven";
  OCIBind *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &b1, a.err, reinterpret_cast<const OraText*>(":id"), 3, &id,
                          sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByName(a.stmt, &b2, a.err, reinterpret_cast<const OraText*>(":NAME"), 5, name,
                          sizeof name, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByName(a.stmt, &b3, a.err, reinterpret_cast<const OraText*>(":Id"), 3, &id,
                          sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(b1, b3);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  ub4 rows = 0;
  ub2 type = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, a.err);
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(type, OCI_STMT_INSERT);
  EXPECT_EQ(a.query("SELECT id, name, price FROM t_items"),
            (std::vector<std::vector<std::string>>{{"7", "seven", "14"}}));
}

TEST_F(Statements, ParameterBlockAnswersIntegerParametersAndFailsUnknownNames) {
  const char* block =
      "BEGIN /* Velmor plsql */   :rval:= dbms_utility.get_parameter_value(:nval,:ival,:sval);"
      ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
      ":error_string := SQLERRM; END;";
  struct Case {
    const char* name;
    int32_t sql_code;
    int32_t value;
  };
  for (const Case& c : {Case{"open_cursors", 0, 300}, Case{"no_such_thing", -20000, 0}}) {
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(block),
                             static_cast<ub4>(std::strlen(block)), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    int32_t rval = -1, ival = -1, sql_code = -1;
    char sval[2000], message[512];
    ub2 message_length = 0;
    OCIBind* b = nullptr;
    auto bind = [&](const char* name, void* value, sb4 size, ub2 type, ub2* length) {
      ASSERT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText*>(name),
                              static_cast<sb4>(std::strlen(name)), value, size, type, nullptr,
                              length, nullptr, 0, nullptr, OCI_DEFAULT),
                OCI_SUCCESS)
          << name << ": " << a.error_text();
    };
    bind(":rval", &rval, sizeof rval, SQLT_INT, nullptr);
    bind(":nval", const_cast<char*>(c.name), static_cast<sb4>(std::strlen(c.name)), SQLT_CHR, nullptr);
    bind(":ival", &ival, sizeof ival, SQLT_INT, nullptr);
    bind(":sval", sval, sizeof sval, SQLT_CHR, nullptr);
    bind(":sql_code", &sql_code, sizeof sql_code, SQLT_INT, nullptr);
    bind(":error_string", message, sizeof message, SQLT_CHR, &message_length);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
    EXPECT_EQ(sql_code, c.sql_code) << c.name;
    EXPECT_EQ(ival, c.value) << c.name;
    EXPECT_EQ(message_length > 0, c.sql_code != 0) << c.name;
  }
}

TEST_F(Statements, BindErrors) {
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err,
                           reinterpret_cast<const OraText*>("SELECT name FROM t_items WHERE id = :1"),
                           38, OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_text(), "ORA-01008: not all variables bound");

  int32_t id = 1;
  OCIBind* bind = nullptr;
  EXPECT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":2"), 2, &id,
                          sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1036);
  EXPECT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":1"), 2, &id,
                          sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
}

// A list of many placeholders bound out of their order, each bound twice:
// every value reaches its own place; a new text knows only its own names.
TEST_F(Statements, ManyNamedBindsFindTheirPlacesAndANewTextKeepsNone) {
  for (int i = 1; i <= 3; ++i)
    ASSERT_EQ(a.execute("INSERT INTO t_items (id, name) VALUES (" + std::to_string(i * 100) +
                        ", 'n')"),
              OCI_SUCCESS);
  constexpr int kNames = 300;
  std::string sql = "SELECT COUNT(*), SUM(id) FROM t_items WHERE id IN (";
  for (int i = 0; i < kNames; ++i)
    sql += (i > 0 ? ", :fid" : ":fid") + std::to_string(i);
  sql += ")";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                           static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  // Slot i holds i, so the rows 100, 200 and 300 match only through
  // :fid100, :fid200 and :fid299 (bound last to 300).
  std::vector<int32_t> values(kNames);
  for (int i = 0; i < kNames; ++i)
    values[static_cast<size_t>(i)] = i;
  values[kNames - 1] = 300;
  std::vector<OCIBind*> first(kNames), again(kNames);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = kNames - 1; i >= 0; --i) {
      const std::string name = ":FID" + std::to_string(i);
      OCIBind*& bind = (pass == 0 ? first : again)[static_cast<size_t>(i)];
      ASSERT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(name.c_str()),
                              static_cast<sb4>(name.size()), &values[static_cast<size_t>(i)],
                              sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr,
                              OCI_DEFAULT),
                OCI_SUCCESS)
          << name;
    }
  }
  EXPECT_EQ(first, again);
  int32_t count = 0, sum = 0;
  OCIDefine *d1 = nullptr, *d2 = nullptr;
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  OCIDefineByPos(a.stmt, &d1, a.err, 1, &count, sizeof count, SQLT_INT, nullptr, nullptr, nullptr,
                 OCI_DEFAULT);
  OCIDefineByPos(a.stmt, &d2, a.err, 2, &sum, sizeof sum, SQLT_INT, nullptr, nullptr, nullptr,
                 OCI_DEFAULT);
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sum, 600);

  const char* other = "SELECT name FROM t_items WHERE id = :fid0";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(other),
                           static_cast<ub4>(std::strlen(other)), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIBind* bind = nullptr;
  EXPECT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":fid1"), 5,
                          &values[1], sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr, 0,
                          nullptr, OCI_DEFAULT),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1036);
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_text(), "ORA-01008: not all variables bound");
}

TEST_F(Statements, ServerErrorsCarryOracleNumbersAndTexts) {
  struct Case {
    const char* sql;
    int code;
    const char* text;
  } cases[] = {
      {"SELECT * FROM no_such_table", 942, "ORA-00942: table or view does not exist"},
      {"SELECT no_such_column FROM t_items", 904, "ORA-00904: \"NO_SUCH_COLUMN\": invalid identifier"},
      {"CREATE TABLE t_items (x NUMBER)", 955, "ORA-00955: name is already used by an existing object"},
      {"INSERT INTO t_items (id) VALUES ('abc')", 1722, "ORA-01722: invalid number"},
      {"SELECT no_such_seq.NEXTVAL FROM DUAL", 2289, "ORA-02289: sequence does not exist"},
      // An owner that does not exist hides the object as a missing one.
      {"SELECT no_such_owner.some_seq.NEXTVAL FROM DUAL", 2289, "ORA-02289: sequence does not exist"},
      {"SELECT * FROM no_such_owner.some_table", 942, "ORA-00942: table or view does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(a.execute(c.sql), OCI_ERROR) << c.sql;
    EXPECT_EQ(a.error_code(), c.code) << c.sql;
    EXPECT_EQ(a.error_text(), c.text) << c.sql;
  }
  // Creating in a schema the login may not write to is a privilege error.
  EXPECT_EQ(a.execute("CREATE TABLE oracompat.t_not_mine (x NUMBER)"), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1031) << a.error_text();
  // A sequence named with its owner is missing as a sequence too.
  const std::string qualified = "SELECT " + test_user() + ".no_such_seq.NEXTVAL FROM DUAL";
  EXPECT_EQ(a.execute(qualified), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 2289) << a.error_text();
}

TEST_F(Statements, EmptyStringBindIsStoredAsNull) {
  ASSERT_EQ(a.execute("INSERT INTO t_items (id, name) VALUES (1, 'x')"), OCI_SUCCESS);
  const char* sql = "UPDATE t_items SET name = :name WHERE id = 1";
  OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                 OCI_NTV_SYNTAX, OCI_DEFAULT);
  char empty[8] = "";
  OCIBind* bind = nullptr;
  OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":name"), 5, empty,
                sizeof empty, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_items WHERE name IS NULL"),
            (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(Statements, ArrayFetchFillsRowsAtTheirSkipsAndReportsTheEnd) {
  for (int i = 1; i <= 5; ++i) {
    ASSERT_EQ(a.execute("INSERT INTO t_items (id, name) VALUES (" + std::to_string(i) + ", 'n" +
                        std::to_string(i) + "')"),
              OCI_SUCCESS);
  }
  struct Row {
    int32_t id;
    char name[8];
    sb2 indicator;
    ub2 length;
  } rows[3] = {};
  const char* sql = "SELECT id, name FROM t_items ORDER BY id";
  ASSERT_EQ(a.execute(sql, 0), OCI_SUCCESS) << a.error_text();
  OCIDefine *d1 = nullptr, *d2 = nullptr;
  OCIDefineByPos(a.stmt, &d1, a.err, 1, &rows[0].id, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                 nullptr, OCI_DEFAULT);
  OCIDefineArrayOfStruct(d1, a.err, sizeof(Row), 0, 0, 0);
  OCIDefineByPos(a.stmt, &d2, a.err, 2, rows[0].name, sizeof rows[0].name, SQLT_CHR,
                 &rows[0].indicator, &rows[0].length, nullptr, OCI_DEFAULT);
  OCIDefineArrayOfStruct(d2, a.err, sizeof(Row), sizeof(Row), sizeof(Row), 0);

  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 3, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(rows[2].id, 3);
  EXPECT_EQ(std::string(rows[2].name, rows[2].length), "n3");
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 3, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
  EXPECT_EQ(rows[1].id, 5);
  ub4 count = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, a.err);
  EXPECT_EQ(count, 5u);
}

TEST_F(Statements, TruncationAndNullWithoutIndicator) {
  ASSERT_EQ(a.execute("INSERT INTO t_items (id, name) VALUES (1, 'abcdef')"), OCI_SUCCESS);
  char name[4];
  sb2 indicator = 0;
  ub2 length = 0, code = 0;
  ASSERT_EQ(a.execute("SELECT name FROM t_items", 0), OCI_SUCCESS);
  OCIDefine* define = nullptr;
  OCIDefineByPos(a.stmt, &define, a.err, 1, name, sizeof name, SQLT_STR, &indicator, &length,
                 &code, OCI_DEFAULT);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS_WITH_INFO);
  EXPECT_EQ(a.error_code(), 24345);
  EXPECT_STREQ(name, "abc");
  EXPECT_EQ(indicator, 6);
  EXPECT_EQ(code, 1406);

  int32_t price = 0;
  ASSERT_EQ(a.execute("SELECT price FROM t_items", 0), OCI_SUCCESS);
  OCIDefineByPos(a.stmt, &define, a.err, 1, &price, sizeof price, SQLT_INT, nullptr, nullptr,
                 nullptr, OCI_DEFAULT);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1405);
}

TEST_F(Statements, LargeArrayInsertGoesThroughInOneExecute) {
  // Far more results than socket buffers hold while the rows are still sent.
  constexpr ub4 kRows = 50000;
  std::vector<int32_t> ids(kRows);
  for (ub4 i = 0; i < kRows; ++i) ids[i] = static_cast<int32_t>(i);
  const char* sql = "INSERT INTO t_items (id) VALUES (:id)";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                           OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIBind* bind = nullptr;
  OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":id"), 3, ids.data(),
                sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, kRows, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  ub4 rows = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
  EXPECT_EQ(rows, kRows);
}

TEST_F(Statements, HeldStatementRunsAgainAfterDdlChangedItsTable) {
  ASSERT_EQ(a.execute("INSERT INTO t_items (id, name) VALUES (1, 'one')"), OCI_SUCCESS);
  OCIStmt* held = nullptr;
  OCIHandleAlloc(a.env, reinterpret_cast<void**>(&held), OCI_HTYPE_STMT, 0, nullptr);
  const char* sql = "SELECT * FROM t_items WHERE id = :1";
  ASSERT_EQ(OCIStmtPrepare(held, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                           OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  int32_t id = 1;
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByPos(held, &bind, a.err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr,
                         0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(OCIStmtExecute(a.svc, held, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
  }
  ASSERT_EQ(a.execute("DROP TABLE t_items"), OCI_SUCCESS);
  ASSERT_EQ(a.execute("CREATE TABLE t_items (id NUMBER(10), label VARCHAR2(8), extra DATE)"),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, held, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  ub4 columns = 0;
  OCIAttrGet(held, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, a.err);
  EXPECT_EQ(columns, 3u);
  OCIHandleFree(held, OCI_HTYPE_STMT);
}

TEST_F(Statements, FailedDescribeInsideATransactionKeepsIt) {
  ASSERT_EQ(a.execute("INSERT INTO t_items (id) VALUES (1)"), OCI_SUCCESS);
  EXPECT_EQ(a.execute("SELECT missing FROM t_items", 0, OCI_DESCRIBE_ONLY), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 904);
  EXPECT_EQ(a.query("SELECT COUNT(*) FROM t_items"), (std::vector<std::vector<std::string>>{{"1"}}));
}

}  // namespace
}  // namespace vlmoci::test::statement_test
