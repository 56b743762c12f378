#include "plsql/stored_code.h"

#include "plsql/block.h"
#include "sql/passes.h"

namespace vlmoci::plsql
{
namespace
{

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

constexpr int kPlsqlError = 6550;

Tokens code_only(const Tokens &in)
{
  Tokens out;
  for (const Token &t : in) {
    if (!t.is_comment())
      out.push_back(t);
  }
  return out;
}

// A routine body between dollar quotes its text does not hold.
std::string body_text(const std::string &body)
{
  return sql::dollar_quote(body, "vlm_body");
}

std::string text_of(const Tokens &t, std::size_t from, std::size_t to)
{
  Tokens part(t.begin() + sql::at(from), t.begin() + sql::at(to));
  if (!part.empty())
    part.front().space.clear();
  return sql::render(part);
}

// The expression in [from, to) as SQL: the value of a package constant
// or the initial value of a package variable.
std::string value_of(const Tokens &t, std::size_t from, std::size_t to)
{
  Tokens part(t.begin() + sql::at(from), t.begin() + sql::at(to));
  if (!part.empty())
    part.front().space.clear();
  part = sql::rewrite_expressions(part);
  sql::call_package_constants(part);
  return sql::render(part);
}

// An object name at i: [owner.]name; `next` is after it.
struct Name {
  std::string owner; // empty when not written
  std::string name;
  std::size_t next = 0;
};

bool read_name(const Tokens &t, std::size_t i, Name &out)
{
  if (i >= t.size() || !sql::is_name(t[i]))
    return false;
  if (i + 2 < t.size() && t[i + 1].is_symbol(".") && sql::is_name(t[i + 2])) {
    out = {sql::catalog_name(t[i]), sql::catalog_name(t[i + 2]), i + 3};
  } else {
    out = {"", sql::catalog_name(t[i]), i + 1};
  }
  return true;
}

// A schema name as a literal that ::regnamespace reads as that schema
// ('' for none).
std::string schema_literal(const std::string &schema)
{
  return sql::quote_literal(schema.empty() ? "" : sql::quote_identifier(schema));
}

std::string qualified(const std::string &schema, const std::string &name)
{
  return schema.empty() ? sql::quote_identifier(name)
                        : sql::quote_identifier(schema) + "." + sql::quote_identifier(name);
}

// Index of the ";" ending [from, ...) at depth 0, or t.size().
std::size_t item_end(const Tokens &t, std::size_t from, std::size_t to)
{
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (t[i].is_symbol("("))
      ++depth;
    if (t[i].is_symbol(")"))
      --depth;
    if (depth == 0 && t[i].is_symbol(";"))
      return i;
  }
  return to;
}

// A type of a package item: a name declared by the package is qualified.
std::string item_type(const Tokens &t, std::size_t from, std::size_t to, const std::string &package,
                      const std::vector<std::string> &local_types)
{
  if (to - from == 1) {
    std::string name = sql::catalog_name(t[from]);
    for (const std::string &local : local_types) {
      if (local == name)
        return qualified(package, name);
    }
  }
  std::string type = postgres_type(t, from, to);
  // A single name a package body uses is a type of its package.
  if (type.empty() && to - from == 1 && !package.empty())
    type = qualified(package, sql::catalog_name(t[from]));
  // Outside a package: a type made by CREATE TYPE.
  if (type.empty() && to - from == 1 && t[from].kind == TokenKind::Word)
    type = sql::sql_name(t[from]);
  return type;
}

// "(p [IN|OUT|IN OUT] [NOCOPY] type [DEFAULT|:= value], ...)" at open.
int parameters(const Tokens &t, std::size_t open, std::size_t close, std::size_t body_end,
               const std::string &package, const std::vector<std::string> &local_types,
               std::string &out, std::vector<std::string> &names)
{
  out = "(";
  bool first = true;
  for (auto [b, e] : sql::split_commas(t, open + 1, close)) {
    if (b >= e)
      return kPlsqlError;
    std::size_t k = b + 1;
    std::string mode;
    if (k < e && t[k].is("IN")) {
      ++k;
      if (k < e && t[k].is("OUT")) {
        mode = "INOUT ";
        ++k;
      }
    } else if (k < e && t[k].is("OUT")) {
      mode = "OUT ";
      ++k;
    }
    if (k < e && t[k].is("NOCOPY"))
      ++k;
    std::size_t type_end = k;
    while (type_end < e && !t[type_end].is("DEFAULT") && !t[type_end].is_symbol(":="))
      ++type_end;
    std::string type = used_as_cursor(t, close, body_end, sql::upper(t[b].text))
                           ? "refcursor"
                           : item_type(t, k, type_end, package, local_types);
    if (type.empty())
      return kPlsqlError;
    if (!first)
      out += ", ";
    first = false;
    out += mode + sql::quote_identifier(sql::catalog_name(t[b])) + " " + type;
    names.push_back(sql::upper(t[b].text));
    if (type_end < e)
      out += " DEFAULT " + text_of(t, type_end + 1, e);
  }
  out += ")";
  return 0;
}

// The body after IS/AS up to its final "END [name];" as a PL/pgSQL body.
int subprogram_body(const Tokens &t, std::size_t from, std::size_t end_word,
                    const BlockContext &context, std::string &out, std::string &nested,
                    bool &autonomous)
{
  Tokens body{sql::word("DECLARE", "")};
  body.insert(body.end(), t.begin() + sql::at(from), t.begin() + sql::at(end_word + 1));
  body.push_back(sql::symbol(";"));
  Block block;
  if (int code = translate_block(body, block, context); code != 0)
    return code;
  out = block.body;
  nested = block.types;
  autonomous = block.autonomous;
  return 0;
}

// The first line of an autonomous routine's body, which
// oracompat.autonomous_kind looks for.
constexpr const char *kAutonomousMark = "-- PRAGMA AUTONOMOUS_TRANSACTION";

// An autonomous routine runs where the call layer gave it a transaction of
// its own (its session's vlm_session.autonomous). Called from SQL or other
// PL/SQL, a procedure with its owner's rights and IN parameters runs on a
// loopback session instead (`redirect`, oracompat.autonomous_call); any
// other routine raises ORA-03001 there, since its COMMIT would end the
// caller's transaction.
std::string autonomous_body(const std::string &name, std::string body, const std::string &redirect)
{
  while (!body.empty() && (body.back() == ';' || body.back() == ' ' || body.back() == '\n'))
    body.pop_back();
  const std::string elsewhere =
      redirect.empty()
          ? "RAISE EXCEPTION 'ORA-03001: unimplemented feature: autonomous routine % called "
            "within another transaction', " +
                sql::quote_literal(sql::catalogue_case(name)) + " USING ERRCODE = '0A000';\n"
          : redirect + "RETURN;\n";
  return std::string(kAutonomousMark) +
         "\nBEGIN\nIF current_setting('vlm_session.autonomous', true) IS DISTINCT FROM 'on' "
         "THEN\n" +
         elsewhere + "END IF;\n" + body + ";\nEND";
}

// The call of an autonomous procedure on the loopback session: its
// parameters (IN only) as text; empty when one is not an IN parameter.
std::string loopback_call(const Tokens &t, std::size_t open, std::size_t close,
                          const std::string &schema, const std::string &name)
{
  std::string arguments;
  if (open < close) {
    for (auto [b, e] : sql::split_commas(t, open + 1, close)) {
      if (b + 1 < e &&
          (t[b + 1].is("OUT") || (t[b + 1].is("IN") && b + 2 < e && t[b + 2].is("OUT"))))
        return {};
      arguments += (arguments.empty() ? "" : ", ") +
                   sql::quote_identifier(sql::catalog_name(t[b])) + "::text";
    }
  }
  return "CALL oracompat.autonomous_call(" +
         (schema.empty() ? std::string("current_user::text") : sql::quote_literal(schema)) + ", " +
         sql::quote_literal(name) + ", ARRAY[" + arguments + "]::text[]);\n";
}

// Routines run with their owner's rights, as Oracle's do unless declared
// AUTHID CURRENT_USER, resolving unqualified names in the owner's schema.
constexpr const char *kDefinerRights =
    " SECURITY DEFINER SET search_path = \"$user\", public, pg_temp";

// A routine made in a schema other than its creator's (another login's,
// written as its owner) resolves unqualified names in that schema, as it
// would run as that login in Oracle.
std::string definer_rights_in(const std::string &schema)
{
  return " SECURITY DEFINER SET search_path = " + sql::quote_identifier(schema) +
         ", public, pg_temp";
}

// "AUTHID DEFINER | CURRENT_USER" at k, skipped; whether it asks for the
// caller's rights.
bool authid(const Tokens &t, std::size_t &k, std::size_t to)
{
  if (k + 1 >= to || !t[k].is("AUTHID"))
    return false;
  bool caller = t[k + 1].is("CURRENT_USER");
  k += 2;
  return caller;
}

// A stored subprogram naming DBMS_LOCK or DBMS_PIPE compiles only when
// its owner holds EXECUTE on the package directly, as in Oracle: the
// checks that run before it is made.
std::string builtin_package_checks(const Tokens &t, std::size_t from, std::size_t to)
{
  std::string checks;
  for (const char *package : {"DBMS_LOCK", "DBMS_PIPE"}) {
    for (std::size_t i = from; i + 1 < to; ++i) {
      if (t[i].is(package) && t[i + 1].is_symbol(".")) {
        checks += "SELECT oracompat.require_direct_execute(" +
                  sql::quote_literal(sql::catalog_name(t[i])) + ");\n";
        break;
      }
    }
  }
  return checks;
}

// PROCEDURE|FUNCTION name [(params)] [RETURN type] IS|AS body END [name];
// over [from, to) where to is the index of the final ";".
int subprogram(const Tokens &t, std::size_t from, std::size_t to, const std::string &schema,
               const std::vector<std::string> &local_types,
               const std::vector<PackageVariable> &package_variables, std::string &out,
               const NestedRoutine *routine = nullptr, bool nested_definer = true,
               const std::string &nested_names = "")
{
  out += builtin_package_checks(t, from, to);
  const bool function = t[from].is("FUNCTION");
  Name name;
  if (!read_name(t, from + 1, name))
    return kPlsqlError;
  std::string owner = schema.empty() ? name.owner : schema;
  std::size_t k = name.next;
  std::string params = "()";
  BlockContext context;
  context.kind = BodyKind::Subprogram;
  context.package_variables = package_variables;
  const std::string made =
      routine ? qualified(routine->schema, routine->name) : qualified(owner, name.name);
  // Routines it declares in turn are named after it.
  context.nested_schema = routine ? routine->schema : owner;
  context.nested_prefix = (routine ? routine->name : "vlm_sub_" + name.name) + "_";
  context.definer_rights = nested_definer;
  // A standalone routine written with its owner, and what it declares,
  // resolve names in that schema.
  context.names_schema = routine ? nested_names : schema.empty() ? owner : std::string();
  std::size_t open = 0, close = 0; // the parameter list, when there is one
  if (k < to && t[k].is_symbol("(")) {
    open = k;
    close = sql::matching_paren(t, k);
    if (close >= to)
      return kPlsqlError;
    if (int code = parameters(t, k, close, to, schema, local_types, params, context.parameters);
        code != 0) {
      return code;
    }
    k = close + 1;
  }
  std::string returns;
  if (function) {
    if (k >= to || !t[k].is("RETURN"))
      return kPlsqlError;
    std::size_t type_from = ++k;
    while (k < to && !t[k].is("IS") && !t[k].is("AS") && !t[k].is("AUTHID"))
      ++k;
    returns = item_type(t, type_from, k, schema, local_types);
    if (returns.empty())
      return kPlsqlError;
  }
  const bool caller_rights = authid(t, k, to);
  if (k >= to || !(t[k].is("IS") || t[k].is("AS")))
    return kPlsqlError;
  // The last END before `to`, past an optional name.
  std::size_t end_word = to;
  while (end_word > k && !t[end_word - 1].is("END"))
    --end_word;
  if (end_word <= k)
    return kPlsqlError;
  std::string body, nested;
  bool autonomous = false;
  if (int code = subprogram_body(t, k + 1, end_word - 1, context, body, nested, autonomous);
      code != 0)
    return code;
  const bool definer = routine ? nested_definer : !caller_rights;
  const std::string redirect = autonomous && definer && !function && !routine
                                   ? loopback_call(t, open, close, owner, name.name)
                                   : std::string();
  out += nested;
  out += std::string("CREATE OR REPLACE ") + (function ? "FUNCTION " : "PROCEDURE ") + made +
         params + (function ? " RETURNS " + returns : "") + " LANGUAGE plpgsql" +
         (!definer                       ? ""
          : context.names_schema.empty() ? kDefinerRights
                                         : definer_rights_in(context.names_schema)) +
         " AS " + body_text(autonomous ? autonomous_body(name.name, body, redirect) : body) + ";\n";
  return 0;
}

// A type declared by CREATE PACKAGE, made anew only when its definition
// changed: what uses an unchanged type (routines, views) stays.
std::string replace_type(const std::string &name, const char *kind, const std::string &definition)
{
  return std::string("CALL oracompat.replace_type(") + sql::quote_literal(name) + ", '" + kind +
         "', " + sql::quote_literal(definition) + ");\n";
}

// CREATE [OR REPLACE] PACKAGE name IS|AS items END [name];
int package_spec(const Tokens &t, std::size_t at, std::string &out)
{
  Name name;
  if (!read_name(t, at, name))
    return kPlsqlError;
  std::size_t k = name.next;
  authid(t, k, t.size());
  if (k >= t.size() || !(t[k].is("IS") || t[k].is("AS")))
    return kPlsqlError;
  const std::string schema = name.name;
  // Logins cannot create schemas themselves: the set-up's function makes it theirs.
  out =
      "SELECT oracompat.create_package_schema(" + sql::quote_literal(schema) + ", current_user);\n";
  std::vector<std::string> local_types;
  std::size_t i = k + 1;
  while (i < t.size() && !t[i].is("END")) {
    std::size_t e = item_end(t, i, t.size());
    if (e >= t.size())
      return kPlsqlError;
    const Token &head = t[i];
    if (head.is("PROCEDURE") || head.is("FUNCTION") || head.is("PRAGMA")) {
      // Declared here, made by the body.
    } else if (head.is("SUBTYPE") && i + 3 < e && t[i + 2].is("IS")) { // SUBTYPE s IS type
      std::string type = sql::catalog_name(t[i + 1]);
      std::string base = item_type(t, i + 3, e, schema, local_types);
      if (base.empty())
        return kPlsqlError;
      out += replace_type(qualified(schema, type), "DOMAIN", "AS " + base);
      local_types.push_back(type);
    } else if (head.is("TYPE") && i + 3 < e && t[i + 2].is("IS")) {
      std::string type = sql::catalog_name(t[i + 1]);
      std::string full = qualified(schema, type);
      if (t[i + 3].is("RECORD") && i + 4 < e && t[i + 4].is_symbol("(")) {
        std::size_t close = sql::matching_paren(t, i + 4);
        if (close >= e)
          return kPlsqlError;
        std::string fields;
        for (auto [fb, fe] : sql::split_commas(t, i + 5, close)) {
          std::size_t type_end = fb + 1;
          while (type_end < fe && !t[type_end].is("NOT") && !t[type_end].is("DEFAULT") &&
                 !t[type_end].is_symbol(":=")) {
            ++type_end;
          }
          std::string field_type = item_type(t, fb + 1, type_end, schema, local_types);
          if (field_type.empty())
            return kPlsqlError;
          fields += (fields.empty() ? "" : ", ") + sql::quote_identifier(sql::catalog_name(t[fb])) +
                    " " + field_type;
        }
        out += replace_type(full, "TYPE", "AS (" + fields + ")");
      } else if (t[i + 3].is("REF")) {
        out += replace_type(full, "DOMAIN", "AS refcursor");
      } else if (t[i + 3].is("TABLE") && i + 5 < e && t[i + 4].is("OF")) {
        std::size_t of_end = i + 5;
        while (of_end < e && !t[of_end].is("INDEX"))
          ++of_end;
        std::string element = item_type(t, i + 5, of_end, schema, local_types);
        if (element.empty())
          return kPlsqlError;
        out += replace_type(full, "DOMAIN", "AS " + element + "[]");
      } else {
        return kPlsqlError;
      }
      local_types.push_back(type);
    } else if (i + 2 < e && t[i + 1].is("CONSTANT")) {
      std::size_t assign = i + 2;
      while (assign < e && !t[assign].is_symbol(":=") && !t[assign].is("DEFAULT"))
        ++assign;
      std::string type = item_type(t, i + 2, assign, schema, local_types);
      if (type.empty() || assign >= e)
        return kPlsqlError;
      std::string function = qualified(schema, sql::catalog_name(t[i]));
      out += "CREATE OR REPLACE FUNCTION " + function + "() RETURNS " + type +
             " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS " +
             body_text("SELECT CAST(" + value_of(t, assign + 1, e) + " AS " + type + ")") + ";\n";
      out += "COMMENT ON FUNCTION " + function + "() IS 'package constant';\n";
    } else {
      return kPlsqlError; // package variables and cursors are not kept
    }
    i = e + 1;
  }
  if (i >= t.size())
    return kPlsqlError;
  return 0;
}

// A variable of a package body, "name type [NOT NULL] [:= | DEFAULT value];"
// over [b, e): kept in the session's memory (oracompat.package_state, per
// package owner), so that a rollback leaves it as Oracle does: the getter
// name() and the setter vlm_set_name(value) run with the rights of the
// package code that calls them. A body constant is a function, as in the
// package's CREATE PACKAGE. With an initialisation section (`initialise`,
// the procedure that runs it once per session), the first read or write
// of a variable in a session runs it first.
int body_variable(const Tokens &t, std::size_t b, std::size_t e, const std::string &schema,
                  const std::vector<std::string> &local_types,
                  std::vector<PackageVariable> &variables, std::string &out,
                  const std::string &initialise)
{
  if (b + 1 >= e || !sql::is_name(t[b]) || t[b].is("TYPE") || t[b].is("CURSOR") ||
      t[b].is("PRAGMA")) {
    return kPlsqlError;
  }
  const bool constant = t[b + 1].is("CONSTANT");
  std::size_t type_from = constant ? b + 2 : b + 1;
  std::size_t type_to = type_from;
  while (type_to < e && !t[type_to].is_symbol(":=") && !t[type_to].is("DEFAULT") &&
         !t[type_to].is("NOT")) {
    ++type_to;
  }
  std::string type = item_type(t, type_from, type_to, schema, local_types);
  if (type.empty())
    return kPlsqlError;
  std::size_t assign = type_to;
  while (assign < e && !t[assign].is_symbol(":=") && !t[assign].is("DEFAULT"))
    ++assign;
  const std::string initial = assign < e ? value_of(t, assign + 1, e) : "NULL";
  const std::string variable = sql::catalog_name(t[b]);
  const std::string getter = qualified(schema, variable);
  if (constant) {
    out += "CREATE OR REPLACE FUNCTION " + getter + "() RETURNS " + type +
           " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS " +
           body_text("SELECT CAST(" + initial + " AS " + type + ")") + ";\n";
    out += "COMMENT ON FUNCTION " + getter + "() IS 'package constant';\n";
    return 0;
  }
  const std::string setter = qualified(schema, "vlm_set_" + variable);
  // A variable's key is named after its getter's object id, which a new
  // body changes: the new body starts afresh.
  const std::string key = sql::quote_literal(variable + "@") + " || " +
                          sql::quote_literal(getter + "()") + "::regprocedure::oid::text";
  const std::string read = "kept := oracompat.package_state(" + key +
                           ");\nIF kept IS NOT NULL THEN RETURN kept[1]::" + type + "; END IF;\n";
  out += "CREATE OR REPLACE FUNCTION " + getter + "() RETURNS " + type + " LANGUAGE plpgsql AS " +
         body_text("DECLARE kept text[]; initial " + type + ";\nBEGIN\n" + read +
                   (initialise.empty() ? "" : "CALL " + initialise + "();\n" + read) +
                   "initial := " + initial + ";\nCALL " + setter +
                   "(initial);\nRETURN initial;\nEND") +
         ";\n";
  out += "CREATE OR REPLACE PROCEDURE " + setter + "(value " + type + ") LANGUAGE plpgsql AS " +
         body_text("BEGIN\n" + (initialise.empty() ? "" : "CALL " + initialise + "();\n") +
                   "PERFORM oracompat.set_package_state(" + key + ", value::text);\nEND") +
         ";\n";
  variables.push_back({sql::upper(t[b].text), getter, setter});
  return 0;
}

// The initialisation section of a package body from its BEGIN at `from`
// to the body's END: the procedure vlm_initialise, and vlm_initialise_once,
// which runs it the first time a session calls it (the mark kept with the
// package state, named after the procedure's object id: a new body runs
// its section afresh).
int initialisation_section(const Tokens &t, std::size_t from, const std::string &schema,
                           const std::vector<std::string> &local_types,
                           const std::vector<PackageVariable> &variables, std::string &out)
{
  std::size_t end = t.size();
  while (end > from && !t[end - 1].is_symbol(";"))
    --end;
  if (end <= from)
    return kPlsqlError;
  Tokens procedure{sql::word("PROCEDURE", ""), sql::word("vlm_initialise"), sql::word("IS")};
  procedure.insert(procedure.end(), t.begin() + sql::at(from), t.begin() + sql::at(end));
  if (int code = subprogram(procedure, 0, procedure.size() - 1, schema, local_types, variables,
                            out);
      code != 0)
    return code;
  const std::string key = "'@initialised@' || " +
                          sql::quote_literal(qualified(schema, "vlm_initialise") + "()") +
                          "::regprocedure::oid::text";
  out += "CREATE OR REPLACE PROCEDURE " + qualified(schema, "vlm_initialise_once") +
         "() LANGUAGE plpgsql AS " +
         body_text("BEGIN\nIF oracompat.package_state(" + key +
                   ") IS NOT NULL THEN RETURN; END IF;\nPERFORM oracompat.set_package_state(" +
                   key + ", NULL);\nCALL " + qualified(schema, "vlm_initialise") + "();\nEND") +
         ";\n";
  return 0;
}

// CREATE [OR REPLACE] PACKAGE BODY name IS|AS subprograms END [name];
int package_body(const Tokens &t, std::size_t at, std::string &out)
{
  Name name;
  if (!read_name(t, at, name))
    return kPlsqlError;
  std::size_t k = name.next;
  if (k >= t.size() || !(t[k].is("IS") || t[k].is("AS")))
    return kPlsqlError;
  const std::string schema = name.name;
  out = "SELECT " + schema_literal(schema) + "::regnamespace;\n";
  out += "CALL oracompat.drop_package_routines(" + schema_literal(schema) + ");\n";
  std::vector<std::string> local_types; // types of the package header are named qualified
  std::vector<PackageVariable> variables;
  // An initialisation section "BEGIN ... END [name];" after the subprograms.
  std::size_t initialisation = k + 1;
  while (initialisation < t.size() && !t[initialisation].is("PROCEDURE") &&
         !t[initialisation].is("FUNCTION") && !t[initialisation].is("END") &&
         !t[initialisation].is("BEGIN"))
    initialisation = item_end(t, initialisation, t.size()) + 1;
  while (initialisation < t.size() &&
         (t[initialisation].is("PROCEDURE") || t[initialisation].is("FUNCTION")))
    initialisation = subprogram_end(t, initialisation) + 1;
  const bool initialised = initialisation < t.size() && t[initialisation].is("BEGIN");
  const std::string initialise = initialised ? qualified(schema, "vlm_initialise_once") : "";
  // The variables' SQL setters call the section's procedure: it is made
  // before them.
  std::string kept, routines;
  std::size_t i = k + 1;
  while (i < t.size() && !t[i].is("PROCEDURE") && !t[i].is("FUNCTION") && !t[i].is("END") &&
         !t[i].is("BEGIN")) {
    std::size_t e = item_end(t, i, t.size());
    if (e >= t.size())
      return kPlsqlError;
    if (int code = body_variable(t, i, e, schema, local_types, variables, kept, initialise);
        code != 0)
      return code;
    i = e + 1;
  }
  while (i < t.size() && (t[i].is("PROCEDURE") || t[i].is("FUNCTION"))) {
    std::size_t e = subprogram_end(t, i);
    if (e >= t.size())
      return kPlsqlError;
    if (int code = subprogram(t, i, e, schema, local_types, variables, routines); code != 0)
      return code;
    i = e + 1;
  }
  if (initialised && i == initialisation) {
    if (int code = initialisation_section(t, i, schema, local_types, variables, out); code != 0)
      return code;
  } else if (i >= t.size() || !t[i].is("END")) {
    return kPlsqlError;
  }
  out += kept + routines;
  return 0;
}

// CREATE [OR REPLACE] TRIGGER name timing events ON table
// [REFERENCING ...] [FOR EACH ROW] [WHEN (condition)] block
int trigger(const Tokens &t, std::size_t at, std::string &out)
{
  Name name;
  if (!read_name(t, at, name))
    return kPlsqlError;
  std::size_t on = name.next;
  while (on < t.size() && !t[on].is("ON"))
    ++on;
  Name table;
  if (on >= t.size() || !read_name(t, on + 1, table))
    return kPlsqlError;
  std::string timing = text_of(t, name.next, on);
  std::size_t k = table.next;
  BlockContext context;
  context.kind = BodyKind::Trigger;
  if (k < t.size() && t[k].is("REFERENCING")) { // REFERENCING NEW [AS] n OLD [AS] o
    ++k;
    while (k + 1 < t.size() && (t[k].is("NEW") || t[k].is("OLD"))) {
      std::string &row = t[k].is("NEW") ? context.new_row : context.old_row;
      k += t[k + 1].is("AS") ? 2 : 1;
      if (k >= t.size() || !sql::is_name(t[k]))
        return kPlsqlError;
      row = sql::upper(t[k].text);
      ++k;
    }
  }
  bool row = false;
  if (k + 2 < t.size() && t[k].is("FOR") && t[k + 1].is("EACH") && t[k + 2].is("ROW")) {
    row = true;
    context.row_trigger = true;
    k += 3;
  }
  std::string when;
  std::string checked_in_body; // a WHEN condition PostgreSQL's WHEN cannot take
  if (k < t.size() && t[k].is("WHEN") && k + 1 < t.size() && t[k + 1].is_symbol("(")) {
    std::size_t close = sql::matching_paren(t, k + 1);
    if (close >= t.size())
      return kPlsqlError;
    Tokens condition(t.begin() + sql::at(k + 2), t.begin() + sql::at(close));
    bool reads_new = false, reads_old = false;
    for (std::size_t c = 0; c + 1 < condition.size(); ++c) { // the row names as NEW and OLD
      if (!condition[c + 1].is_symbol(".") || condition[c].kind != TokenKind::Word)
        continue;
      if (condition[c].is(context.new_row.c_str())) {
        condition[c].text = "NEW";
        reads_new = true;
      } else if (condition[c].is(context.old_row.c_str())) {
        condition[c].text = "OLD";
        reads_old = true;
      }
    }
    if (!condition.empty())
      condition.front().space.clear();
    // Oracle reads the missing row of an INSERT or DELETE as NULLs, where
    // PostgreSQL refuses it in WHEN: such a condition opens the body.
    bool inserts = false, deletes = false;
    for (std::size_t e = name.next; e < on; ++e) {
      inserts = inserts || t[e].is("INSERT");
      deletes = deletes || t[e].is("DELETE");
    }
    if ((reads_new && deletes) || (reads_old && inserts)) {
      checked_in_body = "IF NOT coalesce((" + sql::render(condition) +
                        "), false) THEN IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; "
                        "END IF;\n";
    } else {
      when = " WHEN (" + sql::render(condition) + ")";
    }
    k = close + 1;
  }
  const std::string schema = table.owner.empty() ? name.owner : table.owner;
  context.nested_schema = schema;
  context.nested_prefix = "vlm_sub_" + name.name + "_";
  context.definer_rights = true;
  Tokens block(t.begin() + sql::at(k), t.end());
  Block translated;
  if (int code = translate_block(block, translated, context); code != 0)
    return code;
  const std::string function = qualified(schema, name.name);
  const std::string on_table = qualified(table.owner, table.name);
  out = translated.types + "CREATE OR REPLACE FUNCTION " + function +
        "() RETURNS trigger LANGUAGE plpgsql" + kDefinerRights + " AS " +
        // Oracle reads a name in a trigger's SQL as a column before a variable.
        body_text("#variable_conflict use_column\nBEGIN " + checked_in_body + translated.body +
                  "\nIF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END") +
        ";\n";
  out += "CALL oracompat.drop_trigger(" + schema_literal(schema) + ", " +
         sql::quote_literal(name.name) + ", false);\n";
  out += "CREATE TRIGGER " + sql::quote_identifier(name.name) + " " + timing + " ON " + on_table +
         (row ? " FOR EACH ROW" : " FOR EACH STATEMENT") + when + " EXECUTE FUNCTION " + function +
         "()";
  return 0;
}

} // namespace

int translate_nested_subprogram(const Tokens &t, std::size_t from, std::size_t to,
                                const NestedRoutine &routine, const BlockContext &outer,
                                std::string &out)
{
  return subprogram(code_only(t), from, to, "", {}, outer.package_variables, out, &routine,
                    outer.definer_rights, outer.names_schema);
}

std::size_t subprogram_end(const Tokens &t, std::size_t from)
{
  // Count the blocks opened; subprograms declared inside end the same way
  // but do not end this one.
  int depth = 0;
  int nested = 0;
  for (std::size_t e = from + 1; e < t.size(); ++e) {
    if ((t[e].is("PROCEDURE") || t[e].is("FUNCTION")) && depth == 0) {
      std::size_t k = e + 1;
      while (k < t.size() && !t[k].is_symbol(";") && !t[k].is("IS") && !t[k].is("AS"))
        ++k;
      if (k < t.size() && !t[k].is_symbol(";"))
        ++nested; // a definition, not a declaration
    }
    if (t[e].is("BEGIN") || t[e].is("CASE") || (t[e].is("IF") && !t[e - 1].is("END")) ||
        (t[e].is("LOOP") && !t[e - 1].is("END"))) {
      ++depth;
    }
    if (!t[e].is("END"))
      continue;
    --depth;
    std::size_t after = e + 1;
    if (after < t.size() && (t[after].is("IF") || t[after].is("LOOP") || t[after].is("CASE"))) {
      e = after; // END IF / END LOOP close what they name
      continue;
    }
    if (depth > 0)
      continue;
    if (after < t.size() && sql::is_name(t[after]))
      ++after;
    if (after >= t.size() || !t[after].is_symbol(";"))
      return t.size();
    if (nested == 0)
      return after;
    --nested;
    e = after;
  }
  return t.size();
}

bool translate_stored_code(const Tokens &tokens, std::string &out, int &error)
{
  const Tokens t = code_only(tokens);
  error = 0;
  if (t.size() < 3)
    return false;
  std::size_t k = 1;
  if (t[0].is("CREATE")) {
    if (t[k].is("OR") && k + 1 < t.size() && t[k + 1].is("REPLACE"))
      k += 2;
    if (k + 1 >= t.size())
      return false;
    if (t[k].is("PACKAGE")) {
      if (t[k + 1].is("BODY"))
        error = package_body(t, k + 2, out);
      else
        error = package_spec(t, k + 1, out);
      return true;
    }
    if (t[k].is("PROCEDURE") || t[k].is("FUNCTION")) {
      std::size_t last = t.size() - 1;
      if (!t[last].is_symbol(";")) {
        error = kPlsqlError;
        return true;
      }
      error = subprogram(t, k, last, "", {}, {}, out);
      return true;
    }
    if (t[k].is("TRIGGER")) {
      error = trigger(t, k + 1, out);
      return true;
    }
    return false;
  }
  if (t[0].is("DROP") && t[1].is("PACKAGE")) {
    bool body = t[2].is("BODY");
    Name name;
    if (!read_name(t, body ? 3 : 2, name)) {
      error = 900;
      return true;
    }
    out = body ? "CALL oracompat.drop_package_routines(" + schema_literal(name.name) + ")"
               : "SELECT " + schema_literal(name.name) + "::regnamespace;\nDROP SCHEMA " +
                     sql::quote_identifier(name.name) + " CASCADE";
    return true;
  }
  if (t[0].is("DROP") && t[1].is("TRIGGER")) {
    Name name;
    if (!read_name(t, 2, name)) {
      error = 900;
      return true;
    }
    out = "CALL oracompat.drop_trigger(" + schema_literal(name.owner) + ", " +
          sql::quote_literal(name.name) + ", true)";
    return true;
  }
  if (t[0].is("ALTER") && t[1].is("TRIGGER")) {
    Name name;
    if (!read_name(t, 2, name) || name.next >= t.size() ||
        !(t[name.next].is("ENABLE") || t[name.next].is("DISABLE"))) {
      error = 900;
      return true;
    }
    out = "CALL oracompat.trigger_state(" + schema_literal(name.owner) + ", " +
          sql::quote_literal(name.name) + ", " + (t[name.next].is("ENABLE") ? "true" : "false") +
          ")";
    return true;
  }
  if (t[0].is("ALTER") && (t[1].is("PACKAGE") || t[1].is("PROCEDURE") || t[1].is("FUNCTION"))) {
    Name name;
    if (!read_name(t, 2, name)) {
      error = 900;
      return true;
    }
    out = t[1].is("PACKAGE")
              ? "SELECT " + schema_literal(name.name) + "::regnamespace"
              : "SELECT " + sql::quote_literal(qualified(name.owner, name.name)) + "::regproc";
    return true;
  }
  if (t[0].is("GRANT") && t[1].is("EXECUTE") && t[2].is("ON")) {
    Name name;
    std::size_t to = 0;
    if (!read_name(t, 3, name) || name.next >= t.size() || !t[name.next].is("TO") ||
        (to = name.next + 1) >= t.size()) {
      error = 900;
      return true;
    }
    bool option = false;
    for (std::size_t i = to; i + 1 < t.size(); ++i) {
      if (t[i].is("WITH") && t[i + 1].is("GRANT"))
        option = true;
    }
    out = "CALL oracompat.grant_execute(" + sql::quote_literal(name.owner) + ", " +
          sql::quote_literal(name.name) + ", " + sql::quote_literal(sql::catalog_name(t[to])) +
          ", " + (option ? "true" : "false") + ")";
    return true;
  }
  return false;
}

} // namespace vlmoci::plsql
