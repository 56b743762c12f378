#include "plsql/goto_labels.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vlmoci::plsql
{
namespace
{

using sql::Token;
using sql::Tokens;

enum class ListKind { Root, Body, Branch, Loop, Handler };

// The statements of one list: a block's body, an IF or CASE branch, a
// loop's body or a handler.
struct StatementList {
  int parent = -1; // the list a GOTO may reach next, -1: none
  ListKind kind = ListKind::Root;
  std::vector<std::size_t> starts; // first token of each statement, labels included
  std::size_t end = 0;             // the token ending the list
};

struct Label {
  std::string name; // upper case
  int list = 0;
  std::size_t statement = 0; // index in its list (the list's size: at its end)
  std::size_t at = 0;        // "<<"
  bool plain = true;         // before a statement that is no loop or block
};

struct Jump {
  std::string label;
  int list = 0;
  std::size_t at = 0;  // GOTO
  std::size_t end = 0; // its ";"
};

struct UnlabelledExit {
  int list = 0;
  std::size_t at = 0;
};

bool label_at(const Tokens &t, std::size_t i)
{
  return i + 4 < t.size() && t[i].is_symbol("<") && t[i + 1].is_symbol("<") &&
         sql::is_name(t[i + 2]) && t[i + 3].is_symbol(">") && t[i + 4].is_symbol(">");
}

bool ends_list(const Token &t)
{
  return t.is("END") || t.is("ELSIF") || t.is("ELSE") || t.is("WHEN") || t.is("EXCEPTION");
}

// Reads the statement structure of a block: lists, labels, GOTOs and
// unlabelled EXITs. `failed` when the text is not understood (left to the
// translator as it stands).
class Structure
{
public:
  explicit Structure(const Tokens &t) : t_(t)
  {
    lists.push_back(StatementList{});
    std::size_t end = statement_list(0, 0);
    if (end != t_.size())
      failed = true;
  }

  std::vector<StatementList> lists;
  std::vector<Label> labels;
  std::vector<Jump> jumps;
  std::vector<UnlabelledExit> exits;
  bool failed = false;

private:
  std::size_t fail()
  {
    failed = true;
    return t_.size();
  }

  // The first `word` at parenthesis depth 0 from i, or t.size().
  std::size_t find(std::size_t i, const char *word) const
  {
    int depth = 0;
    for (; i < t_.size(); ++i) {
      if (t_[i].is_symbol("("))
        ++depth;
      else if (t_[i].is_symbol(")"))
        --depth;
      else if (depth == 0 && t_[i].kind == sql::TokenKind::Word && t_[i].is(word))
        return i;
    }
    return t_.size();
  }

  int new_list(int parent, ListKind kind)
  {
    lists.push_back(StatementList{parent, kind, {}, 0});
    return static_cast<int>(lists.size() - 1);
  }

  // Statements from i up to the token ending the list; returns its index.
  std::size_t statement_list(std::size_t i, int list)
  {
    while (i < t_.size() && !failed) {
      std::size_t first = i;
      while (label_at(t_, i))
        i += 5;
      const bool at_end = i >= t_.size() || ends_list(t_[i]);
      const bool plain = at_end || !(t_[i].is("LOOP") || t_[i].is("WHILE") || t_[i].is("FOR") ||
                                     t_[i].is("BEGIN") || t_[i].is("DECLARE"));
      for (std::size_t l = first; l < i; l += 5) {
        labels.push_back(
            Label{sql::upper(t_[l + 2].text), list, lists[sql::at(list)].starts.size(), l, plain});
      }
      if (at_end)
        break;
      lists[sql::at(list)].starts.push_back(first);
      i = statement(i, list);
    }
    if (!failed)
      lists[sql::at(list)].end = i;
    return i;
  }

  // "END [word] ;" at i (word: IF, LOOP, CASE or a label); the index after it.
  std::size_t end_of(std::size_t i, const char *word)
  {
    if (i >= t_.size() || !t_[i].is("END"))
      return fail();
    ++i;
    if (word) {
      if (i >= t_.size() || !t_[i].is(word))
        return fail();
      ++i;
    }
    if (i < t_.size() && sql::is_name(t_[i]) && !t_[i].is_symbol(";"))
      ++i;
    if (i >= t_.size() || !t_[i].is_symbol(";"))
      return fail();
    return i + 1;
  }

  std::size_t statement(std::size_t i, int list)
  {
    const Token &k = t_[i];
    if (k.is("DECLARE"))
      return block(declarations(i + 1), list);
    if (k.is("BEGIN"))
      return block(i, list);
    if (k.is("IF")) {
      std::size_t then = find(i + 1, "THEN");
      while (then < t_.size() && !failed) {
        std::size_t e = statement_list(then + 1, new_list(list, ListKind::Branch));
        if (e >= t_.size())
          return fail();
        if (t_[e].is("ELSIF"))
          then = find(e + 1, "THEN");
        else if (t_[e].is("ELSE"))
          then = e;
        else
          return end_of(e, "IF");
      }
      return fail();
    }
    if (k.is("LOOP") || k.is("WHILE") || k.is("FOR")) {
      std::size_t loop = k.is("LOOP") ? i : find(i + 1, "LOOP");
      if (loop >= t_.size())
        return fail();
      return end_of(statement_list(loop + 1, new_list(list, ListKind::Loop)), "LOOP");
    }
    if (k.is("CASE")) {
      std::size_t e = find(i + 1, "WHEN");
      while (e < t_.size() && !failed) {
        std::size_t then = e;
        if (t_[e].is("WHEN"))
          then = find(e + 1, "THEN");
        else if (!t_[e].is("ELSE"))
          return end_of(e, "CASE");
        if (then >= t_.size())
          return fail();
        e = statement_list(then + 1, new_list(list, ListKind::Branch));
      }
      return fail();
    }
    std::size_t end = i;
    for (int depth = 0; end < t_.size(); ++end) {
      if (t_[end].is_symbol("("))
        ++depth;
      else if (t_[end].is_symbol(")"))
        --depth;
      else if (depth == 0 && t_[end].is_symbol(";"))
        break;
    }
    if (end >= t_.size())
      return fail();
    if (k.is("GOTO")) {
      if (end != i + 2 || !sql::is_name(t_[i + 1]))
        return fail();
      jumps.push_back(Jump{sql::upper(t_[i + 1].text), list, i, end});
    } else if (k.is("EXIT") && (t_[i + 1].is_symbol(";") || t_[i + 1].is("WHEN"))) {
      exits.push_back(UnlabelledExit{list, i});
    }
    return end + 1;
  }

  // Declarations from i up to their BEGIN; subprograms defined there are
  // lists of their own that no GOTO outside reaches.
  std::size_t declarations(std::size_t i)
  {
    while (i < t_.size() && !failed && !t_[i].is("BEGIN")) {
      std::size_t end = i;
      for (int depth = 0; end < t_.size(); ++end) {
        if (t_[end].is_symbol("("))
          ++depth;
        else if (t_[end].is_symbol(")"))
          --depth;
        else if (depth == 0 &&
                 (t_[end].is_symbol(";") || ((t_[i].is("PROCEDURE") || t_[i].is("FUNCTION")) &&
                                             (t_[end].is("IS") || t_[end].is("AS")))))
          break;
      }
      if (end >= t_.size())
        return fail();
      i = t_[end].is_symbol(";") ? end + 1 : block(declarations(end + 1), -1);
    }
    return i < t_.size() ? i : fail();
  }

  // "BEGIN ... [EXCEPTION WHEN ... THEN ...] END [name];" at i; its handlers
  // reach the list around the block, not its body.
  std::size_t block(std::size_t i, int around)
  {
    if (failed || i >= t_.size() || !t_[i].is("BEGIN"))
      return fail();
    std::size_t e = statement_list(i + 1, new_list(around, ListKind::Body));
    if (e < t_.size() && t_[e].is("EXCEPTION")) {
      ++e;
      while (e < t_.size() && !failed && t_[e].is("WHEN")) {
        std::size_t then = find(e + 1, "THEN");
        if (then >= t_.size())
          return fail();
        e = statement_list(then + 1, new_list(around, ListKind::Handler));
      }
    }
    return end_of(e, nullptr);
  }

  const Tokens &t_;
};

// Statements [first, last) of a list wrapped in a labelled block (a jump
// forward) or loop (a jump back).
struct Region {
  int list = 0;
  std::size_t first = 0, last = 0;
  bool loop = false;
  std::string name;
  std::size_t from = 0, to = 0; // token positions
};

std::size_t position(const StatementList &list, std::size_t statement)
{
  return statement < list.starts.size() ? list.starts[statement] : list.end;
}

// Makes regions of one list nest: a block's start moves back, a loop's end
// forward; false when they cannot.
bool nest(std::vector<Region> &regions)
{
  for (bool changed = true; changed;) {
    changed = false;
    for (Region &p : regions) {
      for (Region &q : regions) {
        if (p.list != q.list || !(p.first < q.first && q.first < p.last && p.last < q.last))
          continue;
        if (!q.loop)
          q.first = p.first;
        else if (p.loop)
          p.last = q.last;
        else
          return false;
        changed = true;
      }
    }
  }
  return true;
}

// Whether an unlabelled EXIT inside a loop region still leaves its own loop.
bool exits_stay(const Structure &s, const Region &r)
{
  for (const UnlabelledExit &e : s.exits) {
    if (e.at < r.from || e.at >= r.to)
      continue;
    bool inner_loop = false;
    for (int l = e.list; l != -1 && l != r.list; l = s.lists[sql::at(l)].parent)
      inner_loop = inner_loop || s.lists[sql::at(l)].kind == ListKind::Loop;
    if (!inner_loop)
      return false;
  }
  return true;
}

void push_words(Tokens &out, std::initializer_list<const char *> words)
{
  for (const char *w : words) {
    if (w[0] == ';' || w[0] == '<' || w[0] == '>')
      out.push_back(sql::symbol(w, w[0] == ';' ? "" : " "));
    else
      out.push_back(sql::word(w));
  }
}

void push_label(Tokens &out, const std::string &name)
{
  out.push_back(sql::symbol("<", " "));
  out.push_back(sql::symbol("<"));
  out.push_back(sql::word(name, ""));
  out.push_back(sql::symbol(">"));
  out.push_back(sql::symbol(">"));
}

} // namespace

int rewrite_gotos(Tokens &t)
{
  if (std::none_of(t.begin(), t.end(),
                   [](const Token &k) { return k.kind == sql::TokenKind::Word && k.is("GOTO"); }))
    return 0;
  Structure s(t);
  if (s.failed)
    return 0;
  std::vector<Region> regions;
  std::map<std::tuple<int, std::string, bool>, std::size_t> region_of;
  std::vector<std::size_t> jump_region;
  for (const Jump &j : s.jumps) {
    const Label *target = nullptr;
    for (int l = j.list; l != -1 && !target; l = s.lists[sql::at(l)].parent) {
      for (const Label &label : s.labels) {
        if (label.list == l && label.name == j.label)
          target = &label;
      }
    }
    if (!target)
      return kIllegalGoto;
    const StatementList &list = s.lists[sql::at(target->list)];
    auto holder = std::upper_bound(list.starts.begin(), list.starts.end(), j.at);
    if (holder == list.starts.begin())
      return kIllegalGoto;
    const std::size_t from = static_cast<std::size_t>(holder - list.starts.begin()) - 1;
    const bool back = target->statement <= from;
    auto key = std::make_tuple(target->list, j.label, back);
    auto found = region_of.find(key);
    if (found == region_of.end()) {
      Region r;
      r.list = target->list;
      r.loop = back;
      r.first = back ? target->statement : from;
      r.last = back ? from + 1 : target->statement;
      found = region_of.emplace(key, regions.size()).first;
      regions.push_back(r);
    }
    Region &r = regions[found->second];
    r.first = std::min(r.first, back ? target->statement : from);
    r.last = std::max(r.last, back ? from + 1 : target->statement);
    jump_region.push_back(found->second);
  }
  if (!nest(regions))
    return kIllegalGoto;
  for (std::size_t k = 0; k < regions.size(); ++k) {
    Region &r = regions[k];
    r.name = "vlm_goto_" + std::to_string(k + 1);
    r.from = position(s.lists[sql::at(r.list)], r.first);
    r.to = position(s.lists[sql::at(r.list)], r.last);
    if (r.loop && !exits_stay(s, r))
      return kIllegalGoto;
  }
  // Opening order: outer regions first.
  std::vector<std::size_t> order(regions.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Region &x = regions[a], &y = regions[b];
    return std::make_tuple(x.from, y.to, a) < std::make_tuple(y.from, x.to, b);
  });
  std::map<std::size_t, std::size_t> jump_at, plain_label_at;
  for (std::size_t k = 0; k < s.jumps.size(); ++k)
    jump_at[s.jumps[k].at] = k;
  for (const Label &label : s.labels) {
    if (label.plain)
      plain_label_at[label.at] = 1;
  }
  Tokens out;
  out.reserve(t.size() + 12 * regions.size());
  for (std::size_t i = 0; i <= t.size(); ++i) {
    for (auto k = order.rbegin(); k != order.rend(); ++k) {
      const Region &r = regions[*k];
      if (r.to != i)
        continue;
      if (r.loop) {
        push_words(out, {"EXIT"});
        out.push_back(sql::word(r.name));
        push_words(out, {";", "END", "LOOP"});
      } else {
        push_words(out, {"END"});
      }
      out.push_back(sql::word(r.name));
      push_words(out, {";"});
    }
    for (std::size_t k : order) {
      const Region &r = regions[k];
      if (r.from != i)
        continue;
      push_label(out, r.name);
      out.push_back(sql::word(r.loop ? "LOOP" : "BEGIN"));
    }
    if (i == t.size())
      break;
    if (plain_label_at.count(i)) {
      i += 4;
      continue;
    }
    if (auto j = jump_at.find(i); j != jump_at.end()) {
      const Region &r = regions[jump_region[j->second]];
      out.push_back(sql::word(r.loop ? "CONTINUE" : "EXIT", t[i].space));
      out.push_back(sql::word(r.name));
      i = s.jumps[j->second].end - 1;
      continue;
    }
    out.push_back(t[i]);
  }
  t = std::move(out);
  return 0;
}

} // namespace vlmoci::plsql
