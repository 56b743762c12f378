#include "plsql/lob_locators.h"

#include <vector>

#include "sql/passes.h"

namespace vlmoci::plsql
{
namespace
{

bool names_variable(const sql::Token &t, const std::set<std::string> &variables)
{
  return t.kind == sql::TokenKind::Word && variables.count(sql::upper(t.text)) != 0;
}

bool is_dbms_lob_call(const sql::Tokens &tokens, std::size_t from, std::size_t end)
{
  return from + 3 < end && tokens[from].is("DBMS_LOB") && tokens[from + 1].is_symbol(".") &&
         tokens[from + 3].is_symbol("(");
}

// The code tokens of [from, to), comments left out.
std::vector<std::size_t> code_of(const sql::Tokens &tokens, std::size_t from, std::size_t to)
{
  std::vector<std::size_t> code;
  for (std::size_t k = sql::next_code(tokens, from); k < to; k = sql::next_code(tokens, k + 1))
    code.push_back(k);
  return code;
}

} // namespace

std::string lob_row_variable(const std::string &variable)
{
  return "vlm_lob_row_" + sql::lower(variable);
}

bool is_lob_type(const sql::Tokens &tokens, std::size_t from, std::size_t to)
{
  return to == from + 1 &&
         (tokens[from].is("CLOB") || tokens[from].is("NCLOB") || tokens[from].is("BLOB"));
}

std::string locate_lob_rows(sql::Tokens &statement, const std::set<std::string> &lob_variables)
{
  const std::size_t size = statement.size();
  if (lob_variables.empty() || size == 0 || !statement[0].is("SELECT"))
    return {};
  const std::size_t into = sql::find_top_level(statement, 1, size, "INTO");
  const std::size_t from = sql::find_top_level(statement, 1, size, "FROM");
  const std::size_t for_word = sql::find_top_level(statement, 1, size, "FOR");
  if (into >= from || from >= size || for_word >= size) {
    return {};
  }
  const std::size_t update = sql::next_code(statement, for_word + 1);
  if (update >= size || !statement[update].is("UPDATE"))
    return {};
  // FROM table [alias] up to WHERE or FOR: one table, no join.
  std::size_t table_end = sql::find_top_level(statement, from + 1, for_word, "WHERE");
  if (table_end > for_word)
    table_end = for_word;
  const std::vector<std::size_t> table = code_of(statement, from + 1, table_end);
  std::string table_name;
  std::size_t name_parts = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const sql::Token &t = statement[table[k]];
    if (k % 2 == 1 && t.is_symbol(".")) {
      table_name += '.';
    } else if (k % 2 == 0 && sql::is_name(t)) {
      if (k > 0 && !statement[table[k - 1]].is_symbol("."))
        break;
      table_name += sql::sql_name(t);
      name_parts = k + 1;
    } else {
      break;
    }
  }
  if (name_parts == 0 || name_parts + 1 < table.size() || (name_parts != 1 && name_parts != 3))
    return {};
  std::string alias;
  if (name_parts < table.size()) {
    const sql::Token &a = statement[table[name_parts]];
    if (a.kind != sql::TokenKind::Word)
      return {};
    alias = sql::upper(a.text);
  }
  const std::string table_last = sql::upper(statement[table[name_parts - 1]].text);
  const auto items = sql::split_commas(statement, 1, into);
  const auto variables = sql::split_commas(statement, into + 1, from);
  if (items.size() != variables.size())
    return {};
  std::string after;
  sql::Tokens more_items, more_variables;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::vector<std::size_t> variable =
        code_of(statement, variables[k].first, variables[k].second);
    if (variable.size() != 1 || !names_variable(statement[variable[0]], lob_variables))
      continue;
    const std::vector<std::size_t> item = code_of(statement, items[k].first, items[k].second);
    std::size_t column;
    if (item.size() == 1) {
      column = item[0];
    } else if (item.size() == 3 && statement[item[1]].is_symbol(".") &&
               statement[item[0]].kind == sql::TokenKind::Word &&
               (sql::upper(statement[item[0]].text) == (alias.empty() ? table_last : alias))) {
      column = item[2];
    } else {
      continue;
    }
    if (!sql::is_name(statement[column]) || statement[column].is("ROWID"))
      continue;
    const std::string companion = lob_row_variable(statement[variable[0]].text);
    more_items.push_back(sql::symbol(","));
    more_items.push_back(sql::word(alias.empty() ? "ROWID" : alias + ".ROWID"));
    more_variables.push_back(sql::symbol(","));
    more_variables.push_back(sql::word(companion));
    after += " " + companion + " := " +
             sql::quote_literal(table_name + "\n" + sql::sql_name(statement[column]) + "\n") +
             " || " + companion + ";";
  }
  if (after.empty())
    return {};
  statement.insert(statement.begin() + sql::at(from), more_variables.begin(), more_variables.end());
  statement.insert(statement.begin() + sql::at(into), more_items.begin(), more_items.end());
  return after;
}

std::string written_lob(const sql::Tokens &tokens, std::size_t from, std::size_t end,
                        const std::set<std::string> &lob_variables)
{
  if (!is_dbms_lob_call(tokens, from, end))
    return {};
  const sql::Token &member = tokens[from + 2];
  if (!(member.is("APPEND") || member.is("COPY") || member.is("ERASE") || member.is("TRIM") ||
        member.is("WRITE") || member.is("WRITEAPPEND"))) {
    return {};
  }
  const std::size_t close = sql::matching_paren(tokens, from + 3);
  if (close >= end)
    return {};
  const auto arguments = sql::split_commas(tokens, from + 4, close);
  if (arguments.empty())
    return {};
  const std::vector<std::size_t> first = code_of(tokens, arguments[0].first, arguments[0].second);
  if (first.size() != 1 || !names_variable(tokens[first[0]], lob_variables))
    return {};
  return sql::upper(tokens[first[0]].text);
}

std::string lob_write_back(const std::string &variable)
{
  return " CALL oracompat.lob_write_back(" + lob_row_variable(variable) + ", " +
         sql::lower(variable) + ");";
}

std::string lob_row_resets(const sql::Tokens &tokens, std::size_t from, std::size_t end,
                           const std::set<std::string> &lob_variables)
{
  if (lob_variables.empty() || from >= end)
    return {};
  std::set<std::string> reset;
  const bool dbms_lob = is_dbms_lob_call(tokens, from, end);
  if (names_variable(tokens[from], lob_variables) && from + 1 < end &&
      tokens[from + 1].is_symbol(":="))
    reset.insert(sql::upper(tokens[from].text));
  if (dbms_lob &&
      (tokens[from + 2].is("CREATETEMPORARY") || tokens[from + 2].is("FREETEMPORARY"))) {
    const std::size_t close = sql::matching_paren(tokens, from + 3);
    const auto arguments = sql::split_commas(tokens, from + 4, std::min(close, end));
    if (!arguments.empty()) {
      const std::vector<std::size_t> first =
          code_of(tokens, arguments[0].first, arguments[0].second);
      if (first.size() == 1 && names_variable(tokens[first[0]], lob_variables))
        reset.insert(sql::upper(tokens[first[0]].text));
    }
  }
  // INTO lists (of SELECT, FETCH, RETURNING, EXECUTE IMMEDIATE) and OUT binds.
  bool into = false;
  for (std::size_t k = from; k < end; ++k) {
    const sql::Token &t = tokens[k];
    if (t.is("INTO"))
      into = !(k > from && (tokens[k - 1].is("INSERT") || tokens[k - 1].is("MERGE")));
    else if (t.is("FROM") || t.is("WHERE") || t.is("USING"))
      into = false;
    const bool member =
        (k > from && tokens[k - 1].is_symbol(".")) || (k + 1 < end && tokens[k + 1].is_symbol("."));
    if (names_variable(t, lob_variables) && !member &&
        (into || (k > from && tokens[k - 1].is("OUT"))))
      reset.insert(sql::upper(t.text));
  }
  // A whole argument of a called procedure other than DBMS_LOB's may be IN OUT.
  std::size_t open = from;
  while (open < end && (sql::is_name(tokens[open]) || tokens[open].is_symbol(".")) &&
         (open == from || sql::is_name(tokens[open]) != sql::is_name(tokens[open - 1])))
    ++open;
  if (!dbms_lob && open > from && open < end && tokens[open].is_symbol("(")) {
    const std::size_t close = sql::matching_paren(tokens, open);
    if (close < end) {
      for (const auto &argument : sql::split_commas(tokens, open + 1, close)) {
        std::vector<std::size_t> code = code_of(tokens, argument.first, argument.second);
        if (code.size() == 3 && tokens[code[1]].is_symbol("=>")) // name => v
          code.erase(code.begin(), code.begin() + 2);
        if (code.size() == 1 && names_variable(tokens[code[0]], lob_variables))
          reset.insert(sql::upper(tokens[code[0]].text));
      }
    }
  }
  std::string out;
  for (const std::string &v : reset)
    out += " " + lob_row_variable(v) + " := NULL;";
  return out;
}

} // namespace vlmoci::plsql
