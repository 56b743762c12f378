// PL/SQL as users write it, through the layer: each case runs its set-up
// statements, then one block or statement with its binds, and checks the
// binds that come back, the ORA number of a failure and, when it names a
// query, the rows left behind.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::plsql_forms_test
{
namespace
{

constexpr const char *kNull = "<null>";

// A bind: its name, whether it goes as an integer, the value sent (kNull:
// NULL) and the value expected back (nullptr: not checked).
struct Bind {
  const char *name;
  bool integer;
  const char *in;
  const char *out;
};

Bind text(const char *name, const char *in, const char *out = nullptr)
{
  return {name, false, in, out};
}
Bind number(const char *name, const char *in, const char *out = nullptr)
{
  return {name, true, in, out};
}
Bind out(const char *name, const char *expected)
{
  return {name, false, kNull, expected};
}

struct Case {
  const char *name;
  std::vector<const char *> setup; // each must succeed
  const char *text;
  std::vector<Bind> binds;
  int error = 0;               // the ORA number of the text's failure
  const char *error_text = ""; // the start of its message, when given
  const char *query = nullptr; // rows after the text, "a|b" joined by ";"
  const char *rows = "";
};

// Small tables and the stored code the cases call.
constexpr const char *kFixture[] = {
    "CREATE TABLE pf_emp (id NUMBER(6) PRIMARY KEY, name VARCHAR2(20), sal NUMBER,"
    " dept NUMBER(4))",
    "INSERT INTO pf_emp VALUES (1, 'ann', 100, 10)",
    "INSERT INTO pf_emp VALUES (2, 'bob', 200, 10)",
    "INSERT INTO pf_emp VALUES (3, 'cy', 300, 20)",
    "CREATE TABLE pf_log (n NUMBER, what VARCHAR2(60))",
    "CREATE OR REPLACE PROCEDURE pf_proc (a IN NUMBER, b OUT NUMBER, c IN OUT VARCHAR2,"
    " d IN NUMBER DEFAULT 10) IS\n"
    "BEGIN\n  b := a + d;\n  c := c || '!';\nEND pf_proc;",
    "CREATE OR REPLACE FUNCTION pf_fun (a NUMBER, b NUMBER DEFAULT 2) RETURN NUMBER IS\n"
    "BEGIN\n  RETURN a * b;\nEND;",
    "CREATE OR REPLACE PACKAGE pf_pkg IS\n"
    "  PROCEDURE bump;\n"
    "  FUNCTION counter RETURN NUMBER;\n"
    "  FUNCTION describe (n NUMBER) RETURN VARCHAR2;\n"
    "  FUNCTION describe (s VARCHAR2) RETURN VARCHAR2;\n"
    "END pf_pkg;",
    "CREATE OR REPLACE PACKAGE BODY pf_pkg IS\n"
    "  calls NUMBER := 0;\n"
    "  PROCEDURE bump IS BEGIN calls := calls + 1; END;\n"
    "  FUNCTION counter RETURN NUMBER IS BEGIN RETURN calls; END;\n"
    "  FUNCTION describe (n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'number ' || n; END;\n"
    "  FUNCTION describe (s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'text ' || s; END;\n"
    "END pf_pkg;",
};

constexpr const char *kLogTrigger =
    "CREATE OR REPLACE TRIGGER pf_emp_log AFTER INSERT OR UPDATE OR DELETE ON pf_emp\n"
    "FOR EACH ROW\n"
    "BEGIN\n"
    "  IF INSERTING THEN\n"
    "    INSERT INTO pf_log VALUES (:NEW.id, 'insert ' || :NEW.name);\n"
    "  ELSIF UPDATING THEN\n"
    "    INSERT INTO pf_log VALUES (:NEW.id, 'update ' || :OLD.sal || '>' || :NEW.sal);\n"
    "  ELSIF DELETING THEN\n"
    "    INSERT INTO pf_log VALUES (:OLD.id, 'delete ' || :OLD.name);\n"
    "  END IF;\n"
    "END;";

const Case kCases[] = {
    // Declarations.
    {"TypeAnchoredOnAColumn",
     {},
     "DECLARE v pf_emp.name%TYPE; BEGIN SELECT name INTO v FROM pf_emp WHERE id = 2; :o := v; END;",
     {out(":o", "bob")}},
    {"RowtypeOfATable",
     {},
     "DECLARE r pf_emp%ROWTYPE; BEGIN SELECT * INTO r FROM pf_emp WHERE id = 3;"
     " :o := r.name || ':' || r.sal; END;",
     {out(":o", "cy:300")}},
    {"ConstantsDefaultsAndUninitialisedVariables",
     {},
     "DECLARE c CONSTANT NUMBER := 7; d NUMBER DEFAULT 5; e VARCHAR2(10); n NUMBER NOT NULL := 1;"
     " BEGIN :o := c * d + n; IF e IS NULL THEN :p := 'e is null'; END IF; END;",
     {out(":o", "36"), out(":p", "e is null")}},
    {"AssigningToAConstantDoesNotCompile",
     {},
     "DECLARE c CONSTANT NUMBER := 7; BEGIN c := 8; END;",
     {},
     6550},
    // Control flow.
    {"IfElsifElseNegative",
     {},
     "BEGIN IF :i < 0 THEN :o := 'neg'; ELSIF :i = 0 THEN :o := 'zero'; ELSE :o := 'pos'; END IF;"
     " END;",
     {number(":i", "-3"), out(":o", "neg")}},
    {"IfElsifElseZero",
     {},
     "BEGIN IF :i < 0 THEN :o := 'neg'; ELSIF :i = 0 THEN :o := 'zero'; ELSE :o := 'pos'; END IF;"
     " END;",
     {number(":i", "0"), out(":o", "zero")}},
    {"SimpleCaseStatement",
     {},
     "BEGIN CASE :i WHEN 1 THEN :o := 'one'; WHEN 2 THEN :o := 'two'; ELSE :o := 'many'; END CASE;"
     " END;",
     {number(":i", "2"), out(":o", "two")}},
    {"SearchedCaseStatement",
     {},
     "BEGIN CASE WHEN :i > 10 THEN :o := 'big'; WHEN :i > 1 THEN :o := 'some'; END CASE; END;",
     {number(":i", "5"), out(":o", "some")}},
    {"CaseWithoutAMatchingBranchIsCaseNotFound",
     {},
     "BEGIN CASE :i WHEN 1 THEN :o := 'one'; END CASE; END;",
     {number(":i", "9"), out(":o", nullptr)},
     6592,
     "ORA-06592: CASE not found while executing CASE statement"},
    {"LoopWithExitWhen",
     {},
     "DECLARE n NUMBER := 0; BEGIN LOOP n := n + 1; EXIT WHEN n >= 5; END LOOP; :o := n; END;",
     {out(":o", "5")}},
    {"WhileLoop",
     {},
     "DECLARE i PLS_INTEGER := 1; s NUMBER := 0; BEGIN WHILE i <= 10 LOOP s := s + i; i := i + 1;"
     " END LOOP; :o := s; END;",
     {out(":o", "55")}},
    {"NumericForLoopsUpAndInReverse",
     {},
     "DECLARE s VARCHAR2(20); BEGIN FOR i IN 1 .. 3 LOOP s := s || i; END LOOP;"
     " FOR i IN REVERSE 1 .. 3 LOOP s := s || i; END LOOP; :o := s; END;",
     {out(":o", "123321")}},
    {"ForLoopWithBoundsFromBinds",
     {},
     "DECLARE s NUMBER := 0; BEGIN FOR i IN :lo .. :hi LOOP s := s + i; END LOOP; :o := s; END;",
     {number(":lo", "2"), number(":hi", "4"), out(":o", "9")}},
    {"ImplicitCursorForLoop",
     {},
     "DECLARE s VARCHAR2(50); BEGIN FOR r IN (SELECT name FROM pf_emp ORDER BY id) LOOP"
     " s := s || r.name || ','; END LOOP; :o := s; END;",
     {out(":o", "ann,bob,cy,")}},
    {"ExplicitCursorWithAParameterInAForLoop",
     {},
     "DECLARE CURSOR c (d NUMBER) IS SELECT name FROM pf_emp WHERE dept = d ORDER BY id;"
     " s VARCHAR2(50); BEGIN FOR r IN c(10) LOOP s := s || r.name || ','; END LOOP;"
     " FOR r IN c(20) LOOP s := s || r.name; END LOOP; :o := s; END;",
     {out(":o", "ann,bob,cy")}},
    {"OpenFetchCloseWithCursorAttributes",
     {},
     "DECLARE CURSOR c IS SELECT name FROM pf_emp ORDER BY id; v VARCHAR2(20); s VARCHAR2(50);"
     " BEGIN IF NOT c%ISOPEN THEN OPEN c; END IF; LOOP FETCH c INTO v; EXIT WHEN c%NOTFOUND;"
     " s := s || v; END LOOP; :n := c%ROWCOUNT; CLOSE c;"
     " IF c%ISOPEN THEN :o := 'open'; ELSE :o := s; END IF; END;",
     {out(":o", "annbobcy"), out(":n", "3")}},
    {"EachCursorKeepsItsOwnAttributes",
     {},
     "DECLARE CURSOR a IS SELECT id FROM pf_emp ORDER BY id; CURSOR b IS SELECT id FROM pf_emp"
     " WHERE id > 5; x NUMBER; BEGIN OPEN a; OPEN b; FETCH a INTO x; FETCH b INTO x;"
     " UPDATE pf_emp SET sal = sal WHERE id = 99; IF a%FOUND AND b%NOTFOUND THEN"
     " :o := a%ROWCOUNT || b%ROWCOUNT; END IF; CLOSE a; CLOSE b; END;",
     {out(":o", "10")}},
    {"FetchIntoARowtypeOfTheCursor",
     {},
     "DECLARE CURSOR c (lo NUMBER) IS SELECT id, name FROM pf_emp WHERE id >= lo ORDER BY id;"
     " r c%ROWTYPE; BEGIN OPEN c(2); FETCH c INTO r; IF c%FOUND THEN :o := r.id || r.name; END IF;"
     " CLOSE c; END;",
     {out(":o", "2bob")}},
    // SELECT INTO and the predefined exceptions.
    {"SelectIntoWithoutARowIsOra01403",
     {},
     "DECLARE v VARCHAR2(20); BEGIN SELECT name INTO v FROM pf_emp WHERE id = 99; END;",
     {},
     1403,
     "ORA-01403: no data found"},
    {"SelectIntoWithManyRowsIsOra01422",
     {},
     "DECLARE v VARCHAR2(20); BEGIN SELECT name INTO v FROM pf_emp; END;",
     {},
     1422,
     "ORA-01422: exact fetch returns more than requested number of rows"},
    {"NoDataFoundHandled",
     {},
     "DECLARE v VARCHAR2(20); BEGIN SELECT name INTO v FROM pf_emp WHERE id = 99;"
     " EXCEPTION WHEN NO_DATA_FOUND THEN :o := 'none'; END;",
     {out(":o", "none")}},
    {"TooManyRowsHandled",
     {},
     "DECLARE v VARCHAR2(20); BEGIN SELECT name INTO v FROM pf_emp;"
     " EXCEPTION WHEN TOO_MANY_ROWS THEN :o := 'many'; END;",
     {out(":o", "many")}},
    {"SqlcodeOfNoDataFoundIsPlus100",
     {},
     "DECLARE v VARCHAR2(20); BEGIN SELECT name INTO v FROM pf_emp WHERE id = 99;"
     " EXCEPTION WHEN OTHERS THEN :c := SQLCODE; :m := SQLERRM; END;",
     {out(":c", "100"), out(":m", "ORA-01403: no data found")}},
    {"DupValOnIndex",
     {},
     "BEGIN INSERT INTO pf_emp (id) VALUES (1); EXCEPTION WHEN DUP_VAL_ON_INDEX THEN"
     " :o := 'dup'; :c := SQLCODE; END;",
     {out(":o", "dup"), out(":c", "-1")}},
    {"ZeroDivide",
     {},
     "DECLARE n NUMBER := 0; BEGIN n := 1 / n; EXCEPTION WHEN ZERO_DIVIDE THEN :c := SQLCODE;"
     " :m := SQLERRM; END;",
     {out(":c", "-1476"), out(":m", "ORA-01476: divisor is equal to zero")}},
    {"ValueErrorOfATooLongString",
     {},
     "DECLARE v VARCHAR2(3); BEGIN v := 'abcdef'; EXCEPTION WHEN VALUE_ERROR THEN"
     " :o := 've'; END;",
     {out(":o", "ve")}},
    {"ValueErrorOfAStringThatIsNoNumber",
     {},
     "DECLARE n NUMBER; BEGIN n := 'abc'; EXCEPTION WHEN VALUE_ERROR THEN :o := 've'; END;",
     {out(":o", "ve")}},
    {"OthersCatchesWhatNoOtherHandlerNames",
     {},
     "DECLARE n NUMBER := 0; BEGIN n := 1 / n; EXCEPTION WHEN NO_DATA_FOUND THEN :o := 'ndf';"
     " WHEN OTHERS THEN :o := 'others ' || SQLCODE; END;",
     {out(":o", "others -1476")}},
    {"SqlcodeOutsideAHandlerIsZero",
     {},
     "BEGIN :c := SQLCODE; :m := SQLERRM; END;",
     {out(":c", "0"), out(":m", "ORA-0000: normal, successful completion")}},
    // User exceptions.
    {"UserExceptionRaisedAndHandled",
     {},
     "DECLARE too_big EXCEPTION; BEGIN IF :i > 5 THEN RAISE too_big; END IF; :o := 'fine';"
     " EXCEPTION WHEN too_big THEN :o := 'too big ' || SQLCODE; END;",
     {number(":i", "8"), out(":o", "too big 1")}},
    {"ExceptionInitNamesAnOracleError",
     {},
     "DECLARE dup EXCEPTION; PRAGMA EXCEPTION_INIT(dup, -1); BEGIN"
     " INSERT INTO pf_emp (id) VALUES (2); EXCEPTION WHEN dup THEN :o := 'dup ' || SQLCODE; END;",
     {out(":o", "dup -1")}},
    {"ExceptionInitOfAnApplicationError",
     {},
     "DECLARE app EXCEPTION; PRAGMA EXCEPTION_INIT(app, -20123); BEGIN"
     " raise_application_error(-20123, 'custom'); EXCEPTION WHEN app THEN :o := SQLERRM; END;",
     {out(":o", "ORA-20123: custom")}},
    {"RaisingAnInitialisedExceptionGivesItsNumber",
     {},
     "DECLARE app EXCEPTION; PRAGMA EXCEPTION_INIT(app, -20124); BEGIN RAISE app; END;",
     {},
     20124},
    {"ApplicationErrorReachesTheCaller",
     {},
     "BEGIN raise_application_error(-20001, 'x went wrong'); END;",
     {},
     20001,
     "ORA-20001: x went wrong"},
    {"ReraisedExceptionReachesTheCaller",
     {},
     "BEGIN INSERT INTO pf_emp (id) VALUES (1); EXCEPTION WHEN DUP_VAL_ON_INDEX THEN RAISE; END;",
     {},
     1},
    // DML attributes and dynamic SQL.
    {"SqlRowcountAndFoundAfterDml",
     {},
     "BEGIN UPDATE pf_emp SET sal = sal + 1 WHERE dept = 10; :n := SQL%ROWCOUNT;"
     " DELETE FROM pf_emp WHERE id = 99; IF SQL%NOTFOUND AND NOT SQL%FOUND THEN :o := 'none';"
     " END IF; END;",
     {out(":n", "2"), out(":o", "none")},
     0,
     "",
     "SELECT sal FROM pf_emp ORDER BY id",
     "101;201;300"},
    {"ExecuteImmediateWithUsingAndInto",
     {},
     "DECLARE v VARCHAR2(20); BEGIN EXECUTE IMMEDIATE 'SELECT name FROM pf_emp WHERE id = :1'"
     " INTO v USING :i; :o := v; END;",
     {number(":i", "3"), out(":o", "cy")}},
    {"ExecuteImmediateOfATextBuiltAtRunTime",
     {},
     "DECLARE n NUMBER; t VARCHAR2(30) := 'pf_emp'; BEGIN"
     " EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM ' || t || ' WHERE dept = :d' INTO n USING 10;"
     " :o := n; END;",
     {out(":o", "2")}},
    {"ExecuteImmediateOfDdlAndDml",
     {"DROP TABLE pf_dyn"},
     "BEGIN EXECUTE IMMEDIATE 'CREATE TABLE pf_dyn (n NUMBER)';"
     " EXECUTE IMMEDIATE 'INSERT INTO pf_dyn VALUES (:1)' USING 5; END;",
     {},
     0,
     "",
     "SELECT n FROM pf_dyn",
     "5"},
    // Nested blocks.
    {"InnerBlockHandlesItsErrorAndTheOuterGoesOn",
     {},
     "DECLARE s VARCHAR2(30) := 'a'; BEGIN BEGIN s := s || 'b'; RAISE NO_DATA_FOUND;"
     " s := s || 'x'; EXCEPTION WHEN NO_DATA_FOUND THEN s := s || 'c'; END; s := s || 'd';"
     " :o := s; END;",
     {out(":o", "abcd")}},
    {"UnhandledErrorPropagatesToTheOuterHandler",
     {},
     "DECLARE s VARCHAR2(30) := 'a'; BEGIN DECLARE n NUMBER := 0; BEGIN n := 1 / n;"
     " EXCEPTION WHEN NO_DATA_FOUND THEN s := s || 'x'; END; s := s || 'y';"
     " EXCEPTION WHEN ZERO_DIVIDE THEN :o := s || 'z'; END;",
     {out(":o", "az")}},
    {"InnerBlockSeesOuterVariables",
     {},
     "DECLARE a NUMBER := 2; BEGIN DECLARE b NUMBER := a * 3; BEGIN a := a + b; END; :o := a; END;",
     {out(":o", "8")}},
    // Stored procedures and functions.
    {"ProcedureWithInOutAndInOutParameters",
     {},
     "DECLARE s VARCHAR2(10) := :c; BEGIN pf_proc(1, :b, s); :c := s; END;",
     {number(":b", "0", "11"), text(":c", "hi", "hi!")}},
    {"ProcedureCalledInNamedNotation",
     {},
     "DECLARE s VARCHAR2(10) := :c; BEGIN pf_proc(c => s, a => 2, b => :b, d => 1); :c := s;"
     " END;",
     {number(":b", "0", "3"), text(":c", "x", "x!")}},
    {"FunctionWithADefaultInPositionalAndNamedNotation",
     {},
     "BEGIN :o := pf_fun(4); :p := pf_fun(b => 3, a => 5); END;",
     {out(":o", "8"), out(":p", "15")}},
    {"FunctionCalledInSql",
     {},
     "DECLARE n NUMBER; BEGIN SELECT pf_fun(sal, 2) INTO n FROM pf_emp WHERE id = 1; :o := n; END;",
     {out(":o", "200")}},
    {"LocalProcedureOfABlock",
     {},
     "DECLARE r NUMBER; PROCEDURE twice (x IN NUMBER, y OUT NUMBER) IS BEGIN y := x * 2; END;"
     " BEGIN twice(21, r); :o := r; END;",
     {out(":o", "42")}},
    {"StoredCodeTakesTheBlockForms",
     {"CREATE OR REPLACE FUNCTION pf_walk RETURN VARCHAR2 IS\n"
      "  CURSOR c IS SELECT id FROM pf_emp ORDER BY id;\n"
      "  dup EXCEPTION;\n  PRAGMA EXCEPTION_INIT(dup, -1);\n"
      "  n NUMBER;\n  s VARCHAR2(60);\n"
      "BEGIN\n"
      "  FOR i IN REVERSE 1 .. 2 LOOP s := s || i; END LOOP;\n"
      "  OPEN c;\n  LOOP FETCH c INTO n; EXIT WHEN c%NOTFOUND; END LOOP;\n"
      "  s := s || ' ' || c%ROWCOUNT || ' ' || SQLCODE;\n  CLOSE c;\n"
      "  INSERT INTO pf_emp (id) VALUES (1);\n  RETURN s;\n"
      "EXCEPTION WHEN dup THEN RETURN s || ' dup';\n"
      "END;"},
     "BEGIN :o := pf_walk; END;",
     {out(":o", "21 3 0 dup")}},
    {"CallingAMissingProcedureDoesNotCompile",
     {},
     "BEGIN pf_no_such_proc(1); END;",
     {},
     6550},
    // Packages.
    {"PackageVariableKeepsItsValueInTheSession",
     {"BEGIN pf_pkg.bump; END;"},
     "BEGIN pf_pkg.bump; :o := pf_pkg.counter; END;",
     {out(":o", "2")}},
    {"OverloadedPackageFunctions",
     {},
     "BEGIN :o := pf_pkg.describe(5); :p := pf_pkg.describe('x'); END;",
     {out(":o", "number 5"), out(":p", "text x")}},
    // Triggers.
    {"BeforeInsertTriggerChangesTheNewRow",
     {"CREATE OR REPLACE TRIGGER pf_emp_upper BEFORE INSERT ON pf_emp FOR EACH ROW\n"
      "BEGIN\n  :NEW.name := UPPER(:NEW.name);\n  IF :NEW.sal IS NULL THEN :NEW.sal := 1; END IF;\n"
      "END;"},
     "INSERT INTO pf_emp (id, name) VALUES (4, 'dee')",
     {},
     0,
     "",
     "SELECT name, sal FROM pf_emp WHERE id = 4",
     "DEE|1"},
    {"RowTriggerKnowsItsEvent",
     {kLogTrigger},
     "BEGIN INSERT INTO pf_emp (id, name) VALUES (5, 'eve');"
     " UPDATE pf_emp SET sal = 150 WHERE id = 1; DELETE FROM pf_emp WHERE id = 2; END;",
     {},
     0,
     "",
     "SELECT n, what FROM pf_log ORDER BY n",
     "1|update 100>150;2|delete bob;5|insert eve"},
    {"TriggerErrorUndoesTheWholeStatement",
     {"CREATE OR REPLACE TRIGGER pf_emp_cap BEFORE UPDATE ON pf_emp FOR EACH ROW\n"
      "BEGIN\n  IF :NEW.sal > 500 THEN\n"
      "    raise_application_error(-20002, 'salary cap for ' || :OLD.name);\n  END IF;\nEND;"},
     "UPDATE pf_emp SET sal = sal * 2",
     {},
     20002,
     "ORA-20002: salary cap for cy",
     "SELECT sal FROM pf_emp ORDER BY id",
     "100;200;300"},
    // NULL.
    {"EmptyStringIsNull",
     {},
     "DECLARE s VARCHAR2(10) := ''; BEGIN IF s IS NULL THEN :o := 'null'; ELSE :o := 'not'; END IF;"
     " :p := LENGTH(''); END;",
     {out(":o", "null"), out(":p", kNull)}},
    {"NullConditionTakesTheElseBranch",
     {},
     "DECLARE n NUMBER; BEGIN IF n > 0 THEN :o := 'then'; ELSE :o := 'else'; END IF;"
     " IF NOT (n > 0) THEN :p := 'then'; ELSE :p := 'else'; END IF; END;",
     {out(":o", "else"), out(":p", "else")}},
    {"ConcatenationSkipsNull",
     {},
     "DECLARE n VARCHAR2(5); BEGIN :o := 'a' || n || 'b'; :p := NVL(n, 'dflt'); END;",
     {out(":o", "ab"), out(":p", "dflt")}},
    {"NullBindIsNull",
     {},
     "BEGIN IF :i IS NULL THEN :o := 'null'; END IF; END;",
     {text(":i", kNull), out(":o", "null")}},
    // Built-ins.
    {"StringBuiltIns",
     {},
     "BEGIN :a := UPPER('ab') || LOWER('CD') || INITCAP('ef gh'); :b := SUBSTR('abcdef', -3, 2);"
     " :c := INSTR('banana', 'an', 1, 2); :d := LPAD('7', 3, '0') || RPAD('x', 3, '.');"
     " :e := TRIM('  t  ') || LTRIM('xxy', 'x') || RTRIM('yxx', 'x');"
     " :f := REPLACE('a-b-c', '-') || LENGTH('hello') || CHR(65) || ASCII('B'); END;",
     {out(":a", "ABcdEf Gh"), out(":b", "de"), out(":c", "4"), out(":d", "007x.."),
      out(":e", "tyy"), out(":f", "abc5A66")}},
    {"NumberBuiltIns",
     {},
     "BEGIN :a := ROUND(123.456, 1); :b := TRUNC(-1.5); :c := MOD(10, 3); :d := ABS(-4) + POWER(2, 3);"
     " :e := TO_NUMBER('42') + 1; :f := TO_CHAR(12.50); :g := GREATEST(3, 9, 4) - LEAST(3, 9, 4);"
     " :h := CEIL(1.2) + FLOOR(1.8) + SIGN(-5); END;",
     {out(":a", "123.5"), out(":b", "-1"), out(":c", "1"), out(":d", "12"), out(":e", "43"),
      out(":f", "12.5"), out(":g", "6"), out(":h", "2")}},
    {"DeleteAndUpdateReturningInto",
     {},
     "DECLARE v VARCHAR2(20); n NUMBER; BEGIN DELETE FROM pf_emp WHERE id = 3 RETURNING name"
     " INTO v; UPDATE pf_emp SET sal = sal * 2 WHERE id = 1 RETURNING sal INTO n;"
     " :o := v || n; END;",
     {out(":o", "cy200")},
     0,
     "",
     "SELECT COUNT(*) FROM pf_emp",
     "2"},
    {"CursorAttributesInsideACursorForLoop",
     {},
     "DECLARE CURSOR c IS SELECT name FROM pf_emp ORDER BY id; s VARCHAR2(50); BEGIN"
     " FOR r IN c LOOP s := s || c%ROWCOUNT; IF c%FOUND THEN s := s || 'f'; END IF; END LOOP;"
     " :o := s; END;",
     {out(":o", "1f2f3f")}},
    {"StringTooLongForAVariableIsSqlcode6502",
     {},
     "DECLARE v VARCHAR2(3); BEGIN v := 'abcdef'; EXCEPTION WHEN OTHERS THEN :c := SQLCODE;"
     " :m := SQLERRM; END;",
     {out(":c", "-6502"),
      out(":m", "ORA-06502: PL/SQL: numeric or value error: character string buffer too small")}},
    {"NumberWithAScaleAsTextHasNoTrailingZeros",
     {"CREATE TABLE pf_money (amount NUMBER(8,2))", "INSERT INTO pf_money VALUES (300)"},
     "DECLARE n NUMBER(8,2) := 300; m pf_money.amount%TYPE; BEGIN"
     " SELECT amount INTO m FROM pf_money; :o := n; :p := 'v=' || m || ',' || TO_CHAR(n * 1.5);"
     " :q := m + 1; :r := n; END;",
     {out(":o", "300"), out(":p", "v=300,450"), out(":q", "301"), number(":r", "0", "300")}},
    // Returning, bulk binds, application errors.
    {"BulkCollectIntoATableAndFetchWithALimit",
     {},
     "DECLARE TYPE names_t IS TABLE OF VARCHAR2(20) INDEX BY PLS_INTEGER; v names_t;"
     " CURSOR c IS SELECT name FROM pf_emp ORDER BY id; BEGIN"
     " SELECT name BULK COLLECT INTO v FROM pf_emp ORDER BY id; :o := v.COUNT || v(1) || v(3);"
     " OPEN c; FETCH c BULK COLLECT INTO v LIMIT 2; :p := v.COUNT || v(2); CLOSE c; END;",
     {out(":o", "3anncy"), out(":p", "2bob")}},
    {"BulkFetchesInALoopUntilTheCursorRunsOut",
     {},
     "DECLARE TYPE ids_t IS TABLE OF NUMBER INDEX BY PLS_INTEGER; v ids_t; s VARCHAR2(40);"
     " CURSOR c IS SELECT id FROM pf_emp ORDER BY id; BEGIN OPEN c; LOOP"
     " FETCH c BULK COLLECT INTO v LIMIT 2; s := s || v.COUNT || ':' || c%ROWCOUNT || ';';"
     " EXIT WHEN c%NOTFOUND; END LOOP; CLOSE c;"
     " SELECT id BULK COLLECT INTO v FROM pf_emp WHERE id > 9; :o := s || v.COUNT; END;",
     {out(":o", "2:2;1:3;0")}},
    {"ForallDeletesOnePerIndex",
     {},
     "DECLARE TYPE ids_t IS TABLE OF NUMBER INDEX BY PLS_INTEGER; ids ids_t; BEGIN"
     " ids(1) := 1; ids(2) := 3; FORALL i IN 1 .. ids.COUNT DELETE FROM pf_emp WHERE id = ids(i);"
     " :n := SQL%ROWCOUNT; END;",
     {out(":n", "2")},
     0,
     "",
     "SELECT id FROM pf_emp",
     "2"},
    // Index-by tables: sparse, keyed by integers or strings.
    {"IndexByIntegersIsSparseAndWalksInNumericOrder",
     {},
     "DECLARE TYPE t IS TABLE OF VARCHAR2(10) INDEX BY BINARY_INTEGER; v t; k PLS_INTEGER;"
     " s VARCHAR2(100); BEGIN v(10) := 'ten'; v(-5) := 'neg'; v(2) := 'two'; v(100) := NULL;"
     " k := v.FIRST; WHILE k IS NOT NULL LOOP s := s || k || '=' || NVL(v(k), '-') || ';';"
     " k := v.NEXT(k); END LOOP; :o := s;"
     " :n := v.COUNT || ',' || v.LAST || ',' || v.PRIOR(10) || ',' || v.NEXT(3);"
     " :e := CASE WHEN v.EXISTS(100) AND NOT v.EXISTS(3) THEN 'y' ELSE 'n' END; END;",
     {out(":o", "-5=neg;2=two;10=ten;100=-;"), out(":n", "4,100,2,10"), out(":e", "y")}},
    {"IndexByVarchar2WalksInStringOrderAndDeletes",
     {},
     "DECLARE TYPE t IS TABLE OF NUMBER INDEX BY VARCHAR2(30); v t; k VARCHAR2(30);"
     " s VARCHAR2(100); BEGIN v('pear') := 3; v('apple') := 1; v('Zed') := 26; v('fig') := 6;"
     " v('kiwi') := 11; v.DELETE('fig'); v.DELETE('h', 'l'); k := v.FIRST;"
     " WHILE k IS NOT NULL LOOP s := s || k || v(k) || ' '; k := v.NEXT(k); END LOOP;"
     " :o := s || v.COUNT || v.LAST || v.PRIOR('b'); v.DELETE;"
     " :n := v.COUNT || NVL(v.FIRST, 'none'); END;",
     {out(":o", "Zed26 apple1 pear3 3pearapple"), out(":n", "0none")}},
    {"IndexByDeletedRangeReadsAsNoDataFound",
     {},
     "DECLARE TYPE t IS TABLE OF NUMBER INDEX BY PLS_INTEGER; v t; BEGIN"
     " FOR i IN 1 .. 6 LOOP v(i) := i * i; END LOOP; v.DELETE(2, 4); v.DELETE(6); v.DELETE(9, 7);"
     " :o := v.COUNT || ':' || v.FIRST || ':' || v.NEXT(1) || ':' || v(5); :p := v(3);"
     " EXCEPTION WHEN NO_DATA_FOUND THEN :p := 'missing'; END;",
     {out(":o", "2:1:5:25"), out(":p", "missing")}},
    {"IndexByMissingKeyIsOra01403",
     {},
     "DECLARE TYPE t IS TABLE OF NUMBER INDEX BY BINARY_INTEGER; v t; BEGIN v(1) := 1;"
     " :o := v(2); END;",
     {out(":o", nullptr)},
     1403,
     "ORA-01403: no data found"},
    {"IndexByNullKeyIsOra06502",
     {},
     "DECLARE TYPE t IS TABLE OF NUMBER INDEX BY VARCHAR2(10); v t; k VARCHAR2(10); BEGIN"
     " v(k) := 1; END;",
     {},
     6502,
     "ORA-06502: PL/SQL: numeric or value error: NULL index table key value"},
    {"IndexByRecordFieldsMakeTheirElement",
     {},
     "DECLARE TYPE r_t IS RECORD (id NUMBER, name VARCHAR2(20));"
     " TYPE t IS TABLE OF r_t INDEX BY BINARY_INTEGER; v t; BEGIN v(0).id := 7; v(0).name := 'x';"
     " v(5).name := 'y'; :o := v(0).id || v(0).name || NVL(v(5).id, -1) || v(5).name || v.COUNT;"
     " END;",
     {out(":o", "7x-1y2")}},
    {"ApplicationErrorNumberOutOfRange",
     {},
     "BEGIN raise_application_error(-21000, 'x'); END;",
     {},
     21000},
    {"HighestApplicationErrorNumber",
     {},
     "BEGIN raise_application_error(-20999, 'last'); END;",
     {},
     20999,
     "ORA-20999: last"},
    {"UnhandledUserExceptionIsOra06510",
     {},
     "DECLARE e EXCEPTION; BEGIN RAISE e; END;",
     {},
     6510,
     "ORA-06510: PL/SQL: unhandled user-defined exception"},
    // Transactions.
    {"AFailedBlockUndoesOnlyItsOwnWork",
     {"INSERT INTO pf_log VALUES (1, 'before')"},
     "BEGIN INSERT INTO pf_log VALUES (2, 'inside'); raise_application_error(-20005, 'stop'); END;",
     {},
     20005,
     "ORA-20005: stop",
     "SELECT n, what FROM pf_log ORDER BY n",
     "1|before"},
    {"LabelledLoopsExitedByTheirLabel",
     {},
     "DECLARE s VARCHAR2(20); BEGIN <<outer>> FOR i IN 1 .. 3 LOOP FOR j IN 1 .. 3 LOOP"
     " s := s || i || j; EXIT outer WHEN j = 2; END LOOP; END LOOP outer; :o := s; END;",
     {out(":o", "1112")}},
    {"ExecuteImmediateWithUsingModes",
     {},
     "DECLARE n NUMBER; BEGIN EXECUTE IMMEDIATE 'UPDATE pf_emp SET sal = :1 WHERE id = :2'"
     " USING IN 7, IN 1; EXECUTE IMMEDIATE 'UPDATE pf_emp SET sal = sal * 2 WHERE id = :1"
     " RETURNING sal INTO :2' USING 2, OUT n; :o := n; END;",
     {out(":o", "400")},
     0,
     "",
     "SELECT sal FROM pf_emp ORDER BY id",
     "7;400;300"},
    {"DbmsOutputLinesReadBack",
     {},
     "DECLARE l VARCHAR2(100); s INTEGER; BEGIN DBMS_OUTPUT.ENABLE(2000);"
     " DBMS_OUTPUT.PUT_LINE('first'); DBMS_OUTPUT.PUT('a'); DBMS_OUTPUT.PUT('b');"
     " DBMS_OUTPUT.NEW_LINE; DBMS_OUTPUT.GET_LINE(l, s); :o := l || s;"
     " DBMS_OUTPUT.GET_LINE(l, s); :p := l || s; DBMS_OUTPUT.GET_LINE(l, s); :q := s; END;",
     {out(":o", "first0"), out(":p", "ab0"), out(":q", "1")}},
    {"DbmsOutputWritesNumbersDatesAndNullAsOracleConvertsThem",
     {},
     "DECLARE l VARCHAR2(100); s INTEGER; n NUMBER(6,2) := 2.50; BEGIN DBMS_OUTPUT.ENABLE;"
     " DBMS_OUTPUT.PUT_LINE(n); DBMS_OUTPUT.PUT(7); DBMS_OUTPUT.PUT(0.5); DBMS_OUTPUT.NEW_LINE;"
     " DBMS_OUTPUT.PUT_LINE(TO_DATE('2004-02-09', 'YYYY-MM-DD')); DBMS_OUTPUT.PUT_LINE(NULL);"
     " FOR k IN 1 .. 4 LOOP DBMS_OUTPUT.GET_LINE(l, s); :o := :o || l || ';'; END LOOP; END;",
     {text(":o", "", "2.5;7.5;09-FEB-04;;")}},
    {"ApplicationErrorWithANumberForItsMessage",
     {},
     "DECLARE n NUMBER := 2.50; BEGIN raise_application_error(-20001, n); END;",
     {},
     20001,
     "ORA-20001: 2.5"},
    {"FormatErrorStackInAHandler",
     {},
     "DECLARE n NUMBER := 0; BEGIN n := 1 / n; EXCEPTION WHEN OTHERS THEN"
     " :o := '[' || DBMS_UTILITY.FORMAT_ERROR_STACK || ']'; END;",
     {out(":o", "[ORA-01476: divisor is equal to zero\n]")}},
    // Nested tables and VARRAYs.
    {"NestedTableAndVarrayConstructorsExtendAndTrim",
     {},
     "DECLARE TYPE names_t IS TABLE OF VARCHAR2(10); TYPE nums_t IS VARRAY(3) OF NUMBER;"
     " v names_t := names_t('a', 'b', 'c'); w nums_t := nums_t(); BEGIN v.EXTEND; v(4) := 'd';"
     " v.EXTEND(2); v.TRIM; :o := v.COUNT || v(1) || v(4) || v.LAST;"
     " w.EXTEND(2); w(2) := 7; :p := w.COUNT || ':' || w.LIMIT || ':' || w(1) || w(2); END;",
     {out(":o", "5ad5"), out(":p", "2:3:7")}},
    {"CollectionWalkedWithNextAndPrior",
     {},
     "DECLARE TYPE nums_t IS TABLE OF NUMBER; v nums_t := nums_t(10, 20, 30); i PLS_INTEGER;"
     " s VARCHAR2(50); BEGIN i := v.FIRST; WHILE i IS NOT NULL LOOP s := s || v(i) || ',';"
     " i := v.NEXT(i); END LOOP; i := v.LAST; WHILE i IS NOT NULL LOOP s := s || i;"
     " i := v.PRIOR(i); END LOOP; :o := s; END;",
     {out(":o", "10,20,30,321")}},
    {"SubscriptBeyondCountIsOra06533",
     {},
     "DECLARE TYPE nums_t IS TABLE OF NUMBER; v nums_t := nums_t(1, 2); BEGIN v(3) := 3; END;",
     {},
     6533,
     "ORA-06533: Subscript beyond count"},
    {"VarrayExtendedPastItsLimitIsOra06532",
     {},
     "DECLARE TYPE nums_t IS VARRAY(2) OF NUMBER; v nums_t := nums_t(1, 2); BEGIN v.EXTEND; END;",
     {},
     6532,
     "ORA-06532: Subscript outside of limit"},
    {"UninitialisedCollectionIsOra06531",
     {},
     "DECLARE TYPE nums_t IS TABLE OF NUMBER; v nums_t; BEGIN v.EXTEND; END;",
     {},
     6531,
     "ORA-06531: Reference to uninitialized collection"},
    {"CollectionErrorsHandledByName",
     {},
     "DECLARE TYPE nums_t IS TABLE OF NUMBER; v nums_t := nums_t(1); u nums_t; n NUMBER; BEGIN"
     " BEGIN n := v(5); EXCEPTION WHEN SUBSCRIPT_BEYOND_COUNT THEN :o := SQLCODE; END;"
     " BEGIN u(1) := 1; EXCEPTION WHEN COLLECTION_IS_NULL THEN :p := SQLERRM; END; END;",
     {out(":o", "-6533"), out(":p", "ORA-06531: Reference to uninitialized collection")}},
    {"PackageInitialisationSectionRunsOncePerSession",
     {"CREATE OR REPLACE PACKAGE pf_init IS\n  FUNCTION get RETURN NUMBER;\n  PROCEDURE bump;\n"
      "END pf_init;",
      "CREATE OR REPLACE PACKAGE BODY pf_init IS\n  total NUMBER := 1;\n"
      "  FUNCTION get RETURN NUMBER IS BEGIN RETURN total; END;\n"
      "  PROCEDURE bump IS BEGIN total := total + 1; END;\n"
      "BEGIN\n  total := total * 10;\nEND pf_init;",
      "BEGIN pf_init.bump; END;"},
     "BEGIN pf_init.bump; :o := pf_init.get; END;",
     {out(":o", "12")}},
    {"CursorOpenedTwiceIsOra06511",
     {},
     "DECLARE CURSOR c IS SELECT id FROM pf_emp; BEGIN OPEN c; OPEN c; END;",
     {},
     6511,
     "ORA-06511: PL/SQL: cursor already open"},
    {"FetchFromACursorNotOpenIsOra01001",
     {},
     "DECLARE CURSOR c IS SELECT id FROM pf_emp; n NUMBER; BEGIN FETCH c INTO n; END;",
     {},
     1001,
     "ORA-01001: invalid cursor"},
    {"CursorParametersTakeTheirDefaults",
     {},
     "DECLARE CURSOR c (lo NUMBER, who VARCHAR2 DEFAULT 'bob') IS SELECT name FROM pf_emp"
     " WHERE id >= lo OR name = who ORDER BY id; CURSOR d (i NUMBER := 3) IS SELECT name"
     " FROM pf_emp WHERE id = i; s VARCHAR2(40); BEGIN FOR r IN c(3) LOOP s := s || r.name;"
     " END LOOP; FOR r IN c(3, 'ann') LOOP s := s || r.name; END LOOP; OPEN d; FETCH d INTO :o;"
     " CLOSE d; FOR r IN d LOOP s := s || '/' || r.name; END LOOP; :p := s; END;",
     {out(":o", "cy"), out(":p", "bobcyanncy/cy")}},
    {"RecordsInsertedWhole",
     {},
     "DECLARE r pf_emp%ROWTYPE; TYPE emp_t IS RECORD (k NUMBER, v VARCHAR2(20), s NUMBER,"
     " d NUMBER); p emp_t; BEGIN SELECT * INTO r FROM pf_emp WHERE id = 2; r.id := 7;"
     " INSERT INTO pf_emp VALUES r; :n := SQL%ROWCOUNT; p.k := 8; p.v := 'hal';"
     " INSERT INTO pf_emp VALUES p; END;",
     {out(":n", "1")},
     0,
     "",
     "SELECT id, name, sal, dept FROM pf_emp WHERE id > 3 ORDER BY id",
     "7|bob|200|10;8|hal||"},
    {"RecordFieldsStartWithTheirDefaults",
     {},
     "DECLARE TYPE r_t IS RECORD (a NUMBER, b VARCHAR2(10) := 'dflt', c NUMBER DEFAULT 2 + 3);"
     " r r_t; q r_t; BEGIN r.a := 1; q.b := 'set'; :o := r.a || r.b || r.c || '/' || q.a || q.b"
     " || q.c; END;",
     {out(":o", "1dflt5/set5")}},
    {"RecordWithTooFewFieldsIsOra00947",
     {},
     "DECLARE TYPE pair_t IS RECORD (k NUMBER, v VARCHAR2(20)); p pair_t; BEGIN p.k := 8;"
     " INSERT INTO pf_emp VALUES p; END;",
     {},
     947},
    // Binds handed straight to stored code.
    {"TextBindsToVarchar2OutAndInOutParameters",
     {"CREATE OR REPLACE PROCEDURE pf_names (i IN NUMBER, n OUT VARCHAR2, s IN OUT VARCHAR2) IS\n"
      "BEGIN\n  SELECT name INTO n FROM pf_emp WHERE id = i;\n  s := s || '+' || n;\nEND;"},
     "BEGIN pf_names(:i, :n, :s); END;",
     {text(":i", "2"), text(":n", kNull, "bob"), text(":s", "x", "x+bob")}},
    {"TextBindsToNumberParametersAreConverted",
     {},
     "BEGIN pf_proc(:a, :b, :c, :d); :o := pf_fun(:a); END;",
     {text(":a", "2.5"), text(":b", kNull, "3.5"), text(":c", "q", "q!"), text(":d", "1"),
      out(":o", "5")}},
    {"NumbersAssignedToCharacterVariablesAndBindsLoseTrailingZeros",
     {},
     "DECLARE n NUMBER(8,2) := 300; m NUMBER(8,2) := 300.5; s VARCHAR2(20); t CHAR(5);"
     " BEGIN s := n; t := m; :o := s || '|' || t; :p := 2.5 * 2; :q := n; END;",
     {out(":o", "300|300.5"), out(":p", "5"), number(":q", "0", "300")}},
    {"TextBindThatIsNoNumberIsOra06502",
     {},
     "BEGIN pf_proc(:a, :b, :c); END;",
     {text(":a", "x1"), text(":b", kNull), text(":c", "q")},
     6502},
    {"TextBindsToDateParametersAreReadInTheSessionDateFormat",
     {"CREATE OR REPLACE PROCEDURE pf_dated (d IN DATE, n OUT VARCHAR2, e IN OUT DATE) IS\n"
      "BEGIN\n  n := TO_CHAR(d, 'YYYY-MM-DD');\n  e := e + 1;\nEND;"},
     "BEGIN pf_dated(:d, :n, :e); END;",
     {text(":d", "09-FEB-04"), text(":n", kNull, "2004-02-09"),
      text(":e", "28-FEB-04", "29-FEB-04")}},
    {"TextBindsToDateParametersFollowAlterSession",
     {"ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY'",
      "CREATE OR REPLACE PROCEDURE pf_dated (d IN DATE, n OUT VARCHAR2, e IN OUT DATE) IS\n"
      "BEGIN\n  n := TO_CHAR(d, 'YYYY-MM-DD');\n  e := e + 1;\nEND;"},
     "BEGIN pf_dated(:d, :n, :e); END;",
     {text(":d", "31.12.1999"), text(":n", kNull, "1999-12-31"),
      text(":e", "31.12.1999", "01.01.2000")}},
    {"TextBindToADateParameterThatIsNoDate",
     {"CREATE OR REPLACE PROCEDURE pf_dated (d IN DATE, n OUT VARCHAR2, e IN OUT DATE) IS\n"
      "BEGIN\n  n := TO_CHAR(d, 'YYYY-MM-DD');\nEND;"},
     "BEGIN pf_dated(:d, :n, :e); END;",
     {text(":d", "31-XYZ-04"), text(":n", kNull), text(":e", kNull)},
     1843},
};

// Failures name the case, not its bytes.
void PrintTo(const Case &c, std::ostream *out)
{
  *out << c.name;
}

class PlsqlForms : public DatabaseTest, public ::testing::WithParamInterface<Case>
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    for (const char *drop : {"DROP TABLE pf_emp", "DROP TABLE pf_log", "DROP PACKAGE pf_pkg",
                             "DROP PROCEDURE pf_proc", "DROP FUNCTION pf_fun",
                             "DROP FUNCTION pf_walk", "DROP TABLE pf_money",
                             "DROP PROCEDURE pf_names", "DROP PACKAGE pf_init",
                             "DROP PROCEDURE pf_dated"})
      a.execute(drop);
    for (const char *statement : kFixture)
      ASSERT_EQ(a.execute(statement), OCI_SUCCESS) << statement << ": " << a.error_text();
  }
};

// The rows of `query` as "a|b;c|d".
std::string joined_rows(OciSession &s, const char *query)
{
  std::string joined;
  for (const auto &row : s.query(query)) {
    if (!joined.empty())
      joined += ';';
    for (std::size_t c = 0; c < row.size(); ++c)
      joined += (c ? "|" : "") + row[c];
  }
  return joined;
}

TEST_P(PlsqlForms, RunsAsOracleRunsIt)
{
  const Case &c = GetParam();
  for (const char *statement : c.setup) {
    if (std::strncmp(statement, "DROP ", 5) == 0)
      a.execute(statement);
    else
      ASSERT_EQ(a.execute(statement), OCI_SUCCESS) << statement << ": " << a.error_text();
  }
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText *>(c.text),
                           static_cast<ub4>(std::strlen(c.text)), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS)
      << a.error_text();
  struct Value {
    char text[256] = {};
    int32_t integer = 0;
    sb2 indicator = 0;
  };
  std::vector<Value> values(c.binds.size());
  for (std::size_t k = 0; k < c.binds.size(); ++k) {
    const Bind &b = c.binds[k];
    Value &v = values[k];
    v.indicator = std::strcmp(b.in, kNull) == 0 ? -1 : 0;
    if (b.integer)
      v.integer = std::atoi(b.in);
    else if (v.indicator == 0)
      std::snprintf(v.text, sizeof v.text, "%s", b.in);
    OCIBind *handle = nullptr;
    ASSERT_EQ(OCIBindByName(a.stmt, &handle, a.err, reinterpret_cast<const OraText *>(b.name),
                            static_cast<sb4>(std::strlen(b.name)),
                            b.integer ? static_cast<void *>(&v.integer) : v.text,
                            b.integer ? sb4{sizeof v.integer} : sb4{sizeof v.text},
                            b.integer ? SQLT_INT : SQLT_STR, &v.indicator, nullptr, nullptr, 0,
                            nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }
  const sword status = OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  if (c.error == 0) {
    ASSERT_EQ(status, OCI_SUCCESS) << a.error_text();
  } else {
    ASSERT_EQ(status, OCI_ERROR);
    EXPECT_EQ(a.error_code(), c.error) << a.error_text();
    EXPECT_EQ(a.error_text().rfind(c.error_text, 0), 0u) << a.error_text();
  }
  for (std::size_t k = 0; k < c.binds.size() && c.error == 0; ++k) {
    const Bind &b = c.binds[k];
    if (!b.out)
      continue;
    const Value &v = values[k];
    const std::string got = v.indicator < 0 ? kNull
                            : b.integer     ? std::to_string(v.integer)
                                            : std::string(v.text);
    EXPECT_EQ(got, b.out) << b.name;
  }
  if (c.query)
    EXPECT_EQ(joined_rows(a, c.query), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlsqlForms, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace vlmoci::test::plsql_forms_test
