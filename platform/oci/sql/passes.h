// Rewrite passes of the translation, applied in order by `translate`.
#pragma once

#include <string>
#include <vector>

#include "sql/token.h"
#include "sql/translate.h"

namespace vlmoci::sql {

// Removes "RETURNING ... INTO :b, ..." bind list (RETURN too) and returns
// the output bind names in `outputs`. Returns an Oracle error or 0.
int strip_returning_into(Tokens& tokens, std::vector<std::string>& outputs);

// Old-style outer joins "(+)" into LEFT JOIN ... ON. Returns an Oracle
// error or 0.
int rewrite_outer_joins(Tokens& tokens);

// ROWNUM: "WHERE ROWNUM <= n" into LIMIT, "SET x = ROWNUM" and ROWNUM in
// a select list into row numbers. Returns an Oracle error or 0.
int rewrite_rownum(Tokens& tokens, StatementType type);

// Oracle functions and pseudo-columns, DUAL, sequences, MINUS, '' as NULL,
// FOR UPDATE, identifiers that PostgreSQL reserves.
Tokens rewrite_expressions(const Tokens& tokens);

// CREATE/ALTER/DROP/TRUNCATE/ANALYZE/LOCK forms, column types and storage
// clauses. `extra` receives statements to run after the translated one.
// Returns an Oracle error or 0.
int rewrite_ddl(Tokens& tokens, std::vector<std::string>& extra);

// A block calling DBMS_STATS procedures only, as CALL statements; false
// when the block is anything else.
bool rewrite_dbms_stats_block(Tokens& tokens);

// Identifier as PostgreSQL must see it: plain upper-case quoted names
// unquoted, names PostgreSQL reserves quoted in lower case.
Token postgres_identifier(const Token& token);
// The name a PostgreSQL catalog holds for an identifier token.
std::string catalog_name(const Token& token);

}  // namespace vlmoci::sql
