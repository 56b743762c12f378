// SQL as users write it for Oracle, with the rows or the error number Oracle
// gives for it. Each table runs in order on one session: later rows see the
// work of earlier ones.
#include <cstring>

#include "oci_session.h"

namespace vlmoci::test::oracle_sql_forms_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;
constexpr const char *null_value = nullptr;

struct Case {
  const char *sql;
  std::vector<const char *> binds; // by position; null_value binds NULL
  Rows rows;                       // a query's rows, each column as text ("" for NULL)
  int error = 0;                   // the ORA number expected instead of rows
};

struct Outcome {
  int error = 0;
  std::string message;
  Rows rows;
};

// Prepares, binds as strings, executes and fetches every row as text.
Outcome run(OciSession &s, const Case &c)
{
  Outcome out;
  std::string sql = c.sql;
  auto fail = [&] {
    out.error = s.error_code();
    out.message = s.error_text();
    return out;
  };
  if (OCIStmtPrepare(s.stmt, s.err, reinterpret_cast<const OraText *>(sql.c_str()),
                     static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT) != OCI_SUCCESS)
    return fail();
  std::vector<sb2> bind_indicators(c.binds.size());
  for (size_t i = 0; i < c.binds.size(); ++i) {
    const char *value = c.binds[i] ? c.binds[i] : "";
    bind_indicators[i] = c.binds[i] ? 0 : -1;
    OCIBind *bind = nullptr;
    if (OCIBindByPos(s.stmt, &bind, s.err, static_cast<ub4>(i + 1), const_cast<char *>(value),
                     static_cast<sb4>(std::strlen(value) + 1), SQLT_STR, &bind_indicators[i],
                     nullptr, nullptr, 0, nullptr, OCI_DEFAULT) != OCI_SUCCESS)
      return fail();
  }
  ub2 type = 0;
  OCIAttrGet(s.stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, s.err);
  bool query = type == OCI_STMT_SELECT;
  if (OCIStmtExecute(s.svc, s.stmt, s.err, query ? 0 : 1, 0, nullptr, nullptr, OCI_DEFAULT) !=
      OCI_SUCCESS)
    return fail();
  if (!query)
    return out;
  ub4 columns = 0;
  OCIAttrGet(s.stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, s.err);
  std::vector<std::array<char, 200>> values(columns);
  std::vector<sb2> indicators(columns);
  for (ub4 col = 0; col < columns; ++col) {
    OCIDefine *define = nullptr;
    OCIDefineByPos(s.stmt, &define, s.err, col + 1, values[col].data(), 200, SQLT_STR,
                   &indicators[col], nullptr, nullptr, OCI_DEFAULT);
  }
  for (;;) {
    sword status = OCIStmtFetch(s.stmt, s.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
    if (status == OCI_NO_DATA)
      break;
    if (status != OCI_SUCCESS)
      return fail();
    std::vector<std::string> row;
    for (ub4 col = 0; col < columns; ++col)
      row.emplace_back(indicators[col] < 0 ? "" : values[col].data());
    out.rows.push_back(std::move(row));
  }
  return out;
}

std::string shown(const Rows &rows)
{
  std::string text;
  for (const auto &row : rows) {
    text += "\n  ";
    for (size_t i = 0; i < row.size(); ++i)
      text += (i ? "|" : "") + row[i];
  }
  return text.empty() ? "\n  (no rows)" : text;
}

void check(OciSession &s, const std::vector<Case> &cases)
{
  for (const Case &c : cases) {
    Outcome out = run(s, c);
    if (c.error) {
      EXPECT_EQ(out.error, c.error) << c.sql << "\n  gave" << shown(out.rows);
    } else {
      EXPECT_EQ(out.error, 0) << c.sql << "\n  " << out.message;
      EXPECT_EQ(out.rows, c.rows) << c.sql << "\n  gave" << shown(out.rows);
    }
  }
}

class OracleSqlForms : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    for (const char *sql : {"DROP TABLE f_emp", "DROP TABLE f_child", "DROP TABLE f_parent",
                            "DROP TABLE f_text", "DROP TABLE f_num", "DROP SEQUENCE f_seq"})
      a.execute(sql);
    for (const char *sql :
         {"CREATE TABLE f_parent (id NUMBER(4) PRIMARY KEY, name VARCHAR2(10) NOT NULL)",
          "CREATE TABLE f_child (id NUMBER(4), parent NUMBER(4) REFERENCES f_parent (id), "
          "kind VARCHAR2(4))",
          "CREATE TABLE f_text (id NUMBER(4), c CHAR(5), v VARCHAR2(10))",
          "CREATE TABLE f_num (n NUMBER(5,2), i NUMBER(3), h NUMBER(5,-2))",
          "CREATE TABLE f_emp (id NUMBER(4), mgr NUMBER(4), name VARCHAR2(10), pay NUMBER)",
          "CREATE SEQUENCE f_seq START WITH 10 INCREMENT BY 5",
          "INSERT INTO f_parent VALUES (1, 'one')", "INSERT INTO f_parent VALUES (2, 'two')",
          "INSERT INTO f_parent VALUES (3, 'three')", "INSERT INTO f_child VALUES (10, 1, 'a')",
          "INSERT INTO f_child VALUES (11, 1, 'b')", "INSERT INTO f_child VALUES (20, 2, 'b')",
          "INSERT INTO f_emp VALUES (1, NULL, 'king', 500)",
          "INSERT INTO f_emp VALUES (2, 1, 'jones', 300)",
          "INSERT INTO f_emp VALUES (3, 2, 'scott', 200)",
          "INSERT INTO f_emp VALUES (4, 1, 'blake', 250)",
          "INSERT INTO f_emp VALUES (5, 4, 'allen', NULL)", "COMMIT"})
      ASSERT_EQ(a.execute(sql), OCI_SUCCESS) << sql << ": " << a.error_text();
  }
};

TEST_F(OracleSqlForms, EmptyStringIsNull)
{
  check(a,
        {
            {"SELECT COUNT(*) FROM DUAL WHERE '' IS NULL", {}, {{"1"}}},
            {"SELECT 'a' || NULL || '' || 'b' FROM DUAL", {}, {{"ab"}}},
            {"SELECT NVL(LENGTH(''), -1), NVL(UPPER(''), 'null') FROM DUAL", {}, {{"-1", "null"}}},
            {"SELECT COUNT(*) FROM DUAL WHERE :1 IS NULL", {""}, {{"1"}}},
            {"SELECT COUNT(*) FROM DUAL WHERE (:1 IS NOT NULL)", {"x"}, {{"1"}}},
            {"INSERT INTO f_text (id, v) VALUES (1, '')", {}, {}},
            {"INSERT INTO f_text (id, v) VALUES (2, :1)", {""}, {}},
            {"INSERT INTO f_text (id, v) VALUES (3, :1)", {null_value}, {}},
            {"SELECT id FROM f_text WHERE v IS NULL ORDER BY id", {}, {{"1"}, {"2"}, {"3"}}},
            {"SELECT COUNT(*) FROM f_text WHERE v = ''", {}, {{"0"}}},
            {"UPDATE f_text SET v = 'x' WHERE id = 1", {}, {}},
            {"UPDATE f_text SET v = '' WHERE id = 1", {}, {}},
            {"SELECT COUNT(*) FROM f_text WHERE v IS NULL", {}, {{"3"}}},
            {"INSERT INTO f_parent VALUES (9, '')", {}, {}, 1400},
            {"INSERT INTO f_parent VALUES (9, :1)", {""}, {}, 1400},
            {"UPDATE f_parent SET name = '' WHERE id = 1", {}, {}, 1407},
        });
}

TEST_F(OracleSqlForms, NullFunctionsAndCase)
{
  check(a,
        {
            {"SELECT NVL(NULL, 'x'), NVL('a', 'x'), NVL2(NULL, 1, 2), NVL2('', 1, 2), "
             "NVL2('a', 1, 2) FROM DUAL",
             {},
             {{"x", "a", "2", "2", "1"}}},
            {"SELECT DECODE(NULL, NULL, 'match', 'no'), DECODE(2, 1, 'one', 2, 'two', 'other'), "
             "DECODE(3, 1, 'one', 2, 'two', 'other'), DECODE(3, 1, 'one') FROM DUAL",
             {},
             {{"match", "two", "other", ""}}},
            {"SELECT DECODE(:1, NULL, 'null', 'value') FROM DUAL", {null_value}, {{"null"}}},
            {"SELECT COALESCE(NULL, NULL, 3), COALESCE('', 'b') FROM DUAL", {}, {{"3", "b"}}},
            {"SELECT CASE WHEN 1 = 2 THEN 'a' WHEN 2 = 2 THEN 'b' ELSE 'c' END, "
             "CASE NULL WHEN NULL THEN 'matched' ELSE 'no' END, "
             "CASE 5 WHEN 1 THEN 'one' END FROM DUAL",
             {},
             {{"b", "no", ""}}},
            {"SELECT name, NVL(pay, 0) FROM f_emp WHERE pay IS NULL OR pay < 250",
             {},
             {{"scott", "200"}, {"allen", "0"}}},
            {"SELECT GREATEST(3, 7, 5), LEAST('b', 'a', 'c'), NVL(GREATEST(1, NULL), -1) FROM DUAL",
             {},
             {{"7", "a", "-1"}}},
        });
}

TEST_F(OracleSqlForms, CharactersAndNumbersStoredByColumnType)
{
  check(a, {
               {"INSERT INTO f_text VALUES (1, 'ab', 'ab')", {}, {}},
               {"SELECT COUNT(*) FROM f_text WHERE c = 'ab'", {}, {{"1"}}},
               {"SELECT COUNT(*) FROM f_text WHERE c = 'ab   '", {}, {{"1"}}},
               {"SELECT COUNT(*) FROM f_text WHERE v = 'ab '", {}, {{"0"}}},
               {"SELECT LENGTH(c), LENGTH(v), c || '|' FROM f_text", {}, {{"5", "2", "ab   |"}}},
               {"SELECT c FROM f_text", {}, {{"ab   "}}},
               {"INSERT INTO f_text (id, v) VALUES (2, 'abcdefghijk')", {}, {}, 1401},
               {"INSERT INTO f_text (id, c) VALUES (2, 'abcdef')", {}, {}, 1401},
               {"INSERT INTO f_text (id, v) VALUES (2, :1)", {"abcdefghijk"}, {}, 1401},
               {"INSERT INTO f_num (n, i, h) VALUES (3.14159, 12.5, 12345)", {}, {}},
               {"INSERT INTO f_num (n, i) VALUES (:1, :2)", {"1.005", "-2.5"}, {}},
               {"SELECT n, i, h FROM f_num ORDER BY n DESC",
                {},
                {{"3.14", "13", "12300"}, {"1.01", "-3", ""}}},
               {"INSERT INTO f_num (n) VALUES (1234.5)", {}, {}, 1438},
               {"INSERT INTO f_num (i) VALUES (999.5)", {}, {}, 1438},
               {"INSERT INTO f_num (n) VALUES (:1)", {"99999"}, {}, 1438},
               {"INSERT INTO f_num (n) VALUES ('abc')", {}, {}, 1722},
               {"SELECT COUNT(*) FROM f_num", {}, {{"2"}}},
           });
}

TEST_F(OracleSqlForms, Dates)
{
  check(a,
        {
            {"SELECT TO_CHAR(TO_DATE('2004-02-28', 'YYYY-MM-DD') + 1, 'YYYY-MM-DD'), "
             "TO_CHAR(TO_DATE('2004-03-01', 'YYYY-MM-DD') - 1, 'YYYY-MM-DD') FROM DUAL",
             {},
             {{"2004-02-29", "2004-02-29"}}},
            {"SELECT TO_DATE('2004-03-01', 'YYYY-MM-DD') - TO_DATE('2004-02-01', 'YYYY-MM-DD'), "
             "TO_DATE('2004-01-02 12:00', 'YYYY-MM-DD HH24:MI') - TO_DATE('2004-01-01', "
             "'YYYY-MM-DD') FROM DUAL",
             {},
             {{"29", "1.5"}}},
            {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2004-01-31', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD'), "
             "TO_CHAR(ADD_MONTHS(TO_DATE('2004-02-29', 'YYYY-MM-DD'), 12), 'YYYY-MM-DD'), "
             "TO_CHAR(ADD_MONTHS(TO_DATE('2004-03-31', 'YYYY-MM-DD'), -1), 'YYYY-MM-DD') FROM DUAL",
             {},
             {{"2004-02-29", "2005-02-28", "2004-02-29"}}},
            {"SELECT TO_CHAR(LAST_DAY(TO_DATE('2003-02-10', 'YYYY-MM-DD')), 'YYYY-MM-DD'), "
             "MONTHS_BETWEEN(TO_DATE('2004-03-15', 'YYYY-MM-DD'), TO_DATE('2004-01-15', "
             "'YYYY-MM-DD')), MONTHS_BETWEEN(TO_DATE('2004-01-15', 'YYYY-MM-DD'), "
             "TO_DATE('2004-03-15', 'YYYY-MM-DD')) FROM DUAL",
             {},
             {{"2003-02-28", "2", "-2"}}},
            {"SELECT TO_CHAR(TRUNC(TO_DATE('2004-05-17 13:14', 'YYYY-MM-DD HH24:MI'), 'YYYY'), "
             "'YYYY-MM-DD HH24:MI'), TO_CHAR(TRUNC(TO_DATE('2004-05-17 13:14', 'YYYY-MM-DD "
             "HH24:MI'), 'HH24'), 'YYYY-MM-DD HH24:MI'), TO_CHAR(ROUND(TO_DATE('2004-05-17', "
             "'YYYY-MM-DD'), 'MM'), 'YYYY-MM-DD'), TO_CHAR(ROUND(TO_DATE('2004-07-01', "
             "'YYYY-MM-DD'), 'YYYY'), 'YYYY-MM-DD') FROM DUAL",
             {},
             {{"2004-01-01 00:00", "2004-05-17 13:00", "2004-06-01", "2005-01-01"}}},
            {"SELECT TO_CHAR(TO_DATE('2004-02-09 14:05:06', 'YYYY-MM-DD HH24:MI:SS'), "
             "'DD-MON-YYYY HH:MI:SS AM'), TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD'), "
             "'fmDay, Month DD, YYYY'), TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD'), 'DY DDD Q "
             "J') FROM DUAL",
             {},
             {{"09-FEB-2004 02:05:06 PM", "Monday, February 9, 2004", "MON 040 1 2453045"}}},
            {"SELECT TO_CHAR(TO_DATE(:1, 'DD/MM/YYYY'), 'YYYYMMDD') FROM DUAL",
             {"7/3/2004"},
             {{"20040307"}}},
            {"SELECT TO_NUMBER('1,234.50', '9,999.99'), TO_NUMBER('-12'), TO_NUMBER(:1) FROM DUAL",
             {"3.5e2"},
             {{"1234.5", "-12", "350"}}},
            {"SELECT TO_CHAR(1234.5, '9,999.99'), TO_CHAR(5, '000'), TO_CHAR(-5, '999'), "
             "TO_CHAR(0.5, '0.99'), TO_CHAR(123, 'FM999'), TO_CHAR(1234, '99') FROM DUAL",
             {},
             {{" 1,234.50", " 005", "  -5", " 0.50", "123", "###"}}},
            {"SELECT EXTRACT(YEAR FROM TO_DATE('2004-05-17', 'YYYY-MM-DD')), "
             "EXTRACT(MONTH FROM DATE '2004-05-17') FROM DUAL",
             {},
             {{"2004", "5"}}},
            {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE > TO_DATE('2004-01-01', 'YYYY-MM-DD') "
             "AND SYSDATE - SYSDATE = 0 AND TRUNC(SYSDATE) <= SYSDATE "
             "AND SYSDATE - TRUNC(SYSDATE) < 1",
             {},
             {{"1"}}},
            {"SELECT TO_DATE('2004-13-01', 'YYYY-MM-DD') FROM DUAL", {}, {}, 1843},
            {"SELECT COUNT(*) FROM DUAL WHERE TO_DATE('2004-02-09', 'YYYY-MM-DD') = '09-FEB-04'",
             {},
             {{"1"}}},
            {"SELECT COUNT(*) FROM DUAL WHERE TO_DATE('2004-02-09', 'YYYY-MM-DD') = :1",
             {"09-FEB-04"},
             {{"1"}}},
            {"SELECT TRUNC(TO_DATE('2004-02-09 13:00', 'YYYY-MM-DD HH24:MI') - 1) - "
             "TO_DATE('2004-02-08', 'YYYY-MM-DD'), TO_CHAR(ADD_MONTHS(TRUNC(TO_DATE('2004-02-09', "
             "'YYYY-MM-DD'), 'MM'), -1), 'YYYY-MM-DD') FROM DUAL",
             {},
             {{"0", "2004-01-01"}}},
            {"SELECT TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD'), 'D IW WW Day') FROM DUAL",
             {},
             {{"2 07 06 Monday   "}}},
            {"SELECT TO_DATE('ab-01-2004', 'DD-MM-YYYY') FROM DUAL", {}, {}, 1858},
            {"SELECT TO_DATE('2004-02-09 10:00', 'YYYY-MM-DD') FROM DUAL", {}, {}, 1830},
            {"SELECT TO_DATE(:1) FROM DUAL", {"09-FEB-04 10:00"}, {}, 1830},
            {"SELECT TO_DATE('2004-02-09x', 'YYYY-MM-DD') FROM DUAL", {}, {}, 1830},
            {"SELECT TO_CHAR(TO_DATE('09-FEB-2004', 'DD-MON-RR'), 'YYYYMMDD'), "
             "TO_CHAR(TO_DATE('2453045', 'J'), 'YYYYMMDD'), "
             "TO_CHAR(TO_DATE('2004-02-09T10:00', 'YYYY-MM-DD\"T\"HH24:MI'), 'HH24MI'), "
             "TO_CHAR(TO_DATE('9/2/2004', 'fmDD/MM/YYYY'), 'YYYYMMDD') FROM DUAL",
             {},
             {{"20040209", "20040209", "1000", "20040209"}}},
        });
}

TEST_F(OracleSqlForms, StringFunctions)
{
  check(
      a,
      {
          {"SELECT SUBSTR('hello', 0, 2), SUBSTR('hello', 1, 2), SUBSTR('hello', -3), "
           "SUBSTR('hello', -3, 1), SUBSTR('hello', 3), NVL(SUBSTR('hello', 9), 'null') FROM DUAL",
           {},
           {{"he", "he", "llo", "l", "llo", "null"}}},
          {"SELECT INSTR('abcabc', 'b', -1, 2), INSTR('abcabc', 'c', -2), "
           "INSTR('abcabc', 'bc', 1, 2), INSTR('abcabc', 'b', 1, 3), INSTR('abc', '') FROM DUAL",
           {},
           {{"2", "3", "5", "0", ""}}},
          {"SELECT LPAD('7', 3, '0'), LPAD('abcdef', 3), RPAD('ab', 5, 'xy'), LPAD('ab', 4) || "
           "'|', "
           "NVL(LPAD('x', 0), 'null') FROM DUAL",
           {},
           {{"007", "abc", "abxyx", "  ab|", "null"}}},
          {"SELECT TRIM(BOTH 'x' FROM 'xxaxx'), TRIM(LEADING '0' FROM '007'), "
           "TRIM(TRAILING 'x' FROM 'axx'), TRIM('  a  ') || '|', LTRIM('xyxzab', 'xyz'), "
           "RTRIM('abxyx', 'xy'), LTRIM('  a') FROM DUAL",
           {},
           {{"a", "7", "a", "a|", "ab", "ab", "a"}}},
          {"SELECT REPLACE('abc', 'b', NULL), REPLACE('abc', NULL, 'x'), NVL(REPLACE(NULL, 'a', "
           "'b'), 'null'), REPLACE('aaa', 'a', 'bb') FROM DUAL",
           {},
           {{"ac", "abc", "null", "bbbbbb"}}},
          {"SELECT UPPER('MiXed'), LOWER('MiXed'), INITCAP('hello wORLD-foo o''neil') FROM DUAL",
           {},
           {{"MIXED", "mixed", "Hello World-Foo O'Neil"}}},
          {"SELECT CONCAT('a', NULL), CONCAT(NULL, 'b'), NVL(CONCAT(NULL, NULL), 'null'), "
           "CONCAT('x', 1) FROM DUAL",
           {},
           {{"a", "b", "null", "x1"}}},
          {"SELECT 'n' || 1 || 2.50, 1 || 2, LENGTH(12345), ASCII('A'), CHR(66), "
           "TRANSLATE('a-b-c', 'abc-', 'xyz') FROM DUAL",
           {},
           {{"n12.5", "12", "5", "65", "B", "xyz"}}},
          {"SELECT 'd=' || TO_DATE('2004-02-09', 'YYYY-MM-DD'), LENGTH(TO_DATE('2004-02-09', "
           "'YYYY-MM-DD')), 0.5 || '' FROM DUAL",
           {},
           {{"d=09-FEB-04", "9", ".5"}}},
          {"SELECT SUBSTR(12345, 2, 2), LPAD(5, 3, '0'), LPAD(id, 4, '0'), INSTR(12345, '3'), "
           "RPAD(1.5, 4, '0'), ABS('-3') FROM f_parent WHERE id = 1",
           {},
           {{"23", "005", "0001", "3", "1.50", "3"}}},
          {"SELECT COUNT(*) FROM DUAL WHERE 'abc' LIKE 'a%' AND 'abc' LIKE '_b_' "
           "AND 'abc' NOT LIKE 'A%' AND 'ab' < 'b' AND 'B' < 'a'",
           {},
           {{"1"}}},
      });
}

TEST_F(OracleSqlForms, Numbers)
{
  check(a,
        {
            {"SELECT MOD(11, 4), MOD(-11, 4), MOD(11, -4), MOD(11, 0), MOD(11.5, 2) FROM DUAL",
             {},
             {{"3", "-3", "3", "11", "1.5"}}},
            {"SELECT TRUNC(15.79), TRUNC(15.79, 1), TRUNC(-1.5), ROUND(2.5), ROUND(-2.5), "
             "ROUND(15.751, 1), ROUND(1250, -2), TRUNC(1299, -2) FROM DUAL",
             {},
             {{"15", "15.7", "-1", "3", "-3", "15.8", "1300", "1200"}}},
            {"SELECT 1/3*3, 10/4, 2/3, 7 - 2 * 3 FROM DUAL",
             {},
             {{".9999999999999999999999999999999999999999", "2.5",
               ".6666666666666666666666666666666666666667", "1"}}},
            {"SELECT POWER(2, 10), POWER(2, -1), POWER(9, 0.5), SIGN(-3), SIGN(0), SIGN(2.5), "
             "CEIL(1.2), CEIL(-1.2), FLOOR(-1.2), FLOOR(1.8), ABS(-4) FROM DUAL",
             {},
             {{"1024", ".5", "3", "-1", "0", "1", "2", "-1", "-2", "1", "4"}}},
            {"SELECT '5' + 1, 10 / :1, :2 * 2, :3 + 1 FROM DUAL",
             {"4", "1.5", "2.25"},
             {{"6", "2.5", "3", "3.25"}}},
            {"SELECT SQRT(16), EXP(0), LN(1), LOG(10, 1000) FROM DUAL", {}, {{"4", "1", "0", "3"}}},
            {"SELECT TO_CHAR(1234567.891, '9G999G999D99'), TO_CHAR(7, 'FM0000'), "
             "TO_CHAR(-1234.5, 'FM9999.00') FROM DUAL",
             {},
             {{" 1,234,567.89", "0007", "-1234.50"}}},
            {"SELECT 'a' + 1 FROM DUAL", {}, {}, 1722},
            {"SELECT 1 / 0 FROM DUAL", {}, {}, 1476},
            {"SELECT MOD(:1, 0) FROM DUAL", {"7"}, {{"7"}}},
        });
}

TEST_F(OracleSqlForms, RownumAndSetOperators)
{
  check(a, {
               {"SELECT id FROM f_emp WHERE ROWNUM <= 2 ORDER BY id", {}, {{"1"}, {"2"}}},
               {"SELECT name FROM (SELECT name FROM f_emp ORDER BY pay DESC NULLS LAST) "
                "WHERE ROWNUM <= 2",
                {},
                {{"king"}, {"jones"}}},
               {"SELECT ROWNUM, name FROM (SELECT name FROM f_emp ORDER BY name) WHERE ROWNUM < 3",
                {},
                {{"1", "allen"}, {"2", "blake"}}},
               {"SELECT id FROM f_emp WHERE ROWNUM > 1", {}, {}},
               {"SELECT id FROM f_emp WHERE ROWNUM <= :1 ORDER BY id", {"1"}, {{"1"}}},
               {"SELECT id FROM f_parent MINUS SELECT parent FROM f_child", {}, {{"3"}}},
               {"SELECT parent FROM f_child UNION SELECT id FROM f_parent WHERE id > 1 ORDER BY 1",
                {},
                {{"1"}, {"2"}, {"3"}}},
               {"SELECT parent FROM f_child UNION ALL SELECT 1 FROM DUAL ORDER BY 1",
                {},
                {{"1"}, {"1"}, {"1"}, {"2"}}},
               {"SELECT id FROM f_parent INTERSECT SELECT parent FROM f_child ORDER BY 1",
                {},
                {{"1"}, {"2"}}},
               {"SELECT * FROM DUAL", {}, {{"X"}}},
               {"SELECT DUMMY, 1 + 1 FROM DUAL", {}, {{"X", "2"}}},
               {"SELECT 1 FROM DUAL UNION SELECT NULL FROM DUAL ORDER BY 1", {}, {{"1"}, {""}}},
           });
}

TEST_F(OracleSqlForms, JoinsAndHierarchies)
{
  check(
      a,
      {
          {"SELECT p.id, c.id FROM f_parent p, f_child c WHERE p.id = c.parent(+) "
           "ORDER BY p.id, c.id",
           {},
           {{"1", "10"}, {"1", "11"}, {"2", "20"}, {"3", ""}}},
          {"SELECT p.id, c.id FROM f_parent p, f_child c WHERE c.parent(+) = p.id "
           "AND c.kind(+) = 'b' ORDER BY p.id",
           {},
           {{"1", "11"}, {"2", "20"}, {"3", ""}}},
          {"SELECT p.id FROM f_parent p, f_child c WHERE p.id = c.parent(+) AND c.id IS NULL",
           {},
           {{"3"}}},
          {"SELECT p.name FROM f_parent p JOIN f_child c ON c.parent = p.id WHERE c.kind = 'a'",
           {},
           {{"one"}}},
          {"SELECT p.name, COUNT(c.id) FROM f_parent p LEFT OUTER JOIN f_child c "
           "ON c.parent = p.id GROUP BY p.name ORDER BY p.name",
           {},
           {{"one", "2"}, {"three", "0"}, {"two", "1"}}},
          {"SELECT LEVEL, name FROM f_emp START WITH mgr IS NULL "
           "CONNECT BY PRIOR id = mgr ORDER BY LEVEL, name",
           {},
           {{"1", "king"}, {"2", "blake"}, {"2", "jones"}, {"3", "allen"}, {"3", "scott"}}},
          {"SELECT LPAD(' ', 2 * (LEVEL - 1)) || name FROM f_emp START WITH id = 4 "
           "CONNECT BY PRIOR id = mgr",
           {},
           {{"blake"}, {"  allen"}}},
          {"SELECT COUNT(*), SUM(LEVEL) FROM f_emp CONNECT BY PRIOR id = mgr", {}, {{"11", "19"}}},
          {"SELECT name FROM f_emp START WITH name = 'scott' CONNECT BY id = PRIOR mgr",
           {},
           {{"scott"}, {"jones"}, {"king"}}},
          {"SELECT mgr, COUNT(*), SUM(pay), MAX(name) FROM f_emp GROUP BY mgr "
           "HAVING COUNT(*) > 1 ORDER BY mgr",
           {},
           {{"1", "2", "550", "jones"}}},
          {"SELECT COUNT(*), COUNT(pay), SUM(pay), MAX(name) FROM f_emp WHERE id > 99",
           {},
           {{"0", "0", "", ""}}},
          {"SELECT COUNT(*) FROM f_emp WHERE id > 99 GROUP BY mgr", {}, {}},
          {"SELECT AVG(pay), COUNT(DISTINCT mgr) FROM f_emp", {}, {{"312.5", "3"}}},
          {"SELECT pay FROM f_emp ORDER BY pay", {}, {{"200"}, {"250"}, {"300"}, {"500"}, {""}}},
          {"SELECT pay FROM f_emp ORDER BY pay DESC",
           {},
           {{""}, {"500"}, {"300"}, {"250"}, {"200"}}},
          {"SELECT pay FROM f_emp ORDER BY pay NULLS FIRST",
           {},
           {{""}, {"200"}, {"250"}, {"300"}, {"500"}}},
          {"SELECT name FROM f_emp e WHERE EXISTS (SELECT 1 FROM f_emp s WHERE s.mgr = e.id) "
           "AND e.id IN (1, 2, 3) ORDER BY name",
           {},
           {{"jones"}, {"king"}}},
          {"SELECT name FROM f_emp WHERE pay BETWEEN :1 AND :2 ORDER BY name",
           {"200", "300"},
           {{"blake"}, {"jones"}, {"scott"}}},
          {"SELECT name, ROW_NUMBER() OVER (ORDER BY pay DESC NULLS LAST), SUM(pay) OVER "
           "(PARTITION BY mgr) FROM f_emp WHERE mgr = 1 ORDER BY name",
           {},
           {{"blake", "2", "550"}, {"jones", "1", "550"}}},
          {"WITH m AS (SELECT mgr, COUNT(*) n FROM f_emp GROUP BY mgr) SELECT MAX(n) FROM m",
           {},
           {{"2"}}},
          {"SELECT DISTINCT mgr FROM f_emp WHERE mgr IS NOT NULL ORDER BY mgr DESC",
           {},
           {{"4"}, {"2"}, {"1"}}},
          {"SELECT COUNT(*) FROM f_emp WHERE mgr NOT IN (SELECT mgr FROM f_emp)", {}, {{"0"}}},
          {"SELECT id FROM f_emp WHERE (mgr, pay) IN (SELECT 1, 300 FROM DUAL)", {}, {{"2"}}},
          {"SELECT NVL(SUM(pay), 0), COUNT(1) FROM f_emp WHERE mgr = 99", {}, {{"0", "0"}}},
          {"SELECT name FROM f_emp WHERE (:1 IS NULL OR mgr = :2) AND pay > :3 * 2 ORDER BY name",
           {null_value, null_value, "125.5"},
           {{"jones"}, {"king"}}},
          {"SELECT name FROM f_emp WHERE (:1 IS NULL OR mgr = :2) AND pay > :3 * 2 ORDER BY name",
           {"1", "1", "125.5"},
           {{"jones"}}},
      });
}

TEST_F(OracleSqlForms, Sequences)
{
  OciSession fresh;
  fresh.logon_test_user();
  check(fresh, {{"SELECT f_seq.CURRVAL FROM DUAL", {}, {}, 8002}});
  check(a, {
               {"SELECT f_seq.NEXTVAL FROM DUAL", {}, {{"10"}}},
               {"SELECT f_seq.CURRVAL, f_seq.NEXTVAL FROM DUAL", {}, {{"15", "15"}}},
               {"INSERT INTO f_parent VALUES (f_seq.NEXTVAL, 'seq')", {}, {}},
               {"SELECT id FROM f_parent WHERE name = 'seq'", {}, {{"20"}}},
               {"SELECT f_seq.CURRVAL FROM DUAL", {}, {{"20"}}},
               {"SELECT no_such_seq.NEXTVAL FROM DUAL", {}, {}, 2289},
               {"SELECT f_seq.NEXTVAL FROM f_emp ORDER BY 1", {}, {}, 2287},
               {"SELECT f_seq.NEXTVAL FROM f_emp", {}, {{"25"}, {"30"}, {"35"}, {"40"}, {"45"}}},
           });
}

TEST_F(OracleSqlForms, ErrorNumbers)
{
  check(a, {
               {"INSERT INTO f_parent VALUES (1, 'again')", {}, {}, 1},
               {"SELECT * FROM no_such_table", {}, {}, 942},
               {"SELECT no_such_column FROM f_parent", {}, {}, 904},
               {"SELECT id FROM f_parent WHERE name = 1", {}, {}, 1722},
               {"SELECT TO_NUMBER('12a') FROM DUAL", {}, {}, 1722},
               {"SELECT FROM DUAL", {}, {}, 936},
               {"SELECT 1 + FROM DUAL", {}, {}, 936},
               {"SELECT 1 FROM DUAL x y", {}, {}, 933},
               {"INSERT INTO f_parent (id) VALUES (8)", {}, {}, 1400},
               {"INSERT INTO f_child VALUES (1, 99, 'a')", {}, {}, 2291},
               {"DELETE FROM f_parent WHERE id = 1", {}, {}, 2292},
               {"DECLARE n NUMBER; BEGIN SELECT id INTO n FROM f_parent WHERE id = 99; END;",
                {},
                {},
                1403},
               {"DECLARE n NUMBER; BEGIN SELECT id INTO n FROM f_parent; END;", {}, {}, 1422},
               {"SELECT id FROM f_parent, f_child", {}, {}, 918},
               {"SELECT mgr, COUNT(*) FROM f_emp", {}, {}, 937},
               {"SELECT name, COUNT(*) FROM f_emp GROUP BY mgr", {}, {}, 979},
               {"SELECT (SELECT id FROM f_parent) FROM DUAL", {}, {}, 1427},
               {"SELECT NVL(pay, 'none') FROM f_emp WHERE id = 5", {}, {}, 1722},
               {"CREATE TABLE f_emp (x NUMBER)", {}, {}, 955},
               {"DROP TABLE f_parent", {}, {}, 2449},
               {"CREATE TABLE f_check (n NUMBER CHECK (n > 0))", {}, {}},
               {"INSERT INTO f_check VALUES (-1)", {}, {}, 2290},
               {"DROP TABLE f_check", {}, {}},
               {"DECLARE v VARCHAR2(2); BEGIN v := 'abc'; END;", {}, {}, 6502},
               {"DECLARE v VARCHAR2(2) := 'abc'; BEGIN NULL; END;", {}, {}, 6502},
               {"DECLARE v NUMBER; BEGIN v := 'x'; END;", {}, {}, 6502},
               {"DECLARE v NUMBER(2); BEGIN v := 100; END;", {}, {}, 6502},
               {"DECLARE v NUMBER; BEGIN v := 1 / 0; END;", {}, {}, 1476},
               {"BEGIN INSERT INTO f_parent VALUES (5, 'abcdefghijk'); END;", {}, {}, 1401},
               {"SELECT COUNT(*) FROM f_parent", {}, {{"3"}}},
           });
}

// Without a column list an INSERT gives a value for each column the table
// shows, with or without binds, from VALUES or a query; the hidden row id is
// never one of them.
TEST_F(OracleSqlForms, InsertWithoutColumnList)
{
  check(a, {
               {"INSERT INTO f_parent VALUES (7)", {}, {}, 947},
               {"INSERT INTO f_parent VALUES (7, 'x', '000000000000000001')", {}, {}, 913},
               {"INSERT INTO f_parent VALUES (7, :1, :2)", {"x", "1"}, {}, 913},
               {"INSERT INTO f_parent p VALUES (7, 'seven')", {}, {}},
               {"INSERT INTO f_parent SELECT id + 10 FROM f_parent", {}, {}, 947},
               {"INSERT INTO f_parent SELECT id + 10, name, name FROM f_parent", {}, {}, 913},
               {"INSERT INTO f_parent SELECT DISTINCT id + 10, name FROM f_parent WHERE id < 3",
                {},
                {}},
               {"INSERT INTO f_parent (id) VALUES (8, 'x')", {}, {}, 913},
               {"INSERT INTO f_parent (id, name) VALUES (8)", {}, {}, 947},
               {"INSERT INTO f_parent (id, name) SELECT 8 FROM DUAL", {}, {}, 947},
               {"SELECT id FROM f_parent WHERE id > 3 ORDER BY id", {}, {{"7"}, {"11"}, {"12"}}},
               {"SELECT COUNT(DISTINCT ROWID) FROM f_parent WHERE LENGTH(ROWID) = 18",
                {},
                {{"6"}}},
               // The columns are read again after DDL.
               {"ALTER TABLE f_parent ADD (note VARCHAR2(5))", {}, {}},
               {"INSERT INTO f_parent VALUES (9, 'nine')", {}, {}, 947},
               {"INSERT INTO f_parent VALUES (9, 'nine', 'n')", {}, {}},
               {"SELECT note FROM f_parent WHERE id = 9", {}, {{"n"}}},
               {"ALTER TABLE f_parent DROP COLUMN note", {}, {}},
               {"INSERT INTO f_parent VALUES (13, 'x', 'y')", {}, {}, 913},
               // "*" brings no row ids along.
               {"CREATE TABLE f_copy (id NUMBER(4), name VARCHAR2(10))", {}, {}},
               {"INSERT INTO f_copy SELECT * FROM f_parent WHERE id < 3", {}, {}},
               {"INSERT INTO f_copy SELECT p.* FROM f_parent p WHERE id = :1", {"3"}, {}},
               {"INSERT INTO f_copy SELECT * FROM f_parent p, f_child c WHERE p.id = c.parent", {}, {}, 913},
               {"INSERT INTO f_copy SELECT f_child.* FROM f_child", {}, {}, 913},
               {"SELECT COUNT(*) FROM f_copy c, f_parent p WHERE c.ROWID = p.ROWID", {}, {{"0"}}},
               {"SELECT COUNT(DISTINCT ROWID), COUNT(*) FROM f_copy", {}, {{"3", "3"}}},
               {"DROP TABLE f_copy", {}, {}},
               {"CREATE GLOBAL TEMPORARY TABLE f_scratch (a NUMBER)", {}, {}},
               {"INSERT INTO f_scratch VALUES (1, 2)", {}, {}, 913},
               {"INSERT INTO f_scratch VALUES (1)", {}, {}},
               {"DROP TABLE f_scratch", {}, {}},
           });
}

TEST_F(OracleSqlForms, FailedStatementKeepsEarlierWork)
{
  check(a,
        {
            {"INSERT INTO f_parent VALUES (4, 'four')", {}, {}},
            {"UPDATE f_parent SET name = 'uno' WHERE id = 1", {}, {}},
            {"INSERT INTO f_parent VALUES (4, 'dup')", {}, {}, 1},
            {"UPDATE f_parent SET id = id / 0", {}, {}, 1476},
            {"UPDATE f_parent SET name = DECODE(id, 2, NULL, name || 'x')", {}, {}, 1407},
            {"UPDATE f_parent SET (id, name) = (SELECT 5, 'five' FROM DUAL) WHERE id = 4", {}, {}},
            {"INSERT INTO f_parent VALUES (5, 'dup')", {}, {}, 1},
            {"SELECT id, name FROM f_parent ORDER BY id",
             {},
             {{"1", "uno"}, {"2", "two"}, {"3", "three"}, {"5", "five"}}},
            {"ROLLBACK WORK", {}, {}},
            {"SELECT id, name FROM f_parent ORDER BY id",
             {},
             {{"1", "one"}, {"2", "two"}, {"3", "three"}}},
        });
}

TEST_F(OracleSqlForms, Savepoints)
{
  check(a,
        {
            {"SAVEPOINT before_all", {}, {}},
            {"INSERT INTO f_parent VALUES (4, 'four')", {}, {}},
            {"SAVEPOINT after_four", {}, {}},
            {"INSERT INTO f_parent VALUES (5, 'five')", {}, {}},
            {"SAVEPOINT \"Mixed\"", {}, {}},
            {"UPDATE f_parent SET name = 'uno' WHERE id = 1", {}, {}},
            {"ROLLBACK TO SAVEPOINT \"Mixed\"", {}, {}},
            {"SELECT id, name FROM f_parent WHERE id IN (1, 4, 5) ORDER BY id",
             {},
             {{"1", "one"}, {"4", "four"}, {"5", "five"}}},
            {"ROLLBACK TO mixed", {}, {}, 1086},
            {"ROLLBACK WORK TO never_made", {}, {}, 1086},
            {"INSERT INTO f_parent VALUES (4, 'dup')", {}, {}, 1},
            {"ROLLBACK TO After_Four", {}, {}},
            {"SELECT id FROM f_parent WHERE id > 3 ORDER BY id", {}, {{"4"}}},
            {"ROLLBACK TO SAVEPOINT after_four", {}, {}},
            {"ROLLBACK TO SAVEPOINT before_all", {}, {}},
            {"SELECT COUNT(*) FROM f_parent WHERE id > 3", {}, {{"0"}}},
            {"SAVEPOINT", {}, {}, 931},
            {"SAVEPOINT two words", {}, {}, 933},
            {"INSERT INTO f_parent VALUES (6, 'six')", {}, {}},
            {"COMMIT", {}, {}},
            {"ROLLBACK TO before_all", {}, {}, 1086},
            {"SELECT id FROM f_parent WHERE id > 3", {}, {{"6"}}},
        });
}

TEST_F(OracleSqlForms, Merge)
{
  check(a, {
               {"MERGE INTO f_parent p USING (SELECT 2 AS id, 'deux' AS name FROM DUAL UNION ALL "
                "SELECT 5, 'five' FROM DUAL) s ON (p.id = s.id) "
                "WHEN MATCHED THEN UPDATE SET p.name = s.name "
                "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (s.id, s.name)",
                {},
                {}},
               {"MERGE INTO f_parent p USING DUAL ON (p.id = :1) "
                "WHEN MATCHED THEN UPDATE SET p.name = :2 "
                "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (:3, :4)",
                {"6", "six", "6", "six"},
                {}},
               {"SELECT id, name FROM f_parent ORDER BY id",
                {},
                {{"1", "one"}, {"2", "deux"}, {"3", "three"}, {"5", "five"}, {"6", "six"}}},
           });
}

TEST_F(OracleSqlForms, EverydayQueriesAndChanges)
{
  check(a, {
               {"SELECT name FROM (SELECT a.*, ROWNUM rn FROM (SELECT name FROM f_emp ORDER BY "
                "name) a WHERE ROWNUM <= 4) WHERE rn > 2",
                {},
                {{"jones"}, {"king"}}},
               {"SELECT ROWNUM FROM f_emp WHERE ROWNUM <= 3", {}, {{"1"}, {"2"}, {"3"}}},
               {"SELECT id FROM f_emp WHERE ROWNUM BETWEEN 1 AND 2", {}, {{"1"}, {"2"}}},
               {"SELECT id FROM f_emp WHERE ROWNUM BETWEEN 2 AND 3", {}, {}},
               {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3", {}, {{"1"}, {"2"}, {"3"}}},
               {"SELECT name FROM f_emp WHERE pay > 200 START WITH mgr IS NULL CONNECT BY PRIOR id "
                "= mgr",
                {},
                {{"king"}, {"jones"}, {"blake"}}},
               {"UPDATE f_emp SET pay = pay + :1 WHERE id = 1", {"0.5"}, {}},
               {"SELECT pay FROM f_emp WHERE id = 1", {}, {{"500.5"}}},
               {"DELETE FROM f_emp WHERE ROWNUM <= 1 AND id = 5", {}, {}},
               {"SELECT COUNT(*) FROM f_emp", {}, {{"4"}}},
               {"SELECT NVL(TO_CHAR(NULL), 'none'), NVL(TO_NUMBER(NULL), -1), NVL(LOWER(NULL), "
                "'x') FROM DUAL",
                {},
                {{"none", "-1", "x"}}},
               {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE BETWEEN SYSDATE - :1 AND SYSDATE + 1",
                {"1"},
                {{"1"}}},
               {"SELECT TO_CHAR(SYSDATE, 'YYYY') - TO_CHAR(SYSDATE, 'YYYY'), '2' * '3', '7' / 2 "
                "FROM DUAL",
                {},
                {{"0", "6", "3.5"}}},
               {"SELECT CASE WHEN pay IS NULL THEN 'none' WHEN pay > 250 THEN 'high' ELSE 'low' "
                "END FROM f_emp ORDER BY id",
                {},
                {{"high"}, {"high"}, {"low"}, {"low"}}},
               {"SELECT name FROM f_emp WHERE name LIKE :1 ORDER BY name",
                {"%o%"},
                {{"jones"}, {"scott"}}},
               {"SELECT name FROM f_emp WHERE id IN (:1, :2) ORDER BY 1",
                {"2", "3"},
                {{"jones"}, {"scott"}}},
               {"SELECT id, name FROM f_emp WHERE id = :1", {"3"}, {{"3", "scott"}}},
               {"INSERT INTO f_text (id, v) VALUES (:1, :2)", {"7", "seven"}, {}},
               {"SELECT id || '-' || v FROM f_text", {}, {{"7-seven"}}},
               {"SELECT TO_CHAR(TO_DATE('2004-02-09 14:05', 'YYYY-MM-DD HH24:MI'), 'HH24\"h\"MI') "
                "FROM DUAL",
                {},
                {{"14h05"}}},
               {"SELECT TRUNC(MONTHS_BETWEEN(TO_DATE('2004-02-09', 'YYYY-MM-DD'), "
                "TO_DATE('1970-06-15', 'YYYY-MM-DD')) / 12) FROM DUAL",
                {},
                {{"33"}}},
               {"SELECT ROUND(AVG(pay), 2), MIN(pay), MAX(pay) FROM f_emp WHERE mgr = 1",
                {},
                {{"275", "250", "300"}}},
               {"SELECT LEVEL, LEVEL * 2 FROM DUAL CONNECT BY LEVEL < :1 ORDER BY LEVEL DESC",
                {"3"},
                {{"2", "4"}, {"1", "2"}}},
           });
}

TEST_F(OracleSqlForms, BindsFormatsAndTimestamps)
{
  check(a,
        {
            {"SELECT ROUND(:1, 2), TRUNC(:2), NVL(:3, 0) FROM DUAL",
             {"3.14159", "2.7", null_value},
             {{"3.14", "2", "0"}}},
            {"SELECT DECODE(:1, 'A', 1, 2), UPPER(:2), NULLIF(:3, 'x') FROM DUAL",
             {"A", "b", "x"},
             {{"1", "B", ""}}},
            {"SELECT TO_CHAR(1234.5, '$9,999.99'), TO_CHAR(0, '9.99'), TO_CHAR(-0.5, '0.0') FROM "
             "DUAL",
             {},
             {{" $1,234.50", "  .00", "-0.5"}}},
            {"SELECT TO_CHAR(-1234.5, '$9,999.99'), TO_CHAR(12345, '$9,999') FROM DUAL",
             {},
             {{"-$1,234.50", "#######"}}},
            {"SELECT TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD') + INTERVAL '1' DAY, 'YYYY-MM-DD') "
             "FROM DUAL",
             {},
             {{"2004-02-10"}}},
            {"SELECT COUNT(*) FROM DUAL WHERE SYSTIMESTAMP > TO_DATE('2004-01-01', 'YYYY-MM-DD')",
             {},
             {{"1"}}},
            {"SELECT name FROM f_emp WHERE UPPER(name) LIKE UPPER(:1) || '%'", {"KI"}, {{"king"}}},
            {"SELECT id FROM f_emp WHERE id = :1 + 0", {"3"}, {{"3"}}},
            {"SELECT MAX(pay) - MIN(pay), SUM(NVL(pay, 0)) / COUNT(*) FROM f_emp",
             {},
             {{"300", "250"}}},
            {"SELECT name FROM f_emp WHERE mgr IS NULL OR mgr IN (SELECT id FROM f_emp WHERE name "
             "= 'king') ORDER BY name",
             {},
             {{"blake"}, {"jones"}, {"king"}}},
            {"SELECT TO_CHAR(TO_DATE('2004-02-09 09:05:06', 'YYYY-MM-DD HH24:MI:SS'), 'HH12:MI AM "
             "DDth Mon') FROM DUAL",
             {},
             {{"09:05 AM 09th Feb"}}},
            {"SELECT TO_CHAR(TO_DATE('09-FEB-2004', 'DD-MON-YYYY'), 'YYYY-MM-DD'), "
             "TO_CHAR(TO_DATE('February 9, 2004', 'Month DD, YYYY'), 'YYYY-MM-DD') FROM DUAL",
             {},
             {{"2004-02-09", "2004-02-09"}}},
        });
}

// A DATE written as text (a character define, TO_CHAR without a mask, a
// concatenation) takes the session's NLS_DATE_FORMAT.
TEST_F(OracleSqlForms, DatesAsTextFollowTheSessionFormat)
{
  check(a, {
               {"SELECT TO_DATE('2004-02-09 10:11:12', 'YYYY-MM-DD HH24:MI:SS'), "
                "TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD')), "
                "TO_DATE('2004-02-09', 'YYYY-MM-DD') || '!' FROM DUAL",
                {},
                {{"09-FEB-04", "09-FEB-04", "09-FEB-04!"}}},
               {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI'", {}, {}},
               {"SELECT TO_DATE('2004-02-09 10:11:12', 'YYYY-MM-DD HH24:MI:SS'), "
                "TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD')), "
                "TO_DATE('2004-02-09', 'YYYY-MM-DD') || '!' FROM DUAL",
                {},
                {{"2004/02/09 10:11", "2004/02/09 00:00", "2004/02/09 00:00!"}}},
               {"ALTER SESSION SET NLS_DATE_FORMAT = 'fmDay, Month DD, YYYY \"at\" HH12 A.M.'",
                {},
                {}},
               {"SELECT TO_DATE('2004-02-09 14:05', 'YYYY-MM-DD HH24:MI') FROM DUAL",
                {},
                {{"Monday, February 9, 2004 at 2 P.M."}}},
           });
}

// GREATEST and LEAST compare as the first argument's type and give it.
TEST_F(OracleSqlForms, GreatestAndLeastTakeTheFirstArgumentsType)
{
  check(a, {
               {"SELECT GREATEST('10', 9), LEAST(10, '9'), GREATEST(1, '2') + 1, "
                "LEAST('b', 'a', 'c'), '2' * '3' FROM DUAL",
                {},
                {{"9", "9", "3", "a", "6"}}},
               {"SELECT GREATEST(2, 'x') FROM DUAL", {}, {}, 1722},
               {"SELECT TO_CHAR(GREATEST(TO_DATE('2004-02-09', 'YYYY-MM-DD'), '10-FEB-04'), "
                "'YYYYMMDD') FROM DUAL",
                {},
                {{"20040210"}}},
           });
}

TEST_F(OracleSqlForms, HierarchyOverASubqueryOrAJoin)
{
  check(a, {
               {"SELECT LEVEL, name FROM (SELECT id, mgr, name FROM f_emp WHERE id <> 3) "
                "START WITH mgr IS NULL CONNECT BY PRIOR id = mgr ORDER BY LEVEL, name",
                {},
                {{"1", "king"}, {"2", "blake"}, {"2", "jones"}, {"3", "allen"}}},
               {"SELECT SYS_CONNECT_BY_PATH(e.name, '/') FROM (SELECT * FROM f_emp) e "
                "START WITH e.id = 4 CONNECT BY PRIOR e.id = e.mgr",
                {},
                {{"/blake"}, {"/blake/allen"}}},
               // The join's conditions hold before the tree is built, the
               // others filter its rows.
               {"SELECT LEVEL, e.name, p.name FROM f_emp e, f_parent p WHERE p.id = e.id "
                "START WITH e.mgr IS NULL CONNECT BY PRIOR e.id = e.mgr ORDER BY LEVEL, e.name",
                {},
                {{"1", "king", "one"}, {"2", "jones", "two"}, {"3", "scott", "three"}}},
               {"SELECT SYS_CONNECT_BY_PATH(e.name, '/'), p.name FROM f_emp e, f_parent p "
                "WHERE e.id = p.id AND p.name <> 'two' START WITH e.id = 1 "
                "CONNECT BY PRIOR e.id = e.mgr",
                {},
                {{"/king", "one"}, {"/king/jones/scott", "three"}}},
               {"SELECT LEVEL, e.name FROM f_emp e JOIN f_parent p ON p.id = e.id "
                "WHERE p.name <> 'one' START WITH e.mgr = 1 CONNECT BY PRIOR e.id = e.mgr",
                {},
                {{"1", "jones"}, {"2", "scott"}}},
           });
}

TEST_F(OracleSqlForms, AnalyticFunctions)
{
  check(a, {
               {"SELECT name, RANK() OVER (ORDER BY mgr), DENSE_RANK() OVER (ORDER BY mgr), "
                "SUM(pay) OVER (PARTITION BY mgr ORDER BY id) FROM f_emp ORDER BY id",
                {},
                {{"king", "5", "4", "500"},
                 {"jones", "1", "1", "300"},
                 {"scott", "3", "2", "200"},
                 {"blake", "1", "1", "550"},
                 {"allen", "4", "3", ""}}},
               {"SELECT name, LAG(name) OVER (ORDER BY id), LEAD(pay, 1, 0) OVER (ORDER BY id), "
                "ROW_NUMBER() OVER (PARTITION BY mgr ORDER BY name) FROM f_emp ORDER BY id",
                {},
                {{"king", "", "300", "1"},
                 {"jones", "king", "200", "2"},
                 {"scott", "jones", "250", "1"},
                 {"blake", "scott", "", "1"},
                 {"allen", "blake", "0", "1"}}},
               {"SELECT name FROM (SELECT name, RANK() OVER (ORDER BY pay DESC NULLS LAST) r "
                "FROM f_emp) WHERE r <= 2 ORDER BY r",
                {},
                {{"king"}, {"jones"}}},
               {"WITH m AS (SELECT id FROM f_emp WHERE mgr = 1), n AS (SELECT COUNT(*) c FROM m) "
                "SELECT c FROM n",
                {},
                {{"2"}}},
               {"SELECT name, RATIO_TO_REPORT(pay) OVER (PARTITION BY mgr), COUNT(*) OVER (), "
                "FIRST_VALUE(name) OVER (ORDER BY id ROWS BETWEEN UNBOUNDED PRECEDING AND "
                "CURRENT ROW), NTILE(2) OVER (ORDER BY id) FROM f_emp WHERE id IN (2, 4) ORDER BY id",
                {},
                {{"jones", ".5454545454545454545454545454545454545455", "2", "jones", "1"},
                 {"blake", ".4545454545454545454545454545454545454545", "2", "jones", "2"}}},
               {"SELECT MAX(name) KEEP (DENSE_RANK FIRST ORDER BY mgr), MIN(name) KEEP "
                "(DENSE_RANK LAST ORDER BY mgr), MAX(pay) KEEP (DENSE_RANK LAST ORDER BY mgr "
                "NULLS FIRST) FROM f_emp",
                {},
                {{"jones", "king", ""}}},
               {"SELECT mgr, MIN(id) KEEP (DENSE_RANK FIRST ORDER BY pay DESC, name) FROM f_emp "
                "WHERE mgr IS NOT NULL GROUP BY mgr ORDER BY mgr",
                {},
                {{"1", "2"}, {"2", "3"}, {"4", "5"}}},
               {"INSERT INTO f_parent (id, name) WITH s AS (SELECT 7 id, 'seven' name FROM DUAL) "
                "SELECT id, name FROM s",
                {},
                {}},
           });
}

TEST_F(OracleSqlForms, AnsiJoins)
{
  check(a, {
               {"SELECT e.name, p.name FROM f_emp e FULL OUTER JOIN f_parent p ON p.id = e.mgr "
                "ORDER BY e.id, p.id",
                {},
                {{"king", ""},
                 {"jones", "one"},
                 {"scott", "two"},
                 {"blake", "one"},
                 {"allen", ""},
                 {"", "three"}}},
               {"SELECT id, name, kind FROM f_parent NATURAL JOIN (SELECT parent id, kind FROM "
                "f_child) ORDER BY id, kind",
                {},
                {{"1", "one", "a"}, {"1", "one", "b"}, {"2", "two", "b"}}},
               {"SELECT id, name, kind FROM f_parent JOIN (SELECT parent id, kind FROM f_child) c "
                "USING (id) WHERE kind = 'b' ORDER BY id",
                {},
                {{"1", "one", "b"}, {"2", "two", "b"}}},
               {"SELECT p.id, COUNT(c.id) FROM f_parent p LEFT JOIN f_child c ON c.parent = p.id "
                "AND c.kind = 'b' GROUP BY p.id ORDER BY p.id",
                {},
                {{"1", "1"}, {"2", "1"}, {"3", "0"}}},
               {"SELECT c.id, p.name FROM f_child c RIGHT OUTER JOIN f_parent p ON p.id = c.parent "
                "WHERE c.id IS NULL",
                {},
                {{"", "three"}}},
               {"SELECT COUNT(*) FROM f_parent CROSS JOIN f_child", {}, {{"9"}}},
           });
}

TEST_F(OracleSqlForms, FormatsAndConversions)
{
  check(a,
        {
            {"SELECT TO_CHAR(1234.5, '999,999.99'), TO_CHAR(3.5, 'FM990.00'), "
             "TO_CHAR(0.5, 'FM990.00'), TO_CHAR(42, '0000'), TO_CHAR(5, 'S999'), "
             "TO_CHAR(-5, 'S999'), TO_CHAR(12, 'FML99') FROM DUAL",
             {},
             {{"   1,234.50", "3.50", "0.50", " 0042", "  +5", "  -5", "$12"}}},
            {"SELECT TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
             "'9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX'), NVL(TRANSLATE('abc', 'abc', ''), 'null'), "
             "NULLIF(1, 1), NULLIF('a', 'b'), NVL2(NULL, 'x', 'y') FROM DUAL",
             {},
             {{"9XXX999", "null", "", "a", "y"}}},
            {"SELECT TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD'), 'DAY'), "
             "TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD'), 'Month'), "
             "TO_CHAR(TO_DATE('2004-05-09', 'YYYY-MM-DD'), 'Q WW J') FROM DUAL",
             {},
             {{"MONDAY   ", "February ", "2 19 2453135"}}},
            {"SELECT EXTRACT(DAY FROM TO_DATE('2004-02-09', 'YYYY-MM-DD')), "
             "TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD') + INTERVAL '2' HOUR, 'HH24'), "
             "TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD') + INTERVAL '1-2' YEAR TO MONTH, "
             "'YYYY-MM'), TO_CHAR(TO_DATE('2004-02-09', 'YYYY-MM-DD') - INTERVAL '30' MINUTE, "
             "'HH24:MI') FROM DUAL",
             {},
             {{"9", "02", "2005-04", "23:30"}}},
            {"SELECT TO_CHAR(255, 'XX'), TO_CHAR(255, 'xxxx'), TO_CHAR(10, '0XXX'), "
             "TO_CHAR(255, 'FMXXXX'), TO_CHAR(4096, 'XX'), TO_CHAR(254.6, 'XX') FROM DUAL",
             {},
             {{" FF", "   ff", "000A", "FF", "###", " FF"}}},
            {"SELECT name FROM f_emp WHERE ROWID = (SELECT ROWID FROM f_emp WHERE id = 2)",
             {},
             {{"jones"}}},
        });
}

// FOR UPDATE NOWAIT on a row another session holds is ORA-00054.
TEST_F(OracleSqlForms, ForUpdateNowaitOfALockedRow)
{
  OciSession other;
  other.logon_test_user();
  check(other, {{"SELECT id FROM f_emp WHERE id = 2 FOR UPDATE", {}, {{"2"}}}});
  check(a, {
               {"SELECT id FROM f_emp WHERE id = 2 FOR UPDATE NOWAIT", {}, {}, 54},
               {"SELECT id FROM f_emp WHERE id = 3 FOR UPDATE NOWAIT", {}, {{"3"}}},
               {"ROLLBACK", {}, {}},
           });
  check(other, {{"ROLLBACK", {}, {}}});
  check(a, {{"SELECT id FROM f_emp WHERE id = 2 FOR UPDATE NOWAIT", {}, {{"2"}}}});
}

// A view another session has read and run again stays readable there when
// its table changes under it, and an invalid view is invalid for both.
TEST_F(OracleSqlForms, ViewsOverAChangedTableInAnotherSession)
{
  OciSession other;
  other.logon_test_user();
  a.execute("DROP VIEW f_names"); // left by an earlier run
  check(a, {{"CREATE VIEW f_names AS SELECT id, name FROM f_emp WHERE id < 3", {}, {}}});
  for (int run = 0; run < 3; ++run)
    check(other, {{"SELECT name FROM f_names ORDER BY id", {}, {{"king"}, {"jones"}}}});
  check(a, {
               {"ALTER TABLE f_emp MODIFY (name VARCHAR2(30))", {}, {}},
               {"UPDATE f_emp SET name = 'king of all the land' WHERE id = 1", {}, {}},
               {"COMMIT", {}, {}},
           });
  check(other,
        {{"SELECT name FROM f_names ORDER BY id", {}, {{"king of all the land"}, {"jones"}}}});
  check(a, {{"ALTER TABLE f_emp RENAME COLUMN name TO label", {}, {}}});
  check(other, {
                   {"SELECT name FROM f_names ORDER BY id", {}, {}, 4063},
                   {"SELECT status FROM user_objects WHERE object_name = 'F_NAMES'",
                    {},
                    {{"INVALID"}}},
                   {"ALTER VIEW f_names COMPILE", {}, {}, 4063},
               });
  check(a, {{"ALTER TABLE f_emp RENAME COLUMN label TO name", {}, {}}});
  check(other, {
                   {"SELECT name FROM f_names ORDER BY id",
                    {},
                    {{"king of all the land"}, {"jones"}}},
                   {"DROP VIEW f_names", {}, {}},
               });
}

// Aggregates and analytic functions as Oracle computes them: NUMBER
// quotients, the first rank's rows, DISTINCT over a window, and the
// statistics of a single row.
TEST_F(OracleSqlForms, AggregateAndAnalyticForms)
{
  check(
      a,
      {
          {"SELECT VARIANCE(pay), STDDEV(pay), VAR_SAMP(pay), VAR_POP(pay) FROM f_emp WHERE id = 1",
           {},
           {{"0", "0", "", "0"}}},
          {"SELECT ROUND(STDDEV(pay), 20), VAR_POP(pay), ROUND(VARIANCE(DISTINCT mgr), 20) FROM "
           "f_emp",
           {},
           {{"131.49778198382916704407", "12968.75", "2.33333333333333333333"}}},
          {"SELECT VARIANCE(pay), COUNT(pay), SUM(pay) FROM f_emp WHERE id > 99",
           {},
           {{"", "0", ""}}},
          {"SELECT SUM(pay) KEEP (DENSE_RANK FIRST ORDER BY mgr), COUNT(*) KEEP (DENSE_RANK LAST "
           "ORDER BY mgr), AVG(pay) KEEP (DENSE_RANK FIRST ORDER BY mgr NULLS FIRST) FROM f_emp",
           {},
           {{"550", "1", "500"}}},
          {"SELECT mgr, SUM(id) KEEP (DENSE_RANK LAST ORDER BY pay DESC) FROM f_emp GROUP BY mgr "
           "ORDER BY mgr",
           {},
           {{"1", "4"}, {"2", "3"}, {"4", "5"}, {"", "1"}}},
          {"SELECT mgr, GROUPING_ID(mgr), COUNT(*) FROM f_emp WHERE mgr IS NOT NULL "
           "GROUP BY ROLLUP(mgr) ORDER BY 2, 1",
           {},
           {{"1", "0", "2"}, {"2", "0", "1"}, {"4", "0", "1"}, {"", "1", "4"}}},
          {"SELECT id, COUNT(DISTINCT mgr) OVER (), SUM(DISTINCT mgr) OVER (), AVG(DISTINCT pay) "
           "OVER (PARTITION BY mgr) FROM f_emp WHERE id < 5 ORDER BY id",
           {},
           {{"1", "2", "3", "500"},
            {"2", "2", "3", "275"},
            {"3", "2", "3", "200"},
            {"4", "2", "3", "275"}}},
          {"SELECT name, ROUND(CUME_DIST() OVER (ORDER BY pay), 20), ROUND(PERCENT_RANK() OVER "
           "(ORDER BY pay DESC), 20), PERCENT_RANK() OVER (PARTITION BY mgr ORDER BY pay) FROM "
           "f_emp WHERE id < 4 ORDER BY id",
           {},
           {{"king", "1", "0", "0"},
            {"jones", ".66666666666666666667", ".5", "0"},
            {"scott", ".33333333333333333333", "1", "0"}}},
          {"SELECT ROUND(CUME_DIST(300) WITHIN GROUP (ORDER BY pay), 20), ROUND(CUME_DIST(300) "
           "WITHIN GROUP (ORDER BY pay DESC NULLS LAST), 20), ROUND(PERCENT_RANK(300) WITHIN GROUP "
           "(ORDER BY pay), 20), RANK(300) WITHIN GROUP (ORDER BY pay) FROM f_emp",
           {},
           {{".66666666666666666667", ".5", ".4", "3"}}},
          {"SELECT PERCENTILE_CONT(0.35) WITHIN GROUP (ORDER BY pay), PERCENTILE_CONT(0.1) "
           "WITHIN GROUP (ORDER BY pay DESC), PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY pay) "
           "FROM f_emp",
           {},
           {{"252.5", "440", "250"}}},
          {"SELECT id, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY pay) OVER (PARTITION BY mgr), "
           "PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY pay DESC) OVER (PARTITION BY mgr) FROM "
           "f_emp ORDER BY id",
           {},
           {{"1", "500", "500"},
            {"2", "275", "300"},
            {"3", "200", "200"},
            {"4", "275", "300"},
            {"5", "", ""}}},
          {"SELECT MAX(SUM(pay)), MIN(COUNT(*)) FROM f_emp GROUP BY mgr", {}, {{"550", "1"}}},
          {"SELECT mgr, ROUND(SUM(pay) / SUM(SUM(pay)) OVER (), 20), 100 * MAX(pay) / "
           "SUM(MAX(pay)) OVER (ORDER BY mgr) FROM f_emp WHERE mgr < 4 GROUP BY mgr ORDER BY mgr",
           {},
           {{"1", ".73333333333333333333", "100"}, {"2", ".26666666666666666667", "40"}}},
          {"SELECT COVAR_POP(pay, id), ROUND(COVAR_SAMP(pay, id), 20), REGR_SLOPE(pay, id), "
           "REGR_COUNT(pay, mgr), CORR(id, id) FROM f_emp",
           {},
           {{"-106.25", "-141.66666666666666666667", "-85", "3", "1"}}},
          {"SELECT ROUND(AVG(pay), 20), ROUND(AVG(DISTINCT mgr), 20) FROM f_emp WHERE id IN (1, 3, "
           "4, 5)",
           {},
           {{"316.66666666666666666667", "2.33333333333333333333"}}},
          {"SELECT name FROM f_emp WHERE pay > ANY (250, 400) AND id <> ALL (1, 5) AND "
           "name <> ALL ('x') ORDER BY name",
           {},
           {{"jones"}}},
      });
}

// ROWNUM numbers the rows as the WHERE clause takes them: before ORDER BY
// and DISTINCT, and within its own branch of a set operation.
TEST_F(OracleSqlForms, RownumBeforeSortsAndInSetBranches)
{
  check(a, {
               {"SELECT name FROM f_emp WHERE ROWNUM <= 2 ORDER BY name",
                {},
                {{"jones"}, {"king"}}},
               {"SELECT * FROM (SELECT name, pay FROM f_emp ORDER BY pay DESC) WHERE ROWNUM <= 2 "
                "ORDER BY name",
                {},
                {{"allen", ""}, {"king", "500"}}},
               {"SELECT DISTINCT mgr FROM f_emp WHERE ROWNUM <= 3 ORDER BY mgr",
                {},
                {{"1"}, {"2"}, {""}}},
               {"SELECT name FROM f_emp WHERE ROWNUM < 3 UNION SELECT 'x' FROM DUAL ORDER BY 1",
                {},
                {{"jones"}, {"king"}, {"x"}}},
               {"SELECT id FROM f_emp MINUS SELECT id FROM f_emp WHERE ROWNUM <= 2 ORDER BY 1",
                {},
                {{"3"}, {"4"}, {"5"}}},
           });
}

// Oracle's errors for misplaced group functions, set operations whose
// branches differ, ORDER BY items and (+) beside OR or IN.
TEST_F(OracleSqlForms, QueryFormErrors)
{
  check(a, {
               {"SELECT DISTINCT name FROM f_emp ORDER BY pay", {}, {}, 1791},
               {"SELECT name FROM f_emp ORDER BY 2", {}, {}, 1785},
               {"SELECT id FROM f_emp WHERE SUM(pay) > 1", {}, {}, 934},
               {"SELECT MAX(SUM(pay)) FROM f_emp", {}, {}, 978},
               {"SELECT id, name FROM f_emp UNION SELECT id FROM f_parent", {}, {}, 1789},
               {"SELECT id FROM f_emp UNION SELECT SYSDATE FROM DUAL", {}, {}, 1790},
               {"SELECT p.id FROM f_parent p, f_child c WHERE p.id = c.parent(+) AND "
                "(c.kind(+) = 'a' OR c.kind(+) = 'b')",
                {},
                {},
                1719},
               {"SELECT p.id FROM f_parent p, f_child c WHERE p.id = c.parent(+) AND "
                "c.kind(+) IN ('a', 'b')",
                {},
                {},
                1719},
           });
}

} // namespace
} // namespace vlmoci::test::oracle_sql_forms_test
