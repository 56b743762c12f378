#include "sql/disabled_at_creation.h"

#include <cstdint>
#include <cstdio>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool starts_part(const Token &t)
{
  for (const char *w : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "REFERENCES", "NOT"})
    if (t.is(w))
      return true;
  return false;
}

// Where the constraints of `element` start (depth 0): CONSTRAINT begins
// one, and so does a constraint keyword that does not follow "CONSTRAINT
// name" or (for REFERENCES) FOREIGN KEY; NOT counts only before NULL.
std::vector<std::size_t> constraint_starts(const Tokens &element)
{
  std::vector<std::size_t> starts;
  int depth = 0;
  bool named = false;   // after "CONSTRAINT name", waiting for its keyword
  bool foreign = false; // inside FOREIGN KEY (...), waiting for REFERENCES
  for (std::size_t k = 0; k < element.size(); ++k) {
    const Token &t = element[k];
    if (t.is_symbol("(")) {
      ++depth;
      continue;
    }
    if (t.is_symbol(")")) {
      --depth;
      continue;
    }
    if (depth != 0 || t.is_comment() || !starts_part(t))
      continue;
    const std::size_t before = prev_code(element, k);
    if (before < element.size() && element[before].is("CONSTRAINT"))
      continue; // the constraint's name
    if (t.is("NOT")) {
      const std::size_t after = next_code(element, k + 1);
      if (after >= element.size() || !element[after].is("NULL"))
        continue; // NOT DEFERRABLE
    }
    if (t.is("CONSTRAINT")) {
      starts.push_back(k);
      named = true;
      foreign = false;
      continue;
    }
    if (named) {
      named = false;
      foreign = t.is("FOREIGN");
      continue;
    }
    if (t.is("REFERENCES") && foreign) {
      foreign = false;
      continue;
    }
    foreign = t.is("FOREIGN");
    starts.push_back(k);
  }
  return starts;
}

bool has_top_level(const Tokens &element, std::size_t from, std::size_t to, const char *keyword)
{
  return find_top_level(element, from, to, keyword) < to;
}

Token literal(const std::string &text, const char *space = " ")
{
  return Token{TokenKind::String, quote_literal(text), space};
}

std::string system_name(const std::string &seed, std::size_t place)
{
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : seed + '#' + std::to_string(place)) {
    hash ^= c;
    hash *= 16777619u;
  }
  char name[24];
  std::snprintf(name, sizeof name, "sys_c%07u", static_cast<unsigned>(hash % 10000000u));
  return name;
}

} // namespace

bool take_disabled_constraints(Tokens &element, const Token *column, const std::string &table,
                               const std::string &seed, std::vector<Tokens> &calls)
{
  const std::vector<std::size_t> starts = constraint_starts(element);
  const std::size_t first_call = calls.size();
  bool took = false;
  // From the last, so that the places before stay.
  for (std::size_t s = starts.size(); s-- > 0;) {
    const std::size_t from = starts[s];
    const std::size_t to = s + 1 < starts.size() ? starts[s + 1] : element.size();
    if (!has_top_level(element, from, to, "DISABLE"))
      continue;
    Tokens part(element.begin() + at(from), element.begin() + at(to));
    element.erase(element.begin() + at(from), element.begin() + at(to));
    took = true;
    drop_constraint_states(part, false);
    std::size_t k = next_code(part, 0);
    std::string name;
    if (k < part.size() && part[k].is("CONSTRAINT")) {
      const std::size_t n = next_code(part, k + 1);
      if (n >= part.size())
        continue;
      name = catalog_name(part[n]);
      part.erase(part.begin(), part.begin() + at(n + 1));
    } else {
      name = system_name(seed, from);
    }
    k = next_code(part, 0);
    if (k >= part.size() || part[k].is("NOT"))
      continue; // NOT NULL switched off: the column takes NULLs
    if (column != nullptr && !part[k].is("CHECK")) {
      // In-line: the key is the column's.
      Tokens key{symbol("(", " "), *column, symbol(")")};
      key[1].space.clear();
      std::size_t after = k + 1;
      if (part[k].is("PRIMARY")) {
        const std::size_t key_word = next_code(part, k + 1);
        after = key_word < part.size() ? key_word + 1 : part.size();
      } else if (part[k].is("REFERENCES")) {
        part.insert(part.begin() + at(k), {word("FOREIGN"), word("KEY")});
        after = k + 2;
      }
      part.insert(part.begin() + at(after), key.begin(), key.end());
    }
    Tokens definition = rewrite_expressions(part);
    if (!definition.empty())
      definition.front().space.clear();
    calls.insert(calls.begin() + at(first_call),
                 Tokens{word("SELECT", ""), word("oracompat.add_disabled_constraint"), symbol("("),
                        literal(table, ""), symbol("::regclass"), symbol(","), literal(name),
                        symbol(","), literal(render(definition)), symbol(")")});
  }
  return took;
}

} // namespace vlmoci::sql
