#include "plsql/block.h"

#include <algorithm>
#include <map>

#include "sql/passes.h"

namespace vlmoci::plsql {
namespace {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

constexpr int kPlsqlError = 6550;

Tokens without_comments(const Tokens& in) {
  Tokens out;
  bool gap = false;
  for (const Token& t : in) {
    if (t.is_comment()) {
      gap = true;
      continue;
    }
    Token kept = t;
    if (gap && kept.space.empty()) kept.space.assign(1, ' ');
    gap = false;
    out.push_back(std::move(kept));
  }
  return out;
}

void append(Tokens& out, const Tokens& in, std::size_t from, std::size_t to) {
  out.insert(out.end(), in.begin() + sql::at(from), in.begin() + sql::at(to));
}

// "VLM.package.member": the system owner's package member at i.
bool owner_member(const Tokens& t, std::size_t i) {
  return i + 4 < t.size() && t[i].is("VLM") && t[i + 1].is_symbol(".") && sql::is_name(t[i + 2]) &&
         t[i + 3].is_symbol(".") && sql::is_name(t[i + 4]);
}

// Words that begin a statement of their own; any other name there starts a
// procedure call or an assignment.
bool statement_keyword(const Token& t) {
  static constexpr const char* kWords[] = {
      "IF",     "ELSIF",  "ELSE",   "END",      "LOOP",    "WHILE",  "FOR",    "OPEN",
      "FETCH",  "CLOSE",  "RETURN", "EXIT",     "NULL",    "RAISE",  "SELECT", "INSERT",
      "UPDATE", "DELETE", "COMMIT", "ROLLBACK", "EXECUTE", "BEGIN",  "DECLARE", "WHEN",
      "EXCEPTION", "CASE", "LOCK",  "SAVEPOINT", "WITH",   "PERFORM", "CALL",  "GOTO"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return t.is(w); });
}

bool is_sql_start(const Token& t) {
  return t.is("SELECT") || t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("WITH") ||
         t.is("LOCK");
}

// Index of the ";" ending the statement at `from` (depth 0), or t.size().
std::size_t statement_end(const Tokens& t, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < t.size(); ++i) {
    if (t[i].is_symbol("(")) ++depth;
    if (t[i].is_symbol(")")) --depth;
    if (depth == 0 && t[i].is_symbol(";")) return i;
  }
  return t.size();
}

class Translator {
 public:
  Translator(Tokens tokens, Block& out, BodyKind kind) : t_(std::move(tokens)), out_(out), kind_(kind) {}

  int run() {
    if (int code = name_binds(); code != 0) return code;
    std::size_t first = 0;
    if (first >= t_.size()) return kPlsqlError;
    std::size_t begin = first;
    Tokens declarations;
    if (t_[first].is("DECLARE")) {
      begin = first + 1;
      while (begin < t_.size() && !t_[begin].is("BEGIN")) ++begin;
      if (begin == t_.size()) return kPlsqlError;
      if (int code = declare(first + 1, begin, declarations); code != 0) return code;
    }
    Tokens body;
    if (int code = statements(begin, t_.size(), body); code != 0) return code;
    for (const std::string& name : loop_records_) {
      declarations.push_back(sql::word(name));
      declarations.push_back(sql::word("record"));
      declarations.push_back(sql::symbol(";"));
    }
    Tokens all{sql::word("DECLARE", "")};
    all.insert(all.end(), declarations.begin(), declarations.end());
    all.insert(all.end(), body.begin(), body.end());
    for (std::size_t i = 1; i < all.size(); ++i) {  // words made adjacent by a rewrite
      if (all[i].space.empty() && all[i].kind == TokenKind::Word && all[i - 1].kind == TokenKind::Word) {
        all[i].space.assign(1, ' ');
      }
    }
    out_.body = sql::render(all);
    return 0;
  }

 private:
  int name_binds() {
    for (Token& token : t_) {
      if (token.kind != TokenKind::Bind) continue;
      if (kind_ == BodyKind::Trigger && (token.text == "NEW" || token.text == "OLD")) {
        token.kind = TokenKind::Word;
        continue;
      }
      if (kind_ != BodyKind::Anonymous) return kPlsqlError;
      auto found = std::find(out_.binds.begin(), out_.binds.end(), token.text);
      std::size_t index = static_cast<std::size_t>(found - out_.binds.begin());
      if (found == out_.binds.end()) out_.binds.push_back(token.text);
      token.kind = TokenKind::Word;
      token.text = "b" + std::to_string(index + 1);
    }
    return 0;
  }

  // The PostgreSQL type written in [from, to); empty when unknown.
  std::string type_of(std::size_t from, std::size_t to) const {
    if (from >= to) return {};
    if (to - from == 1) {
      if (auto found = types_.find(sql::upper(t_[from].text)); found != types_.end()) return found->second;
    }
    return postgres_type(t_, from, to);
  }

  int declare(std::size_t from, std::size_t to, Tokens& out) {
    std::size_t b = from;
    while (b < to) {
      std::size_t e = std::min(statement_end(t_, b), to);
      if (e == to) return kPlsqlError;
      if (int code = declaration(b, e, out); code != 0) return code;
      b = e + 1;
    }
    return 0;
  }

  int declaration(std::size_t b, std::size_t e, Tokens& out) {
    const Token& head = t_[b];
    if (head.is("PRAGMA")) {
      if (b + 1 < e && t_[b + 1].is("AUTONOMOUS_TRANSACTION")) out_.autonomous = true;
      return 0;
    }
    if (head.is("CURSOR")) return cursor(b, e, out);
    if (head.is("TYPE")) return type_declaration(b, e);
    if (b + 1 < e && t_[b + 1].is("EXCEPTION")) return kPlsqlError;
    // name [CONSTANT] type [NOT NULL] [:= | DEFAULT expression]
    std::size_t type_from = b + 1;
    if (type_from < e && t_[type_from].is("CONSTANT")) ++type_from;
    std::size_t type_to = type_from;
    while (type_to < e && !t_[type_to].is_symbol(":=") && !t_[type_to].is("DEFAULT") &&
           !t_[type_to].is("NOT")) {
      ++type_to;
    }
    std::string type = type_of(type_from, type_to);
    if (type.empty()) return kPlsqlError;
    append(out, t_, b, type_from);
    out.push_back(sql::word(type));
    Tokens rest(t_.begin() + sql::at(type_to), t_.begin() + sql::at(e));
    expressions(rest, out);
    out.push_back(sql::symbol(";"));
    return 0;
  }

  // CURSOR name [(p [IN] type, ...)] IS query
  int cursor(std::size_t b, std::size_t e, Tokens& out) {
    if (b + 3 >= e) return kPlsqlError;
    out.push_back(t_[b + 1]);
    out.push_back(sql::word("CURSOR"));
    std::size_t k = b + 2;
    if (t_[k].is_symbol("(")) {
      std::size_t close = sql::matching_paren(t_, k);
      if (close >= e) return kPlsqlError;
      out.push_back(sql::symbol("(", " "));
      bool first = true;
      for (auto [pb, pe] : sql::split_commas(t_, k + 1, close)) {
        if (pb >= pe) return kPlsqlError;
        std::size_t tb = pb + 1;
        if (tb < pe && t_[tb].is("IN")) ++tb;
        std::size_t te = tb;
        while (te < pe && !t_[te].is("DEFAULT") && !t_[te].is_symbol(":=")) ++te;
        std::string type = type_of(tb, te);
        if (type.empty()) return kPlsqlError;
        if (!first) out.push_back(sql::symbol(","));
        first = false;
        out.push_back(sql::word(t_[pb].text));
        out.push_back(sql::word(type));
      }
      out.push_back(sql::symbol(")"));
      k = close + 1;
    }
    if (k >= e || !t_[k].is("IS")) return kPlsqlError;
    out.push_back(sql::word("FOR"));
    query(k + 1, e, out);
    out.push_back(sql::symbol(";"));
    return 0;
  }

  // TYPE t IS REF CURSOR [RETURN ...] | TABLE OF type INDEX BY ...
  int type_declaration(std::size_t b, std::size_t e) {
    if (b + 4 > e || !t_[b + 2].is("IS")) return kPlsqlError;
    std::string name = sql::upper(t_[b + 1].text);
    if (t_[b + 3].is("REF")) {
      types_[name] = "refcursor";
      return 0;
    }
    if (t_[b + 3].is("TABLE") && b + 5 < e && t_[b + 4].is("OF")) {
      std::size_t to = b + 5;
      while (to < e && !t_[to].is("INDEX")) ++to;
      std::string element = type_of(b + 5, to);
      if (element.empty()) return kPlsqlError;
      types_[name] = element + "[]";
      return 0;
    }
    return kPlsqlError;
  }

  // An SQL statement or query in [from, to), with Oracle SQL rewritten.
  void query(std::size_t from, std::size_t to, Tokens& out) {
    Tokens part(t_.begin() + sql::at(from), t_.begin() + sql::at(to));
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (owner_member(part, i)) {  // a package function in SQL
        part.erase(part.begin() + sql::at(i), part.begin() + sql::at(i + 2));
        part[i].space = " ";
      }
    }
    // SELECT ... INTO fails without exactly one row, as in Oracle.
    if (!part.empty() && part.front().is("SELECT")) {
      std::size_t into = sql::find_top_level(part, 0, part.size(), "INTO");
      if (into < part.size()) part.insert(part.begin() + sql::at(into + 1), sql::word("STRICT"));
    }
    Tokens sql_part = sql::rewrite_expressions(part);
    expressions(sql_part, out, true);
  }

  // Statements of the body in [from, to) ("BEGIN ... END;").
  int statements(std::size_t from, std::size_t to, Tokens& out) {
    bool start = true;
    for (std::size_t i = from; i < to;) {
      const Token& t = t_[i];
      if (start && sql::is_name(t) && !statement_keyword(t)) {
        std::size_t end = statement_end(t_, i);
        if (end >= to) return kPlsqlError;
        if (!assignment(i, end)) {
          call(i, end, out);
          i = end;
          start = false;
          continue;
        }
      }
      if (start && is_sql_start(t)) {
        std::size_t end = statement_end(t_, i);
        if (end >= to) return kPlsqlError;
        query(i, end, out);
        i = end;
        start = false;
        continue;
      }
      if (start && out_.autonomous && (t.is("COMMIT") || t.is("ROLLBACK"))) {
        out.push_back(sql::word("NULL", t.space));
        std::size_t end = statement_end(t_, i);
        i = end;
        start = false;
        continue;
      }
      if (start && t.is("DECLARE")) {  // a nested block
        std::size_t begin = i + 1;
        while (begin < to && !t_[begin].is("BEGIN")) ++begin;
        if (begin == to) return kPlsqlError;
        out.push_back(t);
        if (int code = declare(i + 1, begin, out); code != 0) return code;
        i = begin;
        continue;
      }
      if (start && t.is("EXECUTE") && i + 1 < to && t_[i + 1].is("IMMEDIATE")) {
        out.push_back(t);
        i += 2;
        start = false;
        continue;
      }
      if (t.is("OPEN")) {  // OPEN c FOR query
        std::size_t end = statement_end(t_, i);
        std::size_t for_word = i + 2;
        if (end < to && for_word < end && t_[for_word].is("FOR")) {
          append(out, t_, i, for_word + 1);
          query(for_word + 1, end, out);
          i = end;
          start = false;
          continue;
        }
      }
      if (start && t.is("FOR") && i + 3 < to && t_[i + 2].is("IN") && t_[i + 3].is_symbol("(")) {
        std::size_t close = sql::matching_paren(t_, i + 3);
        if (close >= to) return kPlsqlError;
        loop_records_.push_back(t_[i + 1].text);
        append(out, t_, i, i + 3);
        query(i + 4, close, out);
        i = close + 1;
        start = false;
        continue;
      }
      // Everything else up to the next statement boundary.
      Tokens piece;
      start = false;
      while (i < to && !start) {
        const Token& k = t_[i++];
        piece.push_back(k);
        start = k.is_symbol(";") || k.is("THEN") || k.is("ELSE") || k.is("LOOP") || k.is("BEGIN") ||
                k.is("EXCEPTION");
      }
      expressions(piece, out);
    }
    return 0;
  }

  bool assignment(std::size_t from, std::size_t end) const {
    for (std::size_t i = from; i < end; ++i) {
      if (t_[i].is_symbol(":=")) return true;
    }
    return false;
  }

  // name[(args)] as CALL name(args); a package member loses its owner.
  void call(std::size_t from, std::size_t end, Tokens& out) {
    std::size_t name_end = from;
    while (name_end < end && (sql::is_name(t_[name_end]) || t_[name_end].is_symbol("."))) ++name_end;
    std::size_t name_from = owner_member(t_, from) ? from + 2 : from;
    out.push_back(sql::word("CALL", t_[from].space));
    if (name_end - name_from == 1 && t_[name_from].is("RAISE_APPLICATION_ERROR")) {
      out.push_back(sql::word("oracompat.raise_application_error"));
    } else {
      Tokens name(t_.begin() + sql::at(name_from), t_.begin() + sql::at(name_end));
      name.front().space = " ";
      out.insert(out.end(), name.begin(), name.end());
    }
    if (name_end == end) {
      out.push_back(sql::symbol("("));
      out.push_back(sql::symbol(")"));
      return;
    }
    Tokens args(t_.begin() + sql::at(name_end), t_.begin() + sql::at(end));
    expressions(args, out);
  }

  // Expression rewrites of PL/SQL outside SQL statements (`in_sql` when
  // the SQL rewrites have run).
  void expressions(const Tokens& written, Tokens& out, bool in_sql = false) {
    Tokens in = written;
    sql::call_package_constants(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Token& t = in[i];
      const bool followed_by_paren = i + 1 < in.size() && in[i + 1].is_symbol("(");
      if (owner_member(in, i)) {
        out.push_back(sql::word(in[i + 2].text + "." + in[i + 4].text, t.space));
        if (!(i + 5 < in.size() && in[i + 5].is_symbol("("))) {
          out.push_back(sql::symbol("("));
          out.push_back(sql::symbol(")"));
        }
        i += 4;
      } else if (t.is("SQLCODE") && !followed_by_paren) {
        out.push_back(sql::word("oracompat.sqlcode(SQLSTATE, SQLERRM)", t.space));
      } else if (t.is("SQLERRM") && !followed_by_paren) {
        out.push_back(sql::word("oracompat.sqlerrm(SQLSTATE, SQLERRM)", t.space));
      } else if (!in_sql && t.is("SYSDATE")) {
        out.push_back(sql::word("oracompat.sysdate()", t.space));
      } else if (!in_sql && followed_by_paren && (t.is("TO_CHAR") || t.is("TO_DATE"))) {
        std::size_t close = sql::matching_paren(in, i + 1);
        bool one_argument = close < in.size() && sql::split_commas(in, i + 2, close).size() == 1;
        if (t.is("TO_DATE") || one_argument) {
          out.push_back(sql::word("oracle." + sql::lower(t.text), t.space));
        } else {
          out.push_back(t);
        }
      } else if (!in_sql && t.is("NVL") && followed_by_paren) {
        out.push_back(sql::word("COALESCE", t.space));
      } else if (!in_sql && t.is_symbol("||")) {
        out.push_back(sql::word("OPERATOR(oracompat.||)", " "));
      } else if (t.is_symbol("%") && i > 0 && i + 1 < in.size() && cursor_attribute(in, i, out)) {
        ++i;
      } else if (t.kind == TokenKind::Number && i + 1 < in.size() && in[i + 1].is_symbol("/") &&
                 t.text.find_first_of(".eE") == std::string::npos) {
        out.push_back(sql::word(t.text + "::numeric", t.space));
      } else {
        out.push_back(t);
      }
    }
  }

  // c%FOUND, c%NOTFOUND, c%ISOPEN replacing the cursor name already written.
  bool cursor_attribute(const Tokens& in, std::size_t percent, Tokens& out) {
    const Token& attribute = in[percent + 1];
    std::string cursor = in[percent - 1].text;
    std::string space = out.back().space;
    if (attribute.is("FOUND")) {
      out.back() = sql::word("FOUND", space);
    } else if (attribute.is("NOTFOUND")) {
      out.back() = sql::word("NOT FOUND", space);
    } else if (attribute.is("ISOPEN")) {
      out.back() = sql::word("(" + cursor + "::text IN (SELECT name FROM pg_catalog.pg_cursors))", space);
    } else {
      return false;
    }
    return true;
  }

  Tokens t_;
  Block& out_;
  BodyKind kind_;
  std::map<std::string, std::string> types_;
  std::vector<std::string> loop_records_;
};

}  // namespace

std::string postgres_type(const Tokens& t, std::size_t from, std::size_t to) {
  if (from >= to || !sql::is_name(t[from])) return {};
  for (std::size_t i = from; i < to; ++i) {
    if (t[i].is_symbol("%")) {
      Tokens written(t.begin() + sql::at(from), t.begin() + sql::at(to));
      written.front().space.clear();
      return sql::render(written);
    }
  }
  if (to - from == 5 && owner_member(t, from)) return t[from + 2].text + "." + t[from + 4].text;
  if (to - from == 3 && t[from + 1].is_symbol(".")) return t[from].text + "." + t[from + 2].text;
  std::string args;
  std::size_t after = from + 1;
  if (after < to && t[after].is_symbol("(")) {
    std::size_t close = sql::matching_paren(t, after);
    if (close >= to) return {};
    for (std::size_t k = after + 1; k < close; ++k) {
      if (t[k].kind == TokenKind::Number) args += t[k].text;
      else if (t[k].is_symbol(",")) args += ',';
    }
    args = "(" + args + ")";
    after = close + 1;
  }
  if (t[from].is("LONG") && after < to && t[after].is("RAW") && after + 1 == to) return "bytea";
  if (after != to) return {};
  struct Entry {
    const char* oracle;
    const char* postgres;
    bool sized;
  };
  static constexpr Entry kTypes[] = {
      {"NUMBER", "numeric", true},        {"INTEGER", "numeric(38)", false},
      {"INT", "numeric(38)", false},      {"SMALLINT", "numeric(38)", false},
      {"PLS_INTEGER", "integer", false},  {"BINARY_INTEGER", "integer", false},
      {"NATURAL", "integer", false},      {"POSITIVE", "integer", false},
      {"FLOAT", "numeric", false},        {"REAL", "numeric", false},
      {"VARCHAR2", "varchar", true},      {"VARCHAR", "varchar", true},
      {"NVARCHAR2", "varchar", true},     {"CHAR", "char", true},
      {"NCHAR", "char", true},            {"DATE", "timestamp(0)", false},
      {"BOOLEAN", "boolean", false},      {"RAW", "bytea", false},
      {"BLOB", "bytea", false},           {"LONG", "text", false},
      {"CLOB", "text", false},            {"NCLOB", "text", false},
      {"SYS_REFCURSOR", "refcursor", false},
  };
  for (const Entry& e : kTypes) {
    if (t[from].is(e.oracle)) return std::string(e.postgres) + (e.sized && args.size() > 2 ? args : "");
  }
  return {};
}

int translate_block(const Tokens& tokens, Block& out, BodyKind kind) {
  return Translator(without_comments(tokens), out, kind).run();
}

}  // namespace vlmoci::plsql
