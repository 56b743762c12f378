// Hierarchical queries: START WITH ... CONNECT BY over one table, a
// subquery or a join as a recursive WITH query.
#include <algorithm>
#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

constexpr const char *kNotColumns[] = {
    "AND",  "OR",    "NOT",  "IS",   "NULL", "IN",     "LIKE",  "BETWEEN", "EXISTS",
    "CASE", "WHEN",  "THEN", "ELSE", "END",  "ESCAPE", "PRIOR", "LEVEL",   "SELECT",
    "FROM", "WHERE", "ANY",  "ALL",  "SOME", "TRUE",   "FALSE"};

bool is_column(const Tokens &t, std::size_t i, std::size_t to)
{
  if (!is_name(t[i]))
    return false;
  if (t[i].kind == TokenKind::Word) {
    for (const char *w : kNotColumns) {
      if (t[i].is(w))
        return false;
    }
  }
  std::size_t p = prev_code(t, i), n = next_code(t, i + 1);
  if (p < t.size() && t[p].is_symbol("."))
    return false;
  return !(n < to && (t[n].is_symbol("(") || t[n].is_symbol(".")));
}

// The text of [from, to) with its column names qualified: by `prior` after
// PRIOR, else by `alias`; "alias.c" names are re-qualified the same way;
// LEVEL is `level`. False when a subquery makes the names uncertain.
bool qualified(const Tokens &t, Range range, const std::string &alias, const std::string &prior,
               const std::string &level, std::string &out)
{
  bool after_prior = false;
  for (std::size_t i = range.first; i < range.second; ++i) {
    const Token &k = t[i];
    if (k.is("SELECT"))
      return false;
    if (k.kind == TokenKind::Word && k.is("PRIOR")) {
      after_prior = true;
      out += k.space;
      continue;
    }
    std::string owner = after_prior ? prior : alias;
    if (k.kind == TokenKind::Word && k.is("LEVEL") && !level.empty()) {
      out += k.space + level;
    } else if (is_name(k) && i + 2 < range.second && t[i + 1].is_symbol(".") && is_name(t[i + 2]) &&
               lower(k.text) == lower(alias) &&
               !(i + 3 < range.second && t[next_code(t, i + 3)].is_symbol("("))) {
      out +=
          k.space + owner + "." + render_as_written(Tokens{t[i + 2]}).substr(t[i + 2].space.size());
      i += 2;
    } else if (is_column(t, i, range.second)) {
      out += k.space + owner + "." + render_as_written(Tokens{k}).substr(k.space.size());
    } else {
      out += render_as_written(Tokens{k});
      if (k.is_comment() || k.is_symbol("("))
        continue;
    }
    if (!k.is_comment())
      after_prior = after_prior && k.is_symbol("(");
  }
  return true;
}

std::string text(const Tokens &t, Range range)
{
  return render_as_written(Tokens(t.begin() + at(range.first), t.begin() + at(range.second)));
}

// The text of a clause of the outer query, whose one table is the tree:
// LEVEL is the tree's level column.
std::string outer_clause(const Tokens &t, Range range, const std::string &alias)
{
  std::string out;
  for (std::size_t i = range.first; i < range.second; ++i) {
    const Token &k = t[i];
    std::size_t p = prev_code(t, i);
    bool level =
        k.kind == TokenKind::Word && k.is("LEVEL") && !(p < t.size() && t[p].is_symbol("."));
    out += level ? k.space + alias + ".vlm_level" : render_as_written(Tokens{k});
  }
  return out;
}

// The expression of a select-list item [from, to) without its alias.
Range without_alias(const Tokens &t, Range item)
{
  std::size_t last = prev_code(t, item.second);
  std::size_t before = last < item.second && last > item.first ? prev_code(t, last) : t.size();
  if (before >= item.second || before < item.first || !is_name(t[last]) || t[last].is("END"))
    return item;
  if (t[before].is("AS"))
    return {item.first, before};
  const bool ends_operand = is_name(t[before]) || t[before].kind == TokenKind::Number ||
                            t[before].kind == TokenKind::String || t[before].is_symbol(")");
  return ends_operand ? Range{item.first, last} : item;
}

// The keys of "ORDER SIBLINGS BY keys" (the clause from `order` to `end`)
// as the window order that ranks the rows before the tree is built:
// siblings then come in the order of their ranks; a position names the
// select list's item (`select` to `from`). Empty when the clause is no
// such order; false when a key names the tree (LEVEL, a path), which the
// rows alone cannot rank.
bool sibling_order(const Tokens &t, std::size_t select, std::size_t from, std::size_t order,
                   std::size_t end, std::string &window)
{
  std::size_t siblings = next_code(t, order + 1);
  if (order >= end || siblings >= end || !t[siblings].is("SIBLINGS"))
    return true;
  std::size_t by = next_code(t, siblings + 1);
  if (by >= end || !t[by].is("BY"))
    return false;
  const auto items = split_commas(t, select + 1, from);
  std::string keys;
  for (Range key : split_commas(t, by + 1, end)) {
    std::size_t first = next_code(t, key.first);
    if (first >= key.second)
      return false;
    Range expression = key;
    std::size_t direction = next_code(t, first + 1);
    if (t[first].kind == TokenKind::Number) {
      const std::size_t n = t[first].text.find_first_not_of("0123456789") == std::string::npos
                                ? std::stoul(t[first].text.substr(0, 9))
                                : 0;
      if (n < 1 || n > items.size())
        return false;
      expression = without_alias(t, items[n - 1]);
    }
    for (std::size_t k = expression.first; k < expression.second; ++k) {
      if (t[k].kind == TokenKind::Word &&
          (t[k].is("LEVEL") || t[k].is("PRIOR") || t[k].is("SYS_CONNECT_BY_PATH") ||
           t[k].is("SELECT") || t[k].is("ROWNUM")))
        return false;
    }
    std::string written = text(t, expression);
    written.erase(0, written.find_first_not_of(" \t\r\n"));
    if (expression != key && direction < key.second)
      written += text(t, {direction, key.second});
    keys += (keys.empty() ? " " : ", ") + written;
  }
  window = "ORDER BY" + keys;
  return true;
}

// "SELECT ... FROM DUAL CONNECT BY LEVEL <= n [ORDER BY ...]" (or "<"):
// the rows of LEVEL 1 .. n. False, nothing changed, for any other form.
bool rewrite_level_rows(Tokens &t, std::size_t select, std::size_t from, Range table,
                        std::size_t by)
{
  std::size_t dual = next_code(t, table.first);
  if (dual >= table.second || !t[dual].is("DUAL") || next_code(t, dual + 1) < table.second)
    return false;
  std::size_t level = next_code(t, by + 1);
  std::size_t op = next_code(t, level + 1);
  if (op >= t.size() || !t[level].is("LEVEL") || !(t[op].is_symbol("<=") || t[op].is_symbol("<")))
    return false;
  std::size_t bound_end = find_top_level(t, op + 1, t.size(), "ORDER");
  if (next_code(t, op + 1) >= bound_end)
    return false;
  for (std::size_t k = op + 1; k < bound_end; ++k) {
    for (const char *w : {"PRIOR", "WHERE", "GROUP", "START", "AND", "OR"}) {
      if (t[k].is(w))
        return false;
    }
  }
  const std::string bound = text(t, {op + 1, bound_end});
  std::string sql = "SELECT" + outer_clause(t, {select + 1, from}, "vlm_rows") +
                    " FROM generate_series(1, CAST(" +
                    (t[op].is_symbol("<") ? "CEIL(" + bound + ") - 1" : "FLOOR(" + bound + ")") +
                    " AS NUMBER)) vlm_rows(vlm_level)";
  if (bound_end < t.size())
    sql += outer_clause(t, {bound_end, t.size()}, "vlm_rows");
  Tokens rewritten;
  if (tokenize(sql, rewritten).code != 0)
    return false;
  rewritten.front().space = t.front().space;
  t = std::move(rewritten);
  return true;
}


bool join_word(const Token &k)
{
  for (const char *w : {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL"}) {
    if (k.kind == TokenKind::Word && k.is(w))
      return true;
  }
  return false;
}

// Tables of a join, in the FROM list ("a x, b y") or as ANSI joins ("a x
// JOIN b y ON ..."), and the names their rows go by (lower case); false
// when a table is no plain "table [alias]" (a subquery).
bool join_aliases(const Tokens &t, const std::vector<Range> &items, std::vector<std::string> &aliases)
{
  for (Range item : items) {
    std::vector<std::size_t> names;
    bool in_condition = false;
    auto close_table = [&] {
      if (!names.empty()) {
        if (!is_name(t[names.back()]))
          return false;
        aliases.push_back(lower(t[names.back()].text));
      }
      names.clear();
      return true;
    };
    for (std::size_t k = item.first; k < item.second; ++k) {
      if (join_word(t[k])) {
        if (!close_table())
          return false;
        in_condition = false;
      } else if (t[k].kind == TokenKind::Word && (t[k].is("ON") || t[k].is("USING"))) {
        if (!close_table())
          return false;
        in_condition = true;
      } else if (in_condition) {
        if (t[k].is_symbol("(")) {
          k = matching_paren(t, k);
          if (k >= item.second)
            return false;
        }
      } else if (is_name(t[k]) || t[k].is_symbol(".")) {
        names.push_back(k);
      } else if (!t[k].is_comment()) {
        return false;
      }
    }
    if (!close_table())
      return false;
  }
  return !aliases.empty();
}

// The text of [from, to) for a tree whose rows hold the joined tables' rows
// as columns named after their aliases: "e.c" is "(owner.e).c", after PRIOR
// "(prior.e).c"; LEVEL is `level`. False for a subquery.
bool composite_names(const Tokens &t, Range range, const std::vector<std::string> &aliases,
                     const std::string &owner, const std::string &prior, const std::string &level,
                     std::string &out)
{
  bool after_prior = false;
  for (std::size_t i = range.first; i < range.second; ++i) {
    const Token &k = t[i];
    if (k.is("SELECT"))
      return false;
    if (k.kind == TokenKind::Word && k.is("PRIOR")) {
      after_prior = true;
      out += k.space;
      continue;
    }
    const bool aliased = is_name(k) && i + 2 < range.second && t[i + 1].is_symbol(".") &&
                         is_name(t[i + 2]) &&
                         std::find(aliases.begin(), aliases.end(), lower(k.text)) != aliases.end();
    if (k.kind == TokenKind::Word && k.is("LEVEL") && !level.empty()) {
      out += k.space + level;
    } else if (aliased) {
      out += k.space + "(" + (after_prior ? prior : owner) + "." + lower(k.text) + ")." +
             render_as_written(Tokens{t[i + 2]}).substr(t[i + 2].space.size());
      i += 2;
    } else {
      out += render_as_written(Tokens{k});
      if (k.is_comment() || k.is_symbol("("))
        continue;
    }
    if (!k.is_comment())
      after_prior = after_prior && k.is_symbol("(");
  }
  return true;
}

// The conditions of a WHERE clause joined by AND at its top level.
std::vector<Range> conjuncts(const Tokens &t, Range range)
{
  std::vector<Range> parts;
  std::size_t begin = range.first;
  int depth = 0;
  bool between = false;
  for (std::size_t i = range.first; i < range.second; ++i) {
    if (t[i].is_symbol("("))
      ++depth;
    if (t[i].is_symbol(")"))
      --depth;
    if (depth != 0 || t[i].kind != TokenKind::Word)
      continue;
    if (t[i].is("BETWEEN")) {
      between = true;
    } else if (t[i].is("AND")) {
      if (between) {
        between = false;
      } else {
        parts.push_back({begin, i});
        begin = i + 1;
      }
    }
  }
  parts.push_back({begin, range.second});
  return parts;
}

// How many of the aliases [from, to) names ("alias.").
std::size_t aliases_named(const Tokens &t, Range range, const std::vector<std::string> &aliases)
{
  std::vector<std::string> named;
  for (std::size_t i = range.first; i + 1 < range.second; ++i) {
    if (is_name(t[i]) && t[i + 1].is_symbol(".") &&
        std::find(aliases.begin(), aliases.end(), lower(t[i].text)) != aliases.end() &&
        std::find(named.begin(), named.end(), lower(t[i].text)) == named.end())
      named.push_back(lower(t[i].text));
  }
  return named.size();
}

// The clauses of a hierarchical query.
struct TreeQuery {
  std::size_t select, from, from_end, where, where_end, with, with_end, group, group_end, order,
      end;
  Range connect_by;
  bool roots_named, nocycle, aggregates;
};

// START WITH ... CONNECT BY over a join of tables ("FROM a x, b y WHERE
// ..." or "FROM a x JOIN b y ON ..."): the join's conditions, those of ON
// and those of the WHERE clause naming two tables or more, hold first, the
// others filter the tree's rows, as Oracle does. The joined
// rows are numbered once (vlm_source), each table's row a column named after
// its alias. Returns false, nothing changed, for a form it does not take.
bool rewrite_joined_tree(Tokens &t, const TreeQuery &q, const std::vector<Range> &items)
{
  std::vector<std::string> aliases;
  if (!join_aliases(t, items, aliases))
    return false;
  std::string joins, filters;
  if (q.where < q.end) {
    for (Range part : conjuncts(t, {q.where + 1, q.where_end})) {
      if (aliases_named(t, part, aliases) >= 2) {
        joins += (joins.empty() ? " WHERE " : " AND ") + text(t, part);
      } else {
        std::string filter;
        if (!composite_names(t, part, aliases, "vlm_node", "vlm_node", "vlm_node.vlm_level", filter))
          return false;
        filters += " AND (" + filter + ")";
      }
    }
  }
  std::string columns;
  for (const std::string &alias : aliases)
    columns += alias + ", ";
  std::string list, anchor_paths, step_paths;
  int paths = 0;
  std::size_t written = q.select + 1; // the select list up to here is in `list`
  for (std::size_t k = q.select + 1; k < q.from; ++k) {
    std::size_t open = next_code(t, k + 1);
    if (!(t[k].kind == TokenKind::Word && t[k].is("SYS_CONNECT_BY_PATH") && open < q.from &&
          t[open].is_symbol("(")))
      continue;
    std::size_t close = matching_paren(t, open);
    auto args = split_commas(t, open + 1, close);
    std::string value;
    if (close >= q.from || args.size() != 2 ||
        !composite_names(t, {written, k}, aliases, "vlm_node", "vlm_node", "vlm_node.vlm_level",
                         list) ||
        !composite_names(t, args[0], aliases, "vlm_node", "vlm_node", "", value))
      return false;
    const std::string separator = text(t, args[1]);
    const std::string column = "vlm_path_" + std::to_string(++paths);
    anchor_paths += ", " + separator + " || " + value + " AS " + column;
    step_paths += ", vlm_prior." + column + " || " + separator + " || " + value;
    list += t[k].space + "vlm_node." + column;
    k = close;
    written = close + 1;
  }
  if (!composite_names(t, {written, q.from}, aliases, "vlm_node", "vlm_node", "vlm_node.vlm_level",
                       list))
    return false;
  std::string anchor = " 1 = 1", step;
  if (q.roots_named) {
    anchor.clear();
    if (!composite_names(t, {q.with + 1, q.with_end}, aliases, "vlm_node", "vlm_node", "1", anchor))
      return false;
  }
  if (!composite_names(t, q.connect_by, aliases, "vlm_node", "vlm_prior",
                       "(vlm_prior.vlm_level + 1)", step))
    return false;
  std::string tail, siblings;
  if (!sibling_order(t, q.select, q.from, q.order, q.end, siblings))
    return false;
  if (q.group < q.end &&
      !composite_names(t, {q.group, q.group_end}, aliases, "vlm_node", "vlm_node",
                       "vlm_node.vlm_level", tail))
    return false;
  if (q.order < q.end && siblings.empty()) {
    if (!composite_names(t, {q.order, q.end}, aliases, "vlm_node", "vlm_node",
                         "vlm_node.vlm_level", tail))
      return false;
  } else if (q.group >= q.end && !q.aggregates) {
    tail += " ORDER BY vlm_node.vlm_order";
  }
  std::string sql =
      "WITH RECURSIVE vlm_source AS (SELECT " + columns + "row_number() OVER (" + siblings +
      ") AS vlm_row FROM " +
      text(t, {q.from + 1, q.from_end}) + joins +
      "), vlm_tree AS (SELECT vlm_node.*, 1 AS vlm_level, oracompat.row_path(NULL, "
      "vlm_node.vlm_row) AS vlm_order, 1 = 0 AS vlm_cycle" +
      anchor_paths + " FROM vlm_source vlm_node WHERE" + anchor +
      " UNION ALL SELECT vlm_node.*, vlm_prior.vlm_level + 1, "
      "oracompat.row_path(vlm_prior.vlm_order, vlm_node.vlm_row), vlm_node.vlm_row = "
      "ANY(vlm_prior.vlm_order)" +
      step_paths + " FROM vlm_source vlm_node JOIN vlm_tree vlm_prior ON (" + step +
      ") WHERE NOT vlm_prior.vlm_cycle) SELECT" + list + " FROM vlm_tree vlm_node WHERE " +
      (q.nocycle ? "NOT vlm_node.vlm_cycle" : "oracompat.no_connect_by_loop(vlm_node.vlm_cycle)") +
      filters + tail;
  Tokens rewritten;
  if (tokenize(sql, rewritten).code != 0)
    return false;
  rewritten.front().space = t.front().space;
  t = std::move(rewritten);
  return true;
}
} // namespace

int rewrite_connect_by(Tokens &t)
{
  std::size_t connect = find_top_level(t, 0, t.size(), "CONNECT");
  if (connect >= t.size())
    return 0;
  std::size_t by = next_code(t, connect + 1);
  if (by >= t.size() || !t[by].is("BY"))
    return 0;
  std::size_t select = find_top_level(t, 0, connect, "SELECT");
  std::size_t from = find_top_level(t, select, connect, "FROM");
  if (select >= connect || from >= connect || query_level(t, connect).first != 0)
    return 0;
  // INSERT INTO t [(columns)] SELECT ...: the query is rewritten, the
  // INSERT kept in front of it.
  if (std::size_t verb = next_code(t, 0); verb < select && t[verb].is("INSERT")) {
    Tokens query(t.begin() + at(select), t.end());
    if (int code = rewrite_connect_by(query); code != 0)
      return code;
    t.erase(t.begin() + at(select), t.end());
    t.insert(t.end(), query.begin(), query.end());
    return 0;
  }
  const std::size_t end = t.size();
  std::size_t start = find_top_level(t, from, end, "START");
  std::size_t where = find_top_level(t, from, end, "WHERE");
  std::size_t order = find_top_level(t, connect, end, "ORDER");
  std::size_t group = find_top_level(t, connect, end, "GROUP");
  auto clause_end = [&](std::size_t after) {
    std::size_t e = end;
    for (std::size_t k : {start, connect, order, group, where}) {
      if (k > after && k < e)
        e = k;
    }
    return e;
  };
  std::size_t from_end = clause_end(from);
  auto items = split_commas(t, from + 1, from_end);
  if (items.size() == 1 && start >= end && where >= end && group >= end &&
      rewrite_level_rows(t, select, from, items[0], by))
    return 0;
  // Without START WITH every row is a root.
  const bool roots_named = start < end;
  std::size_t with = roots_named ? next_code(t, start + 1) : end;
  if (roots_named && (with >= end || !t[with].is("WITH")))
    return 0;
  // ORDER SIBLINGS BY: the rows are ranked by its keys first.
  std::string siblings;
  if (!sibling_order(t, select, from, order, end, siblings))
    return 0;
  // An aggregate of the tree's rows has no row order.
  bool aggregates = false;
  for (std::size_t k = select + 1; k + 1 < from; ++k) {
    for (const char *f : {"COUNT", "SUM", "MIN", "MAX", "AVG"}) {
      if (t[k].is(f) && t[next_code(t, k + 1)].is_symbol("("))
        aggregates = true;
    }
  }
  std::size_t condition = next_code(t, by + 1);
  bool nocycle = condition < end && t[condition].is("NOCYCLE");
  if (nocycle)
    condition = next_code(t, condition + 1);
  Range connect_by{condition, clause_end(condition)};
  bool ansi_join = false;
  for (std::size_t k = items[0].first; k < items[0].second; ++k)
    ansi_join = ansi_join || join_word(t[k]);
  if (items.size() != 1 || ansi_join) {
    const TreeQuery q{select,        from,    from_end,         where,
                      clause_end(where), with, clause_end(with), group,
                      clause_end(group), order, end,            connect_by,
                      roots_named,   nocycle, aggregates};
    rewrite_joined_tree(t, q, items);
    return 0;
  }

  // The table and the name its rows go by. The rows of a subquery are
  // numbered once (vlm_source), and their numbers stand for row addresses.
  std::string table, alias, source, address = "ctid";
  std::size_t first = next_code(t, items[0].first);
  if (first < items[0].second && t[first].is_symbol("(")) {
    std::size_t close = matching_paren(t, first);
    std::size_t name = next_code(t, close + 1);
    if (close >= items[0].second ||
        (name < items[0].second && (!is_name(t[name]) || next_code(t, name + 1) < items[0].second)))
      return 0;
    alias = name < items[0].second ? lower(t[name].text) : "vlm_node";
    source = "vlm_source AS (SELECT " + alias + ".*, row_number() OVER (" + siblings +
             ") AS vlm_row FROM " + text(t, {first, close + 1}) + " " + alias + "), ";
    table = "vlm_source";
    address = "vlm_row";
  } else {
    std::vector<std::size_t> names;
    for (std::size_t k = items[0].first; k < items[0].second; ++k) {
      if (is_name(t[k]) || t[k].is_symbol(".")) {
        names.push_back(k);
      } else if (!t[k].is_comment()) {
        return 0; // a join
      }
    }
    if (names.empty())
      return 0;
    table = text(t, {names.front(), names.back() + 1});
    alias = lower(t[names.back()].text);
    if (names.size() >= 2 && !t[names[names.size() - 2]].is_symbol(".")) {
      table = text(t, {names.front(), names[names.size() - 2] + 1});
    }
    if (!siblings.empty()) {
      source = "vlm_source AS (SELECT " + alias + ".*, row_number() OVER (" + siblings +
               ") AS vlm_row FROM " + table + " " + alias + "), ";
      table = "vlm_source";
      address = "vlm_row";
    }
  }

  // SYS_CONNECT_BY_PATH(e, 's') items of the select list become path columns.
  std::string anchor_paths, step_paths, list;
  int paths = 0;
  for (std::size_t k = select + 1; k < from; ++k) {
    std::size_t open = next_code(t, k + 1);
    if (t[k].kind == TokenKind::Word && t[k].is("SYS_CONNECT_BY_PATH") && open < from &&
        t[open].is_symbol("(")) {
      std::size_t close = matching_paren(t, open);
      auto args = split_commas(t, open + 1, close);
      if (close >= from || args.size() != 2)
        return 0;
      std::string value, separator = text(t, args[1]);
      if (!qualified(t, args[0], alias, alias, "", value))
        return 0;
      const std::string column = "vlm_path_" + std::to_string(++paths);
      anchor_paths += ", " + separator + " || " + value + " AS " + column;
      step_paths += ", vlm_prior." + column + " || " + separator + " || " + value;
      list += t[k].space + alias + "." + column;
      k = close;
    } else if (t[k].kind == TokenKind::Word && t[k].is("LEVEL")) {
      list += t[k].space + alias + ".vlm_level";
    } else {
      list += render_as_written(Tokens{t[k]});
    }
  }

  std::string anchor_condition = roots_named ? "" : " 1 = 1", step_condition;
  if ((roots_named && !qualified(t, {with + 1, clause_end(with)}, alias, alias, "1",
                                 anchor_condition)) ||
      !qualified(t, connect_by, alias, "vlm_prior", "(vlm_prior.vlm_level + 1)", step_condition)) {
    return 0;
  }
  const std::string row = alias + "." + address;
  std::string sql = "WITH RECURSIVE " + source + "vlm_tree AS (SELECT " + alias +
                    ".*, 1 AS vlm_level, oracompat.row_path(NULL, " + row +
                    ") AS vlm_order, 1 = 0 AS vlm_cycle" + anchor_paths + " FROM " + table +
                    " " + alias + " WHERE" + anchor_condition + " UNION ALL SELECT " + alias +
                    ".*, vlm_prior.vlm_level + 1, oracompat.row_path(vlm_prior.vlm_order, " +
                    row + "), " + row + " = ANY(vlm_prior.vlm_order)" + step_paths +
                    " FROM " + table + " " + alias + " JOIN vlm_tree vlm_prior ON (" +
                    step_condition + ") WHERE NOT vlm_prior.vlm_cycle) SELECT" + list +
                    " FROM vlm_tree " + alias + " WHERE " +
                    (nocycle ? "NOT " + alias + ".vlm_cycle"
                             : "oracompat.no_connect_by_loop(" + alias + ".vlm_cycle)");
  if (where < end)
    sql += " AND (" + outer_clause(t, {where + 1, clause_end(where)}, alias) + ")";
  if (group < end)
    sql += outer_clause(t, {group, clause_end(group)}, alias);
  if (order < end && siblings.empty()) {
    sql += outer_clause(t, {order, end}, alias);
  } else if (group >= end && !aggregates) {
    sql += " ORDER BY " + alias + ".vlm_order";
  }
  Tokens rewritten;
  if (tokenize(sql, rewritten).code != 0)
    return 0;
  if (!rewritten.empty())
    rewritten.front().space = t.front().space;
  t = std::move(rewritten);
  return 0;
}

} // namespace vlmoci::sql
