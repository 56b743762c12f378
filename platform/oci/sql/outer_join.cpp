#include <algorithm>

#include "sql/passes.h"

namespace vlmoci::sql {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

constexpr int kAmbiguousColumn = 918;
constexpr int kOuterJoinedToEachOther = 1416;
constexpr int kOuterJoinedToTwoTables = 1417;
constexpr int kOneOuterTablePerPredicate = 1468;
constexpr int kOuterJoinInOr = 1719;
constexpr int kOuterJoinedToSubquery = 1799;
constexpr int kMixedWithJoin = 25156;

bool same_name(const Token& a, const Token& b) {
  if (a.kind == TokenKind::QuotedName || b.kind == TokenKind::QuotedName) {
    return catalog_name(a) == catalog_name(b);
  }
  return upper(a.text) == upper(b.text);
}

// "(+)" starting at i.
bool is_marker(const Tokens& tokens, std::size_t i) {
  std::size_t plus = next_code(tokens, i + 1);
  std::size_t close = next_code(tokens, plus + 1);
  return tokens[i].is_symbol("(") && close < tokens.size() && tokens[plus].is_symbol("+") &&
         tokens[close].is_symbol(")");
}

struct FromItem {
  Range range;
  std::vector<Token> names;  // the names a column may be qualified with
  bool optional = false;
  std::vector<Range> on;            // conditions of its LEFT JOIN
  std::vector<std::size_t> depends;  // items its conditions reference
};

// The name a column of the item is qualified with: its alias, or the
// table's own name.
FromItem make_item(const Tokens& tokens, Range range) {
  FromItem item{range, {}, false, {}, {}};
  int depth = 0;
  for (std::size_t k = range.first; k < range.second; ++k) {
    if (tokens[k].is_symbol("(")) ++depth;
    if (tokens[k].is_symbol(")")) --depth;
    if (depth == 0 && is_name(tokens[k])) item.names.assign(1, tokens[k]);
  }
  return item;
}

int find_item(const std::vector<FromItem>& items, const Token& name) {
  for (std::size_t k = 0; k < items.size(); ++k) {
    for (const Token& n : items[k].names) {
      if (same_name(n, name)) return static_cast<int>(k);
    }
  }
  return -1;
}

// Top-level AND conjuncts of [from, to); an AND of BETWEEN stays inside.
std::vector<Range> conjuncts(const Tokens& tokens, std::size_t from, std::size_t to) {
  std::vector<Range> parts;
  int depth = 0;
  bool between = false;
  std::size_t begin = from;
  for (std::size_t k = from; k < to; ++k) {
    const Token& t = tokens[k];
    if (t.is_symbol("(")) ++depth;
    if (t.is_symbol(")")) --depth;
    if (depth != 0) continue;
    if (t.is("BETWEEN")) between = true;
    if (t.is("AND")) {
      if (between) {
        between = false;
      } else {
        parts.emplace_back(begin, k);
        begin = k + 1;
      }
    }
  }
  parts.emplace_back(begin, to);
  // "(a AND b)" is read as its own conjuncts (a subquery stays whole).
  std::vector<Range> flat;
  for (Range part : parts) {
    std::size_t open = next_code(tokens, part.first);
    std::size_t inner = open < part.second ? next_code(tokens, open + 1) : part.second;
    std::size_t close = open < part.second && tokens[open].is_symbol("(") ? matching_paren(tokens, open)
                                                                           : part.second;
    if (close < part.second && next_code(tokens, close + 1) >= part.second && inner < close &&
        !tokens[inner].is("SELECT")) {
      for (Range r : conjuncts(tokens, open + 1, close)) flat.push_back(r);
    } else {
      flat.push_back(part);
    }
  }
  return flat;
}

bool is_set_operator(const Token& t) {
  return t.is("UNION") || t.is("MINUS") || t.is("INTERSECT") || t.is("EXCEPT");
}

// The query around token i: its level, narrowed to the branch of a set
// operation (UNION, MINUS, ...) that holds it.
Range branch_of(const Tokens& tokens, std::size_t i) {
  Range level = query_level(tokens, i);
  // Parentheses around conditions are no query level.
  while (level.first > 0) {
    std::size_t first = next_code(tokens, level.first);
    if (first < level.second && (tokens[first].is("SELECT") || tokens[first].is("WITH"))) break;
    level = query_level(tokens, level.first - 1);
  }
  Range branch = level;
  int depth = 0;
  for (std::size_t k = level.first; k < level.second; ++k) {
    if (tokens[k].is_symbol("(")) ++depth;
    if (tokens[k].is_symbol(")")) --depth;
    if (depth != 0 || !is_set_operator(tokens[k])) continue;
    if (k < i) {
      branch.first = k + 1;
    } else {
      branch.second = k;
      break;
    }
  }
  return branch;
}

std::size_t clause_end(const Tokens& tokens, std::size_t from, std::size_t to) {
  std::size_t end = to;
  for (const char* w : {"GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "MINUS", "INTERSECT", "FOR"}) {
    end = std::min(end, find_top_level(tokens, from, to, w));
  }
  return end;
}

void append(Tokens& out, const Tokens& in, Range r) { out.insert(out.end(), in.begin() + r.first, in.begin() + r.second); }

// Rewrites the query level holding the marker at `marker`.
int rewrite_level(Tokens& tokens, std::size_t marker) {
  Range level = branch_of(tokens, marker);
  std::size_t select = find_top_level(tokens, level.first, level.second, "SELECT");
  std::size_t from = find_top_level(tokens, select, level.second, "FROM");
  std::size_t where = find_top_level(tokens, from, level.second, "WHERE");
  std::size_t from_end = where < level.second ? where : clause_end(tokens, from, level.second);
  if (from < level.second && find_top_level(tokens, from, from_end, "JOIN") < from_end) {
    return kMixedWithJoin;
  }
  if (from >= level.second || where >= level.second || marker < where) return 933;
  std::size_t where_end = clause_end(tokens, where + 1, level.second);
  if (marker >= where_end) return 933;

  std::vector<FromItem> items;
  for (Range r : split_commas(tokens, from + 1, where)) {
    if (find_top_level(tokens, r.first, r.second, "JOIN") < r.second) return kMixedWithJoin;
    items.push_back(make_item(tokens, r));
  }

  std::vector<Range> kept;
  for (Range c : conjuncts(tokens, where + 1, where_end)) {
    int outer = -1;
    bool has_marker = false;
    bool has_or = false;
    bool has_subquery = false;
    for (std::size_t k = c.first; k < c.second; ++k) {
      if (tokens[k].is_symbol("(")) {
        if (is_marker(tokens, k)) {
          has_marker = true;
          std::size_t column = prev_code(tokens, k);
          std::size_t dot = column < tokens.size() ? prev_code(tokens, column) : tokens.size();
          std::size_t qualifier = dot < tokens.size() ? prev_code(tokens, dot) : tokens.size();
          if (qualifier >= tokens.size() || !tokens[dot].is_symbol(".")) return kAmbiguousColumn;
          int item = find_item(items, tokens[qualifier]);
          if (item < 0) return kAmbiguousColumn;
          if (outer >= 0 && outer != item) return kOneOuterTablePerPredicate;
          outer = item;
          k = next_code(tokens, next_code(tokens, k + 1) + 1);
          continue;
        }
        std::size_t inner = next_code(tokens, k + 1);
        if (inner < c.second && tokens[inner].is("SELECT")) {
          has_subquery = true;
          k = std::min(matching_paren(tokens, k), c.second - 1);
          continue;  // a subquery's own conditions
        }
      }
      // OR at any depth, and IN, are refused beside a marker.
      if (tokens[k].is("OR") || tokens[k].is("IN")) has_or = true;
    }
    if (!has_marker) {
      kept.push_back(c);
      continue;
    }
    if (has_or) return kOuterJoinInOr;
    if (has_subquery) return kOuterJoinedToSubquery;
    FromItem& target = items[static_cast<std::size_t>(outer)];
    target.optional = true;
    target.on.push_back(c);
    for (std::size_t k = c.first; k + 1 < c.second; ++k) {
      std::size_t dot = next_code(tokens, k + 1);
      std::size_t before = prev_code(tokens, k);
      bool qualified_start = before >= tokens.size() || !tokens[before].is_symbol(".");
      if (!is_name(tokens[k]) || dot >= c.second || !tokens[dot].is_symbol(".") || !qualified_start) continue;
      int item = find_item(items, tokens[k]);
      if (item >= 0 && item != outer) target.depends.push_back(static_cast<std::size_t>(item));
    }
  }

  // A table is outer joined to one other table at most.
  for (FromItem& item : items) {
    std::sort(item.depends.begin(), item.depends.end());
    item.depends.erase(std::unique(item.depends.begin(), item.depends.end()), item.depends.end());
    if (item.depends.size() > 1) return kOuterJoinedToTwoTables;
  }

  // Preserved tables first, then each outer-joined table after the tables
  // its conditions name.
  std::vector<std::size_t> order;
  std::vector<bool> placed(items.size(), false);
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (!items[k].optional) {
      order.push_back(k);
      placed[k] = true;
    }
  }
  while (order.size() < items.size()) {
    bool progress = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (placed[k]) continue;
      bool ready = std::all_of(items[k].depends.begin(), items[k].depends.end(),
                               [&](std::size_t d) { return placed[d]; });
      if (ready) {
        order.push_back(k);
        placed[k] = true;
        progress = true;
      }
    }
    if (!progress) return kOuterJoinedToEachOther;
  }
  if (items[order.front()].optional) return kOuterJoinedToEachOther;

  Tokens rebuilt;
  append(rebuilt, tokens, {from, from + 1});
  for (std::size_t n = 0; n < order.size(); ++n) {
    const FromItem& item = items[order[n]];
    if (n > 0) {
      if (item.optional) {
        rebuilt.push_back(word("LEFT"));
        rebuilt.push_back(word("JOIN"));
      } else {
        rebuilt.push_back(word("CROSS"));
        rebuilt.push_back(word("JOIN"));
      }
    }
    std::size_t first = rebuilt.size();
    append(rebuilt, tokens, item.range);
    if (first < rebuilt.size() && rebuilt[first].space.empty()) rebuilt[first].space.assign(1, ' ');
    if (!item.optional) continue;
    rebuilt.push_back(word("ON"));
    rebuilt.push_back(symbol("(", " "));
    for (std::size_t c = 0; c < item.on.size(); ++c) {
      if (c > 0) rebuilt.push_back(word("AND"));
      Range r = item.on[c];
      std::size_t first = rebuilt.size();
      for (std::size_t k = r.first; k < r.second; ++k) {
        if (tokens[k].is_symbol("(") && is_marker(tokens, k)) {
          k = next_code(tokens, next_code(tokens, k + 1) + 1);
          continue;
        }
        rebuilt.push_back(tokens[k]);
      }
      if (first < rebuilt.size() && rebuilt[first].space.empty()) rebuilt[first].space.assign(1, ' ');
    }
    rebuilt.push_back(symbol(")"));
  }
  if (!kept.empty()) {
    append(rebuilt, tokens, {where, where + 1});
    for (std::size_t c = 0; c < kept.size(); ++c) {
      if (c > 0) rebuilt.push_back(word("AND"));
      std::size_t first = rebuilt.size();
      append(rebuilt, tokens, kept[c]);
      if (first < rebuilt.size() && rebuilt[first].space.empty()) rebuilt[first].space.assign(1, ' ');
    }
  }
  auto begin = tokens.begin() + at(from);
  auto end = tokens.begin() + at(where_end);
  tokens.erase(begin, end);
  tokens.insert(tokens.begin() + at(from), rebuilt.begin(), rebuilt.end());
  return 0;
}

}  // namespace

int rewrite_outer_joins(Tokens& tokens) {
  while (true) {
    std::size_t marker = tokens.size();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (tokens[k].is_symbol("(") && is_marker(tokens, k)) {
        marker = k;
        break;
      }
    }
    if (marker == tokens.size()) return 0;
    if (int code = rewrite_level(tokens, marker); code != 0) return code;
  }
}

}  // namespace vlmoci::sql
