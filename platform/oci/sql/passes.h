// Rewrite passes of the translation, applied in order by `translate`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sql/token.h"
#include "sql/translate.h"

namespace vlmoci::sql
{

// Removes the "INTO :b, ..." of "RETURNING ... INTO" (RETURN too) and gives
// the output bind names in `outputs`. Returns an Oracle error or 0.
int strip_returning_into(Tokens &tokens, std::vector<std::string> &outputs);

// Old-style outer joins "(+)" into LEFT JOIN ... ON. Returns an Oracle
// error or 0.
int rewrite_outer_joins(Tokens &tokens);

// ROWNUM: "WHERE ROWNUM <= n" into a LIMIT (of the query, of the rows an
// aggregate reads, or of the rows UPDATE and DELETE change), ROWNUM in SET
// and in a select list into row numbers. Returns an Oracle error or 0.
int rewrite_rownum(Tokens &tokens, StatementType type);

// Oracle functions and pseudo-columns, DUAL, sequences, MINUS, '' as NULL,
// concatenation, names of subqueries in FROM, identifiers that PostgreSQL
// reserves.
Tokens rewrite_expressions(const Tokens &tokens);

// Binds that PostgreSQL cannot type, or types otherwise than Oracle, when
// a character value is bound (each used once): ":b IS [NOT] NULL" (DECODE
// against NULL becomes one) tests CAST(:b AS text); an operand of + - * /
// and the first argument of ROUND and TRUNC are read as a number (a DATE
// stays a DATE).
void type_untyped_binds(Tokens &tokens);

// The part of those that PL/SQL's own expressions need beside the block
// translator's: '' as NULL, NUMBER division, LIKE without an escape
// character, REPLACE, NVL2 and CAST to Oracle types. Names stay as written.
Tokens rewrite_plsql_expressions(const Tokens &tokens);

// The rewrites of a query, INSERT, UPDATE or DELETE (RETURNING ... INTO
// left as written); `locks_rows` tells whether it has FOR UPDATE. Returns
// an Oracle error or 0.
int rewrite_dml(Tokens &tokens, StatementType type, bool &locks_rows);

// MERGE: an Oracle "WHEN MATCHED THEN UPDATE SET ... WHERE c" as "WHEN
// MATCHED AND (c) THEN ...", SET and INSERT targets without table names.
void rewrite_merge(Tokens &tokens);

// SELECT ... FROM one table or subquery [START WITH s] CONNECT BY [NOCYCLE] c as a
// recursive WITH query: LEVEL, PRIOR and SYS_CONNECT_BY_PATH in the select
// list, rows in depth-first order unless ORDER BY says otherwise, a loop
// ORA-01436 (NOCYCLE leaves the looping row out); without START WITH every
// row is a root. "SELECT ... FROM DUAL CONNECT BY LEVEL <= n" as the rows
// 1 .. n. Other forms are left as written. Returns an Oracle error or 0.
int rewrite_connect_by(Tokens &tokens);

// Whether a translated query reads no table at its top level (a query of
// DUAL alone, whose FROM DUAL is gone) and has no set operation: it gives
// one row at most.
bool single_row_query(const Tokens &tokens);

// INSERT ALL / INSERT FIRST as data-modifying WITH queries over the
// subquery's rows. Returns an Oracle error or 0.
int rewrite_multi_table_insert(Tokens &tokens);

// CREATE/ALTER/DROP/TRUNCATE/ANALYZE/LOCK forms, column types and storage
// clauses. `extra` receives statements to run after the translated one.
// Returns an Oracle error or 0.
int rewrite_ddl(Tokens &tokens, std::vector<std::string> &extra);

// LOCK TABLE ... NOWAIT as a block that still refuses at once when another
// session holds a conflicting lock, but waits (within a bound) for the
// database's own workers, which give way to a waiting lock.
void lock_past_background_workers(Tokens &tokens);

// Spatial SQL: "MDSYS.PACKAGE.FUNCTION" as "package.function";
// "SDO_FILTER(g, w, ...) = 'TRUE'" (and SDO_ANYINTERACT) as an overlap of
// bounding boxes that a spatial index serves; "alias.column.SDO_GTYPE" as
// "(alias.column).sdo_gtype"; "TABLE(collection)" in FROM as unnest;
// "SDO_GEOMETRY(...)" and the other constructors in MDSYS.
void rewrite_spatial(Tokens &tokens);

// Whether a word names one of the MDSYS types (SDO_GEOMETRY ...).
bool is_mdsys_type_name(const Token &token);

// "CREATE INDEX i ON t(c) INDEXTYPE IS MDSYS.SPATIAL_INDEX" as the call that
// builds the spatial index; "... INDEXTYPE IS CTXSYS.CONTEXT
// [PARAMETERS('text')]" as the call that builds the text index, which
// keeps the parameters without reading them. Returns an Oracle error or 0
// (also for an index of no index type).
int rewrite_domain_index(Tokens &tokens);

// "CONTAINS (c, q) > 0" as the full-text match of column c (its 'simple'
// words) against the text query q read by oracompat.ctx_query.
void rewrite_contains(Tokens &tokens);

// Constants of the built-in packages (DBMS_LOCK.X_MODE, DBMS_PIPE.MAXWAIT)
// as calls of the functions that hold them.
void call_package_constants(Tokens &tokens);

// A top-level query of DUAL alone (no subquery, no INTO): names that are
// no keyword ("SELECT f FROM DUAL", "pkg.C_release") are routines called
// without "()", and get them.
void call_parameterless_routines(Tokens &tokens);

// "pkg.f" without "()" in a query or DML statement, where pkg names no
// table, alias or column of the statement and `names_other` (the block's
// variables, records and cursors) says no: a package function called
// without arguments, given "()".
void call_package_functions(Tokens &tokens,
                            const std::function<bool(const Token &)> &names_other = {});

// AGG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY ...): MIN and MAX as an
// ordered aggregate, others over the first rank's values; 933 for the
// form with OVER.
int rewrite_keep_aggregates(Tokens &tokens);

// The ORDER BY key [from, to) turned around (ASC NULLS LAST as DESC NULLS
// FIRST), appended to `out`.
void reversed_order_key(const Tokens &tokens, std::size_t from, std::size_t to, Tokens &out);

// A group function of group functions in a grouped query (MAX(SUM(x)) ...
// GROUP BY d) as the outer function over the grouped query.
void unnest_group_functions(Tokens &tokens);

// Oracle's aggregates and analytic functions in PostgreSQL's forms, group
// functions of group functions unnested first: AVG and the statistics in
// NUMBERs, GROUPING_ID, DISTINCT window aggregates, CUME_DIST and
// PERCENT_RANK, percentiles, "op ANY (list)" (sql/aggregates.cpp).
void rewrite_aggregates(Tokens &tokens);

// GROUP_ID() as the number of its row among the rows of the same group
// (repeated by GROUPING SETS, ROLLUP or CUBE), from 0.
void number_repeated_groups(Tokens &tokens);

// Literals Oracle does not mix: ORA-00932 for a character literal and a
// number as results of one CASE, ORA-01790 for them in one column of a set
// operation's branches; else 0.
int check_literal_types(const Tokens &tokens);

// A window "ORDER BY key RANGE ..." whose frame has an offset that is no
// INTERVAL: the key as oracompat.range_key(key), so that the offset counts
// days over a DATE key (numbers stay as they are).
void number_range_keys(Tokens &tokens);

// Oracle's dictionary views (USER_TABLES, ALL_INDEXES, V$VERSION ...)
// named in the compatibility schema that holds them.
void qualify_dictionary_views(Tokens &tokens);

// A select-list item ROWID or t.ROWID is named "ROWID": the call layer
// hides the row id column that "*" brings along, which is named "rowid".
void name_rowid_columns(Tokens &tokens);

// A query that locks the rows of one table also selects that table's row
// id (named "rowid", so the call layer hides it): LOB locators name it.
void select_locked_row_ids(Tokens &tokens);

// "BEGIN DBMS_STATS.p(...); END;" as a CALL statement; false when the block
// is anything else.
bool rewrite_dbms_stats_block(Tokens &tokens);

// The DBMS_UTILITY blocks run at connect (release and an integer
// parameter) as queries of compatibility functions; the block's output
// binds go to `outputs` and receive the query's columns. False when the
// block is anything else.
bool rewrite_dbms_utility_block(Tokens &tokens, std::vector<std::string> &outputs);

// The INSERT, UPDATE or DELETE of a block that runs only it: "[DECLARE
// PRAGMA AUTONOMOUS_TRANSACTION;] BEGIN statement; [COMMIT;] [EXCEPTION
// WHEN OTHERS THEN [ROLLBACK;] RAISE;] END;", as Oracle SQL; `commits`
// tells whether the block commits after it. Empty for any other block
// (an autonomous one that does not commit included).
std::string lone_dml(const Tokens &tokens, bool &commits);

// Whether a block (no declarations) ends in a WHEN OTHERS handler that only
// assigns SQLCODE and SQLERRM to binds; the binds given each (upper case).
bool every_error_handled(const Tokens &tokens, std::vector<std::string> &codes,
                         std::vector<std::string> &messages);

// Identifier as PostgreSQL must see it: plain upper-case quoted names
// unquoted, other quoted names as their catalogue names (`catalogue_case`)
// in quotes, names PostgreSQL reserves or that hold '#' quoted in lower case.
Token postgres_identifier(const Token &token);
// The name a PostgreSQL catalog holds for an identifier token.
std::string catalog_name(const Token &token);
// The identifier token as PostgreSQL text (quoted where it must be).
std::string sql_name(const Token &token);

// The single VALUES row of an INSERT whose binds are numbered, when every
// parameter stands in it; null otherwise.
std::shared_ptr<const ValuesRow> values_row_of(const Tokens &tokens);

// An INSERT without a column list: its target (as PostgreSQL text) and the
// number of values its VALUES row or select list gives (-1 for a "*", with
// the text before the query and the query).
void note_insert_width(const Tokens &tokens, Translation &out);

// CREATE [OR REPLACE] [PUBLIC] SYNONYM and DROP [PUBLIC] SYNONYM as calls
// of the procedures that keep synonyms. Returns -1 for other statements,
// else an Oracle error or 0.
int rewrite_synonym_ddl(Tokens &tokens);
// The closing clause of a view's query: CHECK OPTION loses its CONSTRAINT
// name, READ ONLY goes (true: wrap the rewritten query, which makes the
// view refuse DML).
bool take_view_clauses(Tokens &query);
void wrap_read_only_view(Tokens &query);
// COMMENT ON TABLE name IS 'text' as a call that also takes a view's name
// (PostgreSQL has COMMENT ON VIEW for those); false when not that form.
bool rewrite_table_comment(Tokens &tokens);
// CREATE SEQUENCE options (from `from`): ORA-04013 when CYCLE goes round
// in fewer values than the cache (20 unless given) holds; else 0.
int sequence_cycle_error(const Tokens &tokens, std::size_t from);
// CREATE or ALTER SEQUENCE options (from `from`) Oracle refuses: START WITH
// in ALTER (ORA-02283), a CACHE below 2 (ORA-04010), an INCREMENT wider
// than the range (ORA-04005); else 0.
int sequence_clause_error(const Tokens &tokens, std::size_t from, bool altering);

// A sequence's NEXTVAL or CURRVAL where Oracle refuses it (ORA-02287): in a
// view's query, a subquery (but an INSERT's), a query's clause other than
// its select list (an INSERT's query aside), a query with DISTINCT, GROUP
// BY, ORDER BY or a set operator; else 0.
int check_sequence_places(const Tokens &tokens, StatementType type, bool in_view);

// A sequence's value in a column's DEFAULT: ORA-00984; else 0.
int check_sequence_defaults(const Tokens &tokens);

// SET TRANSACTION as PostgreSQL takes it: without NAME 'text', SERIALIZABLE
// and READ ONLY as REPEATABLE READ. Sets `snapshot` when the transaction
// reads one snapshot, which Oracle takes at the SET TRANSACTION. False
// when the statement is not SET TRANSACTION.
bool rewrite_set_transaction(Tokens &tokens, bool &snapshot);

// COMMIT [WORK] COMMENT 'text' as COMMIT [WORK]: the comment is kept only
// for in-doubt distributed transactions, which PostgreSQL has none of.
void drop_commit_comment(Tokens &tokens);
// Oracle's constraint states (ENABLE, DISABLE, [NO]VALIDATE, [NO]RELY):
// dropped from a constraint or column definition, the constraint staying in
// force; with `not_valid` a NOVALIDATE CHECK or foreign key added to a table
// leaves its rows unchecked (NOT VALID).
bool is_constraint_state(const Token &token);
void drop_constraint_states(Tokens &element, bool not_valid);
// For CREATE TABLE `table` AS the query starting at `query`: a statement
// giving the new table's columns the recorded Oracle types (FLOAT, RAW(n),
// BLOB, ...) of the same-named columns of the tables the query reads, and
// NUMBER to its integer and floating-point columns, CHAR(n) to a column of
// a character literal and VARCHAR2 to other character expressions; empty
// when the query has no FROM.
std::string take_query_column_types(const std::string &table, const Tokens &tokens,
                                    std::size_t query);
// The name of the first call of a function Oracle added after 9i (REGEXP_...),
// which such SQL does not know (ORA-00904); else empty.
std::string later_function(const Tokens &tokens);
// Whether a call of CONCAT or NVL has other than two arguments (ORA-00909).
bool wrong_argument_count(const Tokens &tokens);

// A select-list item of + and - over a term that surely is a TIMESTAMP
// (SYSTIMESTAMP, a TIMESTAMP literal, TO_TIMESTAMP, FROM_TZ, ...), or such
// a term alone, as oracompat.typed_datetime(item): a TIMESTAMP [WITH TIME
// ZONE] or the INTERVAL DAY TO SECOND of a difference, not a DATE or days.
void type_datetime_items(Tokens &tokens);

// "TO SECOND(n)" of n >= 6 (PostgreSQL keeps six digits) as "TO SECOND":
// the modifier of DAY TO SECOND(6) marks the difference of two timestamps.
void drop_full_second_fractions(Tokens &tokens);

// "x AT TIME ZONE z" as "CAST(x AS timestamptz) AT TIME ZONE
// oracompat.zone_setting(z)" (a TIMESTAMP is the session's local time, an
// offset is Oracle's), "x AT LOCAL" as one of the session's zone.
void rewrite_at_time_zone(Tokens &tokens);

// EXTRACT(field FROM x) of a date or time field from an x that surely is a
// TIMESTAMP WITH TIME ZONE (SYSTIMESTAMP, CURRENT_TIMESTAMP, FROM_TZ,
// TO_TIMESTAMP_TZ) as EXTRACT(field FROM SYS_EXTRACT_UTC(x)): in UTC.
void extract_in_utc(Tokens &tokens);

// Query forms Oracle refuses: ORA-00935 for a group function nested three
// deep, ORA-25154 for a column of a JOIN's USING list qualified, ORA-03001
// for a NATURAL JOIN of two operands that bring their row ids (tables,
// subqueries of "*"), ORA-30485 for a window of ROWS or RANGE, or of a
// ranking or offset function, without ORDER BY, ORA-00947 (ORA-00913) for
// "SET (a, b) = (SELECT ...)" of fewer (more) values than columns; else 0.
int check_query_forms(const Tokens &tokens);
// "SELECT UNIQUE" as "SELECT DISTINCT".
void select_unique_as_distinct(Tokens &tokens);
// INSERT INTO (SELECT cols FROM t ...), UPDATE (SELECT ... FROM t WHERE c)
// and DELETE FROM (SELECT ... FROM t WHERE c) as the statement on t (c
// joining the statement's own condition; INSERT takes the columns).
void rewrite_dml_on_subqueries(Tokens &tokens, StatementType type);
// A number alone as a GROUP BY item is a constant (PostgreSQL would read
// a select-list position): "(n + 0)".
void group_by_numbers_as_constants(Tokens &tokens);

// CREATE [OR REPLACE] TYPE t AS OBJECT (...), AS TABLE OF type, AS
// VARRAY(n) OF type as a composite type or a domain over an array, with
// the constructor t(...); DROP TYPE t [FORCE]. Returns -1 for other
// statements, else an Oracle error or 0.
int rewrite_type_ddl(Tokens &tokens);

// "alias.column.attribute" of an object column as "(alias.column).attribute";
// CAST(MULTISET(query) AS t) as CAST(ARRAY(query) AS t).
void rewrite_object_attributes(Tokens &tokens);

} // namespace vlmoci::sql
