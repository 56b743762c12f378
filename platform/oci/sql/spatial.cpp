// Spatial SQL: MDSYS package calls, the window filters, attributes of
// object columns, TABLE() of a collection, and the domain indexes (spatial
// and text).
#include <algorithm>
#include <array>

#include "sql/passes.h"
#include "sql/spatial_nearest.h"

namespace vlmoci::sql
{
namespace
{

// Attributes of the MDSYS object types reached through a column.
constexpr std::array kObjectAttributes = {"SDO_GTYPE",     "SDO_SRID",      "SDO_POINT",
                                          "SDO_ELEM_INFO", "SDO_ORDINATES", "SDO_DIMNAME",
                                          "SDO_LB",        "SDO_UB",        "SDO_TOLERANCE"};
constexpr std::array kPointAttributes = {"X", "Y", "Z"};
// The MDSYS types, also known by their names alone.
constexpr std::array kObjectTypes = {"SDO_GEOMETRY",       "SDO_POINT_TYPE", "SDO_ELEM_INFO_ARRAY",
                                     "SDO_ORDINATE_ARRAY", "SDO_DIM_ARRAY",  "SDO_DIM_ELEMENT"};

// MDSYS functions also known by their names alone.
constexpr std::array kObjectFunctions = {"SDO_AGGR_MBR"};

template <std::size_t N> bool is_one_of(const std::array<const char *, N> &words, const Token &t)
{
  return t.kind == TokenKind::Word &&
         std::any_of(words.begin(), words.end(), [&](const char *w) { return t.is(w); });
}

// The names of a dotted chain starting at i ("a . b . c"), by index.
std::vector<std::size_t> name_chain(const Tokens &tokens, std::size_t i)
{
  std::vector<std::size_t> parts{i};
  while (true) {
    std::size_t dot = next_code(tokens, parts.back() + 1);
    if (dot >= tokens.size() || !tokens[dot].is_symbol("."))
      break;
    std::size_t name = next_code(tokens, dot + 1);
    if (name >= tokens.size() || !is_name(tokens[name]))
      break;
    parts.push_back(name);
  }
  return parts;
}

bool after_dot(const Tokens &tokens, std::size_t i)
{
  std::size_t p = prev_code(tokens, i);
  return p < tokens.size() && tokens[p].is_symbol(".");
}

// "MDSYS.PACKAGE.FUNCTION": packages are schemas of their own.
void drop_mdsys_of_packages(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("MDSYS") || after_dot(tokens, i))
      continue;
    std::vector<std::size_t> parts = name_chain(tokens, i);
    if (parts.size() != 3)
      continue;
    std::string space = tokens[i].space;
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(parts[1]));
    tokens[i].space = space;
  }
}

// "alias.column.SDO_GTYPE" as "(alias.column).sdo_gtype", and the
// coordinates of SDO_POINT one level further.
void parenthesize_attributes(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_name(tokens[i]) || after_dot(tokens, i))
      continue;
    std::vector<std::size_t> parts = name_chain(tokens, i);
    if (parts.size() < 3 || !is_one_of(kObjectAttributes, tokens[parts[2]]))
      continue;
    std::size_t wrapped = 2; // names inside the parentheses so far
    if (parts.size() >= 4 && tokens[parts[2]].is("SDO_POINT") &&
        is_one_of(kPointAttributes, tokens[parts[3]])) {
      wrapped = 3;
    }
    // Close after each wrapped level, innermost first, then open them all.
    for (std::size_t level = wrapped; level >= 2; --level) {
      tokens.insert(tokens.begin() + at(parts[level - 1] + 1), symbol(")"));
      for (std::size_t k = level; k < parts.size(); ++k)
        ++parts[k];
    }
    std::string space = tokens[i].space;
    tokens[i].space.clear();
    for (std::size_t level = 2; level <= wrapped; ++level)
      tokens.insert(tokens.begin() + at(i), symbol("(", ""));
    tokens[i].space = space;
    i = parts.back() + (wrapped - 1);
  }
}

// The arguments of the call whose "(" is at `open`, as token copies.
std::vector<Tokens> call_arguments(const Tokens &tokens, std::size_t open, std::size_t close)
{
  std::vector<Tokens> args;
  for (auto [b, e] : split_commas(tokens, open + 1, close)) {
    args.emplace_back(tokens.begin() + at(b), tokens.begin() + at(e));
  }
  return args;
}

void append_box(Tokens &out, const Tokens &geometry)
{
  out.push_back(word("mdsys.sdo_box"));
  out.push_back(symbol("("));
  out.insert(out.end(), geometry.begin(), geometry.end());
  out.push_back(symbol(")"));
}

// The window operators: the function that answers each, how many
// arguments its rewrite needs, and whether it grows the window's box by the
// distance of its parameters.
struct WindowOperator
{
  const char *name;
  const char *function;
  std::size_t arguments;
  bool exact;
  bool grown;
};
constexpr std::array kWindowOperators = {
    WindowOperator{"SDO_FILTER", "mdsys.sdo_filter", 2, false, false},
    WindowOperator{"SDO_ANYINTERACT", "mdsys.sdo_anyinteract", 2, true, false},
    WindowOperator{"SDO_RELATE", "mdsys.sdo_relate", 3, true, false},
    WindowOperator{"SDO_WITHIN_DISTANCE", "mdsys.sdo_within_distance", 3, true, true}};

const WindowOperator *window_operator(const Token &t)
{
  if (t.kind != TokenKind::Word)
    return nullptr;
  for (const WindowOperator &op : kWindowOperators) {
    if (t.is(op.name))
      return &op;
  }
  return nullptr;
}

// "SDO_FILTER(g, w, params) = 'TRUE'" as a box overlap that a spatial
// index serves; SDO_ANYINTERACT, SDO_RELATE and SDO_WITHIN_DISTANCE add
// their exact test after it (SDO_WITHIN_DISTANCE overlaps the window's box
// grown by the distance). Other uses of the operators name them in MDSYS.
void rewrite_window_filters(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const WindowOperator *op = window_operator(tokens[i]);
    if (op == nullptr)
      continue;
    std::size_t start = i;
    if (after_dot(tokens, i)) {
      std::size_t owner = prev_code(tokens, prev_code(tokens, i));
      if (owner >= tokens.size() || !tokens[owner].is("MDSYS") || after_dot(tokens, owner))
        continue;
      start = owner;
    }
    std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    std::size_t close = matching_paren(tokens, open);
    std::size_t equals = next_code(tokens, close + 1);
    std::size_t value = next_code(tokens, equals + 1);
    std::vector<Tokens> args = call_arguments(tokens, open, close);
    const bool compared = value < tokens.size() && tokens[equals].is_symbol("=") &&
                          tokens[value].kind == TokenKind::String &&
                          upper(tokens[value].text) == "'TRUE'";
    if (!compared || args.size() < op->arguments) {
      Token name = word(op->function, tokens[start].space);
      tokens.erase(tokens.begin() + at(start), tokens.begin() + at(i + 1));
      tokens.insert(tokens.begin() + at(start), name);
      i = start;
      continue;
    }
    Tokens out{symbol("(", tokens[start].space.empty() ? " " : tokens[start].space)};
    append_box(out, args[0]);
    out.push_back(word("OPERATOR(pg_catalog.&&)"));
    if (op->grown) {
      out.push_back(word("mdsys.sdo_box_within"));
      out.push_back(symbol("("));
      out.insert(out.end(), args[1].begin(), args[1].end());
      out.push_back(symbol(","));
      out.insert(out.end(), args[2].begin(), args[2].end());
      out.push_back(symbol(")"));
    } else {
      append_box(out, args[1]);
    }
    if (op->exact) {
      out.push_back(word("AND"));
      out.push_back(word(op->function));
      out.push_back(symbol("("));
      for (std::size_t a = 0; a < op->arguments; ++a) {
        if (a > 0)
          out.push_back(symbol(","));
        out.insert(out.end(), args[a].begin(), args[a].end());
      }
      out.push_back(symbol(")"));
      out.push_back(symbol("=", " "));
      out.push_back(Token{TokenKind::String, "'TRUE'", " "});
    }
    out.push_back(symbol(")"));
    tokens.erase(tokens.begin() + at(start), tokens.begin() + at(value + 1));
    tokens.insert(tokens.begin() + at(start), out.begin(), out.end());
    i = start + out.size() - 1;
  }
}

// "TABLE(collection) alias" in a FROM list: the collection's elements.
void unnest_table_collections(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("TABLE") || tokens[i].kind != TokenKind::Word)
      continue;
    std::size_t open = next_code(tokens, i + 1);
    std::size_t before = prev_code(tokens, i);
    if (open >= tokens.size() || !tokens[open].is_symbol("(") || before >= tokens.size())
      continue;
    if (tokens[before].is_symbol(",") || tokens[before].is("FROM") || tokens[before].is("JOIN")) {
      tokens[i].text = "unnest";
    }
  }
}

// "SDO_GEOMETRY(...)", the other constructors and the MDSYS functions
// named without MDSYS.
void qualify_constructors(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if ((!is_one_of(kObjectTypes, tokens[i]) && !is_one_of(kObjectFunctions, tokens[i])) ||
        after_dot(tokens, i))
      continue;
    std::size_t open = next_code(tokens, i + 1);
    if (open < tokens.size() && tokens[open].is_symbol("("))
      tokens[i].text = "mdsys." + lower(tokens[i].text);
  }
}

} // namespace

bool is_mdsys_type_name(const Token &token)
{
  return is_one_of(kObjectTypes, token);
}

void rewrite_spatial(Tokens &tokens)
{
  qualify_constructors(tokens);
  drop_mdsys_of_packages(tokens);
  rewrite_nearest_neighbours(tokens);
  rewrite_window_filters(tokens);
  parenthesize_attributes(tokens);
  unnest_table_collections(tokens);
}

int rewrite_domain_index(Tokens &tokens)
{
  std::size_t indextype = find_top_level(tokens, 0, tokens.size(), "INDEXTYPE");
  if (indextype >= tokens.size())
    return 0;
  std::size_t index_word = find_top_level(tokens, 0, indextype, "INDEX");
  std::size_t on = find_top_level(tokens, 0, indextype, "ON");
  std::size_t open = on;
  while (open < indextype && !tokens[open].is_symbol("("))
    ++open;
  if (index_word >= on || open >= indextype)
    return 905;
  std::size_t close = matching_paren(tokens, open);
  std::vector<std::size_t> index_name = name_chain(tokens, next_code(tokens, index_word + 1));
  std::size_t column = next_code(tokens, open + 1);
  if (close >= indextype || column >= close || !is_name(tokens[column]) ||
      next_code(tokens, column + 1) != close) {
    return 906;
  }
  std::size_t is = next_code(tokens, indextype + 1);
  std::vector<std::size_t> type = name_chain(tokens, next_code(tokens, is + 1));
  if (is >= tokens.size() || !tokens[is].is("IS") || type.back() >= tokens.size() ||
      type.size() > 2) {
    return 29833;
  }
  const bool spatial = tokens[type.back()].is("SPATIAL_INDEX") &&
                       (type.size() == 1 || tokens[type.front()].is("MDSYS"));
  const bool context = tokens[type.back()].is("CONTEXT") &&
                       (type.size() == 1 || tokens[type.front()].is("CTXSYS"));
  if (!spatial && !context)
    return 29833;
  // The spatial index reads no parameters; the text index keeps them.
  Token parameters = word("NULL");
  if (std::size_t keyword = next_code(tokens, type.back() + 1);
      context && keyword < tokens.size()) {
    if (!tokens[keyword].is("PARAMETERS"))
      return 933;
    std::size_t paren = next_code(tokens, keyword + 1);
    std::size_t text = next_code(tokens, paren + 1);
    if (paren >= tokens.size() || !tokens[paren].is_symbol("(") || text >= tokens.size() ||
        tokens[text].kind != TokenKind::String || next_code(tokens, text + 1) >= tokens.size() ||
        !tokens[next_code(tokens, text + 1)].is_symbol(")") ||
        next_code(tokens, next_code(tokens, text + 1) + 1) < tokens.size()) {
      return 933;
    }
    parameters = tokens[text];
    parameters.space = " ";
  }
  std::string table;
  for (std::size_t k = next_code(tokens, on + 1); k < open; k = next_code(tokens, k + 1)) {
    table += is_name(tokens[k]) ? sql_name(tokens[k]) : tokens[k].text;
  }
  Tokens call{word("SELECT", ""),
              word(spatial ? "mdsys.create_spatial_index" : "oracompat.create_context_index"),
              symbol("("),
              Token{TokenKind::String, quote_literal(catalog_name(tokens[index_name.back()])), ""},
              symbol(","),
              Token{TokenKind::String, quote_literal(table), " "},
              symbol(","),
              Token{TokenKind::String, quote_literal(catalog_name(tokens[column])), " "}};
  if (context) {
    call.push_back(symbol(","));
    call.push_back(parameters);
  }
  call.push_back(symbol(")"));
  tokens = std::move(call);
  return 0;
}

} // namespace vlmoci::sql
