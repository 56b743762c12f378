// The target and the number of values of an INSERT without a column list.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The number of select-list items of the query starting at `select`, or -1
// when a "*" leaves it to the tables read.
int32_t select_list_width(const Tokens &tokens, std::size_t select)
{
  std::size_t first = next_code(tokens, select + 1);
  if (first < tokens.size() &&
      (tokens[first].is("DISTINCT") || tokens[first].is("UNIQUE") || tokens[first].is("ALL")))
    ++first;
  const std::size_t from = find_top_level(tokens, first, tokens.size(), "FROM");
  if (from == tokens.size())
    return -1;
  const auto items = split_commas(tokens, first, from);
  for (const auto &[begin, end] : items) {
    const std::size_t last = prev_code(tokens, end);
    if (last < tokens.size() && last >= begin && tokens[last].is_symbol("*"))
      return -1;
  }
  return static_cast<int32_t>(items.size());
}

} // namespace

void note_insert_width(const Tokens &tokens, Translation &out)
{
  std::size_t i = next_code(tokens, 0);
  if (i >= tokens.size() || !tokens[i].is("INSERT"))
    return;
  i = next_code(tokens, i + 1);
  if (i >= tokens.size() || !tokens[i].is("INTO"))
    return;
  // The target: up to three names joined by ".".
  Tokens target;
  for (i = next_code(tokens, i + 1); i < tokens.size() && is_name(tokens[i]);) {
    target.push_back(tokens[i]);
    target.back().space.clear();
    const std::size_t dot = next_code(tokens, i + 1);
    if (dot >= tokens.size() || !tokens[dot].is_symbol(".") || target.size() == 3) {
      i = dot;
      break;
    }
    target.push_back(tokens[dot]);
    target.back().space.clear();
    i = next_code(tokens, dot + 1);
  }
  if (target.empty() || target.back().is_symbol("."))
    return;
  // An alias ("AS x": the translation writes the AS).
  if (i < tokens.size() && tokens[i].is("AS"))
    i = next_code(tokens, i + 1);
  if (i < tokens.size() && is_name(tokens[i]) && !tokens[i].is("VALUES") &&
      !tokens[i].is("SELECT") && !tokens[i].is("WITH"))
    i = next_code(tokens, i + 1);
  if (i >= tokens.size())
    return;
  int32_t width = -1;
  if (tokens[i].is("VALUES")) {
    const std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      return;
    const std::size_t close = matching_paren(tokens, open);
    if (close >= tokens.size())
      return;
    width = static_cast<int32_t>(split_commas(tokens, open + 1, close).size());
  } else if (tokens[i].is("SELECT")) {
    width = select_list_width(tokens, i);
    if (width < 0 && find_top_level(tokens, i, tokens.size(), "RETURNING") == tokens.size()) {
      out.insert_head = render(Tokens(tokens.begin(), tokens.begin() + at(i)));
      out.insert_query = render(Tokens(tokens.begin() + at(i), tokens.end()));
    }
  } else {
    return; // a column list, or a query this does not read
  }
  out.insert_target = render(target);
  out.insert_values = width;
}

} // namespace vlmoci::sql
