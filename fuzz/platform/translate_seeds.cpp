// Seeds of fuzz_vlmoci_translate: statements of the translator's statement
// corpora, as clients send them: the first few of each file, which covers
// every kind of statement the corpora hold without thousands of seeds.
#include "common/seed_corpus.h"

#include "vlm_build_paths.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::vector<fs::path> corpus_files(const char *folder)
{
  std::vector<fs::path> files;
  for (const auto &entry : fs::directory_iterator(fs::path(vlm_build::source_dir) / folder))
    if (entry.path().extension() == ".txt")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

constexpr int kPerFile = 6;

// SQL as users write it: forms the corpora of the server's own statements
// do not hold.
constexpr const char *kUserForms[] = {
    "SELECT * FROM DUAL",
    "SAVEPOINT before_load",
    "ROLLBACK WORK TO SAVEPOINT \"Mixed Case\"",
    "SELECT DUMMY, 1 + 1 FROM DUAL",
    "SELECT FROM DUAL",
    "CREATE TABLE f_num (n NUMBER(5,2), h NUMBER(5,-2))",
    "SELECT MOD(11, 0), LENGTH(c), GREATEST(1, NULL), LEAST('b', 'a'), CONCAT(NULL, 'b') FROM t",
    "SELECT LPAD(id, 4, '0'), RPAD(1.5, 4, '0'), SUBSTR(12345, 2, 2) FROM t",
    "SELECT f_seq.CURRVAL, f_seq.NEXTVAL, s.f_seq.CURRVAL FROM DUAL",
    "SELECT COUNT(*) FROM t WHERE (:1 IS NULL OR mgr = :2) AND pay > :3 * 2 AND ((:4)) IS NOT NULL",
    "SELECT DECODE(:1, NULL, 'null', 'value'), :2 - 1, 10 / :3 FROM DUAL",
    "SELECT id FROM t WHERE ROWNUM < :n + 1",
    ("MERGE INTO p USING DUAL ON (p.id = :1) WHEN MATCHED THEN UPDATE SET p.name = :2 "
     "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (:3, :4)"),
    "SELECT TO_CHAR(d, 'fmDay, Month DD, YYYY'), TO_CHAR(1234, '99') FROM t",
    "SELECT LEVEL, LEVEL * 2 FROM DUAL CONNECT BY LEVEL < :1 ORDER BY LEVEL DESC",
    "SELECT id FROM t WHERE ROWNUM BETWEEN :lo AND 5 AND '2' * '3' = 6",
    "SELECT ROUND(:1, 2), TRUNC(:2), SYSTIMESTAMP, TO_CHAR(n, '$9,999.99') FROM t",
    "SELECT name, LEVEL FROM emp CONNECT BY PRIOR id = mgr",
    ("SELECT LEVEL, SYS_CONNECT_BY_PATH(e.name, '/'), p.name FROM emp e, dept p WHERE "
     "p.id = e.dept AND p.name <> 'x' AND e.id BETWEEN 1 AND 9 START WITH e.mgr IS NULL "
     "CONNECT BY NOCYCLE PRIOR e.id = e.mgr ORDER BY LEVEL, e.name"),
    ("SELECT LEVEL, name FROM (SELECT id, mgr, name FROM emp WHERE id <> 3) s "
     "START WITH mgr IS NULL CONNECT BY PRIOR id = mgr"),
    "SELECT GREATEST('10', 9), LEAST(d, '10-FEB-04'), TO_CHAR(12, 'FML99') FROM t",
    ("SELECT LEVEL, e.name, RATIO_TO_REPORT(e.pay) OVER (PARTITION BY e.mgr) FROM emp e "
     "LEFT JOIN dept p ON (p.id = e.dept AND p.name <> 'x') WHERE p.name IS NULL "
     "START WITH e.mgr = 1 CONNECT BY PRIOR e.id = e.mgr"),
    ("SELECT name, RANK() OVER (ORDER BY mgr), LAG(name) OVER (ORDER BY id), LEAD(pay, 1, 0) "
     "OVER (PARTITION BY mgr ORDER BY id) FROM emp"),
    ("SELECT id, name FROM p NATURAL JOIN (SELECT parent id, kind FROM c) FULL OUTER JOIN q "
     "USING (id) WHERE ROWID = :r FOR UPDATE NOWAIT"),
    ("DECLARE TYPE t IS TABLE OF NUMBER INDEX BY PLS_INTEGER; v t; CURSOR c IS SELECT id FROM "
     "emp; BEGIN SELECT id BULK COLLECT INTO v FROM emp; OPEN c; LOOP FETCH c BULK COLLECT INTO "
     "v LIMIT 2; EXIT WHEN c%NOTFOUND; END LOOP; CLOSE c; FORALL i IN 1 .. v.COUNT DELETE FROM "
     "emp WHERE id = v(i); :n := SQL%ROWCOUNT; END;"),
    ("DECLARE TYPE r IS RECORD (n NUMBER); TYPE t IS TABLE OF r INDEX BY VARCHAR2(9); v t; "
     "k VARCHAR2(9); BEGIN v('b').n := 2; v('a') := v('b'); v.DELETE('a', 'c'); v.DELETE('x'); "
     "k := v.FIRST; WHILE k IS NOT NULL LOOP :o := v(k).n || v.PRIOR(k); k := v.NEXT(k); "
     "END LOOP; IF v.EXISTS('b') THEN v.DELETE; END IF; END;"),
    "ALTER SESSION SET NLS_DATE_FORMAT = 'fmDay, Month DD, SYYYY \"at\" HH12:MI:SS A.M. J IW RM'",
    "ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'",
    ("DECLARE CURSOR c IS SELECT name FROM emp; n NUMBER(8,2) := 300; s VARCHAR2(3); BEGIN "
     "FOR r IN c LOOP :o := c%ROWCOUNT; END LOOP; :p := n; s := 'abcdef'; EXCEPTION WHEN "
     "VALUE_ERROR OR OTHERS THEN :c := SQLCODE; :m := SQLERRM; END;"),
    "ALTER TABLE s.\"Parts\" MODIFY (name VARCHAR2(100) NOT NULL, w DEFAULT 1)",
    "ALTER TABLE parts RENAME COLUMN name TO label",
    "ALTER VIEW s.part_names COMPILE",
    "CREATE OR REPLACE FORCE VIEW part_names (id, name) AS SELECT 1, 'nut' FROM dual",
    "CREATE OR REPLACE PUBLIC SYNONYM lots FOR vlm.parcels",
    "CREATE SYNONYM scott.lots FOR \"Parcels\"",
    "DROP PUBLIC SYNONYM lots FORCE",
    "DROP SYNONYM scott.lots",
    ("create or replace procedure p (n IN NUMBER) AS\n  -- note\nBEGIN\n  NULL;\nEND;\n/"),
    ("CREATE OR REPLACE FORCE VIEW v (x, y) AS SELECT a, b FROM t WHERE a > 0 ORDER BY a "
     "WITH READ ONLY CONSTRAINT v_ro"),
    "CREATE VIEW v AS WITH q AS (SELECT a FROM t) SELECT a FROM q WITH CHECK OPTION CONSTRAINT c",
    "ALTER TABLE t MODIFY (s VARCHAR2(4), n NUMBER(8,-2), i INTEGER, \"D\" DATE DEFAULT SYSDATE)",
    "INSERT INTO t (id) SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= :n",
    "COMMENT ON TABLE s.\"Mixed\" IS 'note'",
    "SET CONSTRAINT t_fk DEFERRED",
    "ALTER TABLE t SET UNUSED (b, \"C\") CASCADE CONSTRAINTS",
    "CREATE TABLE t (a VARCHAR2(4001 CHAR), b NUMBER(*, -85), c FLOAT(0), d RAW)",
    "ALTER TABLE s.t DROP UNIQUE (a, \"B\") CASCADE",
    "CREATE SEQUENCE s MINVALUE -10 MAXVALUE -1 INCREMENT BY -1 CACHE 12 CYCLE",
    ("CREATE TABLE t (a NUMBER NOT NULL ENABLE, CONSTRAINT enable CHECK (a > 0) DISABLE "
     "NOVALIDATE, CONSTRAINT t_pk PRIMARY KEY (a) USING INDEX ENABLE)"),
    "ALTER TABLE t ADD CONSTRAINT t_fk FOREIGN KEY (p) REFERENCES q ENABLE NOVALIDATE",
    "ALTER TABLE s.t DROP (a, \"B\") CASCADE CONSTRAINTS CHECKPOINT 500",
    "ALTER TABLE t DISABLE VALIDATE PRIMARY KEY CASCADE KEEP INDEX",
    "ALTER TABLE t DROP CONSTRAINT \"Key\" CASCADE",
    ("CREATE TABLE c AS SELECT s.f, o.lr FROM s.src s, (SELECT 1 FROM DUAL) d JOIN \"Other\" o "
     "ON (o.k = 1) WHERE 1 = 0"),
    ("CREATE TABLE t (a NUMBER NOT NULL CONSTRAINT t_a UNIQUE DISABLE, b NUMBER REFERENCES p (id) "
     "DISABLE NOT NULL DISABLE, c NUMBER PRIMARY KEY DISABLE CHECK (c > 0), CONSTRAINT t_k "
     "FOREIGN KEY (b) REFERENCES q DISABLE, CHECK (a <> b) DISABLE NOVALIDATE)"),
    "ALTER TABLE s.\"T\" ADD CONSTRAINT \"Pk\" PRIMARY KEY (a, \"B\") DISABLE",
    "ALTER SEQUENCE s.q NOCACHE CACHE 5",
    "REVOKE SELECT, UPDATE (a), REFERENCES ON s.\"T\" FROM scott, \"Mixed\", PUBLIC CASCADE CONSTRAINTS",
    "GRANT SELECT, ON COMMIT REFRESH ON t TO a, b WITH GRANT OPTION",
    "SELECT d.dummy FROM sys.dual d, SYS.DUAL WHERE SYS.DUAL.dummy = 'X'",
    ("SELECT LEVEL, name FROM t START WITH boss IS NULL CONNECT BY PRIOR id = boss "
     "ORDER SIBLINGS BY pay DESC, name"),
    ("SELECT s.name FROM s x, t y WHERE x.t = y.id START WITH x.boss IS NULL "
     "CONNECT BY PRIOR x.id = x.boss ORDER SIBLINGS BY y.title"),
    ("SELECT UPPER(name) AS n, pay p FROM t START WITH boss IS NULL CONNECT BY PRIOR id = boss "
     "ORDER SIBLINGS BY 2 DESC, 1 NULLS FIRST"),
    "SELECT NVL(label, price), NVL(price, label || 'x'), NVL(TO_CHAR(p), 1.5) FROM t",
    ("SELECT id, COUNT(*) OVER (ORDER BY sold RANGE 30 PRECEDING), SUM(a) OVER (ORDER BY sold "
     "DESC RANGE BETWEEN 5 PRECEDING AND 30.5 FOLLOWING) FROM t"),
    ("SELECT MAX(a) KEEP (DENSE_RANK FIRST ORDER BY d) OVER (PARTITION BY r), COUNT(*) KEEP "
     "(DENSE_RANK LAST ORDER BY r, a DESC) OVER () FROM t"),
    "SELECT DISTINCT * FROM t x LEFT JOIN u y ON x.k = y.k WHERE ROWNUM <= 3 ORDER BY x.a",
    ("SELECT s, GROUP_ID(), MAX(ROWNUM), PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY d) FROM t "
     "GROUP BY GROUPING SETS ((s), ROLLUP(s), ())"),
    ("SELECT CASE WHEN a > 1 THEN 'x' ELSE 0 END FROM t UNION SELECT CASE b WHEN 1 THEN 'y' END "
     "FROM u MINUS SELECT 'z' FROM DUAL"),
    ("SELECT DECODE(a,1,n+1,N'x')+1, INSTRB(c, 'b', -1, 2), SUBSTRB(c, 2), ASCII(c), CHR(50089) "
     "FROM t WHERE REGEXP_LIKE(c, 'b') OR x.regexp_substr(c) = 1"),
    ("SELECT TO_CHAR(-0.4, 'B999PR'), TO_CHAR(d, 'Dd/Mm/SYYYY', 'NLS_DATE_LANGUAGE = AMERICAN'), "
     "TO_NUMBER('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS = '',.''') FROM DUAL"),
    ("SELECT d.n, p.n, t.id FROM d, p, t WHERE (d.id = p.d(+) AND (p.pay(+) > 2)) AND "
     "p.id = t.p(+) AND d.id IN (1, 2)"),
    "SELECT UNIQUE a, COUNT(*) FROM t JOIN u USING (k) GROUP BY a, 1 ORDER BY 1",
    ("SELECT n, ROW_NUMBER() OVER (PARTITION BY d ORDER BY p), MAX(MIN(AVG(p))) FROM t "
     "NATURAL JOIN (SELECT d, x FROM u) GROUP BY d"),
    "UPDATE (SELECT x.a, b FROM t x WHERE x.c = 1) v SET v.a = v.b + 1 WHERE v.b > :1",
    "INSERT INTO (SELECT a, b FROM t WHERE c > 1) VALUES (:1, :2)",
    "DELETE (SELECT * FROM s.t) WHERE a = 1",
    "UPDATE (SELECT , a FROM t) v SET v.a = 1",
    ("SELECT DBMS_LOB.GETLENGTH(c), DBMS_LOB.SUBSTR(c, 10, 1), DBMS_LOB.INSTR(c, 'o', 1, 2), "
     "TO_CLOB('a'), DBMS_LOB.LOBMAXSIZE FROM t WHERE DBMS_LOB.COMPARE(c, EMPTY_CLOB()) <> 0"),
    ("DECLARE t DBMS_UTILITY.UNCL_ARRAY; n BINARY_INTEGER; s VARCHAR2(99); BEGIN "
     "DBMS_UTILITY.COMMA_TO_TABLE('a,b', n, t); DBMS_UTILITY.TABLE_TO_COMMA(t, n, s); "
     "DBMS_RANDOM.SEED(n); :o := DBMS_RANDOM.STRING('x', n) || s; END;"),
    ("DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; r INTEGER; BEGIN DBMS_SQL.PARSE(c, "
     "'SELECT a FROM t WHERE b = :b', DBMS_SQL.NATIVE); DBMS_SQL.BIND_VARIABLE(c, ':b', 1); "
     "DBMS_SQL.DEFINE_COLUMN(c, 1, r); r := DBMS_SQL.EXECUTE_AND_FETCH(c); "
     "DBMS_SQL.COLUMN_VALUE(c, 1, r); DBMS_SQL.CLOSE_CURSOR(c); END;"),
    "SELECT (SELECT s.NEXTVAL FROM DUAL), s.CURRVAL FROM t WHERE a = s.CURRVAL GROUP BY a",
    "INSERT INTO t SELECT DISTINCT s.NEXTVAL, b FROM u WHERE c = 1 ORDER BY 1",
    "CREATE TABLE t (a NUMBER DEFAULT s.NEXTVAL, b NUMBER DEFAULT (1))",
    "ALTER SEQUENCE s START WITH 5 INCREMENT BY -3 MINVALUE -3 CACHE 1",
    "SET TRANSACTION READ ONLY NAME 'nightly'",
    "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE NAME 'x'",
    "SELECT p.id FROM p, w WHERE MDSYS.SDO_RELATE(p.s, w.s, 'mask=INSIDE+COVEREDBY querytype=JOIN') = "
    "'TRUE' AND SDO_WITHIN_DISTANCE(p.s, :w, 'distance=' || :d) = 'TRUE'",
    "SELECT MDSYS.SDO_GEOM.RELATE(s, 'DETERMINE', :w, 0.005), SDO_RELATE(s, :w, 'mask=ON'), "
    "SDO_GEOM.SDO_UNION(s, d.diminfo, :w, d.diminfo) FROM t, USER_SDO_GEOM_METADATA d",
    "SELECT c.id, SDO_NN_DISTANCE(1) d FROM o.c c WHERE (MDSYS.SDO_NN(c.g, :w, 'sdo_num_res=3', 1) = "
    "'TRUE') AND SDO_NN(g, (SELECT w FROM u), 'sdo_num_res=1') = 'TRUE' ORDER BY d",
    "CREATE TYPE va AS VARYING ARRAY (3) OF VARCHAR2(5)",
    "CREATE OR REPLACE TYPE pts IS TABLE OF \"Pt\"",
    "SELECT t.p.a.b, x.COLUMN_VALUE FROM t, TABLE(CAST(MULTISET(SELECT id FROM u) AS nt)) x",
    "DROP TYPE pt FORCE",
    "UPDATE t c SET c.p.a = 5, c.q = 1 WHERE c.p.b IS NULL",
    "CREATE TABLE c (n nt, v va) NESTED TABLE n STORE AS c_n",
};

std::string stem_name(const fs::path &file, int index)
{
  return file.stem().string() + "-" + std::to_string(index);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmoci_translate)
{
  int form = 0;
  for (const char *text : kUserForms)
    seeds.add("user-form-" + std::to_string(form++), text);
  // Run corpora: "== name", the statement's lines, then "@" directives.
  for (const fs::path &file : corpus_files("platform/oci/sql/tests/corpus")) {
    std::ifstream in(file);
    std::string line, statement;
    int index = 0;
    bool in_statement = false;
    auto flush = [&] {
      if (!statement.empty() && index < kPerFile)
        seeds.add(stem_name(file, index++), statement);
      statement.clear();
      in_statement = false;
    };
    while (std::getline(in, line)) {
      if (line.rfind("== ", 0) == 0) {
        flush();
        in_statement = true;
      } else if (line.empty() || line[0] == '@' || line[0] == '#') {
        flush();
      } else if (in_statement) {
        statement += statement.empty() ? line : "\n" + line;
      }
    }
    flush();
  }
  // PL/SQL forms users write, blocks and stored code, beyond what the corpora hold.
  static constexpr const char *kPlsqlForms[] = {
      "DECLARE r t%ROWTYPE; c CONSTANT NUMBER := 7; d NUMBER DEFAULT 5; v t.name%TYPE;"
      " BEGIN SELECT * INTO r FROM t WHERE id = :i; :o := r.name || c * d; END;",
      "DECLARE s VARCHAR2(20); BEGIN FOR i IN REVERSE 1 .. :hi LOOP s := s || i; END LOOP;"
      " WHILE s IS NOT NULL LOOP s := SUBSTR(s, 2); EXIT WHEN LENGTH(s) < 2; END LOOP; END;",
      "BEGIN CASE :i WHEN 1 THEN :o := 'one'; ELSE :o := 'many'; END CASE;"
      " CASE WHEN :i > 1 THEN NULL; END CASE; END;",
      "DECLARE CURSOR c (d NUMBER) IS SELECT name FROM t WHERE dept = d; v VARCHAR2(20);"
      " BEGIN IF NOT c%ISOPEN THEN OPEN c(10); END IF; LOOP FETCH c INTO v;"
      " EXIT WHEN c%NOTFOUND; END LOOP; :n := c%ROWCOUNT; CLOSE c;"
      " FOR r IN c(20) LOOP :o := r.name; END LOOP; END;",
      "DECLARE dup EXCEPTION; PRAGMA EXCEPTION_INIT(dup, -1); app EXCEPTION;"
      " PRAGMA EXCEPTION_INIT(app, -20123); BEGIN INSERT INTO t (id) VALUES (1); RAISE app;"
      " EXCEPTION WHEN dup OR app THEN :c := SQLCODE; :m := SQLERRM;"
      " WHEN OTHERS THEN RAISE; END;",
      "BEGIN :c := SQLCODE; :m := SQLERRM; BEGIN RAISE NO_DATA_FOUND; EXCEPTION"
      " WHEN NO_DATA_FOUND THEN :c := SQLCODE; END; END;",
      "DECLARE n NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM ' || :t INTO n USING 10;"
      " EXECUTE IMMEDIATE 'CREATE TABLE x (n NUMBER)'; UPDATE t SET n = n + 1;"
      " :n := SQL%ROWCOUNT; END;",
      "CREATE OR REPLACE PROCEDURE p (a IN NUMBER, b OUT NUMBER, c IN OUT VARCHAR2,"
      " d IN NUMBER DEFAULT 10) IS BEGIN b := a + d; c := c || '!'; END p;",
      "CREATE OR REPLACE FUNCTION f (a NUMBER, b NUMBER DEFAULT 2) RETURN NUMBER IS"
      " BEGIN RETURN a * b; END;",
      "CREATE OR REPLACE PACKAGE k IS PROCEDURE bump; FUNCTION d (n NUMBER) RETURN VARCHAR2;"
      " FUNCTION d (s VARCHAR2) RETURN VARCHAR2; END k;",
      "CREATE OR REPLACE PACKAGE BODY k IS calls NUMBER := 0; PROCEDURE bump IS BEGIN"
      " calls := calls + 1; END; FUNCTION d (n NUMBER) RETURN VARCHAR2 IS BEGIN"
      " RETURN 'n' || n; END; FUNCTION d (s VARCHAR2) RETURN VARCHAR2 IS BEGIN"
      " RETURN s; END; END k;",
      "CREATE OR REPLACE TRIGGER tr BEFORE INSERT OR UPDATE OR DELETE ON t FOR EACH ROW\n"
      "BEGIN IF INSERTING THEN :NEW.name := UPPER(:NEW.name); ELSIF UPDATING THEN"
      " INSERT INTO l VALUES (:OLD.id, :OLD.sal || '>' || :NEW.sal); ELSIF DELETING THEN"
      " raise_application_error(-20002, 'no'); END IF; END;",
      "BEGIN k.bump; p(c => :c, a => 2, b => :b); :o := f(b => 3, a => 5); END;",
      "DECLARE t0 TIMESTAMP(3) WITH LOCAL TIME ZONE := SYSTIMESTAMP; i INTERVAL DAY(2) TO"
      " SECOND(3); BEGIN i := SYSTIMESTAMP - t0; INSERT INTO t VALUES (pkg.f, r.x); END;",
      "INSERT INTO t SELECT DBMS_UTILITY.GET_TIME, x.c FROM s.u x WHERE x.d = pkg.f",
      "UPDATE t a SET n = pkg.f + a.m WHERE a.k IN (SELECT MAX(v) KEEP (DENSE_RANK LAST"
      " ORDER BY w DESC NULLS LAST, z) FROM u GROUP BY q)",
      "SELECT TO_CHAR(255, 'FM0XXX'), TO_TIMESTAMP('2004-02-09 1.5', 'YYYY-MM-DD SS.FF') FROM DUAL",
      "SELECT DUMP('ab', 1016), DECODE(n, 1, 'x', 2, m, NULL), UID, SYS_CONTEXT('USERENV', 'SID'),"
      " TO_NUMBER(:h, 'XX'), POWER(2, n), dump FROM t WHERE BITAND(n, 4) = 4",
      "DECLARE s VARCHAR2(9); n NUMBER(8,2) := 3; BEGIN p.q(:a, x => :b, f(:c, (:d))); s := n;"
      " :e := g(:a) * 2; END;",
      "DECLARE TYPE t IS TABLE OF VARCHAR2(9); TYPE u IS VARYING ARRAY(3) OF NUMBER; v t := t('a');"
      " w u := u(); BEGIN v.EXTEND(2); w.EXTEND; w(1) := v.NEXT(v.FIRST) + w.LIMIT; v.TRIM;"
      " <<l>> LOOP EXIT l; END LOOP l; DBMS_OUTPUT.GET_LINE(:a, :b); EXECUTE IMMEDIATE 'x'"
      " USING IN 1, OUT :c; EXCEPTION WHEN SUBSCRIPT_BEYOND_COUNT THEN NULL; END;",
      "DECLARE CURSOR c (a NUMBER, b VARCHAR2 DEFAULT 'x') IS SELECT a FROM t WHERE b = c.b;"
      " r t%ROWTYPE; BEGIN OPEN c(1); FOR q IN c(2, 'y') LOOP NULL; END LOOP;"
      " INSERT INTO s.t VALUES r; END;",
      "DECLARE TYPE r_t IS RECORD (a NUMBER := 1, b VARCHAR2(9) DEFAULT 'x'); r r_t; BEGIN NULL;"
      " EXCEPTION WHEN OTHERS THEN :e := DBMS_UTILITY.FORMAT_ERROR_STACK(); END;",
      "SELECT d, VARIANCE(x) OVER (PARTITION BY d), COUNT(DISTINCT x) OVER (), GROUPING_ID(d, e),"
      " SUM(DISTINCT y) KEEP (DENSE_RANK LAST ORDER BY z DESC, w) FROM t WHERE x > ANY (1, :b)"
      " GROUP BY ROLLUP(d, e)",
      "SELECT CUME_DIST() OVER (PARTITION BY a ORDER BY b), PERCENT_RANK() OVER (ORDER BY c DESC),"
      " PERCENTILE_CONT(:p) WITHIN GROUP (ORDER BY x DESC) OVER (PARTITION BY a),"
      " PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY y) FROM t",
      "SELECT MAX(SUM(x)), AVG(y) / SUM(SUM(x)) OVER (ORDER BY d), CORR(x, y),"
      " CUME_DIST(1, 'a') WITHIN GROUP (ORDER BY x DESC, y NULLS FIRST) FROM t GROUP BY d",
      "SELECT a FROM t WHERE ROWNUM < 3 UNION SELECT b FROM u WHERE c = 1 AND ROWNUM <= :n"
      " MINUS SELECT DISTINCT c FROM v WHERE ROWNUM = 1 ORDER BY 1",
      "CREATE TABLE i (d INTERVAL DAY(3) TO SECOND(2), y INTERVAL YEAR TO MONTH, t TIMESTAMP(3)"
      " WITH LOCAL TIME ZONE, z TIMESTAMP WITH TIME ZONE)",
      "SELECT d + INTERVAL '1-2' YEAR(3) TO MONTH, SYSDATE + NUMTOYMINTERVAL(:n, 'MONTH'),"
      " INTERVAL '1.5' SECOND(2, 3), EXTRACT(HOUR FROM TO_DATE(:s)), TO_DSINTERVAL('1 02:03:04'),"
      " CURRENT_DATE, SESSIONTIMEZONE, FROM_TZ(CAST(d AS TIMESTAMP), '+02:00') FROM t",
      "ALTER SESSION SET TIME_ZONE = '-05:30'",
      "CREATE TABLE c AS SELECT 'abc' a, 'it''s' AS b, x || 'y' c FROM t",
      "DECLARE n NUMBER := 0; BEGIN <<a>> n := n + 1; FOR i IN 1 .. 3 LOOP CASE i WHEN 2 THEN"
      " GOTO b; ELSE NULL; END CASE; END LOOP; IF n < 3 THEN GOTO a; END IF; <<b>> <<c>> NULL;"
      " BEGIN NULL; EXCEPTION WHEN OTHERS THEN GOTO b; END; END;",
      "DECLARE TYPE t IS TABLE OF NUMBER INDEX BY BINARY_INTEGER; a t; n NUMBER; s VARCHAR2(99);"
      " BEGIN FORALL i IN 1 .. 2 SAVE EXCEPTIONS INSERT INTO k VALUES (a(i)); n :="
      " SQL%BULK_ROWCOUNT(1) + CASE WHEN n > 1 THEN 1 ELSE 0 END; EXCEPTION WHEN OTHERS THEN"
      " n := SQL%BULK_EXCEPTIONS.COUNT; s := SQLERRM(-SQL%BULK_EXCEPTIONS(n).ERROR_CODE); END;",
      "CREATE OR REPLACE TRIGGER t_upd BEFORE UPDATE ON t REFERENCING OLD AS o FOR EACH ROW"
      " BEGIN IF UPDATING('SAL') OR UPDATING('\"x\"') THEN :new.n := :o.n; END IF; END;",
      "SELECT DISTINCT SYSTIMESTAMP - t x, TO_TIMESTAMP(:s) + INTERVAL '1' DAY(3) TO SECOND(9),"
      " -(t) - CAST(d AS TIMESTAMP) \"Y\", (SELECT TIMESTAMP '2004-01-01 00:00:00' - 1 FROM DUAL)"
      " FROM t WHERE a AT TIME ZONE '-05:00' > f(b).c AT LOCAL",
      "DECLARE TYPE a IS TABLE OF t.c%TYPE; x a := a(1); TYPE r IS TABLE OF t%ROWTYPE; y r;"
      " l DBMS_OUTPUT.CHARARR; n INTEGER := 9; w t%ROWTYPE; BEGIN x.EXTEND(2, 1); x.DELETE;"
      " SELECT * BULK COLLECT INTO y FROM t; UPDATE t u SET ROW = w WHERE u.c = 1; DELETE FROM t"
      " RETURNING c BULK COLLECT INTO x; INSERT INTO t VALUES (1); DBMS_OUTPUT.GET_LINES(l, n); END;",
      "DECLARE SUBTYPE s IS VARCHAR2(5); x s; BEGIN <<b>> DECLARE x NUMBER; BEGIN x := b.x; END;"
      " EXECUTE IMMEDIATE 'SELECT a FROM t WHERE b = :1' || x BULK COLLECT INTO y USING x; END;",
      "DECLARE l CLOB; b BLOB := HEXTORAW('01'); n INTEGER := 2; s VARCHAR2(9); BEGIN"
      " SELECT x.c, b INTO l, b FROM t x WHERE id = 1 FOR UPDATE; DBMS_LOB.APPEND(l, l);"
      " DBMS_LOB.CREATETEMPORARY(l, TRUE, DBMS_LOB.CALL); DBMS_LOB.WRITEAPPEND(l, 2, 'ab');"
      " DBMS_LOB.READ(l, n, 1, s); DBMS_LOB.ERASE(b, n); n := DBMS_LOB.INSTR(l, 'b', 1, 2)"
      " + DBMS_LOB.COMPARE(l, TO_CLOB('x'), 1) + DBMS_LOB.LOBMAXSIZE; END;",
  };
  int plsql_form = 0;
  for (const char *text : kPlsqlForms)
    seeds.add("plsql-form-" + std::to_string(plsql_form++), text);
  // Tool scripts: statements ended by a line "/", then their expected output.
  for (const fs::path &file : corpus_files("platform/oci/sql/tests/orasql")) {
    std::ifstream in(file);
    std::string line, statement;
    int index = 0;
    bool expecting_output = false;
    while (std::getline(in, line)) {
      if (expecting_output) {
        expecting_output = !line.empty();
      } else if (line == "/") {
        if (!statement.empty() && index < kPerFile)
          seeds.add(stem_name(file, index++), statement);
        statement.clear();
        expecting_output = true;
      } else if (!(statement.empty() && (line.empty() || line[0] == '#'))) {
        statement += statement.empty() ? line : "\n" + line;
      }
    }
  }
}
