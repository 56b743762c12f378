#include "plsql/stored_code.h"

#include "plsql/block.h"
#include "sql/passes.h"

namespace vlmoci::plsql {
namespace {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

constexpr int kPlsqlError = 6550;
constexpr const char* kQuote = "$vlm_body$";

Tokens code_only(const Tokens& in) {
  Tokens out;
  for (const Token& t : in) {
    if (!t.is_comment()) out.push_back(t);
  }
  return out;
}

std::string text_of(const Tokens& t, std::size_t from, std::size_t to) {
  Tokens part(t.begin() + sql::at(from), t.begin() + sql::at(to));
  if (!part.empty()) part.front().space.clear();
  return sql::render(part);
}

// An object name at i: [owner.]name; `next` is after it.
struct Name {
  std::string owner;  // empty when not written
  std::string name;
  std::size_t next = 0;
};

bool read_name(const Tokens& t, std::size_t i, Name& out) {
  if (i >= t.size() || !sql::is_name(t[i])) return false;
  if (i + 2 < t.size() && t[i + 1].is_symbol(".") && sql::is_name(t[i + 2])) {
    out = {sql::catalog_name(t[i]), sql::catalog_name(t[i + 2]), i + 3};
  } else {
    out = {"", sql::catalog_name(t[i]), i + 1};
  }
  return true;
}

std::string identifier(const std::string& name) {
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    if (!plain) return "\"" + name + "\"";
  }
  return name;
}

std::string qualified(const std::string& schema, const std::string& name) {
  return schema.empty() ? identifier(name) : identifier(schema) + "." + identifier(name);
}

// Index of the ";" ending [from, ...) at depth 0, or t.size().
std::size_t item_end(const Tokens& t, std::size_t from, std::size_t to) {
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (t[i].is_symbol("(")) ++depth;
    if (t[i].is_symbol(")")) --depth;
    if (depth == 0 && t[i].is_symbol(";")) return i;
  }
  return to;
}

// A type of a package item: a name declared by the package is qualified.
std::string item_type(const Tokens& t, std::size_t from, std::size_t to, const std::string& package,
                      const std::vector<std::string>& local_types) {
  if (to - from == 1) {
    std::string name = sql::catalog_name(t[from]);
    for (const std::string& local : local_types) {
      if (local == name) return qualified(package, name);
    }
  }
  std::string type = postgres_type(t, from, to);
  // A single name a package body uses is a type of its package.
  if (type.empty() && to - from == 1 && !package.empty()) type = qualified(package, sql::catalog_name(t[from]));
  return type;
}

// "(p [IN|OUT|IN OUT] [NOCOPY] type [DEFAULT|:= value], ...)" at open.
int parameters(const Tokens& t, std::size_t open, std::size_t close, const std::string& package,
               const std::vector<std::string>& local_types, std::string& out) {
  out = "(";
  bool first = true;
  for (auto [b, e] : sql::split_commas(t, open + 1, close)) {
    if (b >= e) return kPlsqlError;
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
    if (k < e && t[k].is("NOCOPY")) ++k;
    std::size_t type_end = k;
    while (type_end < e && !t[type_end].is("DEFAULT") && !t[type_end].is_symbol(":=")) ++type_end;
    std::string type = item_type(t, k, type_end, package, local_types);
    if (type.empty()) return kPlsqlError;
    if (!first) out += ", ";
    first = false;
    out += mode + identifier(sql::catalog_name(t[b])) + " " + type;
    if (type_end < e) out += " DEFAULT " + text_of(t, type_end + 1, e);
  }
  out += ")";
  return 0;
}

// The body after IS/AS up to its final "END [name];" as a PL/pgSQL body.
int subprogram_body(const Tokens& t, std::size_t from, std::size_t end_word, BodyKind kind,
                    std::string& out) {
  Tokens body{sql::word("DECLARE", "")};
  body.insert(body.end(), t.begin() + sql::at(from), t.begin() + sql::at(end_word + 1));
  body.push_back(sql::symbol(";"));
  Block block;
  if (int code = translate_block(body, block, kind); code != 0) return code;
  out = block.body;
  return 0;
}

// PROCEDURE|FUNCTION name [(params)] [RETURN type] IS|AS body END [name];
// over [from, to) where to is the index of the final ";".
int subprogram(const Tokens& t, std::size_t from, std::size_t to, const std::string& schema,
               const std::vector<std::string>& local_types, std::string& out) {
  const bool function = t[from].is("FUNCTION");
  Name name;
  if (!read_name(t, from + 1, name)) return kPlsqlError;
  std::string owner = schema.empty() ? name.owner : schema;
  std::size_t k = name.next;
  std::string params = "()";
  if (k < to && t[k].is_symbol("(")) {
    std::size_t close = sql::matching_paren(t, k);
    if (close >= to) return kPlsqlError;
    if (int code = parameters(t, k, close, schema, local_types, params); code != 0) return code;
    k = close + 1;
  }
  std::string returns;
  if (function) {
    if (k >= to || !t[k].is("RETURN")) return kPlsqlError;
    std::size_t type_from = ++k;
    while (k < to && !t[k].is("IS") && !t[k].is("AS")) ++k;
    returns = item_type(t, type_from, k, schema, local_types);
    if (returns.empty()) return kPlsqlError;
  }
  if (k >= to || !(t[k].is("IS") || t[k].is("AS"))) return kPlsqlError;
  // The last END before `to`, past an optional name.
  std::size_t end_word = to;
  while (end_word > k && !t[end_word - 1].is("END")) --end_word;
  if (end_word <= k) return kPlsqlError;
  std::string body;
  if (int code = subprogram_body(t, k + 1, end_word - 1, BodyKind::Subprogram, body); code != 0) return code;
  out += std::string("CREATE OR REPLACE ") + (function ? "FUNCTION " : "PROCEDURE ") +
         qualified(owner, name.name) + params + (function ? " RETURNS " + returns : "") +
         " LANGUAGE plpgsql AS " + kQuote + body + kQuote + ";\n";
  return 0;
}

// CREATE [OR REPLACE] PACKAGE name IS|AS items END [name];
int package_spec(const Tokens& t, std::size_t at, std::string& out) {
  Name name;
  if (!read_name(t, at, name)) return kPlsqlError;
  std::size_t k = name.next;
  if (k >= t.size() || !(t[k].is("IS") || t[k].is("AS"))) return kPlsqlError;
  const std::string schema = name.name;
  out = "CREATE SCHEMA IF NOT EXISTS " + identifier(schema) + ";\n";
  std::vector<std::string> local_types;
  std::size_t i = k + 1;
  while (i < t.size() && !t[i].is("END")) {
    std::size_t e = item_end(t, i, t.size());
    if (e >= t.size()) return kPlsqlError;
    const Token& head = t[i];
    if (head.is("PROCEDURE") || head.is("FUNCTION") || head.is("PRAGMA")) {
      // Declared here, made by the body.
    } else if (head.is("TYPE") && i + 3 < e && t[i + 2].is("IS")) {
      std::string type = sql::catalog_name(t[i + 1]);
      std::string full = qualified(schema, type);
      out += "DROP TYPE IF EXISTS " + full + " CASCADE;\n";
      if (t[i + 3].is("RECORD") && i + 4 < e && t[i + 4].is_symbol("(")) {
        std::size_t close = sql::matching_paren(t, i + 4);
        if (close >= e) return kPlsqlError;
        std::string fields;
        for (auto [fb, fe] : sql::split_commas(t, i + 5, close)) {
          std::size_t type_end = fb + 1;
          while (type_end < fe && !t[type_end].is("NOT") && !t[type_end].is("DEFAULT") &&
                 !t[type_end].is_symbol(":=")) {
            ++type_end;
          }
          std::string field_type = item_type(t, fb + 1, type_end, schema, local_types);
          if (field_type.empty()) return kPlsqlError;
          fields += (fields.empty() ? "" : ", ") + identifier(sql::catalog_name(t[fb])) + " " + field_type;
        }
        out += "CREATE TYPE " + full + " AS (" + fields + ");\n";
      } else if (t[i + 3].is("REF")) {
        out += "CREATE DOMAIN " + full + " AS refcursor;\n";
      } else if (t[i + 3].is("TABLE") && i + 5 < e && t[i + 4].is("OF")) {
        std::size_t of_end = i + 5;
        while (of_end < e && !t[of_end].is("INDEX")) ++of_end;
        std::string element = item_type(t, i + 5, of_end, schema, local_types);
        if (element.empty()) return kPlsqlError;
        out += "CREATE DOMAIN " + full + " AS " + element + "[];\n";
      } else {
        return kPlsqlError;
      }
      local_types.push_back(type);
    } else if (i + 2 < e && t[i + 1].is("CONSTANT")) {
      std::size_t assign = i + 2;
      while (assign < e && !t[assign].is_symbol(":=") && !t[assign].is("DEFAULT")) ++assign;
      std::string type = item_type(t, i + 2, assign, schema, local_types);
      if (type.empty() || assign >= e) return kPlsqlError;
      std::string function = qualified(schema, sql::catalog_name(t[i]));
      out += "CREATE OR REPLACE FUNCTION " + function + "() RETURNS " + type +
             " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS " + kQuote + "SELECT CAST(" +
             text_of(t, assign + 1, e) + " AS " + type + ")" + kQuote + ";\n";
      out += "COMMENT ON FUNCTION " + function + "() IS 'package constant';\n";
    } else {
      return kPlsqlError;  // package variables and cursors are not kept
    }
    i = e + 1;
  }
  if (i >= t.size()) return kPlsqlError;
  return 0;
}

// CREATE [OR REPLACE] PACKAGE BODY name IS|AS subprograms END [name];
int package_body(const Tokens& t, std::size_t at, std::string& out) {
  Name name;
  if (!read_name(t, at, name)) return kPlsqlError;
  std::size_t k = name.next;
  if (k >= t.size() || !(t[k].is("IS") || t[k].is("AS"))) return kPlsqlError;
  const std::string schema = name.name;
  out = "SELECT " + sql::quote_literal(schema) + "::regnamespace;\n";
  out += "CALL oracompat.drop_package_routines(" + sql::quote_literal(schema) + ");\n";
  std::vector<std::string> local_types;  // types of the package header are named qualified
  std::size_t i = k + 1;
  while (i < t.size() && (t[i].is("PROCEDURE") || t[i].is("FUNCTION"))) {
    // The subprogram ends at "END [name];" closing its BEGIN: count the
    // blocks it opens.
    int depth = 0;
    std::size_t e = i + 1;
    for (; e < t.size(); ++e) {
      if (t[e].is("BEGIN") || t[e].is("CASE") ||
          (t[e].is("IF") && !(e > 0 && t[e - 1].is("END"))) ||
          (t[e].is("LOOP") && !(e > 0 && t[e - 1].is("END")))) {
        ++depth;
      }
      if (t[e].is("END")) {
        --depth;
        std::size_t after = e + 1;
        if (after < t.size() && (t[after].is("IF") || t[after].is("LOOP") || t[after].is("CASE"))) {
          e = after;  // END IF / END LOOP close what they name
          continue;
        }
        if (depth == 0) {
          if (after < t.size() && sql::is_name(t[after])) ++after;
          if (after >= t.size() || !t[after].is_symbol(";")) return kPlsqlError;
          e = after;
          break;
        }
      }
    }
    if (e >= t.size()) return kPlsqlError;
    if (int code = subprogram(t, i, e, schema, local_types, out); code != 0) return code;
    i = e + 1;
  }
  if (i >= t.size() || !t[i].is("END")) return kPlsqlError;
  return 0;
}

// CREATE [OR REPLACE] TRIGGER name timing events ON table
// [REFERENCING ...] [FOR EACH ROW] [WHEN (condition)] block
int trigger(const Tokens& t, std::size_t at, std::string& out) {
  Name name;
  if (!read_name(t, at, name)) return kPlsqlError;
  std::size_t on = name.next;
  while (on < t.size() && !t[on].is("ON")) ++on;
  Name table;
  if (on >= t.size() || !read_name(t, on + 1, table)) return kPlsqlError;
  std::string timing = text_of(t, name.next, on);
  std::size_t k = table.next;
  if (k < t.size() && t[k].is("REFERENCING")) return kPlsqlError;
  bool row = false;
  if (k + 2 < t.size() && t[k].is("FOR") && t[k + 1].is("EACH") && t[k + 2].is("ROW")) {
    row = true;
    k += 3;
  }
  std::string when;
  if (k < t.size() && t[k].is("WHEN") && k + 1 < t.size() && t[k + 1].is_symbol("(")) {
    std::size_t close = sql::matching_paren(t, k + 1);
    if (close >= t.size()) return kPlsqlError;
    when = " WHEN (" + text_of(t, k + 2, close) + ")";
    k = close + 1;
  }
  Tokens block(t.begin() + sql::at(k), t.end());
  Block translated;
  if (int code = translate_block(block, translated, BodyKind::Trigger); code != 0) return code;
  const std::string schema = table.owner.empty() ? name.owner : table.owner;
  const std::string function = qualified(schema, name.name);
  const std::string on_table = qualified(table.owner, table.name);
  out = "CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS " + kQuote +
        "BEGIN " + translated.body + "\nIF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END" +
        kQuote + ";\n";
  out += "CALL oracompat.drop_trigger(" + sql::quote_literal(schema) + ", " + sql::quote_literal(name.name) +
         ", false);\n";
  out += "CREATE TRIGGER " + identifier(name.name) + " " + timing + " ON " + on_table +
         (row ? " FOR EACH ROW" : " FOR EACH STATEMENT") + when + " EXECUTE FUNCTION " + function + "()";
  return 0;
}

}  // namespace

bool translate_stored_code(const Tokens& tokens, std::string& out, int& error) {
  const Tokens t = code_only(tokens);
  error = 0;
  if (t.size() < 3) return false;
  std::size_t k = 1;
  if (t[0].is("CREATE")) {
    if (t[k].is("OR") && k + 1 < t.size() && t[k + 1].is("REPLACE")) k += 2;
    if (k + 1 >= t.size()) return false;
    if (t[k].is("PACKAGE")) {
      if (t[k + 1].is("BODY")) error = package_body(t, k + 2, out);
      else error = package_spec(t, k + 1, out);
      return true;
    }
    if (t[k].is("PROCEDURE") || t[k].is("FUNCTION")) {
      std::size_t last = t.size() - 1;
      if (!t[last].is_symbol(";")) {
        error = kPlsqlError;
        return true;
      }
      error = subprogram(t, k, last, "", {}, out);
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
    out = body ? "CALL oracompat.drop_package_routines(" + sql::quote_literal(name.name) + ")"
               : "SELECT " + sql::quote_literal(name.name) + "::regnamespace;\nDROP SCHEMA " +
                     identifier(name.name) + " CASCADE";
    return true;
  }
  if (t[0].is("DROP") && t[1].is("TRIGGER")) {
    Name name;
    if (!read_name(t, 2, name)) {
      error = 900;
      return true;
    }
    out = "CALL oracompat.drop_trigger(" + sql::quote_literal(name.owner) + ", " +
          sql::quote_literal(name.name) + ", true)";
    return true;
  }
  if (t[0].is("ALTER") && (t[1].is("PACKAGE") || t[1].is("PROCEDURE") || t[1].is("FUNCTION"))) {
    Name name;
    if (!read_name(t, 2, name)) {
      error = 900;
      return true;
    }
    out = t[1].is("PACKAGE") ? "SELECT " + sql::quote_literal(name.name) + "::regnamespace"
                             : "SELECT " + sql::quote_literal(qualified(name.owner, name.name)) +
                                   "::regproc";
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
      if (t[i].is("WITH") && t[i + 1].is("GRANT")) option = true;
    }
    out = "CALL oracompat.grant_execute(" + sql::quote_literal(name.owner) + ", " +
          sql::quote_literal(name.name) + ", " + sql::quote_literal(sql::catalog_name(t[to])) + ", " +
          (option ? "true" : "false") + ")";
    return true;
  }
  return false;
}

}  // namespace vlmoci::plsql
