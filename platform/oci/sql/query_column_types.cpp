#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool ends_from(const Token &t)
{
  for (const char *w : {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING", "UNION",
                        "INTERSECT", "MINUS"}) {
    if (t.is(w))
      return true;
  }
  return false;
}

// The dotted name starting at k, as PostgreSQL reads it; empty when none.
std::string dotted_name(const Tokens &tokens, std::size_t k, std::size_t end)
{
  std::string name;
  for (k = next_code(tokens, k); k < end; k = next_code(tokens, k + 1)) {
    if (tokens[k].is_symbol("."))
      name += '.';
    else if (is_name(tokens[k]) && tokens[k].kind != TokenKind::String &&
             (name.empty() || name.back() == '.'))
      name += sql_name(tokens[k]);
    else
      break;
  }
  return name;
}

// The characters of a plain character literal ('it''s' has 4); -1 for
// another token.
int literal_length(const Token &t)
{
  if (t.kind != TokenKind::String || t.text.size() < 3 || t.text.front() != '\'')
    return -1;
  int length = 0;
  for (std::size_t k = 1; k + 1 < t.text.size(); ++k) {
    if (t.text[k] == '\'' && t.text[k + 1] == '\'')
      ++k;
    if ((static_cast<unsigned char>(t.text[k]) & 0xC0) != 0x80)
      ++length;
  }
  return length;
}

// "ARRAY[positions]::int[], ARRAY[lengths]::int[]" of the select-list
// items (from 1) that are a character literal alone, with an alias or not.
std::string literal_items(const Tokens &tokens, std::size_t query, std::size_t from)
{
  std::size_t k = next_code(tokens, query);
  std::string positions, lengths;
  if (k < from && tokens[k].is("SELECT")) {
    std::size_t first = next_code(tokens, k + 1);
    if (first < from && (tokens[first].is("DISTINCT") || tokens[first].is("UNIQUE") || tokens[first].is("ALL")))
      first = first + 1;
    int position = 0;
    for (auto [b, e] : split_commas(tokens, first, from)) {
      ++position;
      std::size_t item = next_code(tokens, b);
      std::size_t after = next_code(tokens, item + 1);
      if (after < e && tokens[after].is("AS"))
        after = next_code(tokens, after + 1);
      if (after < e && is_name(tokens[after]) && tokens[after].kind != TokenKind::String)
        after = next_code(tokens, after + 1);
      const int length = item < e ? literal_length(tokens[item]) : -1;
      if (length <= 0 || after < e)
        continue;
      positions += (positions.empty() ? "" : ",") + std::to_string(position);
      lengths += (lengths.empty() ? "" : ",") + std::to_string(length);
    }
  }
  return "ARRAY[" + positions + "]::int[], ARRAY[" + lengths + "]::int[]";
}

} // namespace

std::string take_query_column_types(const std::string &table, const Tokens &tokens,
                                    std::size_t query)
{
  std::size_t from = find_top_level(tokens, query, tokens.size(), "FROM");
  if (from >= tokens.size())
    return {};
  std::size_t end = from + 1;
  while (end < tokens.size() && !(ends_from(tokens[end]) && end == next_code(tokens, end)))
    end = tokens[end].is_symbol("(") ? matching_paren(tokens, end) + 1 : end + 1;
  end = std::min(end, tokens.size());
  std::string sources;
  auto add = [&](std::size_t k) {
    if (std::string name = dotted_name(tokens, k, end); !name.empty() && !upper(name).ends_with("DUAL"))
      sources += (sources.empty() ? "" : ",") + quote_literal(name);
  };
  for (auto [b, e] : split_commas(tokens, from + 1, end)) {
    add(b);
    for (std::size_t k = b; k < e; ++k) {
      if (tokens[k].is("JOIN"))
        add(k + 1);
      if (tokens[k].is_symbol("("))
        k = matching_paren(tokens, k);
    }
  }
  return "SELECT oracompat.take_column_types(" + quote_literal(table) + "::regclass, ARRAY[" +
         sources + "]::text[], " + literal_items(tokens, query, from) + ")";
}

} // namespace vlmoci::sql
