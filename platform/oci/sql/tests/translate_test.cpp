#include "sql/synonyms.h"
#include "sql/token.h"
#include "sql/translate.h"
#include "vlm_growth.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vlmoci::sql
{
namespace
{

struct Case {
  const char *oracle;
  const char *postgres;
};

void expect_translation(const Case &c)
{
  TranslationResult r = translate(c.oracle);
  ASSERT_TRUE(r.ok()) << c.oracle << ": " << r.error.message;
  EXPECT_EQ(r.translation.text, c.postgres) << c.oracle;
}

TEST(Translate, Expressions)
{
  const Case cases[] = {
      {"SELECT SYSDATE FROM DUAL ", "SELECT oracompat.sysdate()"},
      {"SELECT USER FROM DUAL", "SELECT oracompat.oracle_name(session_user)"},
      {"SELECT 1 FROM DUAL WHERE 1 = 1", "SELECT 1 WHERE 1 = 1"},
      {"SELECT d.dummy FROM t, dual d", "SELECT d.dummy FROM t, oracompat.dual d"},
      {"SELECT * FROM DUAL", "SELECT * FROM oracompat.dual"},
      {"SELECT dummy FROM dual WHERE 1 = 1", "SELECT dummy FROM oracompat.dual WHERE 1 = 1"},
      {"SELECT 1 FROM SYS.DUAL WHERE 1 = 1", "SELECT 1 WHERE 1 = 1"},
      {"SELECT d.dummy FROM sys.dual d", "SELECT d.dummy FROM oracompat.dual d"},
      {"SELECT 2*3 FROM DUAL", "SELECT 2*3"},
      {"SELECT s.CURRVAL, s.NEXTVAL, s.NEXTVAL FROM DUAL",
       "SELECT nextval('s'), currval('s'), currval('s')"},
      {"SELECT MOD(a, 0), LENGTH(c), GREATEST(a, b), CONCAT(a, b), LPAD(a, 2) FROM t",
       "SELECT oracompat.mod(a, 0), oracompat.length(c), oracompat.greatest_of(a, b), "
       "oracompat.concat(a, b), NULLIF(oracompat.lpad(a, 2), '') FROM t"},
      {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < :n ORDER BY LEVEL",
       "SELECT vlm_rows.vlm_level FROM generate_series(1, CAST(CEIL( $1) - 1 AS numeric)) "
       "vlm_rows(vlm_level) ORDER BY vlm_rows.vlm_level"},
      {"SELECT vlm.state_id_generator_nc.currval FROM dual",
       "SELECT currval('vlm.state_id_generator_nc')"},
      {"SELECT \"Seq\".NEXTVAL FROM dual", "SELECT nextval('\"sEQ\"')"},
      {"SELECT a FROM t MINUS SELECT a FROM u", "SELECT a FROM t EXCEPT SELECT a FROM u"},
      {"SELECT NVL(a, 0) FROM t", "SELECT COALESCE(a, '0') FROM t"},
      {"SELECT TO_CHAR(a), TO_CHAR(d, 'YYYY') FROM t",
       "SELECT oracompat.to_char(a), oracompat.to_char(d, 'YYYY') FROM t"},
      {"SELECT TO_CHAR(a, '9G9', n), TO_NUMBER(b, '9D9', n) FROM t",
       "SELECT oracompat.to_char(a, '9G9', n), oracompat.to_number(b, '9D9', n) FROM t"},
      // Division of NUMBERs, LIKE without an escape character, no empty strings.
      {"SELECT a / -b.c(2) * 3, 1/4 FROM t",
       "SELECT a / oracompat.divisor(CAST(-b.c(2) AS numeric)) * 3, 1/ oracompat.divisor(CAST(4 AS "
       "numeric)) FROM t"},
      {"SELECT 1 FROM t WHERE a LIKE 'x\\%' || b AND c LIKE 'y!_' ESCAPE '!'",
       "SELECT 1 FROM t WHERE a LIKE 'x\\%' OPERATOR(oracompat.||) b ESCAPE '' AND c LIKE 'y!_' "
       "ESCAPE '!'"},
      {"SELECT TRIM(a), REPLACE(a, 'x'), NVL2(a, 1, 2) FROM t",
       "SELECT NULLIF(trim(oracompat.text_of(a)), ''), NULLIF(replace(oracompat.text_of(a), "
       "COALESCE( 'x', ''), COALESCE(NULL, '')), "
       "''), "
       "(CASE WHEN (a) IS NOT NULL THEN 1 ELSE 2 END) FROM t"},
      {"SELECT a FROM t UNION SELECT a FROM u INTERSECT SELECT a FROM v",
       "(SELECT a FROM t UNION SELECT a FROM u ) INTERSECT SELECT a FROM v"},
      {"SELECT SUBSTR(a, -3), TRUNC(d, 'MM') FROM t",
       "SELECT oracompat.substr(a, -3), oracompat.trunc(d, 'MM') FROM t"},
      {"SELECT HEXTORAW('00') FROM t", "SELECT oracompat.hextoraw('00') FROM t"},
      {"SELECT TO_DATE('2001-02-03', 'YYYY-MM-DD') FROM dual",
       "SELECT oracompat.to_date('2001-02-03', 'YYYY-MM-DD')"},
      {"SELECT DECODE(a, 1, 'one', b, 'bee', 'other') FROM t",
       "SELECT CASE WHEN (a) = ( 1) THEN 'one' WHEN (a) IS NOT DISTINCT FROM ( b) THEN 'bee' ELSE "
       "'other' END FROM t"},
      {"SELECT DECODE(a, 1, DECODE(b, 2, 'x')) FROM t",
       "SELECT CASE WHEN (a) = ( 1) THEN CASE WHEN (b) = ( 2) THEN 'x' END END FROM t"},
      {"SELECT DECODE(a,1,n+1,N'x')+1 FROM t",
       "SELECT CASE WHEN (a) = (1) THEN n+1 ELSE N'x' END+1 FROM t"},
      {"INSERT INTO t VALUES ('', 'x''y', N'')", "INSERT INTO t VALUES (NULL, 'x''y', NULL)"},
      {"SELECT owner||'.'|| name FROM t",
       "SELECT owner OPERATOR(oracompat.||)'.' OPERATOR(oracompat.||) name FROM t"},
      {"DELETE t WHERE a = 1", "DELETE FROM t WHERE a = 1"},
      {"INSERT INTO U.A12  T ( A , B) VALUES ( :a1, :a2)",
       "INSERT INTO U.A12 AS  T ( A , B) VALUES ( $1, $2)"},
      {"INSERT INTO t x (a) SELECT a FROM u", "INSERT INTO t AS x (a) SELECT a FROM u"},
      {"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (1)"},
      {"INSERT INTO s.t (a) SELECT 1 FROM dual", "INSERT INTO s.t (a) SELECT 1"},
      {"SELECT /*+ INDEX(t t_ix) */ a FROM t", "SELECT /*+ INDEX(t t_ix) */ a FROM t"},
      {"SELECT a -- the key\nFROM t", "SELECT a -- the key\nFROM t"},
      {"SELECT a FROM t WHERE b = 1 FOR UPDATE NOWAIT",
       "SELECT a, t.rowid FROM t WHERE b = 1 FOR UPDATE NOWAIT"},
      {"SELECT a FROM t FOR UPDATE OF t.a, t.b WAIT 5",
       "SELECT a, t.rowid FROM t FOR UPDATE OF t, t"},
      {"SELECT a FROM t FOR UPDATE OF a NOWAIT", "SELECT a, t.rowid FROM t FOR UPDATE NOWAIT"},
      {"SELECT fid FROM f WHERE fid IN (1, 2) FOR UPDATE ORDER BY (FID)",
       "SELECT fid, f.rowid FROM f WHERE fid IN (1, 2) ORDER BY (FID) FOR UPDATE"},
      // Locked rows of one table bring its row id along; joins do not.
      {"SELECT b FROM s.lobs l WHERE id = 1 FOR UPDATE",
       "SELECT b, l.rowid FROM s.lobs l WHERE id = 1 FOR UPDATE"},
      {"SELECT b FROM t, u WHERE t.id = u.id FOR UPDATE",
       "SELECT b FROM t, u WHERE t.id = u.id FOR UPDATE"},
      {"INSERT INTO t (b, c) VALUES (EMPTY_BLOB(), empty_clob())",
       "INSERT INTO t (b, c) VALUES (oracompat.empty_blob(), oracompat.empty_clob())"},
      {"INSERT INTO c (row_id, p) (SELECT ROWID, TO_LOB(p) FROM t WHERE ROWID > :r)",
       "INSERT INTO c (row_id, p) (SELECT ROWID AS \"ROWID\", oracompat.to_lob(p) FROM t WHERE "
       "ROWID > $1)"},
      {"SELECT bytes, tablespace_name FROM USER_SEGMENTS WHERE SEGMENT_NAME = :n",
       "SELECT bytes, tablespace_name FROM oracompat.user_segments WHERE SEGMENT_NAME = $1"},
      {"SELECT x FROM (SELECT a x FROM t FOR UPDATE ORDER BY a) s",
       "SELECT x FROM (SELECT a x FROM t ORDER BY a FOR UPDATE) s"},
      // Names PostgreSQL reserves and quoted upper-case names.
      {"SELECT fetch, t.offset FROM \"STATES\" t", "SELECT \"fetch\", t.\"offset\" FROM states t"},
      {"SELECT \"Mixed\", \"USER\" FROM t", "SELECT \"mIXED\", \"user\" FROM t"},
      {"SELECT ROW#, \"COL#\" FROM T#1", "SELECT \"row#\", \"col#\" FROM \"t#1\""},
      {"UPDATE versions outer SET a = (SELECT inner.a FROM versions inner WHERE outer.n = inner.n)",
       "UPDATE versions \"outer\" SET a = (SELECT \"inner\".a FROM versions \"inner\" WHERE "
       "\"outer\".n = \"inner\".n)"},
      {"SELECT a FROM t LEFT OUTER JOIN u ON t.k = u.k",
       "SELECT a FROM t LEFT OUTER JOIN u ON t.k = u.k"},
      // Subqueries in FROM get the name PostgreSQL wants; other subqueries do not.
      {"SELECT COUNT(*) FROM (SELECT a FROM t UNION ALL SELECT a FROM u)",
       "SELECT COUNT(*) FROM (SELECT a FROM t UNION ALL SELECT a FROM u) subquery_1"},
      {"SELECT x FROM (SELECT 1 x FROM t) s, (SELECT 2 y FROM t) WHERE x = y",
       "SELECT x FROM (SELECT 1 x FROM t) s, (SELECT 2 y FROM t) subquery_1 WHERE x = y"},
      {"SELECT (SELECT 1 FROM t), a FROM t WHERE b IN (SELECT c FROM u)",
       "SELECT (SELECT 1 FROM t), a FROM t WHERE b IN (SELECT c FROM u)"},
      // Datetime forms: months added as Oracle adds them where the interval
      // ends its operand (not a unary minus, not before more arithmetic),
      // literals without leading precisions, typed interval functions,
      // EXTRACT of a time field from a known DATE.
      {"SELECT d + INTERVAL '1' MONTH, d - INTERVAL '1-2' YEAR(3) TO MONTH FROM t",
       "SELECT d OPERATOR(oracompat.+) INTERVAL '1' MONTH, d OPERATOR(oracompat.-) INTERVAL '1-2' "
       "YEAR TO MONTH FROM t"},
      {"SELECT - INTERVAL '1' MONTH, d + INTERVAL '1' MONTH + 1, (d) + INTERVAL '2' YEAR FROM t",
       "SELECT - INTERVAL '1' MONTH, d + INTERVAL '1' MONTH + 1, (d) OPERATOR(oracompat.+) "
       "INTERVAL '2' YEAR FROM t"},
      {"SELECT INTERVAL '5' DAY(3), INTERVAL '1.5' SECOND(2, 3), INTERVAL '1 2:3:4' DAY TO SECOND(2)"
       " FROM t",
       "SELECT INTERVAL '5' DAY, INTERVAL '1.5' SECOND(3), INTERVAL '1 2:3:4' DAY TO SECOND(2) FROM t"},
      {"SELECT NUMTODSINTERVAL(n, 'HOUR'), TO_YMINTERVAL(:y) FROM t",
       "SELECT CAST(oracompat.numtodsinterval(n, 'HOUR') AS interval(6)), "
       "CAST(oracompat.to_yminterval($1) AS interval(0)) FROM t"},
      {"SELECT EXTRACT(HOUR FROM SYSDATE), EXTRACT(HOUR FROM d), EXTRACT(DAY FROM DATE '2004-01-01')"
       " FROM t",
       "SELECT EXTRACT(HOUR FROM CAST(oracompat.sysdate() AS date)), EXTRACT(HOUR FROM d), "
       "EXTRACT(DAY FROM DATE '2004-01-01') FROM t"},
      {"SELECT CURRENT_DATE, SESSIONTIMEZONE, LOCALTIMESTAMP FROM t",
       "SELECT oracompat.current_date(), oracompat.sessiontimezone(), "
       "CAST(statement_timestamp() AS timestamp(6)) FROM t"},
      // Arithmetic over a term that surely is a TIMESTAMP is typed by its
      // result (named as before, aliases kept); a number term makes a DATE,
      // a sum of unknown operands or other operators stay as written.
      {"SELECT SYSTIMESTAMP - t, t - TO_TIMESTAMP(:s) diff, TIMESTAMP '2004-01-01 00:00:00' AS x"
       " FROM u",
       "SELECT oracompat.typed_datetime(CAST(statement_timestamp() AS timestamptz(6)) - t) AS "
       "\"?column?\", oracompat.typed_datetime(t - oracompat.to_timestamp($1)) diff, "
       "oracompat.typed_datetime(TIMESTAMP '2004-01-01 00:00:00') AS x FROM u"},
      {"SELECT a FROM u WHERE t > (SELECT LOCALTIMESTAMP + INTERVAL '1' DAY(3) FROM DUAL)",
       "SELECT a FROM u WHERE t > (SELECT oracompat.typed_datetime(CAST(statement_timestamp() AS "
       "timestamp(6)) + INTERVAL '1' DAY) AS \"?column?\")"},
      {"SELECT SYSTIMESTAMP - 1, t - d, SYSTIMESTAMP, CASE WHEN a = 1 THEN SYSTIMESTAMP - t END"
       " FROM u",
       "SELECT CAST(statement_timestamp() AS timestamptz(6)) - 1, t - d, "
       "CAST(statement_timestamp() AS timestamptz(6)), CASE WHEN a = 1 THEN "
       "CAST(statement_timestamp() AS timestamptz(6)) - t END FROM u"},
      {"SELECT INTERVAL '1 2:3:4' DAY TO SECOND(6), INTERVAL '1' DAY(3) TO SECOND(9) FROM t",
       "SELECT INTERVAL '1 2:3:4' DAY TO SECOND, INTERVAL '1' DAY TO SECOND FROM t"},
      // AT TIME ZONE and AT LOCAL over a timestamptz, zones as Oracle reads them.
      {"SELECT u.t AT TIME ZONE '-05:00', FROM_TZ(t, 'UTC') AT LOCAL, t AT TIME ZONE :z FROM u",
       "SELECT CAST(u.t AS timestamptz) AT TIME ZONE oracompat.zone_setting('-05:00'), "
       "CAST(oracompat.from_tz(t, 'UTC') AS timestamptz) AT TIME ZONE "
       "oracompat.zone_setting(current_setting('TimeZone')), CAST(t AS timestamptz) AT TIME ZONE "
       "oracompat.zone_setting($1) FROM u"},
      // EXTRACT from a TIMESTAMP WITH TIME ZONE reads UTC (the zone's own
      // fields and other operands as they are).
      {"SELECT EXTRACT(HOUR FROM SYSTIMESTAMP), EXTRACT(TIMEZONE_HOUR FROM SYSTIMESTAMP), "
       "EXTRACT(DAY FROM FROM_TZ(t, '+02:00')), EXTRACT(HOUR FROM t) FROM u",
       "SELECT EXTRACT(HOUR FROM oracompat.sys_extract_utc(CAST(statement_timestamp() AS "
       "timestamptz(6)))), EXTRACT(TIMEZONE_HOUR FROM CAST(statement_timestamp() AS "
       "timestamptz(6))), EXTRACT(DAY FROM oracompat.sys_extract_utc(oracompat.from_tz(t, "
       "'+02:00'))), EXTRACT(HOUR FROM t) FROM u"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, PackageConstantsBecomeCalls)
{
  const Case cases[] = {
      {"SELECT DBMS_LOCK.REQUEST(7, DBMS_LOCK.X_MODE, 0) FROM DUAL",
       "SELECT DBMS_LOCK.REQUEST(7, DBMS_LOCK.X_MODE(), 0)"},
      {"SELECT dbms_pipe.maxwait, sys.dbms_lock.s_mode FROM dual",
       "SELECT dbms_pipe.maxwait(), sys.dbms_lock.s_mode()"},
      {"SELECT DBMS_LOCK.X_MODE() FROM dual", "SELECT DBMS_LOCK.X_MODE()"},
      {"SELECT t.x_mode FROM t", "SELECT t.x_mode FROM t"},
      {"SELECT f(b => 'z', a => pkg.c) FROM DUAL", "SELECT f(b => 'z', a => pkg.c())"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

// "a.b" is a column when a names a table, alias or column of the statement
// or stands where a table or type does; else a package function.
TEST(Translate, QualifiedNamesAreColumnsOrPackageFunctions)
{
  const Case cases[] = {
      {"INSERT INTO t VALUES (DBMS_UTILITY.GET_TIME, p.f)",
       "INSERT INTO t VALUES (DBMS_UTILITY.GET_TIME(), p.f())"},
      {"UPDATE t a SET n = a.m + pkg.f WHERE t.k = 1",
       "UPDATE t a SET n = a.m + pkg.f() WHERE t.k = 1"},
      {"INSERT INTO t SELECT x.c, pkg.f FROM s.u x, v WHERE u.d = v.e AND x.d = s.seq.NEXTVAL",
       "INSERT INTO t SELECT x.c, pkg.f() FROM s.u x, v WHERE u.d = v.e AND x.d = "
       "nextval('s.seq')"},
      {"SELECT g.c, CAST(NULL AS MDSYS.SDO_GEOMETRY), k.f FROM MDSYS.CS_SRS g JOIN s.r ON r.id = g.c",
       "SELECT g.c, CAST(NULL AS MDSYS.SDO_GEOMETRY), k.f() FROM MDSYS.CS_SRS g JOIN s.r ON r.id = "
       "g.c"},
      {"DELETE FROM s.t WHERE t.c IN (SELECT q.c FROM q) AND c = pkg.f",
       "DELETE FROM s.t WHERE t.c IN (SELECT q.c FROM q) AND c = pkg.f()"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, SpatialFiltersAttributesAndPackages)
{
  const Case cases[] = {
      {"SELECT id FROM T WHERE mdsys.sdo_filter(T.SHAPE, "
       "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,"
       ":ordinates1), 'querytype=window') = 'TRUE'",
       "SELECT id FROM T WHERE ( mdsys.sdo_box(T.SHAPE) OPERATOR(pg_catalog.&&) mdsys.sdo_box( "
       "MDSYS.SDO_GEOMETRY($1,$2,NULL,$3,$4)))"},
      {"SELECT 1 FROM t tg WHERE SDO_ANYINTERACT(tg.s, :w) = 'TRUE'",
       "SELECT 1 FROM t tg WHERE ( mdsys.sdo_box(tg.s) OPERATOR(pg_catalog.&&) mdsys.sdo_box( $1) "
       "AND "
       "mdsys.sdo_anyinteract(tg.s, $1) = 'TRUE')"},
      {"SELECT SDO_FILTER(a, b, 'querytype=window') FROM t",
       "SELECT mdsys.sdo_filter(a, b, 'querytype=window') FROM t"},
      {"SELECT 1 FROM t WHERE MDSYS.SDO_RELATE(t.s, :w, 'mask=INSIDE+TOUCH') = 'TRUE'",
       "SELECT 1 FROM t WHERE ( mdsys.sdo_box(t.s) OPERATOR(pg_catalog.&&) mdsys.sdo_box( $1) AND "
       "mdsys.sdo_relate(t.s, $1, 'mask=INSIDE+TOUCH') = 'TRUE')"},
      {"SELECT 1 FROM t WHERE SDO_WITHIN_DISTANCE(s, :w, 'distance=5') = 'TRUE'",
       "SELECT 1 FROM t WHERE ( mdsys.sdo_box(s) OPERATOR(pg_catalog.&&) mdsys.sdo_box_within( $1, "
       "'distance=5') AND mdsys.sdo_within_distance(s, $1, 'distance=5') = 'TRUE')"},
      {"SELECT SDO_RELATE(a, b, 'mask=ON') FROM t", "SELECT mdsys.sdo_relate(a, b, 'mask=ON') FROM t"},
      {"SELECT p.id, SDO_NN_DISTANCE(1) FROM s.t p WHERE SDO_NN(p.g, :w, 'sdo_num_res=2', 1) = 'TRUE'",
       "SELECT p.id, mdsys.sdo_separation(p.g, $1) FROM s.t p WHERE (p.ctid = ANY ( ARRAY(SELECT "
       "vlm_nn.ctid FROM s.t vlm_nn WHERE mdsys.sdo_box ( vlm_nn.g ) IS NOT NULL ORDER BY mdsys.sdo_separation(vlm_nn.g, "
       "$1) LIMIT mdsys.sdo_nn_count( 'sdo_num_res=2', 's.t', 'g' ) ) ))"},
      {"SELECT g.shape.sdo_gtype, g.shape.SDO_POINT.X, t.c FROM g, s.t",
       "SELECT (g.shape).sdo_gtype, ((g.shape).SDO_POINT).X, t.c FROM g, s.t"},
      {"SELECT MDSYS.SDO_TUNE.extent_of(:tname, :cname) FROM DUAL",
       "SELECT SDO_TUNE.extent_of($1, $2)"},
      {"INSERT INTO t VALUES (SDO_GEOMETRY(2001, NULL, SDO_POINT_TYPE(1, 2, NULL), NULL, NULL))",
       "INSERT INTO t VALUES (mdsys.sdo_geometry(2001, NULL, mdsys.sdo_point_type(1, 2, NULL), "
       "NULL, NULL))"},
      {"SELECT d.sdo_dimname FROM m, table(m.diminfo) d",
       "SELECT d.sdo_dimname FROM m, unnest(m.diminfo) d"},
      {"UPDATE T x SET x.SHAPE = NULL  WHERE x.SHAPE.SDO_GTYPE IN (:0)",
       "UPDATE T x SET SHAPE = NULL  WHERE (x.SHAPE).SDO_GTYPE IN ($1)"},
      {"INSERT INTO USER_SDO_GEOM_METADATA (table_name) VALUES (:1)",
       "INSERT INTO oracompat.user_sdo_geom_metadata (table_name) VALUES ($1)"},
      {"CREATE INDEX s.A5_IX1 ON S.T(SHAPE) INDEXTYPE IS MDSYS.SPATIAL_INDEX PARAMETERS('SDO_LEVEL "
       "= 8')",
       "SELECT mdsys.create_spatial_index('a5_ix1', 'S.T', 'shape')"},
      {"CREATE INDEX i ON \"Tab\"(\"Geo\") INDEXTYPE IS MDSYS.SPATIAL_INDEX PARAMETERS(' ')",
       "SELECT mdsys.create_spatial_index('i', '\"tAB\"', 'gEO')"},
      {"CREATE INDEX xmldocix3_tx ON vlm_xml_doc3 (xml_doc_val) INDEXTYPE IS CTXSYS.CONTEXT",
       "SELECT oracompat.create_context_index('xmldocix3_tx', 'vlm_xml_doc3', 'xml_doc_val', "
       "NULL)"},
      {"CREATE INDEX i ON s.t (c) INDEXTYPE IS ctxsys.context PARAMETERS('memory 2M')",
       "SELECT oracompat.create_context_index('i', 's.t', 'c', 'memory 2M')"},
      {"SELECT id FROM d WHERE CONTAINS (d.val, :q) > 0 AND NOT CONTAINS(val, 'a''b') > 0",
       "SELECT id FROM d WHERE (to_tsvector('simple', d.val) @@ oracompat.ctx_query($1)) AND "
       "NOT (to_tsvector('simple', val) @@ oracompat.ctx_query('a''b'))"},
      {"SELECT contains FROM d WHERE contains(a, b, 1) > 0",
       "SELECT contains FROM d WHERE contains(a, b, 1) > 0"},
  };
  for (const Case &c : cases)
    expect_translation(c);
  for (const char *refused :
       {"CREATE INDEX i ON t(c) INDEXTYPE IS CTXSYS.CTXCAT",
        "CREATE INDEX i ON t(c) INDEXTYPE IS MDSYS.CONTEXT"}) {
    EXPECT_EQ(translate(refused).error.code, 29833) << refused;
  }
  for (const char *malformed :
       {"CREATE INDEX i ON t(c) INDEXTYPE IS CTXSYS.CONTEXT PARAMETERS",
        "CREATE INDEX i ON t(c) INDEXTYPE IS CTXSYS.CONTEXT PARAMETERS(x)",
        "CREATE INDEX i ON t(c) INDEXTYPE IS CTXSYS.CONTEXT PARAMETERS('a') NOLOGGING"}) {
    EXPECT_EQ(translate(malformed).error.code, 933) << malformed;
  }
  // Cut short after INDEXTYPE (the first is sixteen tokens, a whole allocation).
  for (const char *cut :
       {"CREATE INDEX i ON t(c) /**/ /**/ /**/ /**/ /**/ /**/ INDEXTYPE IS",
        "CREATE INDEX i ON t(c) INDEXTYPE IS MDSYS.", "CREATE INDEX i ON t(c) INDEXTYPE"}) {
    EXPECT_EQ(translate(cut).error.code, 29833) << cut;
  }
}

TEST(Translate, RowidInASelectListIsNamedRowid)
{
  const Case cases[] = {
      {"SELECT ROWID, a FROM t WHERE ROWID = :r",
       "SELECT ROWID AS \"ROWID\", a FROM t WHERE ROWID = $1"},
      {"SELECT t.rowid FROM t WHERE t.rowid > :a AND t.rowid <= :b",
       "SELECT t.rowid AS \"ROWID\" FROM t WHERE t.rowid > $1 AND t.rowid <= $2"},
      {"SELECT U.T.ROWID, a FROM U.T WHERE a = 1",
       "SELECT U.T.ROWID AS \"ROWID\", a FROM U.T WHERE a = 1"},
      {"SELECT ROWID r FROM t", "SELECT ROWID r FROM t"},
      {"SELECT a FROM t WHERE ROWID IN (SELECT ROWID FROM u)",
       "SELECT a FROM t WHERE ROWID IN (SELECT ROWID AS \"ROWID\" FROM u)"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, DictionaryViewsAreNamedInTheCompatibilitySchema)
{
  const Case cases[] = {
      {"SELECT OWNER FROM ALL_TABLES WHERE TABLE_NAME = 'X'",
       "SELECT OWNER FROM oracompat.all_tables WHERE TABLE_NAME = 'X'"},
      {"SELECT a.index_name FROM all_indexes a, user_ind_columns c WHERE a.index_name = "
       "c.index_name",
       "SELECT a.index_name FROM oracompat.all_indexes a, oracompat.user_ind_columns c "
       "WHERE a.index_name = c.index_name"},
      {"SELECT banner FROM v$version", "SELECT banner FROM oracompat.v$version"},
      {"SELECT x.user_tables FROM sys.all_tables x", "SELECT x.user_tables FROM sys.all_tables x"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, Rownum)
{
  const Case cases[] = {
      {"SELECT a FROM t WHERE ROWNUM <= 10", "SELECT a FROM t LIMIT 10"},
      {"SELECT a FROM t WHERE b = 1 AND ROWNUM < 3 ORDER BY a",
       "SELECT a FROM (SELECT * FROM t WHERE b = 1 LIMIT 2) t ORDER BY a"},
      {"SELECT a FROM t WHERE ROWNUM < 3 UNION SELECT b FROM u WHERE ROWNUM = 1 ORDER BY 1",
       "(SELECT a FROM t LIMIT 2) UNION (SELECT b FROM u LIMIT 1) ORDER BY 1"},
      {"SELECT a FROM t WHERE ROWNUM = 1 AND b = 2", "SELECT a FROM t WHERE b = 2 LIMIT 1"},
      {"SELECT a FROM t WHERE ROWNUM <= :n FOR UPDATE",
       "SELECT a, t.rowid FROM t LIMIT $1 FOR UPDATE"},
      {"SELECT x FROM (SELECT a x FROM t WHERE ROWNUM <= 2) s",
       "SELECT x FROM (SELECT a x FROM t LIMIT 2) s"},
      {"INSERT INTO v SELECT name, ROWNUM FROM w",
       "INSERT INTO v SELECT name, row_number() OVER () FROM w"},
      // An aggregate counts only the limited rows.
      {"SELECT COUNT(*) FROM vlm.t x WHERE x.a = 1 AND ROWNUM <= 1",
       "SELECT COUNT(*) FROM (SELECT * FROM vlm.t x WHERE x.a = 1 LIMIT 1) x"},
      {"SELECT a, MAX(b) FROM t WHERE ROWNUM < 10 GROUP BY a ORDER BY a",
       "SELECT a, MAX(b) FROM (SELECT * FROM t LIMIT 9) t GROUP BY a ORDER BY a"},
      {"SELECT COUNT(*) FROM (SELECT a FROM t UNION SELECT a FROM u) WHERE ROWNUM <= 5",
       "SELECT COUNT(*) FROM (SELECT * FROM (SELECT a FROM t UNION SELECT a FROM u) subquery_1 "
       "LIMIT 5) subquery_1"},
      // Over several tables the joined rows are limited, then sorted.
      {"SELECT DISTINCT * FROM t x, u y WHERE x.k = y.k AND ROWNUM <= 3 ORDER BY x.a",
       "SELECT DISTINCT x.*, y.* FROM (SELECT oracompat.whole_row(x.*) AS vlm_row_1, "
       "oracompat.whole_row(y.*) AS vlm_row_2 FROM t x, u y WHERE x.k = y.k LIMIT 3) vlm_rows, "
       "LATERAL (SELECT (vlm_rows.vlm_row_1).*) x, LATERAL (SELECT (vlm_rows.vlm_row_2).*) y "
       "ORDER BY x.a"},
      {"SELECT COUNT(*) FROM s.t LEFT JOIN (SELECT k FROM u) q ON t.k = q.k WHERE ROWNUM < 5",
       "SELECT COUNT(*) FROM (SELECT oracompat.whole_row(t.*) AS vlm_row_1, q AS vlm_row_2 FROM "
       "s.t LEFT JOIN (SELECT k FROM u) q ON t.k = q.k LIMIT 4) vlm_rows, LATERAL (SELECT "
       "(vlm_rows.vlm_row_1).*) t, LATERAL (SELECT (vlm_rows.vlm_row_2).*) q"},
      // The top-n idiom over a sorted subquery.
      {"SELECT * FROM (SELECT a FROM t ORDER BY a DESC) WHERE ROWNUM <= 3",
       "SELECT * FROM (SELECT a FROM t ORDER BY a DESC) subquery_1 LIMIT 3"},
      {"UPDATE versions SET version_id = ROWNUM",
       "UPDATE versions SET version_id = rownum_.n FROM (SELECT versions.ctid AS row_ctid, "
       "row_number() OVER () "
       "AS n FROM versions ) rownum_ WHERE versions.ctid = rownum_.row_ctid"},
      {"DELETE FROM vlm.t WHERE a = 1 AND ROWNUM <= 100",
       "DELETE FROM vlm.t WHERE t.ctid = ANY (ARRAY(SELECT t.ctid FROM vlm.t WHERE a = 1 LIMIT "
       "100))"},
      {"DELETE t x WHERE ROWNUM < :n",
       "DELETE FROM t x WHERE x.ctid = ANY (ARRAY(SELECT x.ctid FROM t x LIMIT ($1 - 1)))"},
      {"UPDATE t SET a = 1 WHERE ROWNUM = 1 AND b = 2",
       "UPDATE t SET a = 1 WHERE t.ctid = ANY (ARRAY(SELECT t.ctid FROM t WHERE b = 2 LIMIT 1))"},
      {"UPDATE r SET id = (n - 1) + ROWNUM",
       "UPDATE r SET id = (n - 1) + rownum_.n FROM (SELECT r.ctid AS row_ctid, row_number() OVER "
       "() AS n FROM r ) "
       "rownum_ WHERE r.ctid = rownum_.row_ctid"},
      {"UPDATE vlm.versions v SET id = ROWNUM WHERE v.id IS NULL",
       "UPDATE vlm.versions v SET id = rownum_.n FROM (SELECT v.ctid AS row_ctid, row_number() "
       "OVER () AS n "
       "FROM vlm.versions v WHERE v.id IS NULL ) rownum_ WHERE v.ctid = rownum_.row_ctid"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, OuterJoins)
{
  const Case cases[] = {
      {"SELECT b.x, t.y FROM tab t, bus b WHERE t.k = b.k(+)",
       "SELECT b.x, t.y FROM tab t LEFT JOIN bus b ON ( t.k = b.k)"},
      {"SELECT COUNT(*) FROM l a, r b WHERE a.srid = b.srid (+) AND a.srid = (SELECT srid FROM l "
       "WHERE id = 1)",
       "SELECT COUNT(*) FROM l a LEFT JOIN r b ON ( a.srid = b.srid) WHERE a.srid = (SELECT srid "
       "FROM l WHERE id = 1)"},
      // The preserved table comes first whatever the FROM order; range forms.
      {"SELECT 1 FROM a asec, d dsec WHERE dsec.id = asec.id(+) AND dsec.at <= asec.st(+) AND "
       "dsec.k BETWEEN 1 AND 2",
       "SELECT 1 FROM d dsec LEFT JOIN a asec ON ( dsec.id = asec.id AND dsec.at <= asec.st) WHERE "
       "dsec.k BETWEEN 1 AND 2"},
      {"SELECT 1 FROM a, b, c WHERE a.k = b.k(+) AND b.j = c.j(+) AND c.z(+) = 'Z'",
       "SELECT 1 FROM a LEFT JOIN b ON ( a.k = b.k) LEFT JOIN c ON ( b.j = c.j AND c.z = 'Z')"},
      {"SELECT a.k FROM a WHERE a.j = 1 UNION SELECT b.k FROM b, c WHERE b.k = c.k(+)",
       "SELECT a.k FROM a WHERE a.j = 1 UNION SELECT b.k FROM b LEFT JOIN c ON ( b.k = c.k)"},
      {"SELECT 1 FROM a, b, c WHERE a.k = c.k AND a.k = b.k(+)",
       "SELECT 1 FROM a CROSS JOIN c LEFT JOIN b ON ( a.k = b.k) WHERE a.k = c.k"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, AggregateForms)
{
  const Case cases[] = {
      {"SELECT STDDEV(x) OVER (PARTITION BY d), GROUPING_ID(d, e) FROM t GROUP BY CUBE(d, e)",
       "SELECT oracompat.stddev(x) OVER (PARTITION BY d), GROUPING(d, e) FROM t GROUP BY CUBE(d, "
       "e)"},
      {"SELECT COUNT(DISTINCT x) OVER (PARTITION BY d), MAX(DISTINCT x) OVER () FROM t",
       "SELECT oracompat.count_distinct(array_agg(x) OVER (PARTITION BY d)), MAX(x) OVER () FROM "
       "t"},
      {"SELECT SUM(x) KEEP (DENSE_RANK LAST ORDER BY k) FROM t",
       "SELECT (SELECT SUM(vlm_keep.vlm_value) FROM unnest(array_agg(x ORDER BY k DESC NULLS "
       "FIRST)) WITH ORDINALITY vlm_keep(vlm_value, vlm_row) WHERE (array_agg(k ORDER BY k DESC "
       "NULLS FIRST))[vlm_keep.vlm_row] IS NOT DISTINCT FROM (array_agg(k ORDER BY k DESC NULLS "
       "FIRST))[1]) FROM t"},
      {"SELECT 1 FROM t WHERE x = ANY (1, 2) AND y <> ALL ('a') AND z = ANY (SELECT 1 FROM u)",
       "SELECT 1 FROM t WHERE x = ANY (VALUES (1), (2)) AND y <> ALL (VALUES ('a')) AND z = ANY "
       "(SELECT 1 FROM u)"},
      {"SELECT MAX(SUM(x)), MIN(COUNT(*)) FROM t GROUP BY d ORDER BY 1",
       "SELECT MAX(vlm_nested.vlm_1), MIN(vlm_nested.vlm_2) FROM (SELECT SUM(x) AS vlm_1, "
       "COUNT(*) AS vlm_2 FROM t GROUP BY d) vlm_nested ORDER BY 1"},
      {"SELECT d, SUM(x) / SUM(SUM(x)) OVER () FROM t GROUP BY d",
       "SELECT d, SUM(x) / oracompat.divisor(CAST(SUM(SUM(x)) OVER () AS numeric)) FROM t GROUP "
       "BY d"},
      // A column compared with ANY stays PostgreSQL's array comparison.
      {"SELECT 1 FROM t WHERE x = ANY (a)", "SELECT 1 FROM t WHERE x = ANY (a)"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

TEST(Translate, Definitions)
{
  const Case cases[] = {
      {"CREATE TABLE t (a NUMBER(10), b INTEGER, c NUMBER, d NUMBER(12,3), e NUMBER(*,2), f "
       "VARCHAR2(32 BYTE), "
       "g CHAR, h DATE, i SMALLINT)",
       "CREATE TABLE t (a numeric(10), b numeric(38), c numeric, d numeric(12,3), e numeric(38,2), "
       "f varchar(32), "
       "g char(1), h timestamp(0), i numeric(38))"},
      {"CREATE TABLE t (a FLOAT(64), b NVARCHAR2(100), c LONG RAW, d BLOB, e CLOB, f NCLOB, g "
       "RAW(16), "
       "h NCHAR(2), i FLOAT)",
       "CREATE TABLE t (a numeric, b varchar(100), c bytea, d bytea, e text, f text, g bytea, h "
       "char(2), "
       "i numeric);\nSELECT oracompat.declare_column_types('t'::regclass, "
       "ARRAY['a','b','c','d','e','f','g','h','i']::text[], "
       "ARRAY['FLOAT(64)','NVARCHAR2(100)','LONG "
       "RAW','BLOB','CLOB','NCLOB','RAW(16)','NCHAR(2)','FLOAT(126)']"
       "::text[])"},
      {"CREATE TABLE vlm.dbtune (keyword VARCHAR2(32) NOT NULL, CONSTRAINT dbtune_uk UNIQUE "
       "(keyword) USING INDEX "
       "PCTFREE 5 INITRANS 4 TABLESPACE users STORAGE (INITIAL 10M NEXT 1M)) PCTFREE 10 PCTUSED 40 "
       "INITRANS 2 "
       "TABLESPACE users STORAGE (FREELISTS 4) NOLOGGING",
       "CREATE TABLE vlm.dbtune (keyword varchar(32) NOT NULL, CONSTRAINT dbtune_uk UNIQUE "
       "(keyword))"},
      // Only USING INDEX goes from a constraint, whatever the constraint's name.
      {"CREATE TABLE t (a INTEGER CONSTRAINT cache PRIMARY KEY USING INDEX PCTFREE 5, b INTEGER, "
       "CONSTRAINT logging UNIQUE (b) USING INDEX (CREATE INDEX u ON t (b)))",
       "CREATE TABLE t (a numeric(38) CONSTRAINT cache PRIMARY KEY, b numeric(38), CONSTRAINT "
       "logging UNIQUE (b))"},
      {"CREATE TABLE t (a BLOB) LOB (a) STORE AS t_lob (TABLESPACE x ENABLE STORAGE IN ROW) "
       "LOGGING",
       "CREATE TABLE t (a bytea);\nSELECT oracompat.declare_column_types('t'::regclass, "
       "ARRAY['a']::text[], "
       "ARRAY['BLOB']::text[])"},
      {"CREATE TABLE s (t DATE DEFAULT SYSDATE, fetch INT)",
       "CREATE TABLE s (t timestamp(0) DEFAULT oracompat.sysdate(), \"fetch\" numeric(38))"},
      {"CREATE TABLE n (a, b) PCTFREE 5 AS SELECT a, b FROM o",
       "CREATE TABLE n (a, b) AS SELECT a, b FROM o;\n"
       "SELECT oracompat.take_column_types('n'::regclass, ARRAY['o']::text[], ARRAY[]::int[], ARRAY[]::int[])"},
      {"CREATE GLOBAL TEMPORARY TABLE g (a INTEGER)",
       "CREATE TEMPORARY TABLE g (a numeric(38)) ON COMMIT DELETE ROWS"},
      {"CREATE GLOBAL TEMPORARY TABLE g (a INTEGER) ON COMMIT PRESERVE ROWS",
       "CREATE TEMPORARY TABLE g (a numeric(38)) ON COMMIT PRESERVE ROWS"},
      {"CREATE INDEX ix ON t(a)  PCTFREE 5 INITRANS 4 STORAGE (FREELISTS 4 INITIAL 10M) COMPUTE "
       "STATISTICS",
       "CREATE INDEX ix ON t(a)"},
      {"CREATE BITMAP INDEX ix ON t (a) NOLOGGING", "CREATE INDEX ix ON t (a)"},
      {"CREATE SEQUENCE s MAXVALUE 4294967295 START WITH 5 NOCACHE ORDER",
       "CREATE SEQUENCE s MAXVALUE 4294967295 START WITH 5 CACHE 1;\n"
       "COMMENT ON SEQUENCE s IS 'NOCACHE'"},
      {"CREATE SEQUENCE s NOMAXVALUE NOMINVALUE NOCYCLE MAXVALUE 999999999999999999999999999 CACHE "
       "20 NOORDER",
       "CREATE SEQUENCE s NO MAXVALUE NO MINVALUE NO CYCLE MAXVALUE 9223372036854775807 CACHE 20"},
      {"ALTER SEQUENCE s INCREMENT BY 100", "ALTER SEQUENCE s INCREMENT BY 100"},
      {"ALTER SEQUENCE s INCREMENT BY 1 NOCACHE",
       "ALTER SEQUENCE s INCREMENT BY 1 CACHE 1;\nCOMMENT ON SEQUENCE s IS 'NOCACHE'"},
      {"ALTER SEQUENCE vlm.s CACHE 5",
       "ALTER SEQUENCE vlm.s CACHE 5;\nCOMMENT ON SEQUENCE vlm.s IS NULL"},
      {"ALTER TABLE t ADD (a INTEGER DEFAULT 0 NOT NULL, b FLOAT(64))",
       "ALTER TABLE t ADD COLUMN a numeric(38) DEFAULT 0 NOT NULL, ADD COLUMN b numeric;\n"
       "SELECT oracompat.declare_column_types('t'::regclass, ARRAY['b']::text[], "
       "ARRAY['FLOAT(64)']::text[])"},
      {"ALTER TABLE t ADD (s INTEGER NULL, CONSTRAINT fk FOREIGN KEY (s) REFERENCES r (s))",
       "ALTER TABLE t ADD COLUMN s numeric(38) NULL, ADD CONSTRAINT fk FOREIGN KEY (s) REFERENCES "
       "r (s)"},
      {"ALTER TABLE t ADD x INTEGER DEFAULT 0", "ALTER TABLE t ADD COLUMN x numeric(38) DEFAULT 0"},
      {"ALTER TABLE t ADD CONSTRAINT u UNIQUE (a, b) USING INDEX TABLESPACE x",
       "ALTER TABLE t ADD CONSTRAINT u UNIQUE (a, b)"},
      {"ALTER TABLE t MODIFY (a NOT NULL)", "ALTER TABLE t ALTER COLUMN a SET NOT NULL"},
      {"ALTER TABLE t MODIFY (a NULL, b DEFAULT 1)",
       "ALTER TABLE t ALTER COLUMN a DROP NOT NULL, ALTER COLUMN b SET DEFAULT 1"},
      {"ALTER TABLE t MODIFY (n varchar(160))",
       "CALL oracompat.set_aside_dependent_views('t'); ALTER TABLE t ALTER COLUMN n TYPE "
       "varchar(160);\n"
       "SELECT oracompat.declare_column_types('t'::regclass, ARRAY['n']::text[], "
       "ARRAY[NULL]::text[])"},
      {"ALTER TABLE t DROP (a, b)",
       "CALL oracompat.set_aside_dependent_views('t'); SELECT oracompat.drop_column_constraints("
       "'t', ARRAY['a','b']::text[],'false'); ALTER TABLE t DROP COLUMN a, DROP COLUMN b"},
      {"ALTER TABLE s.t DROP COLUMN \"Aa\" CASCADE CONSTRAINTS CHECKPOINT 100",
       "CALL oracompat.set_aside_dependent_views('s.t'); SELECT oracompat.drop_column_constraints("
       "'s.t', ARRAY['aA']::text[],'true'); ALTER TABLE s.t DROP COLUMN \"aA\""},
      {"ALTER TABLE t DROP PRIMARY KEY", "SELECT oracompat.drop_primary_key('t')"},
      {"ALTER TABLE o.f1 DROP PRIMARY KEY CASCADE",
       "SELECT oracompat.drop_primary_key('o.f1','true')"},
      // The rows that break a key are noted in the exceptions table.
      {"ALTER TABLE o.f1 ADD CONSTRAINT F1_PK PRIMARY KEY (FID) USING INDEX PCTFREE 5 "
       "EXCEPTIONS INTO o.VLM_EXCEPTIONS",
       "CALL oracompat.add_constraint_noting_exceptions('o.f1','CONSTRAINT F1_PK PRIMARY KEY "
       "(FID)','o.VLM_EXCEPTIONS','p','f1_pk','FID',NULL,NULL)"},
      {"ALTER TABLE o.t ADD CONSTRAINT A1_FK1 FOREIGN KEY (shape) REFERENCES o.f1 EXCEPTIONS "
       "INTO o.VLM_EXCEPTIONS",
       "CALL oracompat.add_constraint_noting_exceptions('o.t','CONSTRAINT A1_FK1 FOREIGN KEY "
       "(shape) REFERENCES o.f1','o.VLM_EXCEPTIONS','f','a1_fk1','shape','o.f1',NULL)"},
      {"DROP TABLE t CASCADE CONSTRAINTS",
       "CALL oracompat.set_aside_dependent_views('t'); CALL oracompat.drop_trigger_functions('t'); "
       "DROP TABLE t CASCADE"},
      {"DROP VIEW Vlm.\"Mixed\"",
       "CALL oracompat.set_aside_dependent_views('Vlm.\"mIXED\"'); "
       "CALL oracompat.drop_trigger_functions('Vlm.\"mIXED\"'); DROP VIEW Vlm.\"mIXED\""},
      {"TRUNCATE TABLE x REUSE STORAGE", "SELECT oracompat.truncate_table('x')"},
      {"LOCK TABLE a, b IN SHARE UPDATE MODE", "LOCK TABLE a, b IN ROW SHARE MODE"},
      {"LOCK TABLE VERSION IN EXCLUSIVE MODE", "LOCK TABLE VERSION IN EXCLUSIVE MODE"},
      {"ANALYZE TABLE vlm.state_lineages COMPUTE STATISTICS",
       "SELECT oracompat.analyze_table('vlm.state_lineages')"},
      {"ANALYZE TABLE t ESTIMATE STATISTICS SAMPLE 10 PERCENT", "SELECT oracompat.analyze_table('t')"},
      {"ANALYZE INDEX vlm.IX ESTIMATE STATISTICS", "SELECT oracompat.analyze_index('vlm.IX')"},
      {"BEGIN DBMS_STATS.GATHER_TABLE_STATS(ownname => 'VLM', tabname => :t); END;",
       "CALL dbms_stats.gather_table_stats(ownname => 'VLM', tabname => $1)"},
      {"ALTER SESSION SET SQL_TRACE = TRUE", "SET vlm_session.sql_trace = 'TRUE'"},
      {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'",
       "SET orafce.nls_date_format = 'YYYY-MM-DD'"},
      {"RENAME a TO b", "CALL oracompat.set_aside_dependent_views('a'); ALTER TABLE a RENAME TO b"},
      {"SET TRANSACTION READ ONLY", "SET TRANSACTION READ ONLY ISOLATION LEVEL REPEATABLE READ"},
      {"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE NAME 'x'",
       "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"},
      {"SET TRANSACTION NAME 'x'", "SET TRANSACTION READ WRITE"},
      {"ALTER INDEX vlm.VLM_XMLID_IX3 REBUILD COMPUTE STATISTICS NOLOGGING",
       "REINDEX INDEX vlm.VLM_XMLID_IX3"},
      {"ALTER INDEX xml_indextags_pk RENAME TO xml_indextags_pk2",
       "ALTER INDEX xml_indextags_pk RENAME TO xml_indextags_pk2"},
      {"GRANT SELECT ON vlm_logfile_lid_gen TO PUBLIC",
       "SELECT oracompat.check_object_grant('false','vlm_logfile_lid_gen','{\"SELECT\"}',"
       "'{\"PUBLIC\"}');\n"
       "GRANT SELECT ON vlm_logfile_lid_gen TO PUBLIC;\n"
       "SELECT oracompat.grant_schema_use('vlm_logfile_lid_gen', ARRAY['PUBLIC']::text[], "
       "false);\n"
       "SELECT oracompat.grant_sequence_use('vlm_logfile_lid_gen', ARRAY['PUBLIC']::text[], "
       "false)"},
      {"GRANT SELECT, UPDATE ON t TO Scott, \"Mixed\" WITH GRANT OPTION",
       "SELECT oracompat.check_object_grant('false','t','{\"SELECT\",\"UPDATE\"}',"
       "'{\"scott\",\"mIXED\"}');\n"
       "GRANT SELECT, UPDATE ON t TO Scott, \"mIXED\" WITH GRANT OPTION;\n"
       "SELECT oracompat.grant_schema_use('t', ARRAY['scott','mIXED']::text[], true);\n"
       "SELECT oracompat.grant_sequence_use('t', ARRAY['scott','mIXED']::text[], true)"},
      {"GRANT INSERT ON t TO PUBLIC",
       "SELECT oracompat.check_object_grant('false','t','{\"INSERT\"}','{\"PUBLIC\"}');\n"
       "GRANT INSERT ON t TO PUBLIC;\n"
       "SELECT oracompat.grant_schema_use('t', ARRAY['PUBLIC']::text[], false)"},
      {"GRANT EXECUTE ON p TO PUBLIC", "CALL oracompat.grant_execute('', 'p', 'public', false)"},
      // Object grants are checked first; an unknown privilege is refused.
      {"REVOKE SELECT, UPDATE (a), ALL ON s.t FROM Scott, PUBLIC CASCADE CONSTRAINTS",
       "SELECT oracompat.check_object_grant('true','s.t','{\"SELECT\",\"ALL\"}',"
       "'{\"scott\",\"PUBLIC\"}');\n"
       "REVOKE SELECT, UPDATE (a), ALL ON s.t FROM Scott, PUBLIC CASCADE CONSTRAINTS"},
      {"ALTER TABLE vlm.D5 DISABLE CONSTRAINT D5_PK",
       "SELECT oracompat.constraint_state('vlm.D5'::regclass,'d5_pk','false','false','false')"},
      {"ALTER TABLE t DISABLE PRIMARY KEY CASCADE DROP INDEX",
       "SELECT oracompat.constraint_state('t'::regclass,NULL,'false','false','true')"},
      {"ALTER TABLE t ENABLE NOVALIDATE PRIMARY KEY",
       "SELECT oracompat.constraint_state('t'::regclass,NULL,'true','false','false')"},
      // A FORCE view that does not compile is kept invalid by the call.
      {"CREATE OR REPLACE FORCE VIEW s.v (a, \"B\") AS SELECT x, y FROM t",
       "CALL oracompat.create_force_view('s.v', true, $vlm_view1$CALL oracompat.replace_view("
       "'s.v', $vlm_view$CREATE OR REPLACE VIEW s.v (a, \"b\") AS SELECT x, y FROM "
       "t$vlm_view$)$vlm_view1$, $vlm_query$ SELECT x, y FROM t$vlm_query$, "
       "ARRAY['a','b']::text[])"},
      // Constraints declared DISABLE are made switched off after the table.
      {"CREATE TABLE t (a NUMBER CONSTRAINT t_a UNIQUE DISABLE, b NUMBER, CONSTRAINT t_b CHECK "
       "(b > 0) DISABLE NOVALIDATE, CONSTRAINT t_pk PRIMARY KEY (a) ENABLE)",
       "CREATE TABLE t (a numeric, b numeric, CONSTRAINT t_pk PRIMARY KEY (a));\n"
       "SELECT oracompat.add_disabled_constraint('t'::regclass, 't_a', 'UNIQUE (a)');\n"
       "SELECT oracompat.add_disabled_constraint('t'::regclass, 't_b', 'CHECK (b > 0)')"},
      // Columns declared NOT NULL beside a primary key are noted so.
      {"CREATE TABLE t (a NUMBER NOT NULL, \"B\" NUMBER NOT NULL ENABLE, c NUMBER, PRIMARY KEY "
       "(a, c))",
       "CREATE TABLE t (a numeric NOT NULL, b numeric NOT NULL, c numeric, PRIMARY KEY (a, "
       "c));\nSELECT oracompat.note_declared_not_null('t'::regclass,'{\"a\",\"b\"}')"},
      {"ALTER TABLE s.t ADD CONSTRAINT t_pk PRIMARY KEY (a)",
       "SELECT oracompat.note_declared_not_null('s.t'::regclass); ALTER TABLE s.t ADD CONSTRAINT "
       "t_pk PRIMARY KEY (a)"},
      // In-line: the key names its column; a NOT NULL switched off goes.
      {"CREATE TABLE t (a NUMBER NOT NULL REFERENCES p (id) DISABLE, b NUMBER NOT NULL DISABLE)",
       "CREATE TABLE t (a numeric NOT NULL, b numeric);\n"
       "SELECT oracompat.add_disabled_constraint('t'::regclass, 'sys_c2646096', "
       "'FOREIGN KEY (a) REFERENCES p (id)')"},
      {"ALTER TABLE s.t ADD CONSTRAINT fk FOREIGN KEY (b) REFERENCES p (id) DISABLE",
       "SELECT oracompat.add_disabled_constraint('s.t'::regclass, 'fk', "
       "'FOREIGN KEY (b) REFERENCES p (id)')"},
      // Views over a table whose columns change are set aside first; a new
      // NOT NULL or a dropped constraint leaves them.
      {"ALTER TABLE s.t RENAME COLUMN a TO b",
       "CALL oracompat.set_aside_dependent_views('s.t'); ALTER TABLE s.t RENAME COLUMN a TO b"},
      {"ALTER TABLE t MODIFY b NUMBER(5) NOT NULL",
       "CALL oracompat.set_aside_dependent_views('t'); ALTER TABLE t ALTER COLUMN b TYPE "
       "numeric(5) USING oracompat.narrowed_number(b::numeric, 5, 0)::numeric(5), ALTER COLUMN b "
       "SET NOT NULL;\n"
       "SELECT oracompat.declare_column_types('t'::regclass, ARRAY['b']::text[], "
       "ARRAY[NULL]::text[])"},
      {"ALTER TABLE t DROP CONSTRAINT \"Cc\" CASCADE",
       "SELECT oracompat.drop_constraint('t'::regclass,'cC','true')"},
      {"ALTER VIEW \"Mixed\" COMPILE", "CALL oracompat.compile_view('\"mIXED\"')"},
      {"CREATE OR REPLACE NOFORCE VIEW v (x) AS SELECT a FROM t",
       "CALL oracompat.replace_view('v', $vlm_view$CREATE OR REPLACE VIEW v (x) AS SELECT a "
       "FROM t$vlm_view$)"},
      {"CREATE VIEW v AS SELECT a FROM t", "CREATE VIEW v AS SELECT a FROM t"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

// The call layer writes fetched DATEs in the format the session takes.
TEST(Translate, SessionDateFormatComesWithItsStatement)
{
  const struct {
    const char *oracle;
    const char *format;
  } cases[] = {
      {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'", "YYYY-MM-DD"},
      {"alter session set nls_date_format='DD \"o''clock\" HH24'", "DD \"o'clock\" HH24"},
      {"ALTER SESSION SET NLS_DATE_FORMAT = YYYYMMDD", "YYYYMMDD"},
      {"ALTER SESSION SET SQL_TRACE = TRUE", ""},
  };
  for (const auto &c : cases) {
    TranslationResult r = translate(c.oracle);
    ASSERT_TRUE(r.ok()) << c.oracle << ": " << r.error.message;
    EXPECT_EQ(r.translation.session_date_format, c.format) << c.oracle;
  }
}

TEST(Translate, SessionTimestampFormatsAndTimeZone)
{
  TranslationResult r = translate("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'HH24:MI:SS.FF3'");
  ASSERT_TRUE(r.ok()) << r.error.message;
  EXPECT_EQ(r.translation.session_timestamp_format, "HH24:MI:SS.FF3");
  r = translate("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'TZR'");
  ASSERT_TRUE(r.ok()) << r.error.message;
  EXPECT_EQ(r.translation.session_timestamp_tz_format, "TZR");
  EXPECT_EQ(r.translation.session_timestamp_format, "");
  const Case zones[] = {
      {"ALTER SESSION SET TIME_ZONE = '-05:30'", "SET TIME ZONE INTERVAL '-05:30' HOUR TO MINUTE"},
      {"ALTER SESSION SET TIME_ZONE = 'Europe/London'", "SET TIME ZONE 'Europe/London'"},
      {"ALTER SESSION SET TIME_ZONE = LOCAL", "SET TIME ZONE LOCAL"},
      {"ALTER SESSION SET TIME_ZONE = DBTIMEZONE", "SET TIME ZONE DEFAULT"},
  };
  for (const Case &c : zones)
    expect_translation(c);
}

TEST(Translate, DbmsUtilityBlocksBecomeQueriesWithOutputBinds)
{
  TranslationResult r =
      translate("BEGIN /* Velmor plsql */ dbms_utility.db_version (:version,:compatibility); END;");
  ASSERT_TRUE(r.ok()) << r.error.message;
  EXPECT_EQ(r.translation.text,
            "SELECT version, compatibility FROM oracompat.dbms_utility_db_version()");
  EXPECT_EQ(r.translation.returning, (std::vector<std::string>{"VERSION", "COMPATIBILITY"}));
  EXPECT_TRUE(r.translation.params.empty());

  r = translate(
      "BEGIN /* Velmor plsql */   :rval:= dbms_utility.get_parameter_value(:nval,:ival,:sval);"
      ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
      ":error_string := SQLERRM; END;");
  ASSERT_TRUE(r.ok()) << r.error.message;
  EXPECT_EQ(r.translation.text, "SELECT rval, ival, sval, sql_code, error_string "
                                "FROM oracompat.dbms_utility_parameter_block($1)");
  EXPECT_EQ(r.translation.params, (std::vector<std::string>{"NVAL"}));
  EXPECT_EQ(r.translation.returning,
            (std::vector<std::string>{"RVAL", "IVAL", "SVAL", "SQL_CODE", "ERROR_STRING"}));
  EXPECT_EQ(r.translation.type, StatementType::Begin);
}

TEST(Translate, BindsNameEachParameterOnce)
{
  TranslationResult r = translate("UPDATE t SET a = :a, b = :B2 WHERE c = :A OR d = :1");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.translation.text, "UPDATE t SET a = $1, b = $2 WHERE c = $1 OR d = $3");
  EXPECT_EQ(r.translation.params, (std::vector<std::string>{"A", "B2", "1"}));
  EXPECT_TRUE(r.translation.returning.empty());
}

// A bind PostgreSQL could not type, or would type as an integer, is given
// the type Oracle reads it as; one used again elsewhere takes its type there.
TEST(Translate, UntypedBindsGetOraclesType)
{
  const Case cases[] = {
      {"SELECT 1 FROM t WHERE :a IS NULL", "SELECT 1 FROM t WHERE CAST($1 AS text) IS NULL"},
      {"SELECT 1 FROM t WHERE ((:a)) IS NOT NULL",
       "SELECT 1 FROM t WHERE ((CAST($1 AS text))) IS NOT NULL"},
      {"SELECT 1 FROM t WHERE :a IS NULL OR c = :a", "SELECT 1 FROM t WHERE $1 IS NULL OR c = $1"},
      {"SELECT DECODE(:a, NULL, 'x') FROM t",
       "SELECT CASE WHEN (CAST($1 AS text)) IS NULL THEN 'x' END FROM t"},
      {"SELECT :a * 2, 1 - :b, :c FROM t",
       "SELECT oracompat.arithmetic_operand($1) * 2, 1 - oracompat.arithmetic_operand($2), $3 "
       "FROM t"},
      {"SELECT a FROM t WHERE ROWNUM < :n", "SELECT a FROM t LIMIT ($1 - 1)"},
      {"SELECT ROUND(:a, 2), TRUNC(:b), TRUNC(d, :c) FROM t",
       "SELECT oracompat.round(oracompat.arithmetic_operand($1), 2), "
       "oracompat.trunc(oracompat.arithmetic_operand($2)), oracompat.trunc(d, $3) FROM t"},
      {"SELECT a FROM t WHERE ROWNUM BETWEEN :lo AND :hi",
       "SELECT a FROM t LIMIT CASE WHEN $1 <= 1 THEN $2 ELSE 0 END"},
  };
  for (const Case &c : cases)
    expect_translation(c);
}

// Many distinct binds are numbered in time that follows their count: each
// name was compared with every name before it, which took tens of seconds
// here under the sanitizers.
TEST(Translate, ManyDistinctBindsAreNumberedInTimeThatFollowsTheirCount)
{
  const auto list = [](int binds) {
    std::string text;
    for (int k = 0; k < binds; ++k)
      text += (k > 0 ? ", :b" : ":b") + std::to_string(k);
    return text;
  };
  const struct {
    const char *name;
    std::string (*text)(const std::string &list);
  } cases[] = {
      {"statement", [](const std::string &l) { return "SELECT a FROM t WHERE a IN (" + l + ", :b0)"; }},
      {"block",
       [](const std::string &l) { return "BEGIN INSERT INTO t (a) VALUES (" + l + ", :b1); END;"; }},
  };
  for (const auto &c : cases) {
    const auto run = [&](int binds) {
      TranslationResult r = translate(c.text(list(binds)));
      ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.message;
      ASSERT_EQ(r.translation.params.size(), static_cast<size_t>(binds)) << c.name;
      EXPECT_EQ(r.translation.params.back(), "B" + std::to_string(binds - 1)) << c.name;
    };
    const double growth = vlm_growth_ratio(run, 1250, 8);
    EXPECT_LT(growth, 24.0) << c.name << ": eight times the binds took " << growth << " times as long";
  }
}

TEST(Translate, ReturningIntoNamesOutputBinds)
{
  TranslationResult r =
      translate("INSERT INTO t (a) VALUES (:a) RETURNING b, c INTO :out_b, :Out_C");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.translation.text, "INSERT INTO t (a) VALUES ($1) RETURNING b, c");
  EXPECT_EQ(r.translation.params, std::vector<std::string>{"A"});
  EXPECT_EQ(r.translation.returning, (std::vector<std::string>{"OUT_B", "OUT_C"}));
  EXPECT_EQ(translate("DELETE FROM t RETURN a INTO :x").translation.text,
            "DELETE FROM t RETURNING a");
}

// A block that only runs one DML statement carries that statement's own
// translation; a block doing anything more, or returning values, does not.
TEST(Translate, BlocksOfOneDmlStatementCarryItsTranslation)
{
  struct LoneCase {
    const char *block;
    const char *dml; // nullptr: none
    bool commits;
  };
  const LoneCase cases[] = {
      {"DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ INSERT INTO t "
       "(vlm_row_id) VALUES (:vlm_row_id) ; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; "
       "END; ",
       "INSERT INTO t (vlm_row_id) VALUES ($1)", true},
      {"BEGIN UPDATE t SET a = NVL(:a, 0) WHERE b = ';'; END;",
       "UPDATE t SET a = COALESCE($1, 0) WHERE b = ';'", false},
      {"BEGIN DELETE t WHERE a IN (SELECT a FROM u WHERE b = :b); COMMIT WORK; END;",
       "DELETE FROM t WHERE a IN (SELECT a FROM u WHERE b = $1)", true},
      {"BEGIN INSERT INTO t (a) VALUES (:a); EXCEPTION WHEN OTHERS THEN RAISE; END;",
       "INSERT INTO t (a) VALUES ($1)", false},
      // An autonomous transaction left open, a second statement, a handler
      // that does more, a collection bind, values returned, no DML.
      {"DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN INSERT INTO t (a) VALUES (:a); END;", nullptr,
       false},
      {"BEGIN INSERT INTO t (a) VALUES (:a); INSERT INTO u (a) VALUES (:a); END;", nullptr, false},
      {"BEGIN INSERT INTO t (a) VALUES (:a); EXCEPTION WHEN OTHERS THEN NULL; END;", nullptr,
       false},
      {"DECLARE n NUMBER; BEGIN INSERT INTO t (a) VALUES (:a); END;", nullptr, false},
      {"BEGIN FORALL i IN 1 .. 2 INSERT INTO t (a) VALUES (:a(i)); END;", nullptr, false},
      {"BEGIN INSERT INTO t (a) VALUES (:a(1)); END;", nullptr, false},
      {"BEGIN INSERT INTO t (a) VALUES (:a) RETURNING b INTO :b; END;", nullptr, false},
      {"BEGIN :x := 1; END;", nullptr, false},
  };
  for (const LoneCase &c : cases) {
    TranslationResult r = translate(c.block);
    ASSERT_TRUE(r.ok()) << c.block << ": " << r.error.message;
    EXPECT_TRUE(r.translation.plsql) << c.block;
    if (c.dml == nullptr) {
      EXPECT_FALSE(r.translation.lone_dml) << c.block;
      continue;
    }
    ASSERT_TRUE(r.translation.lone_dml) << c.block;
    EXPECT_EQ(r.translation.lone_dml->text, c.dml) << c.block;
    EXPECT_EQ(r.translation.lone_dml_commits, c.commits) << c.block;
  }
}

// An INSERT of one VALUES row holding every parameter gives the template of
// an INSERT of many rows; other INSERTs give none.
TEST(Translate, InsertsOfOneValuesRowGiveTheirManyRowsForm)
{
  struct RowsCase {
    const char *oracle;
    const char *three_rows; // nullptr: no template
  };
  const RowsCase cases[] = {
      {"INSERT INTO d5 (a, b) VALUES (:1, :2)",
       "INSERT INTO d5 (a, b) VALUES ($1, $2), ($3, $4), ($5, $6)"},
      {"insert /*+ append */ into t values (:x, SYSDATE, :y || 'a$1', :x) -- last",
       "insert into t values ($1, oracompat.sysdate(), $2 OPERATOR(oracompat.||) 'a$1', $1),"
       " ($3, oracompat.sysdate(), $4 OPERATOR(oracompat.||) 'a$1', $3),"
       " ($5, oracompat.sysdate(), $6 OPERATOR(oracompat.||) 'a$1', $5)"},
      {"INSERT INTO t (id) VALUES (s.NEXTVAL)",
       "INSERT INTO t (id) VALUES (nextval('s')), (nextval('s')), (nextval('s'))"},
      {"INSERT INTO t (a) VALUES ((SELECT MAX(a) FROM t) + :1)", nullptr},
      {"INSERT INTO t (a) VALUES (:1) RETURNING a INTO :2", nullptr},
      {"INSERT INTO t (a) SELECT :1 FROM dual", nullptr},
      {"INSERT ALL INTO t (a) VALUES (:1) INTO u (a) VALUES (:1) SELECT 1 FROM dual", nullptr},
      {"UPDATE t SET a = :1", nullptr},
  };
  for (const RowsCase &c : cases) {
    TranslationResult r = translate(c.oracle);
    ASSERT_TRUE(r.ok()) << c.oracle << ": " << r.error.message;
    const Translation &t = r.translation;
    if (!c.three_rows) {
      EXPECT_FALSE(t.values_row) << c.oracle;
      continue;
    }
    ASSERT_TRUE(t.values_row) << c.oracle;
    EXPECT_EQ(values_rows_text(*t.values_row, 3, static_cast<uint32_t>(t.params.size())),
              c.three_rows);
  }
  // The lone INSERT of a block carries the form too.
  TranslationResult block = translate("BEGIN INSERT INTO t (a) VALUES (:a); END;");
  ASSERT_TRUE(block.ok() && block.translation.lone_dml);
  EXPECT_TRUE(block.translation.lone_dml->values_row);
}

// An INSERT without a column list names its target and how many values it
// gives, for the call layer to check against the table's columns.
TEST(Translate, InsertsWithoutColumnListGiveTheirWidth)
{
  struct WidthCase {
    const char *oracle;
    const char *target; // "" when there is nothing to check
    int32_t values;
    const char *query; // the query kept when a "*" leaves the count open
  };
  const WidthCase cases[] = {
      {"INSERT INTO t VALUES (:1, NVL(:2, 'a,b'), (1 + 2))", "t", 3, ""},
      {"insert into S.\"Tab\" x values (1)", "S.\"tAB\"", 1, ""},
      {"INSERT /*+ append */ INTO t VALUES (1, 2) RETURNING a INTO :r", "t", 2, ""},
      {"INSERT INTO t SELECT DISTINCT a, DECODE(b, 1, 2, 3) FROM u", "t", 2, ""},
      {"INSERT INTO t SELECT * FROM u WHERE a = :1", "t", -1, " SELECT * FROM u WHERE a = $1"},
      {"INSERT INTO t SELECT u.*, 1 FROM u", "t", -1, " SELECT u.*, 1 FROM u"},
      {"INSERT INTO t SELECT * FROM u RETURNING a INTO :r", "t", -1, ""},
      {"INSERT INTO t (a, b) VALUES (1, 2)", "", -1, ""},
      {"INSERT INTO t (SELECT a FROM u)", "", -1, ""},
      {"INSERT ALL INTO t VALUES (1) SELECT 1 FROM dual", "", -1, ""},
  };
  for (const WidthCase &c : cases) {
    TranslationResult r = translate(c.oracle);
    ASSERT_TRUE(r.ok()) << c.oracle << ": " << r.error.message;
    EXPECT_EQ(r.translation.insert_target, c.target) << c.oracle;
    EXPECT_EQ(r.translation.insert_values, c.values) << c.oracle;
    EXPECT_EQ(r.translation.insert_query, c.query) << c.oracle;
  }
  // The query and the text before it make the statement again.
  TranslationResult star = translate("INSERT INTO t SELECT * FROM u");
  EXPECT_EQ(star.translation.insert_head + star.translation.insert_query, star.translation.text);
}

// Blocks whose own handler catches every error and only hands SQLCODE and
// SQLERRM to binds; a handler that could fail, one of a nested block,
// declarations and autonomous blocks do not count.
TEST(Translate, BlocksWhoseHandlerCatchesEveryError)
{
  const std::pair<const char *, bool> cases[] = {
      {"BEGIN /* c */ vlm.p (:a); :code := 0; EXCEPTION WHEN OTHERS THEN :code := SQLCODE; "
       ":msg := SQLERRM; END;",
       true},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; END", true},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE + 1; END;", false},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; RAISE; END;", false},
      {"BEGIN p(:a); EXCEPTION WHEN NO_DATA_FOUND THEN :code := SQLCODE; END;", false},
      {"BEGIN BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; END; END;", false},
      {"BEGIN p(:a); END;", false},
      {"DECLARE n NUMBER := 1/0; BEGIN p(n); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; END;",
       false},
      {"DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN p(:a); COMMIT; EXCEPTION WHEN OTHERS THEN "
       ":code := SQLCODE; END;",
       false},
  };
  for (const auto &[block, handled] : cases) {
    TranslationResult r = translate(block);
    ASSERT_TRUE(r.ok()) << block << ": " << r.error.message;
    EXPECT_EQ(r.translation.every_error_handled, handled) << block;
  }
  const Translation t = translate(cases[0].first).translation;
  EXPECT_EQ(t.handler_codes, std::vector<std::string>{"CODE"});
  EXPECT_EQ(t.handler_messages, std::vector<std::string>{"MSG"});
}

// Blocks that do nothing in the database but call one routine name it, so
// that the call layer can give an autonomous one its own transaction: plain
// values handed to binds after the call and in a handler of every error
// do not count; anything else the block runs, or reads, does.
TEST(Translate, BlocksThatOnlyCallOneRoutineNameIt)
{
  const std::pair<const char *, const char *> cases[] = {
      {"BEGIN p; END;", "p"},
      {"BEGIN /* c */ vlm.pkg.p (:a, 'x;y'); END", "vlm.pkg.p"},
      {"BEGIN vlm.pkg.p (:a); :code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
       ":code := SQLCODE; :msg := SQLERRM; END;",
       "vlm.pkg.p"},
      {"BEGIN p(:a); :code := 0; :msg := 'done'; END;", "p"},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; END;", "p"},
      // A value computed or read, a second statement, a handler that does
      // more or catches less, a nested block, declarations, no call.
      {"BEGIN p(:a); :code := f(1); END;", ""},
      {"BEGIN p(:a); :code := 1 + 1; END;", ""},
      {"BEGIN p(:a); q(:a); END;", ""},
      {"BEGIN p(:a); INSERT INTO t VALUES (1); END;", ""},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; ROLLBACK; END;", ""},
      {"BEGIN p(:a); EXCEPTION WHEN NO_DATA_FOUND THEN :code := SQLCODE; END;", ""},
      {"BEGIN p(:a); EXCEPTION WHEN OTHERS THEN :code := SQLCODE; END; END;", ""},
      {"DECLARE n NUMBER; BEGIN p(n); END;", ""},
      {"BEGIN :x := f; END;", ""},
  };
  for (const auto &[block, target] : cases) {
    TranslationResult r = translate(block);
    if (!r.ok()) {
      EXPECT_STREQ(target, "") << block << ": " << r.error.message;
      continue;
    }
    EXPECT_EQ(r.translation.call_target, target) << block;
  }
}

TEST(Translate, StatementTypes)
{
  struct TypeCase {
    const char *sql;
    StatementType type;
    bool ddl;
  };
  const TypeCase cases[] = {
      {"select 1 from dual", StatementType::Select, false},
      {"(SELECT 1 FROM dual)", StatementType::Select, false},
      {"/* c */ INSERT INTO t VALUES (1)", StatementType::Insert, false},
      {"UPDATE t SET a = 1", StatementType::Update, false},
      {"DELETE FROM t", StatementType::Delete, false},
      {"CREATE TABLE t (a INTEGER)", StatementType::Create, true},
      {"DROP TABLE t", StatementType::Drop, true},
      {"ALTER TABLE t ADD (b INTEGER)", StatementType::Alter, true},
      {"ALTER SESSION SET SQL_TRACE = FALSE", StatementType::Alter, false},
      {"BEGIN NULL; END;", StatementType::Begin, false},
      {"DECLARE x INTEGER; BEGIN NULL; END;", StatementType::Declare, false},
      {"TRUNCATE TABLE t", StatementType::Unknown, true},
      {"GRANT SELECT ON t TO PUBLIC", StatementType::Unknown, true},
      {"ANALYZE TABLE t COMPUTE STATISTICS", StatementType::Unknown, true},
      {"LOCK TABLE t IN EXCLUSIVE MODE", StatementType::Unknown, false},
      {"COMMIT", StatementType::Unknown, false},
  };
  for (const TypeCase &c : cases) {
    TranslationResult r = translate(c.sql);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error.message;
    EXPECT_EQ(r.translation.type, c.type) << c.sql;
    EXPECT_EQ(r.translation.ddl, c.ddl) << c.sql;
  }
}

// A query of DUAL alone gives one row at most: the call layer reads it whole.
TEST(Translate, QueriesOfDualAloneAreSingleRows)
{
  const std::pair<const char *, bool> cases[] = {
      {"SELECT s.NEXTVAL FROM dual", true},
      {"SELECT 1 FROM SYS.DUAL WHERE 1 = 2", true},
      {"(SELECT 1 FROM dual)", true},
      {"SELECT (SELECT MAX(a) FROM t), EXTRACT(YEAR FROM SYSDATE) FROM dual", true},
      {"SELECT a FROM t", false},
      {"(SELECT a FROM t)", false},
      {"SELECT 1 FROM dual, t", false},
      {"SELECT 1 FROM dual UNION SELECT 2 FROM dual", false},
      {"(SELECT 1 FROM dual) UNION ALL (SELECT 2 FROM dual)", false},
      {"SELECT 1 FROM dual MINUS SELECT 2 FROM dual", false},
      {"WITH w AS (SELECT 1 x FROM dual) SELECT x FROM w", false},
      {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= 3", false},
      {"INSERT INTO t SELECT 1 FROM dual", false},
  };
  for (const auto &[sql, single] : cases) {
    TranslationResult r = translate(sql);
    ASSERT_TRUE(r.ok()) << sql << ": " << r.error.message;
    EXPECT_EQ(r.translation.single_row, single) << sql << " -> " << r.translation.text;
  }
}

TEST(Translate, DollarQuotesTheTextDoesNotHold)
{
  const std::pair<const char *, const char *> cases[] = {
      {"x := 1;", "$q$x := 1;$q$"},
      {"s := '$q$';", "$q1$s := '$q$';$q1$"},
      {"s := '$q1$ $q$';", "$q2$s := '$q1$ $q$';$q2$"},
      {"x$q", "$q1$x$q$q1$"}, // "$q" and the closing "$q$" would close early
  };
  for (const auto &[text, quoted] : cases)
    EXPECT_EQ(dollar_quote(text, "q"), quoted) << text;
}

TEST(Translate, SqlStringLiteralsHoldAtMost4000Bytes)
{
  EXPECT_TRUE(translate("SELECT '" + std::string(4000, 'x') + "' FROM DUAL").ok());
  EXPECT_TRUE(translate("SELECT '" + std::string(3998, 'x') + "''y' FROM DUAL").ok());
  EXPECT_EQ(translate("SELECT '" + std::string(4001, 'x') + "' FROM DUAL").error.message,
            "ORA-01704: string literal too long");
  EXPECT_EQ(translate("INSERT INTO t VALUES (N'" + std::string(4001, 'x') + "')").error.code, 1704);
  EXPECT_TRUE(translate("BEGIN :v := '" + std::string(5000, 'x') + "'; END;").ok());
}

TEST(Translate, ErrorsAreOracles)
{
  struct ErrorCase {
    const char *sql;
    const char *message;
  };
  const ErrorCase cases[] = {
      {"", "ORA-00900: invalid SQL statement"},
      {"EXPLODE TABLE t", "ORA-00900: invalid SQL statement"},
      {"SELECT 'abc FROM t", "ORA-01756: quoted string not properly terminated"},
      {"SELECT \"abc FROM t", "ORA-01740: missing double quote in identifier"},
      {"SELECT \"\" FROM t", "ORA-01741: illegal zero-length identifier"},
      {"SELECT a /* open FROM t", "ORA-01742: comment not properly terminated"},
      {"SELECT a FROM t;", "ORA-00911: invalid character"},
      {"SELECT a FROM t; DROP TABLE t", "ORA-00933: SQL command not properly ended"},
      {"SELECT a FROM t WHERE b = ?", "ORA-00911: invalid character"},
      {"SELECT abcdefghijklmnopqrstuvwxyz12345 FROM t", "ORA-00972: identifier is too long"},
      {"UPDATE t SET a = 1 RETURNING a", "ORA-00925: missing INTO keyword"},
      {"CREATE GLOBAL TABLE t (a INTEGER)", "ORA-00901: invalid CREATE command"},
      {"CREATE GLOBAL", "ORA-00901: invalid CREATE command"},
      {"UPDATE t SET a = 1 RETURNING a, b INTO :x", "ORA-00947: not enough values"},
      {"SELECT 1 FROM a, b WHERE a.k = b.k(+) AND b.j = a.j(+)",
       "ORA-01416: two tables cannot be outer-joined to each other"},
      {"SELECT 1 FROM a, b WHERE a.k = b.k(+) OR a.j = 1",
       "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
      {"SELECT 1 FROM a, b WHERE k = j(+)", "ORA-00918: column ambiguously defined"},
      {"SELECT 1 FROM a, b WHERE a.k = 1 ORDER BY b.k(+)",
       "ORA-00933: SQL command not properly ended"},
      {"SELECT v) KEEP (DENSE_RANK FIRST ORDER BY w) FROM u",
       "ORA-00933: SQL command not properly ended"},
      {"SELECT SUM(v) KEEP (DENSE_RANK FIRST ORDER BY w) OVER (ORDER BY w) FROM u",
       "ORA-00933: SQL command not properly ended"},
      {"SELECT 1 FROM a JOIN c ON a.i = c.i, b WHERE a.k = b.k(+)",
       "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
      {"SELECT FROM t", "ORA-00936: missing expression"},
      {"SELECT a FROM (SELECT DISTINCT FROM t)", "ORA-00936: missing expression"},
      {"GRANT SELECT, FOO ON t TO scott", "ORA-00990: missing or invalid privilege"},
      {"REVOKE BAR ON t FROM scott", "ORA-00990: missing or invalid privilege"},
      {"SELECT CONCAT(a, CONCAT(b, c, d)) FROM t", "ORA-00909: invalid number of arguments"},
      {"UPDATE t SET a = NVL(b)", "ORA-00909: invalid number of arguments"},
      {"SELECT a FROM t WHERE regexp_like(a, 'x')", "ORA-00904: \"REGEXP_LIKE\": invalid identifier"},
  };
  for (const ErrorCase &c : cases) {
    TranslationResult r = translate(c.sql);
    EXPECT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error.message, c.message) << c.sql;
  }
}

TEST(TranslationCache, TranslatesEachTextOnce)
{
  TranslationCache cache(2);
  auto first = cache.get("SELECT 1 FROM dual");
  EXPECT_EQ(cache.get("SELECT 1 FROM dual"), first);
  EXPECT_EQ(first->translation.text, "SELECT 1");
  cache.get("SELECT 2 FROM dual");
  cache.get("SELECT 3 FROM dual"); // the least recently used entry leaves
  EXPECT_NE(cache.get("SELECT 1 FROM dual"), first);
  EXPECT_FALSE(cache.get("SELEC 1").get()->ok());
}

TEST(TranslationCache, SharedBetweenThreads)
{
  TranslationCache cache(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&cache, t] {
      for (int i = 0; i < 200; ++i) {
        std::string sql = "SELECT " + std::to_string((i + t) % 16) + " FROM dual";
        auto r = cache.get(sql);
        ASSERT_TRUE(r->ok());
        EXPECT_EQ(r->translation.text, "SELECT " + std::to_string((i + t) % 16));
      }
    });
  }
  for (std::thread &t : threads)
    t.join();
}

TEST(Translate, SynonymStatementsAndTheStepBeforeDdlOnTheirObjects)
{
  const Case cases[] = {
      {"CREATE SYNONYM lots FOR parcels",
       "CALL oracompat.create_synonym( 'false', 'false', \"current_schema\"(), 'lots', "
       "\"current_schema\"(), 'parcels')"},
      {"CREATE OR REPLACE PUBLIC SYNONYM Lots FOR vlm.\"Parcels\"",
       "CALL oracompat.create_synonym( 'true', 'true', \"current_schema\"(), 'lots', 'vlm', "
       "'pARCELS')"},
      {"CREATE SYNONYM scott.lots FOR parcels",
       "CALL oracompat.create_synonym( 'false', 'false', 'scott', 'lots', 'scott', 'parcels')"},
      {"DROP PUBLIC SYNONYM lots FORCE",
       "CALL oracompat.drop_synonym( 'true', \"current_schema\"(), 'lots')"},
  };
  for (const Case &c : cases)
    expect_translation(c);
  struct Refused {
    const char *oracle;
    int error;
  };
  for (const Refused &r : {Refused{"CREATE SYNONYM lots parcels", 905},
                           Refused{"CREATE PUBLIC SYNONYM vlm.lots FOR parcels", 903},
                           Refused{"CREATE SYNONYM lots FOR parcels@remote", 933},
                           Refused{"DROP SYNONYM lots now", 933}}) {
    EXPECT_EQ(translate(r.oracle).error.code, r.error) << r.oracle;
  }
  struct Before {
    const char *oracle;
    const char *before;
  };
  for (const Before &b :
       {Before{"DROP TABLE vlm.parcels CASCADE CONSTRAINTS",
               "CALL oracompat.detach_synonyms(to_regclass('vlm.parcels'))"},
        Before{"ALTER TABLE \"Parcels\" ADD (x NUMBER)",
               "CALL oracompat.detach_synonyms(to_regclass('\"pARCELS\"'))"},
        Before{"DROP VIEW v", "CALL oracompat.detach_synonyms(to_regclass('v'))"},
        Before{"RENAME a TO b", "CALL oracompat.detach_synonyms(to_regclass('a'))"},
        Before{"CREATE TABLE a (x NUMBER)", ""}, Before{"ALTER VIEW v COMPILE", ""}}) {
    EXPECT_EQ(detach_synonyms_before(b.oracle), b.before) << b.oracle;
  }
}

// NOWAIT still refuses at once for another session's conflicting lock and
// waits, within a bound, only for the database's own workers.
TEST(Translate, LockNowaitWaitsOnlyForTheDatabasesOwnWorkers)
{
  const TranslationResult r = translate("LOCK TABLE a, o.\"Mixed\" IN SHARE UPDATE MODE NOWAIT");
  ASSERT_TRUE(r.ok()) << r.error.message;
  const std::string &text = r.translation.text;
  EXPECT_EQ(text.rfind("DO $vlm_lock$", 0), 0U) << text;
  EXPECT_NE(text.find("BEGIN LOCK TABLE a, o.\"mIXED\" IN ROW SHARE MODE NOWAIT; EXCEPTION WHEN "
                      "lock_not_available THEN"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("a.backend_type = 'client backend' AND l.mode IN "
                      "('ExclusiveLock','AccessExclusiveLock')"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("l.relation IN (to_regclass('a')::oid, to_regclass('o.\"mIXED\"')::oid)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("THEN RAISE; END IF; PERFORM set_config('lock_timeout', '10s', true); "
                      "LOCK TABLE a, o.\"mIXED\" IN ROW SHARE MODE; PERFORM "
                      "set_config('lock_timeout', kept_timeout, true); END$vlm_lock$"),
            std::string::npos)
      << text;
}

} // namespace
} // namespace vlmoci::sql
