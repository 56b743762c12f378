#include "plsql/dynamic_sql.h"

#include <set>
#include <vector>

#include "sql/token.h"

namespace vlmoci::plsql
{
namespace
{

// "commit" or "rollback" for COMMIT [WORK] or ROLLBACK [WORK] alone, else
// empty.
std::string transaction_end(std::string_view oracle_sql)
{
  sql::Tokens tokens;
  if (sql::tokenize(oracle_sql, tokens).code != 0)
    return {};
  std::vector<const sql::Token *> code;
  for (const sql::Token &t : tokens) {
    if (!t.is_comment())
      code.push_back(&t);
  }
  if (code.empty() || code.size() > 2 || (code.size() == 2 && !code[1]->is("WORK")))
    return {};
  if (code[0]->is("COMMIT"))
    return "commit";
  if (code[0]->is("ROLLBACK"))
    return "rollback";
  return {};
}

// Oracle binds the USING values of an SQL text by position: a placeholder
// named twice takes two values. The text with every placeholder numbered
// in order, or empty when no name repeats.
std::string positional_binds(std::string_view oracle_sql)
{
  sql::Tokens tokens;
  if (sql::tokenize(oracle_sql, tokens).code != 0)
    return {};
  std::set<std::string> names;
  bool repeated = false;
  std::size_t position = 0;
  for (sql::Token &t : tokens) {
    if (t.kind == sql::TokenKind::Bind) {
      repeated = !names.insert(t.text).second || repeated;
      t.text = "VLM_" + std::to_string(++position);
    }
  }
  return repeated ? sql::render_as_written(tokens) : std::string();
}

// The mark that ends the caller's transaction when its block returns.
std::string end_mark(const std::string &how)
{
  return "SELECT oracompat.end_transaction('" + how + "')";
}

// An INSERT without a column list checks, with each row, that its values
// fill exactly the target's columns (PostgreSQL would leave the last ones
// NULL, or fill the hidden row id): a RETURNING item, so that the text
// stays one statement. Empty for other statements and for one that
// returns values itself.
std::string insert_width_check(const sql::Translation &t)
{
  if (t.insert_values < 0 || t.insert_target.empty())
    return {};
  std::string upper = sql::upper(t.text);
  if (upper.find("RETURNING") != std::string::npos)
    return {};
  return " RETURNING oracompat.check_insert_width(" + sql::quote_literal(t.insert_target) + ", " +
         std::to_string(t.insert_values) + ")";
}

} // namespace

sql::TranslationError dynamic_statement(std::string_view oracle_sql, std::string &out)
{
  if (oracle_sql.empty())
    return {kNullDynamicStatementCode, kNullDynamicStatement};
  if (std::string end = transaction_end(oracle_sql); !end.empty()) {
    out = end_mark(end);
    return {};
  }
  const std::string commit_mark = end_mark("commit");
  sql::TranslationResult result = sql::translate(oracle_sql);
  if (!result.ok())
    return result.error;
  if (!result.translation.plsql) {
    if (std::string numbered = positional_binds(oracle_sql); !numbered.empty())
      result = sql::translate(numbered);
    if (!result.ok())
      return result.error;
  }
  const sql::Translation &t = result.translation;
  if (!t.plsql) {
    out = t.text + insert_width_check(t);
    // DDL commits, as a top-level one does: when the block returns.
    if (t.ddl)
      out += ";\n" + commit_mark;
    return {};
  }
  if (!t.params.empty() || t.autonomous) {
    return {3001, std::string("ORA-03001: unimplemented feature: ") +
                      (t.autonomous ? "an autonomous block" : "a block with binds") +
                      " run by EXECUTE IMMEDIATE"};
  }
  out = t.types + "DO " + sql::dollar_quote(t.text, "vlm_block");
  return {};
}

} // namespace vlmoci::plsql
