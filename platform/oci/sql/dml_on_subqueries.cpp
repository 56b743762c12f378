// INSERT INTO (subquery), UPDATE (subquery) and DELETE FROM (subquery) of
// one table as the same statement on that table.
#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

struct Subquery {
  Tokens table;          // [schema .] name
  const Token *alias = nullptr;
  Range where{0, 0};     // its condition, empty without one
  std::vector<Token> columns;  // the columns it selects; empty for "*"
};

bool same_name(const Token &a, const Token &b)
{
  return catalog_name(a) == catalog_name(b);
}

std::vector<std::size_t> code_in(const Tokens &tokens, std::size_t from, std::size_t to)
{
  std::vector<std::size_t> code;
  for (std::size_t k = next_code(tokens, from); k < to; k = next_code(tokens, k + 1))
    code.push_back(k);
  return code;
}

// "SELECT columns FROM [schema.]table [alias] [WHERE c]" between the
// parentheses; false for any other query.
bool read_subquery(const Tokens &tokens, std::size_t open, std::size_t close, Subquery &out)
{
  std::size_t select = next_code(tokens, open + 1);
  if (select >= close || !tokens[select].is("SELECT"))
    return false;
  for (const char *w : {"GROUP", "HAVING", "UNION", "MINUS", "INTERSECT", "EXCEPT", "CONNECT",
                        "START", "ORDER", "JOIN", "DISTINCT", "UNIQUE", "WITH"}) {
    if (find_top_level(tokens, select, close, w) < close)
      return false;
  }
  std::size_t from = find_top_level(tokens, select, close, "FROM");
  std::size_t where = find_top_level(tokens, from, close, "WHERE");
  if (from >= close)
    return false;
  auto item = code_in(tokens, from + 1, where);
  std::size_t alias_at = item.size();
  if (item.size() == 2 || item.size() == 4)
    alias_at = item.size() - 1;
  std::size_t name_end = alias_at;
  if (name_end == 3 && !tokens[item[1]].is_symbol("."))
    return false;
  if (name_end != 1 && name_end != 3)
    return false;
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (i == 1 && name_end == 3)
      continue;
    if (!is_name(tokens[item[i]]) || tokens[item[i]].is("WHERE"))
      return false;
  }
  for (std::size_t i = 0; i < name_end; ++i)
    out.table.push_back(tokens[item[i]]);
  out.alias = alias_at < item.size() ? &tokens[item[alias_at]] : nullptr;
  if (where < close)
    out.where = {where + 1, close};
  for (auto [b, e] : split_commas(tokens, select + 1, from)) {
    auto parts = code_in(tokens, b, e);
    const bool plain = parts.size() == 1 || (parts.size() == 3 && tokens[parts[1]].is_symbol("."));
    if (!plain)
      return false;
    const Token &last = tokens[parts.back()];
    if (last.is_symbol("*")) {
      if (split_commas(tokens, select + 1, from).size() != 1)
        return false;
      continue;
    }
    if (!is_name(last))
      return false;
    out.columns.push_back(last);
  }
  return true;
}

// The tokens [from, to) with "outer.c" read as "inner.c".
void append_renamed(Tokens &out, const Tokens &tokens, std::size_t from, std::size_t to,
                    const Token *outer, const Token &inner)
{
  for (std::size_t k = from; k < to; ++k) {
    std::size_t dot = next_code(tokens, k + 1);
    if (outer && is_name(tokens[k]) && same_name(tokens[k], *outer) && dot < to &&
        tokens[dot].is_symbol(".")) {
      Token renamed = inner;
      renamed.space = tokens[k].space;
      out.push_back(renamed);
      continue;
    }
    out.push_back(tokens[k]);
  }
}

void append_spaced(Tokens &out, const Tokens &tokens, std::size_t from, std::size_t to)
{
  std::size_t first = out.size();
  out.insert(out.end(), tokens.begin() + at(from), tokens.begin() + at(to));
  if (first < out.size() && out[first].space.empty())
    out[first].space.assign(1, ' ');
}

} // namespace

void rewrite_dml_on_subqueries(Tokens &tokens, StatementType type)
{
  if (type != StatementType::Insert && type != StatementType::Update &&
      type != StatementType::Delete)
    return;
  std::size_t verb = next_code(tokens, 0);
  std::size_t open = next_code(tokens, verb + 1);
  if (open < tokens.size() && (tokens[open].is("INTO") || tokens[open].is("FROM")))
    open = next_code(tokens, open + 1);
  if (open >= tokens.size() || !tokens[open].is_symbol("("))
    return;
  std::size_t close = matching_paren(tokens, open);
  Subquery sub;
  if (close >= tokens.size() || !read_subquery(tokens, open, close, sub))
    return;
  if (find_top_level(tokens, close + 1, tokens.size(), "RETURNING") < tokens.size())
    return;
  std::size_t after = next_code(tokens, close + 1);
  const Token *outer = nullptr;
  if (after < tokens.size() && is_name(tokens[after]) && !tokens[after].is("SET") &&
      !tokens[after].is("WHERE") && !tokens[after].is("VALUES") && !tokens[after].is("SELECT")) {
    outer = &tokens[after];
    after = next_code(tokens, after + 1);
  }
  const Token &inner = sub.alias ? *sub.alias : sub.table.back();

  Tokens out(tokens.begin(), tokens.begin() + at(open));
  append_spaced(out, sub.table, 0, sub.table.size());
  if (sub.alias)
    out.push_back(*sub.alias);
  if (type == StatementType::Insert) {
    // The subquery's columns unless the statement names its own.
    if ((after >= tokens.size() || !tokens[after].is_symbol("(")) && !sub.columns.empty()) {
      out.push_back(symbol("(", " "));
      for (std::size_t c = 0; c < sub.columns.size(); ++c) {
        if (c > 0)
          out.push_back(symbol(","));
        Token column = sub.columns[c];
        column.space = c > 0 ? " " : "";
        out.push_back(column);
      }
      out.push_back(symbol(")"));
    }
    append_spaced(out, tokens, after, tokens.size());
    tokens = std::move(out);
    return;
  }
  std::size_t where = find_top_level(tokens, after, tokens.size(), "WHERE");
  append_renamed(out, tokens, after, where, outer, inner);
  if (where < tokens.size() || sub.where.second > sub.where.first) {
    out.push_back(word("WHERE"));
    if (sub.where.second > sub.where.first) {
      out.push_back(symbol("(", " "));
      append_spaced(out, tokens, sub.where.first, sub.where.second);
      out.push_back(symbol(")"));
    }
    if (where < tokens.size()) {
      if (sub.where.second > sub.where.first)
        out.push_back(word("AND"));
      out.push_back(symbol("(", " "));
      std::size_t first = out.size();
      append_renamed(out, tokens, where + 1, tokens.size(), outer, inner);
      if (first < out.size())
        out[first].space.clear();
      out.push_back(symbol(")"));
    }
  }
  tokens = std::move(out);
}

} // namespace vlmoci::sql
