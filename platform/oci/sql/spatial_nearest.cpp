// SDO_NN as a subquery over the operator's table: the row ids of the
// sdo_num_res rows nearest the window, in order of distance, before any
// other condition of the query (as the operator reads its index first).
#include "sql/spatial_nearest.h"

#include <algorithm>
#include <array>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

struct NearestCall {
  std::size_t start = 0; // SDO_NN, or MDSYS before it
  std::size_t end = 0;   // the 'TRUE' it is compared with
  Tokens geometry;
  Tokens window;
  Tokens params;
  std::string label; // the fourth argument, for SDO_NN_DISTANCE
};

Tokens copy(const Tokens &tokens, std::size_t from, std::size_t to)
{
  return Tokens(tokens.begin() + at(from), tokens.begin() + at(to));
}

std::size_t skip_mdsys(const Tokens &tokens, std::size_t i)
{
  std::size_t dot = prev_code(tokens, i);
  if (dot < tokens.size() && tokens[dot].is_symbol(".")) {
    std::size_t owner = prev_code(tokens, dot);
    if (owner < tokens.size() && tokens[owner].is("MDSYS"))
      return owner;
    return tokens.size();
  }
  return i;
}

// The call `name(...)` at token i: its first token (MDSYS before it when
// so qualified) and its parentheses; false when i starts no such call.
bool call_at(const Tokens &tokens, std::size_t i, const char *name, std::size_t &start, std::size_t &open,
             std::size_t &close)
{
  if (tokens[i].kind != TokenKind::Word || !tokens[i].is(name))
    return false;
  start = skip_mdsys(tokens, i);
  open = next_code(tokens, i + 1);
  if (start >= tokens.size() || open >= tokens.size() || !tokens[open].is_symbol("("))
    return false;
  close = matching_paren(tokens, open);
  return true;
}

// The FROM list of the query around token i: [first item, end).
std::pair<std::size_t, std::size_t> from_list(const Tokens &tokens, std::size_t i)
{
  auto level = query_level(tokens, i);
  std::size_t from = find_top_level(tokens, level.first, level.second, "FROM");
  while (from >= level.second && level.first > 0) {
    level = query_level(tokens, level.first - 1);
    from = find_top_level(tokens, level.first, level.second, "FROM");
  }
  if (from >= level.second)
    return {tokens.size(), tokens.size()};
  std::size_t end = level.second;
  for (const char *keyword :
       {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING", "UNION", "MINUS", "INTERSECT"}) {
    end = std::min(end, find_top_level(tokens, from + 1, level.second, keyword));
  }
  return {from + 1, end};
}

// The table tokens of the FROM item named `qualifier` (its alias or its
// name), or of the only item when there is no qualifier.
Tokens table_of(const Tokens &tokens, std::size_t i, const Token *qualifier)
{
  auto [first, end] = from_list(tokens, i);
  if (first >= tokens.size())
    return {};
  auto items = split_commas(tokens, first, end);
  if (qualifier == nullptr && items.size() != 1)
    return {};
  for (auto [b, e] : items) {
    std::vector<std::size_t> code;
    for (std::size_t k = next_code(tokens, b); k < e; k = next_code(tokens, k + 1))
      code.push_back(k);
    // "t", "t a", "s.t", "s.t a".
    std::size_t table_end = code.size() >= 3 && tokens[code[1]].is_symbol(".") ? 3 : 1;
    if (code.empty() || code.size() > table_end + 1 ||
        !std::all_of(code.begin(), code.end(), [&](std::size_t k) {
          return is_name(tokens[k]) || tokens[k].is_symbol(".");
        })) {
      continue;
    }
    const Token &name = tokens[code[code.size() > table_end ? table_end : table_end - 1]];
    if (qualifier == nullptr || catalog_name(name) == catalog_name(*qualifier)) {
      Tokens table;
      for (std::size_t k = 0; k < table_end; ++k)
        table.push_back(tokens[code[k]]);
      table.front().space = " ";
      return table;
    }
  }
  return {};
}

void append(Tokens &out, const Tokens &part)
{
  out.insert(out.end(), part.begin(), part.end());
}

// Appends the words and symbols of `text`, separated by blanks.
void append_text(Tokens &out, std::string_view text)
{
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::string piece(text.substr(0, blank));
    text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    const bool punctuation = piece == "(" || piece == ")" || piece == "=" || piece == ",";
    out.push_back(punctuation ? symbol(piece, " ") : word(piece));
  }
}

Tokens distance_call(const NearestCall &call, const std::string &space)
{
  Tokens out{word("mdsys.sdo_separation", space), symbol("(")};
  append(out, call.geometry);
  out.push_back(symbol(","));
  append(out, call.window);
  out.push_back(symbol(")"));
  return out;
}

} // namespace

void rewrite_nearest_neighbours(Tokens &tokens)
{
  std::vector<NearestCall> calls;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t start, open, close;
    if (!call_at(tokens, i, "SDO_NN", start, open, close))
      continue;
    std::size_t equals = next_code(tokens, close + 1);
    std::size_t value = next_code(tokens, equals + 1);
    auto args = split_commas(tokens, open + 1, close);
    if (value >= tokens.size() || !tokens[equals].is_symbol("=") ||
        tokens[value].kind != TokenKind::String || upper(tokens[value].text) != "'TRUE'" ||
        args.size() < 3 || args.size() > 4) {
      continue;
    }
    NearestCall call{start,
                     value,
                     copy(tokens, args[0].first, args[0].second),
                     copy(tokens, args[1].first, args[1].second),
                     copy(tokens, args[2].first, args[2].second),
                     ""};
    if (args.size() == 4) {
      std::size_t k = next_code(tokens, args[3].first);
      if (k < args[3].second)
        call.label = tokens[k].text;
    }
    // The geometry is a column, "c" or "alias.c", of a table of the FROM list.
    std::vector<std::size_t> code;
    for (std::size_t k = next_code(tokens, args[0].first); k < args[0].second;
         k = next_code(tokens, k + 1))
      code.push_back(k);
    const bool plain = code.size() == 1 && is_name(tokens[code[0]]);
    const bool qualified = code.size() == 3 && is_name(tokens[code[0]]) &&
                           tokens[code[1]].is_symbol(".") && is_name(tokens[code[2]]);
    Tokens table;
    if (plain || qualified)
      table = table_of(tokens, i, qualified ? &tokens[code[0]] : nullptr);
    Tokens out{symbol("(", tokens[start].space.empty() ? " " : tokens[start].space)};
    if (table.empty()) {
      // Not a column of a table: answered by mdsys.sdo_nn (ORA-13249).
      out.push_back(word("mdsys.sdo_nn", ""));
      out.push_back(symbol("("));
      append(out, call.geometry);
      out.push_back(symbol(","));
      append(out, call.window);
      out.push_back(symbol(","));
      append(out, call.params);
      out.push_back(symbol(")"));
      out.push_back(symbol("=", " "));
      out.push_back(Token{TokenKind::String, "'TRUE'", " "});
    } else {
      const Token &column = tokens[code.back()];
      Token row_id = word(qualified ? sql_name(tokens[code[0]]) + ".ctid" : "ctid", "");
      std::string table_text;
      for (const Token &t : table)
        table_text += is_name(t) ? sql_name(t) : t.text;
      NearestCall inner = call;
      inner.geometry = Tokens{word("vlm_nn." + sql_name(column), "")};
      out.push_back(row_id);
      // PostgreSQL's words as one token each, so no later pass quotes them.
      append_text(out, "= ANY (");
      out.push_back(word("ARRAY(SELECT"));
      append_text(out, "vlm_nn.ctid FROM");
      append(out, table);
      append_text(out, "vlm_nn WHERE mdsys.sdo_box ( vlm_nn." + sql_name(column) +
                           " ) IS NOT NULL ORDER BY");
      append(out, distance_call(inner, " "));
      out.push_back(word("LIMIT mdsys.sdo_nn_count("));
      append(out, call.params);
      out.push_back(symbol(","));
      out.push_back(Token{TokenKind::String, quote_literal(table_text), " "});
      out.push_back(symbol(","));
      out.push_back(Token{TokenKind::String, quote_literal(catalog_name(column)), " "});
      append_text(out, ") ) )");
    }
    out.push_back(symbol(")"));
    tokens.erase(tokens.begin() + at(start), tokens.begin() + at(value + 1));
    tokens.insert(tokens.begin() + at(start), out.begin(), out.end());
    call.end = start + out.size();
    calls.push_back(std::move(call));
    i = start + out.size() - 1;
  }
  // SDO_NN_DISTANCE(k): the distance of the SDO_NN call labelled k.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t start, open, close;
    if (!call_at(tokens, i, "SDO_NN_DISTANCE", start, open, close))
      continue;
    std::size_t label = next_code(tokens, open + 1);
    if (close >= tokens.size() || label >= close || next_code(tokens, label + 1) != close)
      continue;
    auto found = std::find_if(calls.begin(), calls.end(), [&](const NearestCall &c) {
      return !c.label.empty() && c.label == tokens[label].text;
    });
    if (found == calls.end())
      continue;
    Tokens out = distance_call(*found, tokens[start].space);
    tokens.erase(tokens.begin() + at(start), tokens.begin() + at(close + 1));
    tokens.insert(tokens.begin() + at(start), out.begin(), out.end());
    i = start + out.size() - 1;
  }
}

} // namespace vlmoci::sql
