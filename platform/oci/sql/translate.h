// Translation of Oracle SQL texts into PostgreSQL texts.
//
// The call layer hands every statement text it prepares to `translate` (or
// to a `TranslationCache`, so that a statement prepared again pays nothing)
// and runs the resulting text on PostgreSQL.
//
// Contract with the call layer
// ----------------------------
// * Binds. Every Oracle bind variable (":name", ":1") becomes a PostgreSQL
//   placeholder "$k". `Translation::params[k-1]` is the bind name of "$k":
//   upper-cased (names are case-insensitive), without the colon; a numeric
//   name ":1" is "1". A name used several times in the text maps to one
//   parameter. Output binds of "RETURNING expr, ... INTO :b, ..." are not
//   parameters: the text ends in "RETURNING expr, ..." and
//   `Translation::returning[i]` names the bind that receives column i of
//   each returned row.
// * Statement type. `Translation::type` carries Oracle's statement type
//   code (the value of OCI_ATTR_STMT_TYPE). `Translation::ddl` is true for
//   statements that Oracle commits implicitly before and after (CREATE,
//   DROP, ALTER, TRUNCATE, ANALYZE, GRANT, REVOKE, RENAME, COMMENT).
// * Several statements. A DDL translation may hold several statements
//   separated by ";" (never with parameters); send DDL texts with the simple
//   query protocol (PQexec), which runs them as one transaction.
// * Identifiers. Unquoted identifiers are left for PostgreSQL to fold to
//   lower case; a quoted identifier that is a plain upper-case name
//   ("STATES") is written unquoted, so it names the same object; any other
//   quoted identifier is sent quoted with the case of its letters swapped
//   ("lower" as "LOWER", "MiXed" as "mIxED": sql::catalogue_case), so that
//   it never meets an unquoted name. Names the caller shows (describe,
//   dictionary answers, error texts) are swapped back by the call layer and
//   by oracompat.oracle_name.
// * Compatibility schema. Helper functions and the DUAL table live in the
//   schema "oracompat" (created by the compatibility SQL files of
//   platform/pgsql/compat); translated texts name them qualified, so the
//   search path does not matter for them. orafce functions are named
//   qualified ("oracle.") where orafce serves; DBMS_STATS procedures live in
//   the schema "dbms_stats" ("BEGIN DBMS_STATS.X(...); END;" becomes
//   "CALL dbms_stats.x(...)"). A compatibility function that fails as Oracle
//   would raises a message that starts "ORA-NNNNN: "; the call layer reports
//   that number and text.
// * Temporary tables. CREATE GLOBAL TEMPORARY TABLE makes a PostgreSQL
//   temporary table: rows are private to the session as in Oracle, but the
//   definition lasts only for the session that made it.
// * ALTER SESSION SET NLS_DATE_FORMAT sets orafce's date format; other
//   session parameters become custom settings "vlm_session.<name>".
//
// Rewrites
// --------
// FROM DUAL alone goes (other uses name oracompat.dual); SYSDATE is
// oracompat.sysdate(); USER is oracompat.oracle_name(session_user); seq.NEXTVAL and
// seq.CURRVAL are nextval('seq') and currval('seq'); MINUS is EXCEPT; NVL
// is COALESCE; NVL2 a CASE; DECODE is a CASE in which NULL matches NULL;
// TO_DATE is orafce's; TO_CHAR(x), TO_NUMBER(x), SUBSTR, INSTR, ADD_MONTHS,
// LAST_DAY, NEXT_DAY, MONTHS_BETWEEN, TRUNC and ROUND are oracompat's
// (Oracle's positions, DATEs keep their time of day); TRIM, LTRIM, RTRIM,
// LPAD, RPAD, TRANSLATE, REPLACE (two arguments too) and REGEXP_REPLACE /
// REGEXP_SUBSTR give NULL for an empty result; the divisor of "/" is
// oracompat.divisor(CAST(d AS numeric)), so integers divide as NUMBERs;
// LIKE without ESCAPE gets ESCAPE '' (no escape character); '' is NULL;
// || is OPERATOR(oracompat.||), which
// counts NULL as an empty string; "(+)" joins become LEFT JOIN ... ON.
// ROWNUM: "WHERE ROWNUM <= n" (or "< n", "= n", "> n", ">= n") becomes LIMIT
// (0 when the condition can never hold: "= 2", "> 1"), applied to
// the rows going in when the query aggregates over one table or subquery
// and to a subquery of row addresses in UPDATE and DELETE; in a select list
// and in SET it is a row number. Subqueries in FROM get a name; names PostgreSQL
// reserves are quoted; a set operator chain gets parentheses so that it
// runs left to right (Oracle's INTERSECT does not bind tighter); CAST to an
// Oracle type casts to its column type; seq.NEXTVAL named again in a
// statement is currval (one value per row); MERGE's "UPDATE SET ... WHERE c"
// is "WHEN MATCHED AND (c)" (MERGE reports the type of an UPDATE); INSERT
// ALL / FIRST are data-modifying WITH queries over "vlm_rows" that select a
// row per row inserted; in a top-level query of DUAL alone names that are
// no keyword are calls ("f()", "pkg.c()"); START WITH ... CONNECT BY over one table is a
// recursive WITH query "vlm_tree" (columns vlm_level, vlm_order,
// vlm_cycle, vlm_path_N), over a subquery or a join of tables first
// numbered in "vlm_source" (a join's rows as columns named after the
// tables' aliases); GREATEST and LEAST are oracompat's, typed by their
// first argument; a SQL string literal over 4000
// bytes is ORA-01704; FOR UPDATE OF t.c locks t and an ORDER BY written
// after FOR UPDATE moves before it; DELETE gets its FROM; "SET alias.c ="
// loses the alias. Spatial: "MDSYS.PACKAGE.F" is "package.f";
// "SDO_FILTER(g, w, ...) = 'TRUE'" is "mdsys.sdo_box(g) && mdsys.sdo_box(w)"
// (SDO_ANYINTERACT adds the exact test); "alias.col.SDO_GTYPE" is
// "(alias.col).sdo_gtype"; TABLE(collection) in FROM is unnest; CREATE
// INDEX ... INDEXTYPE IS MDSYS.SPATIAL_INDEX calls
// mdsys.create_spatial_index. DDL: column types
// (below), storage clauses dropped, sequence options, TRUNCATE ... STORAGE,
// ANALYZE TABLE/INDEX, ALTER INDEX ... REBUILD as REINDEX, ENABLE/DISABLE
// CONSTRAINT only checked (PostgreSQL keeps every constraint in force),
// GRANT SELECT on a sequence also grants USAGE. Anything else passes as
// written; PL/SQL blocks other than DBMS_STATS calls get only their binds
// numbered.
//
// Column types
// ------------
// | Oracle declaration            | PostgreSQL column type     |
// |-------------------------------|----------------------------|
// | NUMBER                        | numeric                    |
// | NUMBER(p), NUMBER(p,s)        | numeric(p), numeric(p,s)   |
// | NUMBER(*,s)                   | numeric(38,s)              |
// | INTEGER, INT, SMALLINT        | numeric(38)                |
// | FLOAT(b), FLOAT (b = 126)     | numeric                    |
// | REAL / DOUBLE PRECISION       | numeric (b = 63 / 126)     |
// | VARCHAR2(n), VARCHAR(n)       | varchar(n)                 |
// | NVARCHAR2(n)                  | varchar(n)                 |
// | CHAR(n), NCHAR(n) (CHAR = 1)  | char(n)                    |
// | DATE                          | timestamp(0)               |
// | RAW(n), LONG RAW, BLOB        | bytea                      |
// | LONG, CLOB, NCLOB             | text                       |
// Types that the PostgreSQL type alone does not tell apart are recorded per
// column in the table oracompat.column_type (relid oid, attnum int2,
// oracle_type text): the Oracle declaration as Oracle writes it
// ("FLOAT(126)", "NVARCHAR2(100)", "NCHAR(1)", "RAW(16)", "LONG RAW",
// "BLOB", "CLOB", "NCLOB", "LONG"). The translation of CREATE TABLE and
// ALTER TABLE ADD/MODIFY appends the statements that keep this table up to
// date; rows of dropped tables and columns go away with them. To describe a
// table column (PQftable/PQftablecol give relid and attnum) the call layer
// reads that row when there is one and otherwise derives the Oracle type
// from the PostgreSQL type and type modifier: numeric(p,s) is NUMBER(p,s),
// bare numeric is NUMBER, varchar(n) VARCHAR2(n), char(n) CHAR(n),
// timestamp DATE, bytea LONG RAW, text CLOB.
//
// Errors are Oracle's: ORA-00900 (invalid SQL statement), ORA-00933 (SQL
// command not properly ended), ORA-01756 (quoted string not properly
// terminated), ORA-01740 (missing double quote in identifier), ORA-00972
// (identifier is too long) and the like.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vlmoci::sql
{

// Oracle statement type codes (OCI_ATTR_STMT_TYPE).
enum class StatementType : uint16_t {
  Unknown = 0, // LOCK TABLE, TRUNCATE, ANALYZE, COMMIT, ALTER SESSION ...
  Select = 1,
  Update = 2,
  Delete = 3,
  Insert = 4,
  Create = 5,
  Drop = 6,
  Alter = 7,
  Begin = 8,   // PL/SQL block starting with BEGIN
  Declare = 9, // PL/SQL block starting with DECLARE
};

// An INSERT of one VALUES row whose binds all stand in that row (no
// subquery there, nothing after it): the text before the row, and the row
// as the pieces of text around its parameters, so that the call layer can
// insert many bound rows with one statement.
struct ValuesRow {
  std::string head;                // the text before the row's "("
  std::vector<std::string> pieces; // row text before, between and after its parameters
  std::vector<uint32_t> params;    // the parameter (from 0) of each gap between pieces
};

// A bind handed whole to a routine as an argument: the routine's
// catalogue name (parts joined by "."), the argument's position (from 0)
// or, in named notation, its parameter's catalogue name, and how many
// arguments the call gives.
struct BindArgument {
  std::string bind;
  std::string routine;
  int32_t position = -1;
  std::string parameter;
  int32_t arguments = 0;
};

struct Translation {
  std::string text;                   // PostgreSQL text with $1..$n
  std::vector<std::string> params;    // bind name of $k at index k-1
  std::vector<std::string> returning; // output binds of RETURNING ... INTO
  StatementType type = StatementType::Unknown;
  bool ddl = false;          // implicit commit before and after
  bool locks_rows = false;   // a query with FOR UPDATE
  bool single_row = false;   // a query of DUAL alone: one row at most
  int32_t lock_wait_ms = -1; // FOR UPDATE WAIT n: how long a lock is waited for
  bool sets_transaction = false; // SET TRANSACTION
  bool snapshot_now = false;     // SET TRANSACTION whose reads are as of its own time
  // A PL/SQL block: `text` is the body of a PL/pgSQL function with one
  // INOUT parameter b<k> per bind params[k-1] (see plsql/block.h).
  bool plsql = false;
  bool autonomous = false; // runs in a transaction of its own
  // A block that only calls one routine ("BEGIN p(...); END;", perhaps
  // giving binds plain values after it and in a handler of every error):
  // the routine's catalogue name (parts joined by "."), so that the call
  // layer can run an autonomous routine in a transaction of its own.
  std::string call_target = {};
  std::string types = {}; // statements run before the block's function is made
  // A block that only runs one INSERT, UPDATE or DELETE, then maybe
  // commits: that statement's translation, so that the call layer can run
  // the block executed with an iteration count as one array execution.
  std::shared_ptr<const Translation> lone_dml = {};
  bool lone_dml_commits = false;
  // A block whose own WHEN OTHERS handler catches every error and only
  // hands SQLCODE and SQLERRM to binds (not autonomous), and those binds.
  bool every_error_handled = false;
  std::vector<std::string> handler_codes = {};
  std::vector<std::string> handler_messages = {};
  // Binds that are only ever whole arguments of routine calls.
  std::vector<BindArgument> bind_arguments = {};
  std::shared_ptr<const ValuesRow> values_row = {}; // an INSERT of one VALUES row
  // An INSERT without a column list: its target as PostgreSQL text and the
  // number of values it gives (-1 when a "*" leaves it to the tables read),
  // which the call layer checks against the target's visible columns.
  std::string insert_target = {};
  int32_t insert_values = -1;
  // When a "*" leaves the count to the tables read: the text before the
  // query and the query, so that the call layer can leave out the hidden
  // row ids that "*" brings along.
  std::string insert_head = {};
  std::string insert_query = {};
  // ALTER SESSION SET NLS_DATE_FORMAT: the format the session takes.
  std::string session_date_format = {};
  // ALTER SESSION SET NLS_TIMESTAMP_FORMAT / NLS_TIMESTAMP_TZ_FORMAT.
  std::string session_timestamp_format = {};
  std::string session_timestamp_tz_format = {};
};

struct TranslationError {
  int32_t code = 0;    // Oracle error number, e.g. 933
  std::string message; // "ORA-00933: SQL command not properly ended"
};

// Either a translation or an error (code 0 means success).
struct TranslationResult {
  Translation translation;
  TranslationError error;
  bool ok() const
  {
    return error.code == 0;
  }
};

TranslationResult translate(std::string_view oracle_sql);

// The INSERT of `row` repeated `rows` times: "head (row 1), (row 2), ...",
// where row r (from 0) takes parameters $(k + r * param_count + 1).
std::string values_rows_text(const ValuesRow &row, uint32_t rows, uint32_t param_count);

// Translations keyed by statement text; least recently used entries leave
// when the cache is full. Safe to share between threads.
class TranslationCache
{
public:
  explicit TranslationCache(std::size_t capacity = 1024);

  // A successful translation stays cached; an error is not cached.
  std::shared_ptr<const TranslationResult> get(std::string_view oracle_sql);

private:
  using Entry = std::pair<std::string, std::shared_ptr<const TranslationResult>>;

  std::size_t capacity_;
  std::mutex mutex_;
  std::list<Entry> order_; // most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

// The library-wide cache used by the call layer.
TranslationCache &shared_translation_cache();

} // namespace vlmoci::sql
