#include "sql/ddl_lock_check.h"

#include <vector>

#include "sql/token.h"

namespace vlmoci::sql
{
namespace
{

// The catalogue name of one part of a name, quoted for PostgreSQL.
std::string catalogue_part(const Token &token)
{
  switch (token.kind) {
  case TokenKind::Word:
    return quote_identifier(catalogue_case(upper(token.text)));
  case TokenKind::QuotedName:
    return quote_identifier(catalogue_case(token.text));
  case TokenKind::PostgresName:
    return quote_identifier(token.text);
  default:
    return {};
  }
}

// "name" or "schema.name" starting at words[i]; empty when none stands there.
std::string dotted_name(const Tokens &words, std::size_t i)
{
  if (i >= words.size())
    return {};
  std::string name = catalogue_part(words[i]);
  if (name.empty())
    return {};
  if (i + 2 < words.size() && words[i + 1].is_symbol(".")) {
    const std::string second = catalogue_part(words[i + 2]);
    if (second.empty())
      return {};
    name += "." + second;
  }
  return name;
}

} // namespace

std::string ddl_lock_target(std::string_view oracle_text)
{
  Tokens tokens;
  if (tokenize(oracle_text, tokens).code != 0)
    return {};
  Tokens words;
  for (Token &token : tokens) {
    if (!token.is_comment())
      words.push_back(std::move(token));
  }
  auto at = [&](std::size_t i, std::string_view word) {
    return i < words.size() && words[i].is(word);
  };
  if ((at(0, "DROP") || at(0, "ALTER") || at(0, "TRUNCATE")) && at(1, "TABLE"))
    return dotted_name(words, 2);
  if (at(0, "DROP") && at(1, "INDEX"))
    return dotted_name(words, 2);
  if (at(0, "RENAME"))
    return dotted_name(words, 1);
  if (at(0, "CREATE")) {
    std::size_t i = 1;
    if (at(i, "UNIQUE") || at(i, "BITMAP"))
      ++i;
    if (!at(i, "INDEX"))
      return {};
    // CREATE INDEX name ON table: the name may be qualified.
    for (i += 2; i < words.size() && !at(i, "ON"); ++i) {
    }
    return dotted_name(words, i + 1);
  }
  return {};
}

std::string ddl_lock_check(std::string_view oracle_text)
{
  const std::string target = ddl_lock_target(oracle_text);
  if (target.empty())
    return {};
  // A table, or the table of an index. Locks of other client sessions
  // only: the database's own workers give way by themselves. A read lock
  // counts when its session sits idle in its transaction (a cursor left
  // open): the DDL would wait for that session's next call.
  //
  // Reading the server's lock table costs a scan of every session; a table
  // nobody holds at all is found free sooner by locking it without waiting
  // in a block that then fails on purpose, which gives the lock back.
  const std::string body =
      "DECLARE target oid := to_regclass(" + quote_literal(target) +
      ")::oid; "
      "BEGIN IF (SELECT relkind FROM pg_class WHERE oid = target) IN ('r', 'p') THEN "
      "BEGIN EXECUTE format('LOCK TABLE ONLY %s IN ACCESS EXCLUSIVE MODE NOWAIT', "
      "target::regclass); RAISE SQLSTATE 'VLMFR'; "
      "EXCEPTION WHEN SQLSTATE 'VLMFR' THEN RETURN; WHEN OTHERS THEN NULL; END; END IF; "
      "IF EXISTS (SELECT 1 FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
      "WHERE l.locktype = 'relation' AND l.granted AND l.pid <> pg_backend_pid() "
      "AND a.backend_type = 'client backend' "
      "AND (l.mode <> 'AccessShareLock' OR a.state LIKE 'idle in transaction%') "
      "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
      "AND l.relation IN (SELECT target UNION ALL SELECT indrelid FROM pg_index "
      "WHERE indexrelid = target)) "
      "THEN RAISE EXCEPTION 'resource busy' USING ERRCODE = '55P03'; END IF; END";
  return "DO " + dollar_quote(body, "vlm_ddl_lock") + "; ";
}

} // namespace vlmoci::sql
