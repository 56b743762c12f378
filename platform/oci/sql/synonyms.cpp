// Synonym DDL as calls of the compatibility schema's procedures
// (compat/84_synonyms.sql), and the statement run before a DROP or ALTER of
// a table or view that lets go of its synonyms.
#include "sql/synonyms.h"

#include "sql/dotted_name.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

Token text_literal(const std::string &text)
{
  return Token{TokenKind::String, quote_literal(text), " "};
}

// [schema.]name at i: the schema argument (its literal, or `fallback`) and
// the name's literal; `next` is after it. False when no name stands there.
bool read_qualified(const Tokens &t, std::size_t i, const std::string &fallback, Tokens &schema,
                    Tokens &name, std::size_t &next)
{
  if (i >= t.size() || !is_name(t[i]))
    return false;
  std::size_t dot = next_code(t, i + 1);
  if (dot < t.size() && t[dot].is_symbol(".")) {
    std::size_t second = next_code(t, dot + 1);
    if (second >= t.size() || !is_name(t[second]))
      return false;
    schema = {text_literal(catalog_name(t[i]))};
    name = {text_literal(catalog_name(t[second]))};
    next = next_code(t, second + 1);
    return true;
  }
  schema = {word(fallback), symbol("("), symbol(")")};
  name = {text_literal(catalog_name(t[i]))};
  next = dot;
  return true;
}

Tokens call(const char *procedure, const std::vector<Tokens> &arguments, const std::string &space)
{
  Tokens out{word("CALL", space), word(procedure), symbol("(")};
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    if (k > 0)
      out.push_back(symbol(","));
    out.insert(out.end(), arguments[k].begin(), arguments[k].end());
  }
  out.push_back(symbol(")"));
  return out;
}

} // namespace

int rewrite_synonym_ddl(Tokens &tokens)
{
  std::size_t verb = next_code(tokens, 0);
  if (verb >= tokens.size() || !(tokens[verb].is("CREATE") || tokens[verb].is("DROP")))
    return -1;
  const bool create = tokens[verb].is("CREATE");
  std::size_t k = next_code(tokens, verb + 1);
  bool replace = false;
  if (create && k < tokens.size() && tokens[k].is("OR")) {
    k = next_code(tokens, k + 1);
    if (k >= tokens.size() || !tokens[k].is("REPLACE"))
      return -1;
    replace = true;
    k = next_code(tokens, k + 1);
  }
  bool is_public = false;
  if (k < tokens.size() && tokens[k].is("PUBLIC")) {
    is_public = true;
    k = next_code(tokens, k + 1);
  }
  if (k >= tokens.size() || !tokens[k].is("SYNONYM"))
    return -1;
  Tokens schema, name;
  std::size_t next = 0;
  if (!read_qualified(tokens, next_code(tokens, k + 1), "current_schema", schema, name, next))
    return 903; // invalid table name
  if (is_public && schema.size() == 1)
    return 903; // a public synonym has no schema
  const Tokens flag_public{text_literal(is_public ? "true" : "false")};
  if (!create) {
    if (next < tokens.size() && tokens[next].is("FORCE"))
      next = next_code(tokens, next + 1);
    if (next < tokens.size())
      return 933;
    tokens = call("oracompat.drop_synonym", {flag_public, schema, name}, tokens[verb].space);
    return 0;
  }
  if (next >= tokens.size() || !tokens[next].is("FOR"))
    return 905;
  Tokens target_schema, target;
  std::size_t end = 0;
  if (!read_qualified(tokens, next_code(tokens, next + 1), "current_schema", target_schema, target,
                      end))
    return 903;
  if (end < tokens.size())
    return 933; // a database link among them
  // An object named without its schema is the synonym's schema's.
  if (target_schema.size() > 1 && schema.size() == 1)
    target_schema = schema;
  tokens = call("oracompat.create_synonym",
                {flag_public,
                 {text_literal(replace ? "true" : "false")},
                 schema,
                 name,
                 target_schema,
                 target},
                tokens[verb].space);
  return 0;
}

namespace
{

// The relation a DROP TABLE, ALTER TABLE, DROP VIEW or RENAME names, as
// PostgreSQL text; empty for other statements.
std::string ddl_relation(std::string_view oracle_text)
{
  Tokens tokens;
  if (tokenize(oracle_text, tokens).code != 0)
    return {};
  const std::size_t verb = next_code(tokens, 0);
  if (verb >= tokens.size())
    return {};
  // The name follows RENAME itself, or the TABLE or VIEW keyword.
  const std::size_t kind = tokens[verb].is("RENAME") ? verb : next_code(tokens, verb + 1);
  if (kind >= tokens.size() ||
      !(kind == verb ||
        ((tokens[verb].is("DROP") || tokens[verb].is("ALTER")) && tokens[kind].is("TABLE")) ||
        (tokens[verb].is("DROP") && tokens[kind].is("VIEW"))))
    return {};
  return dotted_name_after(tokens, kind);
}

std::string synonyms_call(const char *procedure, std::string_view oracle_text)
{
  const std::string relation = ddl_relation(oracle_text);
  if (relation.empty())
    return {};
  return std::string("CALL ") + procedure + "(to_regclass(" + quote_literal(relation) + "))";
}

} // namespace

std::string detach_synonyms_before(std::string_view oracle_text)
{
  return synonyms_call("oracompat.detach_synonyms", oracle_text);
}

std::string attach_synonyms_again(std::string_view oracle_text)
{
  return synonyms_call("oracompat.attach_synonyms_of", oracle_text);
}

} // namespace vlmoci::sql
