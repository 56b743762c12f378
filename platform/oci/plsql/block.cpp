#include "plsql/block.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "plsql/dynamic_sql.h"
#include "plsql/goto_labels.h"
#include "plsql/lob_locators.h"
#include "plsql/stored_code.h"
#include "sql/bind_numbers.h"
#include "sql/compat_functions.h"
#include "sql/passes.h"
#include "sql/translate.h"

namespace vlmoci::plsql
{
namespace
{
// An index-by table: a jsonb map from key text to element text.
struct IndexTable {
  bool numbered = true;         // integer keys (string keys otherwise)
  std::string element;          // the elements' PostgreSQL type
  std::string element_variable; // of a variable: one of the element type
};

// The PostgreSQL text of a statement written as a string literal ('...'
// or N'...'); false when it does not translate.
bool translated_literal(const sql::Token &literal, std::string &out)
{
  const std::string &written = literal.text;
  std::size_t open = written.find('\'');
  if (open == std::string::npos || written.size() < open + 2)
    return false;
  std::string text;
  for (std::size_t k = open + 1; k + 1 < written.size(); ++k) {
    text += written[k];
    if (written[k] == '\'' && written[k + 1] == '\'')
      ++k;
  }
  return dynamic_statement(text, out).code == 0;
}

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

constexpr int kPlsqlError = 6550;

Tokens without_comments(const Tokens &in)
{
  Tokens out;
  bool gap = false;
  for (const Token &t : in) {
    if (t.is_comment()) {
      gap = true;
      continue;
    }
    Token kept = t;
    if (gap && kept.space.empty())
      kept.space.assign(1, ' ');
    gap = false;
    out.push_back(std::move(kept));
  }
  return out;
}

void append(Tokens &out, const Tokens &in, std::size_t from, std::size_t to)
{
  out.insert(out.end(), in.begin() + sql::at(from), in.begin() + sql::at(to));
}

// "VLM.package.member" or "CTXSYS.package.member": a package member of the
// system owner or of the text index owner at i (the package is a schema).
bool owner_member(const Tokens &t, std::size_t i)
{
  return i + 4 < t.size() && (t[i].is("VLM") || t[i].is("CTXSYS")) && t[i + 1].is_symbol(".") &&
         sql::is_name(t[i + 2]) && t[i + 3].is_symbol(".") && sql::is_name(t[i + 4]);
}

// Words that begin a statement of their own; any other name there starts a
// procedure call or an assignment.
bool statement_keyword(const Token &t)
{
  static constexpr const char *kWords[] = {
      "IF",     "ELSIF",   "ELSE",   "END",       "LOOP",   "WHILE",    "FOR",
      "OPEN",   "FETCH",   "CLOSE",  "RETURN",    "EXIT",   "NULL",     "RAISE",
      "SELECT", "INSERT",  "UPDATE", "DELETE",    "COMMIT", "ROLLBACK", "EXECUTE",
      "BEGIN",  "DECLARE", "WHEN",   "EXCEPTION", "CASE",   "LOCK",     "SAVEPOINT",
      "WITH",   "PERFORM", "CALL",   "GOTO",      "FORALL", "CONTINUE"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char *w) { return t.is(w); });
}

bool is_sql_start(const Token &t)
{
  return t.is("SELECT") || t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("WITH") ||
         t.is("LOCK");
}

// Index of the ";" ending the statement at `from` (depth 0), or t.size().
std::size_t statement_end(const Tokens &t, std::size_t from)
{
  int depth = 0;
  for (std::size_t i = from; i < t.size(); ++i) {
    if (t[i].is_symbol("("))
      ++depth;
    if (t[i].is_symbol(")"))
      --depth;
    if (depth == 0 && t[i].is_symbol(";"))
      return i;
  }
  return t.size();
}

class Translator
{
public:
  Translator(Tokens tokens, Block &out, const BlockContext &context)
      : t_(std::move(tokens)), out_(out), context_(context)
  {
    for (const std::string &p : context.parameters)
      variables_.insert(p);
  }

  int run()
  {
    if (context_.kind == BodyKind::Trigger) {
      if (int code = name_trigger_events(); code != 0)
        return code;
    }
    if (int code = name_binds(); code != 0)
      return code;
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
      if (t_[i].is("SQL") && t_[i + 1].is_symbol("%")) {
        counts_rows_ = true;
        bulk_rowcounts_ = bulk_rowcounts_ || (i + 2 < t_.size() && t_[i + 2].is("BULK_ROWCOUNT"));
      }
      else if (sql::is_name(t_[i]) && t_[i + 1].is_symbol("%") && i + 2 < t_.size() &&
               (t_[i + 2].is("ROWCOUNT") || t_[i + 2].is("FOUND") || t_[i + 2].is("NOTFOUND")) &&
               (used_as_cursor(t_, 0, t_.size(), sql::upper(t_[i].text)) ||
                cursor_loop_over(sql::upper(t_[i].text))))
        fetched_cursors_.insert(sql::upper(t_[i].text));
    }
    if (int code = bulk_exceptions(); code != 0)
      return code;
    format_error_stack();
    outside_handlers();
    std::size_t first = 0;
    if (first >= t_.size())
      return kPlsqlError;
    std::size_t begin = first;
    Tokens declarations;
    if (t_[first].is("DECLARE")) {
      begin = body_begin(first + 1, t_.size());
      if (begin == t_.size())
        return kPlsqlError;
      if (int code = declare(first + 1, begin, declarations); code != 0)
        return code;
    }
    Tokens body;
    if (int code = statements(begin, t_.size(), body); code != 0)
      return code;
    for (const std::string &name : loop_records_) {
      declarations.push_back(sql::word(name));
      declarations.push_back(sql::word("record"));
      declarations.push_back(sql::symbol(";"));
    }
    if (counts_rows_)
      declarations.push_back(sql::word(std::string(kRowCount) + " integer := 0;"));
    if (bulk_rowcounts_)
      declarations.push_back(sql::word(std::string(kBulkRowCount) + " integer[] := '{}';"));
    if (bulk_exceptions_)
      declarations.push_back(sql::word(std::string(kBulkErrors) + " integer[] := '{}';"));
    if (bulk_fetches_)
      declarations.push_back(sql::word("vlm_bulk_row record; vlm_bulk_values text[];"));
    if (reads_error_codes_)
      declarations.push_back(sql::word("vlm_error_context text;"));
    for (const std::string &cursor : fetched_cursors_) {
      declarations.push_back(sql::word(fetch_count(cursor) + " integer := 0;"));
      declarations.push_back(sql::word(fetch_found(cursor) + " boolean;"));
    }
    Tokens all{sql::word("DECLARE", "")};
    all.insert(all.end(), declarations.begin(), declarations.end());
    all.insert(all.end(), body.begin(), body.end());
    for (std::size_t i = 1; i < all.size(); ++i) { // words made adjacent by a rewrite
      if (all[i].space.empty() && all[i].kind == TokenKind::Word &&
          all[i - 1].kind == TokenKind::Word) {
        all[i].space.assign(1, ' ');
      }
    }
    out_.body = sql::render(all);
    return 0;
  }

private:
  static constexpr const char *kRowCount = "vlm_rowcount";
  // bulk_returning's answer for a statement it rewrote.
  static constexpr int kReturnedInBulk = 1;
  // The rows of each FORALL iteration, by its index (SQL%BULK_ROWCOUNT).
  static constexpr const char *kBulkRowCount = "vlm_bulk_rowcount";
  // The failed iterations of FORALL ... SAVE EXCEPTIONS: pairs of the
  // iteration's number and its error's number (SQL%BULK_EXCEPTIONS).
  static constexpr const char *kBulkErrors = "vlm_bulk_errors";
  // The SQLSTATE of ORA-24381, which ends a FORALL that saved exceptions.
  static constexpr const char *kSavedExceptionsState = "PB381";

  // SQL%BULK_EXCEPTIONS.COUNT and SQL%BULK_EXCEPTIONS(j).ERROR_INDEX or
  // .ERROR_CODE as calls reading the failed iterations.
  int bulk_exceptions()
  {
    Tokens out;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (i + 1 < t_.size() && t_[i].is("SAVE") && t_[i + 1].is("EXCEPTIONS"))
        bulk_exceptions_ = true;
      if (!(i + 4 < t_.size() && t_[i].is("SQL") && t_[i + 1].is_symbol("%") &&
            t_[i + 2].is("BULK_EXCEPTIONS"))) {
        out.push_back(t_[i]);
        continue;
      }
      bulk_exceptions_ = true;
      auto call = [&](const char *function) {
        out.push_back(sql::word("oracompat", t_[i].space));
        out.push_back(sql::symbol("."));
        out.push_back(sql::word(function, ""));
        out.push_back(sql::symbol("("));
        out.push_back(sql::word(kBulkErrors, ""));
      };
      if (t_[i + 3].is_symbol(".") && t_[i + 4].is("COUNT")) {
        call("bulk_exception_count");
        out.push_back(sql::symbol(")"));
        i += 4;
        continue;
      }
      const std::size_t close =
          t_[i + 3].is_symbol("(") ? sql::matching_paren(t_, i + 3) : t_.size();
      if (close + 2 >= t_.size() || !t_[close + 1].is_symbol(".") ||
          !(t_[close + 2].is("ERROR_INDEX") || t_[close + 2].is("ERROR_CODE")))
        return kPlsqlError;
      call("bulk_exception");
      out.push_back(sql::symbol(","));
      out.insert(out.end(), t_.begin() + sql::at(i + 4), t_.begin() + sql::at(close));
      out.push_back(sql::symbol(","));
      out.push_back(Token{TokenKind::String,
                          t_[close + 2].is("ERROR_INDEX") ? "'index'" : "'code'", " "});
      out.push_back(sql::symbol(")"));
      i = close + 2;
    }
    t_ = std::move(out);
    return 0;
  }

  // Whether a cursor FOR loop runs over the cursor `name` ("FOR r IN c
  // [(args)] LOOP").
  bool cursor_loop_over(const std::string &name) const
  {
    for (std::size_t i = 0; i + 4 < t_.size(); ++i) {
      if (t_[i].is("FOR") && t_[i + 2].is("IN") && t_[i + 3].kind == TokenKind::Word &&
          t_[i + 3].is(name.c_str()) && (t_[i + 4].is("LOOP") || t_[i + 4].is_symbol("(")))
        return true;
    }
    return false;
  }

  // Whether [from, to) names a variable whose value may carry a NUMBER's
  // scale (NUMBER(p,s), x%TYPE).
  bool mentions_scaled(std::size_t from, std::size_t to) const
  {
    for (std::size_t k = from; k < to; ++k) {
      if (t_[k].kind == TokenKind::Word && scaled_.count(sql::upper(t_[k].text)) &&
          !(k > from && t_[k - 1].is_symbol(".")))
        return true;
    }
    return false;
  }

  // ":b := expression;", and "v := expression;" of a character variable
  // and such a variable: the value as Oracle writes it, a number without
  // its scale's trailing zeros ("300", not "300.00").
  void bind_assignment(std::size_t i, std::size_t end, Tokens &out)
  {
    // Translated whole, so that the expression keeps what follows ":=".
    const std::size_t from = out.size();
    expressions(Tokens(t_.begin() + sql::at(i), t_.begin() + sql::at(end + 1)), out);
    std::size_t assign = from;
    while (assign < out.size() && !out[assign].is_symbol(":="))
      ++assign;
    if (assign + 1 >= out.size() || !out.back().is_symbol(";"))
      return;
    out.insert(out.end() - 1, sql::symbol(")"));
    out.insert(out.begin() + sql::at(assign + 1), sql::symbol("("));
    out.insert(out.begin() + sql::at(assign + 1), sql::word("oracompat.plsql_value", " "));
  }

  // "FOR r IN c [(args)] LOOP" over a cursor whose attributes are read: each
  // row counts as a fetch that found one.
  bool counted_cursor_loop(std::size_t i, std::size_t to, std::size_t &next, Tokens &out)
  {
    if (!(i + 4 < to && t_[i + 2].is("IN") && t_[i + 3].kind == TokenKind::Word &&
          fetched_cursors_.count(sql::upper(t_[i + 3].text))))
      return false;
    std::size_t loop = i + 4;
    if (t_[loop].is_symbol("(")) {
      loop = sql::matching_paren(t_, loop) + 1;
    }
    if (loop >= to || !t_[loop].is("LOOP"))
      return false;
    const std::string &cursor = t_[i + 3].text;
    const std::string count = fetch_count(cursor);
    out.push_back(sql::word(count + " := 0;", t_[i].space));
    expressions(Tokens(t_.begin() + sql::at(i), t_.begin() + sql::at(loop + 1)), out);
    out.push_back(sql::word(count + " := " + count + " + 1; " + fetch_found(cursor) + " := true;"));
    next = loop + 1;
    return true;
  }

  // SQLCODE and SQLERRM outside an exception handler: 0 and Oracle's text
  // of success.
  // Also notes the THEN of each handler ("WHEN e THEN") and whether a
  // handler reads them.
  // DBMS_UTILITY.FORMAT_ERROR_STACK[()] as SQLERRM and a line end.
  void format_error_stack()
  {
    for (std::size_t i = 0; i + 2 < t_.size(); ++i) {
      if (!(t_[i].is("DBMS_UTILITY") && t_[i + 1].is_symbol(".") &&
            t_[i + 2].is("FORMAT_ERROR_STACK")))
        continue;
      std::size_t end = i + 3;
      if (end + 1 < t_.size() && t_[end].is_symbol("(") && t_[end + 1].is_symbol(")"))
        end += 2;
      const Tokens replaced{sql::symbol("(", t_[i].space), sql::word("SQLERRM", ""),
                            sql::symbol("||", " "), sql::word("CHR"), sql::symbol("("),
                            Token{TokenKind::Number, "10", ""}, sql::symbol(")"), sql::symbol(")")};
      t_.erase(t_.begin() + sql::at(i), t_.begin() + sql::at(end));
      t_.insert(t_.begin() + sql::at(i), replaced.begin(), replaced.end());
    }
  }

  void outside_handlers()
  {
    std::vector<bool> handling; // per open BEGIN or CASE: inside its handlers
    std::vector<bool> is_case;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      Token &k = t_[i];
      const bool next_is = i + 1 < t_.size();
      if (k.is("BEGIN")) {
        handling.push_back(false);
        is_case.push_back(false);
      } else if (k.is("CASE") && !(i > 0 && t_[i - 1].is("END"))) {
        handling.push_back(!handling.empty() && handling.back());
        is_case.push_back(true);
      } else if (k.is("EXCEPTION") && !(next_is && t_[i + 1].is_symbol(";"))) {
        if (!handling.empty())
          handling.back() = true;
      } else if (k.is("END") && !(next_is && (t_[i + 1].is("IF") || t_[i + 1].is("LOOP")))) {
        if (!handling.empty()) {
          handling.pop_back();
          is_case.pop_back();
        }
      } else if (k.kind == TokenKind::Word && k.is("WHEN") && !handling.empty() &&
                 handling.back() && !is_case.back()) {
        std::size_t then = i + 1;
        while (then < t_.size() && !t_[then].is("THEN"))
          ++then;
        handler_thens_.insert(then);
      } else if (k.kind == TokenKind::Word && (k.is("SQLCODE") || k.is("SQLERRM")) &&
                 !(next_is && t_[i + 1].is_symbol("(")) && !handling.empty() && handling.back() &&
                 !variables_.count(sql::upper(k.text))) {
        reads_error_codes_ = true;
      } else if (k.kind == TokenKind::Word && (k.is("SQLCODE") || k.is("SQLERRM")) &&
                 !(next_is && t_[i + 1].is_symbol("(")) && !(handling.size() && handling.back()) &&
                 !variables_.count(sql::upper(k.text))) {
        k = k.is("SQLCODE") ? Token{TokenKind::Number, "0", k.space}
                            : Token{TokenKind::String,
                                    sql::quote_literal("ORA-0000: normal, successful completion"),
                                    k.space};
      }
    }
  }

  // INSERTING, UPDATING and DELETING of a trigger body as tests of the
  // event that fired it.
  // UPDATING('column') of a row trigger is an update that changes the
  // column (PostgreSQL does not tell a trigger the columns the UPDATE
  // sets); a statement trigger, which has no row to compare, cannot ask.
  int name_trigger_events()
  {
    Tokens out;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      const Token &token = t_[i];
      const char *event = token.kind != TokenKind::Word ? nullptr
                          : token.is("INSERTING")       ? "INSERT"
                          : token.is("UPDATING")        ? "UPDATE"
                          : token.is("DELETING")        ? "DELETE"
                                                        : nullptr;
      if (!event) {
        out.push_back(token);
        continue;
      }
      out.push_back(sql::symbol("(", token.space));
      out.push_back(sql::word("TG_OP", ""));
      out.push_back(sql::symbol("=", " "));
      out.push_back(Token{TokenKind::String, sql::quote_literal(event), " "});
      if (token.is("UPDATING") && i + 3 < t_.size() && t_[i + 1].is_symbol("(") &&
          t_[i + 2].kind == TokenKind::String && t_[i + 3].is_symbol(")")) {
        std::string column;
        if (!translated_string(t_[i + 2], column) || column.empty())
          return kPlsqlError;
        if (!context_.row_trigger)
          return kPlsqlError;
        {
          const Token name{TokenKind::PostgresName, sql::catalogue_case(sql::upper(column)), ""};
          out.push_back(sql::word("AND"));
          out.push_back(Token{TokenKind::Bind, context_.old_row, " "});
          out.push_back(sql::symbol("."));
          out.push_back(name);
          out.push_back(sql::word("IS DISTINCT FROM"));
          out.push_back(Token{TokenKind::Bind, context_.new_row, " "});
          out.push_back(sql::symbol("."));
          out.push_back(name);
        }
        i += 3;
      }
      out.push_back(sql::symbol(")"));
    }
    t_ = std::move(out);
    return 0;
  }

  // The text of a string literal ('...'), its quotes undone.
  static bool translated_string(const Token &literal, std::string &out)
  {
    const std::string &written = literal.text;
    if (written.size() < 2 || written.front() != '\'' || written.back() != '\'')
      return false;
    out.clear();
    for (std::size_t k = 1; k + 1 < written.size(); ++k) {
      out += written[k];
      if (written[k] == '\'' && written[k + 1] == '\'')
        ++k;
    }
    return true;
  }

  int name_binds()
  {
    sql::BindNumbers numbers(out_.binds);
    for (std::size_t i = 0; i < t_.size(); ++i) {
      Token &token = t_[i];
      if (token.kind != TokenKind::Bind)
        continue;
      if (context_.kind == BodyKind::Trigger) {
        if (token.text == sql::upper(context_.new_row) ||
            token.text == sql::upper(context_.old_row)) {
          token.text = token.text == sql::upper(context_.new_row) ? "NEW" : "OLD";
          token.kind = TokenKind::Word;
          continue;
        }
      }
      if (context_.kind != BodyKind::Anonymous)
        return kPlsqlError;
      token.kind = TokenKind::Word;
      token.text = "b" + std::to_string(numbers.number(token.text));
      variables_.insert(sql::upper(token.text)); // a bound array is indexed as b<k>(i)
      bind_positions_.insert(i);
    }
    return 0;
  }

  // The block's text hashed: names the session objects made for it.
  std::string text_hash() const
  {
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(sql::render(t_)));
    return hash;
  }

  // The PostgreSQL type written in [from, to); empty when unknown.
  std::string type_of(std::size_t from, std::size_t to) const
  {
    if (from >= to)
      return {};
    if (to - from == 1) {
      if (auto found = types_.find(sql::upper(t_[from].text)); found != types_.end())
        return found->second;
    }
    if (to - from == 3 && t_[from + 1].is_symbol("%") && t_[from + 2].is("ROWTYPE") &&
        cursors_.count(sql::upper(t_[from].text))) {
      return "record";
    }
    std::string type = postgres_type(t_, from, to);
    // Any other name: a type made by CREATE TYPE, which PostgreSQL resolves.
    if (type.empty() && to == from + 1 && t_[from].kind == TokenKind::Word)
      type = sql::sql_name(t_[from]);
    return type;
  }

  int declare(std::size_t from, std::size_t to, Tokens &out)
  {
    std::size_t b = from;
    while (b < to) {
      if (defines_subprogram(b)) {
        std::size_t e = subprogram_end(t_, b);
        if (e >= to)
          return kPlsqlError;
        if (int code = nested_subprogram(b, e); code != 0)
          return code;
        b = e + 1;
        continue;
      }
      std::size_t e = std::min(statement_end(t_, b), to);
      if (e == to)
        return kPlsqlError;
      if (!t_[b].is("PROCEDURE") && !t_[b].is("FUNCTION")) { // a forward declaration goes
        if (int code = declaration(b, e, out); code != 0)
          return code;
      }
      b = e + 1;
    }
    return 0;
  }

  // The BEGIN of the declarations at `from`, past the subprograms they define.
  std::size_t body_begin(std::size_t from, std::size_t to) const
  {
    std::size_t b = from;
    while (b < to && !t_[b].is("BEGIN")) {
      b = defines_subprogram(b) ? subprogram_end(t_, b) + 1 : statement_end(t_, b) + 1;
    }
    return std::min(b, to);
  }

  // PROCEDURE or FUNCTION at b with a body (IS or AS before its ";").
  bool defines_subprogram(std::size_t b) const
  {
    if (!t_[b].is("PROCEDURE") && !t_[b].is("FUNCTION"))
      return false;
    for (std::size_t k = b + 1; k < t_.size(); ++k) {
      if (t_[k].is_symbol(";"))
        return false;
      if (t_[k].is("IS") || t_[k].is("AS"))
        return true;
    }
    return false;
  }

  // A subprogram defined in the declarations becomes a routine of its own,
  // made before the block; calls name that routine. It cannot see the
  // variables of the block that holds it.
  int nested_subprogram(std::size_t b, std::size_t e)
  {
    if (b + 1 >= e || !sql::is_name(t_[b + 1]))
      return kPlsqlError;
    NestedRoutine routine{context_.nested_schema, context_.nested_prefix};
    if (routine.name.empty())
      routine = {"pg_temp", "vlm_sub_" + text_hash() + "_"};
    routine.name += sql::catalog_name(t_[b + 1]);
    subprograms_[sql::upper(t_[b + 1].text)] =
        (routine.schema.empty() ? "" : sql::quote_identifier(routine.schema) + ".") +
        sql::quote_identifier(routine.name);
    std::string made;
    if (int code = translate_nested_subprogram(t_, b, e, routine, context_, made); code != 0)
      return code;
    out_.types += made;
    return 0;
  }

  int declaration(std::size_t b, std::size_t e, Tokens &out)
  {
    const Token &head = t_[b];
    if (head.is("PRAGMA")) {
      if (b + 1 < e && t_[b + 1].is("AUTONOMOUS_TRANSACTION"))
        out_.autonomous = true;
      return b + 1 < e && t_[b + 1].is("EXCEPTION_INIT") ? exception_init(b + 2, e) : 0;
    }
    if (head.is("CURSOR"))
      return cursor(b, e, out);
    if (head.is("TYPE"))
      return type_declaration(b, e);
    if (head.is("SUBTYPE")) { // SUBTYPE s IS type: the type under another name
      const std::string type = b + 3 < e && t_[b + 2].is("IS") ? type_of(b + 3, e) : "";
      if (type.empty())
        return kPlsqlError;
      types_[sql::upper(t_[b + 1].text)] = type;
      return 0;
    }
    if (b + 1 < e &&
        t_[b + 1].is("EXCEPTION")) { // a user-defined exception: an SQLSTATE of its own
      if (b + 2 != e)
        return kPlsqlError;
      char state[8];
      std::snprintf(state, sizeof state, "V%04zu",
                    std::hash<std::string>{}(sql::upper(head.text)) % 10000);
      exceptions_[sql::upper(head.text)] = state;
      return 0;
    }
    // name [CONSTANT] type [NOT NULL] [:= | DEFAULT expression]
    std::size_t type_from = b + 1;
    if (type_from < e && t_[type_from].is("CONSTANT"))
      ++type_from;
    std::size_t type_to = type_from;
    while (type_to < e && !t_[type_to].is_symbol(":=") && !t_[type_to].is("DEFAULT") &&
           !t_[type_to].is("NOT")) {
      ++type_to;
    }
    std::string type = used_as_cursor(t_, 0, t_.size(), sql::upper(head.text))
                           ? "refcursor"
                           : type_of(type_from, type_to);
    if (type.empty())
      return kPlsqlError;
    // A LOB variable gets a companion naming the row it may be selected
    // from, unless its name is an outer variable of another type.
    const std::string name = sql::upper(head.text);
    const bool lob = is_lob_type(t_, type_from, type_to);
    const bool lob_row = lob && (!variables_.count(name) || lob_variables_.count(name));
    if (!lob)
      lob_variables_.erase(name);
    variables_.insert(name);
    auto index_type = index_types_.find(sql::upper(t_[type_from].text));
    const char *package_element = package_table_element(type_from, type_to);
    if ((type_to == type_from + 1 && index_type != index_types_.end()) || package_element) {
      // An empty map, and a variable of its element type that reads and
      // writes elements.
      IndexTable table =
          package_element ? IndexTable{true, package_element, ""} : index_type->second;
      table.element_variable = "vlm_e_" + sql::lower(head.text);
      index_tables_[sql::upper(head.text)] = table;
      if (table.element.ends_with("%ROWTYPE") || record_types_.count(table.element))
        row_elements_[sql::upper(head.text)] = table.element_variable;
      append(out, t_, b, type_from);
      out.push_back(
          sql::word("jsonb := '{}'; " + table.element_variable + " " + table.element + ";"));
      return type_to == e ? 0 : kPlsqlError;
    }
    if (auto made = constructed_.find(sql::upper(t_[type_from].text));
        type_to == type_from + 1 && made != constructed_.end())
      limits_[sql::upper(head.text)] = made->second;
    else if (type_to == type_from + 1 && !types_.count(sql::upper(t_[type_from].text)) &&
             postgres_type(t_, type_from, type_to).empty())
      limits_[sql::upper(head.text)] = "NULL"; // of a SQL type: its domain checks a VARRAY's limit
    if (type_to == type_from + 1 && type.ends_with("[]") &&
        (row_collection_types_.count(sql::upper(t_[type_from].text)) ||
         record_types_.count(type.substr(0, type.size() - 2)))) {
      // A row of the query goes through a variable of the element type.
      const std::string element = "vlm_e_" + sql::lower(head.text);
      row_elements_[sql::upper(head.text)] = element;
      out.push_back(sql::word(element + " " + type.substr(0, type.size() - 2) + ";", " "));
    }
    if ((type.starts_with("numeric(") && type.find(',') != std::string::npos) ||
        sql::upper(type).ends_with("%TYPE") || column_types_.count(type))
      scaled_.insert(sql::upper(head.text));
    if (type.starts_with("varchar") || type.starts_with("char"))
      character_.insert(sql::upper(head.text));
    append(out, t_, b, type_from);
    out.push_back(sql::word(type));
    Tokens rest(t_.begin() + sql::at(type_to), t_.begin() + sql::at(e));
    auto defaults = record_defaults_.find(sql::upper(t_[type_from].text));
    if (rest.empty() && type_to == type_from + 1 && defaults != record_defaults_.end()) {
      // A record starts with its type's field defaults.
      rest.push_back(sql::symbol(":=", " "));
      rest.push_back(sql::word("ROW"));
      rest.push_back(sql::symbol("("));
      for (std::size_t k = 0; k < defaults->second.size(); ++k) {
        if (k > 0)
          rest.push_back(sql::symbol(","));
        if (defaults->second[k].empty())
          rest.push_back(sql::word("NULL"));
        else
          rest.insert(rest.end(), defaults->second[k].begin(), defaults->second[k].end());
      }
      rest.push_back(sql::symbol(")"));
    }
    expressions(rest, out);
    out.push_back(sql::symbol(";"));
    if (lob_row) {
      out.push_back(sql::word(lob_row_variable(name) + " text;"));
      lob_variables_.insert(name);
    }
    return 0;
  }

  // "(name, [-]number)" of PRAGMA EXCEPTION_INIT over [from, to): the
  // exception takes the SQLSTATE of that Oracle error, which its handlers
  // catch and its RAISE gives.
  int exception_init(std::size_t from, std::size_t to)
  {
    std::size_t k = from;
    if (k + 4 > to || !t_[k].is_symbol("(") || !t_[k + 2].is_symbol(","))
      return kPlsqlError;
    const std::string name = sql::upper(t_[k + 1].text);
    k += 3;
    const bool negative = t_[k].is_symbol("-");
    if (negative)
      ++k;
    if (k + 2 != to || t_[k].kind != TokenKind::Number || !t_[k + 1].is_symbol(")") ||
        !exceptions_.count(name) || t_[k].text.size() > 7) {
      return kPlsqlError;
    }
    const long number = (negative ? -1 : 1) * std::strtol(t_[k].text.c_str(), nullptr, 10);
    const std::string state = error_state(number);
    if (state.empty())
      return kPlsqlError;
    exceptions_[name] = state;
    exception_numbers_[name] = number == 100 ? 1403 : -number;
    return 0;
  }

  // The SQLSTATE an Oracle error number (as EXCEPTION_INIT writes it) is
  // raised with here; empty when it has none of its own.
  static std::string error_state(long number)
  {
    if (number <= -20000 && number >= -20999) { // raise_application_error's
      char state[8];
      std::snprintf(state, sizeof state, "UA%03ld", -number - 20000);
      return state;
    }
    static constexpr std::pair<long, const char *> kStates[] = {
        {100, "P0002"},    {-1403, "P0002"}, {-1422, "P0003"}, {-1, "23505"},
        {-1400, "23502"},  {-2291, "23503"}, {-1476, "22012"}, {-1722, "22P02"},
        {-54, "55P03"},    {-60, "40P01"},   {-942, "42P01"},  {-904, "42703"},
        {-6511, "42P03"},  {-1013, "57014"}, {-2290, "23514"}, {-24381, kSavedExceptionsState},
    };
    for (const auto &[oracle, state] : kStates) {
      if (oracle == number)
        return state;
    }
    return {};
  }

  // CURSOR name [(p [IN] type, ...)] IS query
  int cursor(std::size_t b, std::size_t e, Tokens &out)
  {
    if (b + 3 >= e)
      return kPlsqlError;
    cursors_.insert(sql::upper(t_[b + 1].text));
    out.push_back(t_[b + 1]);
    out.push_back(sql::word("CURSOR"));
    std::size_t k = b + 2;
    if (t_[k].is_symbol("(")) {
      std::size_t close = sql::matching_paren(t_, k);
      if (close >= e)
        return kPlsqlError;
      out.push_back(sql::symbol("(", " "));
      bool first = true;
      for (auto [pb, pe] : sql::split_commas(t_, k + 1, close)) {
        if (pb >= pe)
          return kPlsqlError;
        std::size_t tb = pb + 1;
        if (tb < pe && t_[tb].is("IN"))
          ++tb;
        std::size_t te = tb;
        while (te < pe && !t_[te].is("DEFAULT") && !t_[te].is_symbol(":="))
          ++te;
        cursor_defaults_[sql::upper(t_[b + 1].text)].emplace_back(
            t_.begin() + sql::at(te < pe ? te + 1 : pe), t_.begin() + sql::at(pe));
        std::string type = type_of(tb, te);
        if (type.empty())
          return kPlsqlError;
        if (!first)
          out.push_back(sql::symbol(","));
        first = false;
        out.push_back(t_[pb]);
        out.back().space.assign(1, ' ');
        out.push_back(sql::word(type));
      }
      out.push_back(sql::symbol(")"));
      k = close + 1;
    }
    if (k >= e || !t_[k].is("IS"))
      return kPlsqlError;
    out.push_back(sql::word("FOR"));
    if (int code = query(k + 1, e, out); code != 0)
      return code;
    out.push_back(sql::symbol(";"));
    return 0;
  }

  // TYPE t IS REF CURSOR [RETURN ...] | TABLE OF type INDEX BY ...
  int type_declaration(std::size_t b, std::size_t e)
  {
    if (b + 4 > e || !t_[b + 2].is("IS"))
      return kPlsqlError;
    std::string name = sql::upper(t_[b + 1].text);
    if (t_[b + 3].is("REF")) {
      types_[name] = "refcursor";
      return 0;
    }
    if (t_[b + 3].is("RECORD") && b + 4 < e && t_[b + 4].is_symbol("(")) {
      // A composite type of the session, named after the block's text.
      if (context_.kind != BodyKind::Anonymous)
        return kPlsqlError;
      std::size_t close = sql::matching_paren(t_, b + 4);
      if (close >= e)
        return kPlsqlError;
      std::string fields;
      std::vector<Tokens> defaults;
      bool defaulted = false;
      for (auto [fb, fe] : sql::split_commas(t_, b + 5, close)) {
        std::size_t type_end = fb + 1;
        while (type_end < fe && !t_[type_end].is("NOT") && !t_[type_end].is("DEFAULT") &&
               !t_[type_end].is_symbol(":=")) {
          ++type_end;
        }
        std::size_t value = type_end;
        while (value < fe && !t_[value].is("DEFAULT") && !t_[value].is_symbol(":="))
          ++value;
        defaults.emplace_back(t_.begin() + sql::at(value < fe ? value + 1 : fe),
                              t_.begin() + sql::at(fe));
        defaulted = defaulted || value < fe;
        std::string field_type = type_of(fb + 1, type_end);
        if (fb >= fe || field_type.empty())
          return kPlsqlError;
        fields += (fields.empty() ? "" : ", ") + sql::quote_identifier(sql::catalog_name(t_[fb])) +
                  " " + field_type;
      }
      const std::string type = "pg_temp.vlm_type_" + text_hash() + "_" + sql::lower(name);
      out_.types += "DROP TYPE IF EXISTS " + type + " CASCADE; CREATE TYPE " + type + " AS (" +
                    fields + "); ";
      types_[name] = type;
      record_types_.insert(type);
      if (defaulted)
        record_defaults_[name] = std::move(defaults);
      return 0;
    }
    if (t_[b + 3].is("TABLE") && b + 5 < e && t_[b + 4].is("OF")) {
      std::size_t to = b + 5;
      while (to < e && !t_[to].is("INDEX"))
        ++to;
      std::string element = type_of(b + 5, to);
      if (element.empty())
        return kPlsqlError;
      if (to < e) { // INDEX BY key type: a sparse map
        if (to + 2 >= e || !t_[to + 1].is("BY"))
          return kPlsqlError;
        const Token &key = t_[to + 2];
        const bool text_keys = key.is("VARCHAR2") || key.is("VARCHAR") || key.is("STRING") ||
                               key.is("LONG") || key.is("CHAR");
        types_[name] = "jsonb";
        index_types_[name] = {!text_keys, element, ""};
        return 0;
      }
      element = array_element(name, b + 5, to, element);
      if (element.empty())
        return kPlsqlError;
      types_[name] = element + "[]";
      constructed_[name] = "NULL"; // a nested table: made by its constructor
      return 0;
    }
    // VARRAY (n) OF type, VARYING ARRAY (n) OF type
    std::size_t array = t_[b + 3].is("VARYING") ? b + 4 : b + 3;
    if (array + 5 < e && (t_[array].is("VARRAY") || (array > b + 3 && t_[array].is("ARRAY"))) &&
        t_[array + 1].is_symbol("(") && t_[array + 2].kind == TokenKind::Number &&
        t_[array + 3].is_symbol(")") && t_[array + 4].is("OF")) {
      std::string element = array_element(name, array + 5, e, type_of(array + 5, e));
      if (element.empty())
        return kPlsqlError;
      types_[name] = element + "[]";
      constructed_[name] = t_[array + 2].text;
      return 0;
    }
    return kPlsqlError;
  }

  // The element type of a nested table or VARRAY type `name` written at
  // [from, to) as `element`. PL/pgSQL has no array of "x%TYPE": a table's
  // "t%ROWTYPE" is its row type, and "t.c%TYPE" a domain of the session
  // over the column's type, made before the block; empty when neither fits.
  std::string array_element(const std::string &name, std::size_t from, std::size_t to,
                            const std::string &element)
  {
    if (element.find('%') == std::string::npos)
      return element;
    if (to - from < 3 || !t_[to - 2].is_symbol("%"))
      return {};
    const Tokens named(t_.begin() + sql::at(from), t_.begin() + sql::at(to - 2));
    if (t_[to - 1].is("ROWTYPE")) {
      if (named.size() == 1 && cursors_.count(sql::upper(named[0].text)))
        return {};
      if (!(named.size() == 1 || (named.size() == 3 && named[1].is_symbol("."))))
        return {};
      Tokens table = named;
      table.front().space.clear();
      row_collection_types_.insert(name);
      return sql::render(table);
    }
    if (!t_[to - 1].is("TYPE") || context_.kind != BodyKind::Anonymous ||
        !(named.size() == 3 || named.size() == 5))
      return {};
    for (std::size_t k = 0; k < named.size(); ++k) {
      if (k % 2 == 0 ? !sql::is_name(named[k]) : !named[k].is_symbol("."))
        return {};
    }
    Tokens table(named.begin(), named.end() - 2);
    table.front().space.clear();
    const std::string domain = "pg_temp.vlm_type_" + text_hash() + "_" + sql::lower(name);
    const std::string made =
        "DECLARE column_type text := (SELECT format_type(atttypid, atttypmod) FROM pg_attribute"
        " WHERE attrelid = " +
        sql::quote_literal(sql::render(table)) + "::regclass AND attname = " +
        sql::quote_literal(sql::catalog_name(named.back())) +
        " AND NOT attisdropped); BEGIN IF column_type IS NULL THEN RAISE EXCEPTION " +
        sql::quote_literal("identifier '" + sql::upper(sql::render(table)) + "." +
                           sql::upper(named.back().text) +
                           "' must be declared") +
        " USING ERRCODE = '42704'; END IF; EXECUTE format('CREATE DOMAIN " + domain +
        " AS %s', column_type); END";
    out_.types += "DROP DOMAIN IF EXISTS " + domain + " CASCADE; DO " +
                  sql::dollar_quote(made, "vlm_type") + "; ";
    column_types_.insert(domain + "[]");
    return domain;
  }

  // An SQL statement or query in [from, to), with Oracle SQL rewritten.
  int query(std::size_t from, std::size_t to, Tokens &out)
  {
    Tokens part;
    for (std::size_t i = from; i < to; ++i) {
      if (owner_member(t_, i)) { // a package member in SQL: a function call
        part.push_back(sql::word(t_[i + 2].text + "." + t_[i + 4].text, t_[i].space));
        if (!(i + 5 < to && t_[i + 5].is_symbol("("))) {
          part.push_back(sql::symbol("("));
          part.push_back(sql::symbol(")"));
        }
        i += 4;
      } else {
        part.push_back(t_[i]);
      }
    }
    if (part.empty())
      return kPlsqlError;
    located_lob_rows_ = locate_lob_rows(part, lob_variables_);
    for (const char *dml : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"}) {
      if (part.front().is(dml)) {
        sql::call_package_functions(part, [this](const Token &t) {
          return package_variable(t) || names_block_item(sql::upper(t.text));
        });
      }
    }
    if (part.front().is("SELECT")) {
      if (int code = bulk_collect_rows(part, out); code != 0)
        return code == kReturnedInBulk ? 0 : code;
      if (int code = bulk_collect_query(part); code != 0)
        return code;
    }
    // SELECT ... INTO fails without exactly one row, as in Oracle.
    if (part.front().is("SELECT")) {
      std::size_t into = sql::find_top_level(part, 0, part.size(), "INTO");
      if (into < part.size())
        part.insert(part.begin() + sql::at(into + 1), sql::word("STRICT"));
    }
    sql::StatementType type = sql::StatementType::Unknown;
    if (part.front().is("SELECT") || part.front().is("WITH"))
      type = sql::StatementType::Select;
    if (part.front().is("INSERT"))
      type = sql::StatementType::Insert;
    if (part.front().is("UPDATE"))
      type = sql::StatementType::Update;
    if (part.front().is("DELETE"))
      type = sql::StatementType::Delete;
    bool locks_rows = false;
    if (type == sql::StatementType::Insert || type == sql::StatementType::Update ||
        type == sql::StatementType::Delete) {
      const int code = bulk_returning(part, type);
      if (code == kReturnedInBulk) {
        expressions(part, out, true);
        return 0;
      }
      if (code != 0)
        return code;
    }
    if (type == sql::StatementType::Unknown) {
      part = sql::rewrite_expressions(part);
    } else if (sql::rewrite_dml(part, type, locks_rows) != 0) {
      return kPlsqlError;
    }
    expressions(part, out, true);
    return 0;
  }

  // "DML RETURNING items BULK COLLECT INTO v1, ..." as a query of the rows
  // the DML returns, one row of arrays: "WITH vlm_dml AS (DML RETURNING
  // items AS vlm_c1, ...) SELECT coalesce(array_agg(vlm_c1), '{}'), ...
  // INTO v1, ... FROM vlm_dml" (its count of rows is SQL%ROWCOUNT's).
  // kReturnedInBulk when rewritten, 0 for other DML.
  int bulk_returning(Tokens &part, sql::StatementType type)
  {
    std::size_t returning = sql::find_top_level(part, 0, part.size(), "RETURNING");
    if (returning == part.size())
      returning = sql::find_top_level(part, 0, part.size(), "RETURN");
    if (returning == part.size())
      return 0;
    const std::size_t bulk = sql::find_top_level(part, returning + 1, part.size(), "BULK");
    if (bulk == part.size())
      return 0;
    const std::size_t collect = sql::next_code(part, bulk + 1);
    const std::size_t into = sql::next_code(part, collect + 1);
    if (into >= part.size() || !part[collect].is("COLLECT") || !part[into].is("INTO"))
      return kPlsqlError;
    auto items = sql::split_commas(part, returning + 1, bulk);
    auto targets = sql::split_commas(part, into + 1, part.size());
    if (items.empty() || items.size() != targets.size())
      return kPlsqlError;
    Tokens dml(part.begin(), part.begin() + sql::at(returning));
    dml.push_back(sql::word("RETURNING"));
    std::string head;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::string column = "vlm_c" + std::to_string(k + 1);
      if (k > 0)
        dml.push_back(sql::symbol(","));
      dml.insert(dml.end(), part.begin() + sql::at(items[k].first),
                 part.begin() + sql::at(items[k].second));
      dml.push_back(sql::word("AS"));
      dml.push_back(sql::word(column));
      const std::size_t target = sql::next_code(part, targets[k].first);
      const bool map =
          target < targets[k].second && index_tables_.count(sql::upper(part[target].text));
      head += std::string(k ? ", " : " ") +
              (map ? "oracompat.index_of(array_agg(" + column + "))"
                   : "coalesce(array_agg(" + column + "), '{}')");
    }
    if (counts_rows_)
      head += ", count(*)";
    bool locks_rows = false;
    if (sql::rewrite_dml(dml, type, locks_rows) != 0)
      return kPlsqlError;
    Tokens rewritten;
    if (sql::tokenize("WITH vlm_dml AS (", rewritten).code != 0)
      return kPlsqlError;
    rewritten.insert(rewritten.end(), dml.begin(), dml.end());
    Tokens select;
    if (sql::tokenize(") SELECT" + head + " INTO", select).code != 0)
      return kPlsqlError;
    rewritten.insert(rewritten.end(), select.begin(), select.end());
    rewritten.insert(rewritten.end(), part.begin() + sql::at(into + 1), part.end());
    if (counts_rows_) {
      rewritten.push_back(sql::symbol(","));
      rewritten.push_back(sql::word(kRowCount));
    }
    rewritten.push_back(sql::word("FROM vlm_dml"));
    part = std::move(rewritten);
    rows_counted_ = true;
    return kReturnedInBulk;
  }

  // "SELECT items BULK COLLECT INTO x FROM ..." of a collection of records:
  // each row put by position into a variable of the element type, then
  // appended to x. kReturnedInBulk when written, 0 for other queries.
  int bulk_collect_rows(const Tokens &part, Tokens &out)
  {
    const std::size_t bulk = sql::find_top_level(part, 0, part.size(), "BULK");
    if (bulk >= part.size())
      return 0;
    const std::size_t collect = sql::next_code(part, bulk + 1);
    const std::size_t into = sql::next_code(part, collect + 1);
    const std::size_t target = sql::next_code(part, into + 1);
    const std::size_t from = sql::find_top_level(part, bulk, part.size(), "FROM");
    if (target >= from || sql::next_code(part, target + 1) != from)
      return 0;
    const std::string x = part[target].text;
    auto element = row_elements_.find(sql::upper(x));
    if (element == row_elements_.end() || !part[collect].is("COLLECT") || !part[into].is("INTO"))
      return 0;
    Tokens rows(part.begin(), part.begin() + sql::at(bulk));
    rows.insert(rows.end(), part.begin() + sql::at(from), part.end());
    bool locks_rows = false;
    if (sql::rewrite_dml(rows, sql::StatementType::Select, locks_rows) != 0)
      return kPlsqlError;
    const std::string &e = element->second;
    const bool map = index_tables_.count(sql::upper(x)) != 0;
    out.push_back(sql::word(x + " := '{}'; FOR " + e + " IN", part.front().space));
    expressions(rows, out, true);
    out.push_back(sql::word(
        "LOOP " + x + " := " +
        (map ? x + " || jsonb_build_object((oracompat.index_count(" + x + ") + 1)::text, " + e +
                   "::text)"
             : x + " || " + e) +
        "; END LOOP"));
    if (counts_rows_) {
      out.push_back(sql::word(std::string("; ") + kRowCount + " := " +
                              (map ? "oracompat.index_count(" + x + ")" : "cardinality(" + x + ")"),
                              ""));
      rows_counted_ = true;
    }
    return kReturnedInBulk;
  }

  // "SELECT items BULK COLLECT INTO v1, ... FROM ..." as one row of arrays:
  // "SELECT coalesce(array_agg(vlm_bulk.c1), '{}'), ... INTO v1, ... FROM
  // (SELECT items FROM ...) vlm_bulk(c1, ...)", the rows in the query's order.
  int bulk_collect_query(Tokens &part) const
  {
    std::size_t bulk = sql::find_top_level(part, 0, part.size(), "BULK");
    if (bulk >= part.size())
      return 0;
    std::size_t collect = sql::next_code(part, bulk + 1);
    std::size_t into = sql::next_code(part, collect + 1);
    std::size_t from = sql::find_top_level(part, bulk, part.size(), "FROM");
    if (into >= from || !part[collect].is("COLLECT") || !part[into].is("INTO"))
      return kPlsqlError;
    auto items = sql::split_commas(part, 1, bulk);
    auto targets = sql::split_commas(part, into + 1, from);
    if (items.size() != targets.size())
      return kPlsqlError;
    std::string head = "SELECT";
    std::string columns;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::string column = "vlm_c" + std::to_string(k + 1);
      const std::size_t target = sql::next_code(part, targets[k].first);
      const bool map =
          target < targets[k].second && index_tables_.count(sql::upper(part[target].text));
      head += std::string(k ? ", " : " ") +
              (map ? "oracompat.index_of(array_agg(vlm_bulk." + column + "))"
                   : "coalesce(array_agg(vlm_bulk." + column + "), '{}')");
      columns += (k ? ", " : "") + column;
    }
    Tokens rewritten;
    if (sql::tokenize(head + " INTO", rewritten).code != 0)
      return kPlsqlError;
    rewritten.insert(rewritten.end(), part.begin() + sql::at(into + 1),
                     part.begin() + sql::at(from));
    rewritten.push_back(sql::word("FROM"));
    rewritten.push_back(sql::symbol("(", " "));
    rewritten.insert(rewritten.end(), part.begin(), part.begin() + sql::at(bulk));
    rewritten.insert(rewritten.end(), part.begin() + sql::at(from), part.end());
    rewritten.push_back(sql::symbol(")"));
    rewritten.push_back(sql::word("vlm_bulk(" + columns + ")"));
    part = std::move(rewritten);
    return 0;
  }

  // "FETCH c BULK COLLECT INTO v1, ... [LIMIT n];": the rows fetched one by
  // one (at most n) and their columns appended to the collections, which
  // start empty.
  int bulk_fetch(std::size_t i, std::size_t end, Tokens &out)
  {
    std::size_t into = i + 4;
    if (into >= end || !t_[i + 2].is("BULK") || !t_[i + 3].is("COLLECT") || !t_[into].is("INTO"))
      return kPlsqlError;
    std::size_t limit = sql::find_top_level(t_, into, end, "LIMIT");
    auto targets = sql::split_commas(t_, into + 1, limit);
    if (targets.empty())
      return kPlsqlError;
    std::vector<std::string> names;
    auto count = [this](const std::string &name) {
      return index_tables_.count(sql::upper(name)) ? "oracompat.index_count(" + name + ")"
                                                   : "coalesce(array_length(" + name + ", 1), 0)";
    };
    for (auto [b, e] : targets) {
      std::size_t name = sql::next_code(t_, b);
      if (name >= e || !sql::is_name(t_[name]) || sql::next_code(t_, name + 1) < e)
        return kPlsqlError;
      names.push_back(t_[name].text);
    }
    std::string text;
    for (const std::string &name : names)
      text += name + " := '{}'; ";
    text += "LOOP ";
    // A fetch found rows when it filled its limit (the rows ran out otherwise).
    std::string filled = "false";
    if (limit < end) {
      Tokens bound(t_.begin() + sql::at(limit + 1), t_.begin() + sql::at(end));
      Tokens translated;
      expressions(bound, translated);
      filled = count(names.front()) + " >= (" + sql::render(translated) + ")";
      text += "EXIT WHEN " + filled + "; ";
    }
    text += "FETCH " + t_[i + 1].text + " INTO vlm_bulk_row; EXIT WHEN NOT FOUND; ";
    const std::string cursor = sql::upper(t_[i + 1].text);
    if (fetched_cursors_.count(cursor)) {
      const std::string count = fetch_count(t_[i + 1].text);
      text += count + " := " + count + " + 1; ";
    }
    text += "SELECT array_agg(value ORDER BY n) INTO vlm_bulk_values FROM "
            "json_each_text(row_to_json(vlm_bulk_row)) WITH ORDINALITY AS f(key, value, n); ";
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string value = "vlm_bulk_values[" + std::to_string(k + 1) + "]";
      if (index_tables_.count(sql::upper(names[k])))
        text += names[k] + " := " + names[k] + " || jsonb_build_object((" + count(names[k]) +
                " + 1)::text, " + value + "); ";
      else
        text += names[k] + "[" + count(names[k]) + " + 1] := " + value + "; ";
    }
    text += "END LOOP;";
    if (fetched_cursors_.count(cursor))
      text += " " + fetch_found(t_[i + 1].text) + " := " + filled + ";";
    out.push_back(sql::word(text, t_[i].space));
    bulk_fetches_ = true;
    return 0;
  }

  // "EXECUTE IMMEDIATE text BULK COLLECT INTO v1, ... [USING ...];" from
  // `bulk` to `end` (its ";"), `text` the query's translated text: the rows
  // of the query, each appended to the collections by position.
  int dynamic_bulk_collect(std::size_t bulk, std::size_t end, const Tokens &text,
                           const std::string &space, Tokens &out)
  {
    const std::size_t into = bulk + 2;
    if (into >= end || !t_[bulk + 1].is("COLLECT") || !t_[into].is("INTO"))
      return kPlsqlError;
    const std::size_t using_word = sql::find_top_level(t_, into, end, "USING");
    std::vector<std::string> names;
    for (auto [b, e] : sql::split_commas(t_, into + 1, using_word)) {
      const std::size_t name = sql::next_code(t_, b);
      if (name >= e || !sql::is_name(t_[name]) || sql::next_code(t_, name + 1) < e)
        return kPlsqlError;
      names.push_back(t_[name].text);
    }
    if (names.empty())
      return kPlsqlError;
    auto count = [this](const std::string &name) {
      return index_tables_.count(sql::upper(name)) ? "oracompat.index_count(" + name + ")"
                                                   : "coalesce(array_length(" + name + ", 1), 0)";
    };
    std::string head;
    for (const std::string &name : names)
      head += name + " := '{}'; ";
    out.push_back(sql::word(head + "FOR vlm_bulk_row IN EXECUTE", space));
    out.insert(out.end(), text.begin(), text.end());
    if (using_word < end) {
      Tokens values(t_.begin() + sql::at(using_word), t_.begin() + sql::at(end));
      using_modes(values);
      expressions(values, out);
    }
    std::string body = "LOOP SELECT array_agg(value ORDER BY n) INTO vlm_bulk_values FROM "
                       "json_each_text(row_to_json(vlm_bulk_row)) WITH ORDINALITY AS f(key, "
                       "value, n); ";
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string value = "vlm_bulk_values[" + std::to_string(k + 1) + "]";
      if (index_tables_.count(sql::upper(names[k])))
        body += names[k] + " := " + names[k] + " || jsonb_build_object((" + count(names[k]) +
                " + 1)::text, " + value + "); ";
      else
        body += names[k] + "[" + count(names[k]) + " + 1] := " + value + "; ";
    }
    body += "END LOOP;";
    if (counts_rows_)
      body += std::string(" ") + kRowCount + " := " + count(names.front()) + ";";
    out.push_back(sql::word(body));
    bulk_fetches_ = true;
    return 0;
  }

  // One SQL statement at i ending at `end` (its ";"), with the row count
  // kept when the block reads SQL%ROWCOUNT.
  int sql_statement(std::size_t i, std::size_t end, Tokens &out)
  {
    insert_width_check(i, end, out);
    if (int code = query(i, end, out); code != 0)
      return code;
    out.push_back(sql::symbol(";"));
    if (!located_lob_rows_.empty())
      out.push_back(sql::word(located_lob_rows_));
    located_lob_rows_.clear();
    if (counts_rows_ && !rows_counted_)
      out.push_back(sql::word(std::string("GET DIAGNOSTICS ") + kRowCount + " = ROW_COUNT;"));
    rows_counted_ = false;
    return 0;
  }

  // "INSERT INTO t [alias] VALUES (...)" without a column list: a check
  // that the values fill exactly t's columns (PostgreSQL would leave the
  // last ones NULL, or fill the hidden row id).
  void insert_width_check(std::size_t i, std::size_t end, Tokens &out)
  {
    if (i + 3 >= end || !t_[i].is("INSERT") || !t_[i + 1].is("INTO"))
      return;
    std::string table;
    std::size_t k = i + 2;
    for (; k < end && (sql::is_name(t_[k]) || t_[k].is_symbol(".")) && !t_[k].is("VALUES"); ++k) {
      if (!sql::is_name(t_[k]))
        table += '.';
      else if (!table.empty() && table.back() != '.')
        break; // an alias
      else
        table += sql::sql_name(t_[k]);
    }
    if (k < end && sql::is_name(t_[k]) && !t_[k].is("VALUES"))
      ++k;
    if (table.empty() || table.back() == '.' || k + 1 >= end || !t_[k].is("VALUES") ||
        !t_[k + 1].is_symbol("("))
      return;
    const std::size_t close = sql::matching_paren(t_, k + 1);
    if (close >= end || !(close + 1 == end || t_[close + 1].is("RETURNING")))
      return;
    const std::size_t values = sql::split_commas(t_, k + 2, close).size();
    if (context_.kind == BodyKind::Anonymous) {
      // Checked first when the block is made, as Oracle checks it when the
      // block compiles; again when it runs, should the table change.
      out_.types += "SELECT oracompat.compile_insert_width(" + sql::quote_literal(table) + ", " +
                    std::to_string(values) + ", " + std::to_string(line_of(i)) + "); ";
    }
    out.push_back(sql::word("PERFORM oracompat.check_insert_width(" + sql::quote_literal(table) +
                                ", " + std::to_string(values) + ");",
                            t_[i].space));
  }

  // The line of the block token i is on, from 1.
  std::size_t line_of(std::size_t i) const
  {
    std::size_t line = 1;
    for (std::size_t k = 0; k <= i && k < t_.size(); ++k) {
      line += static_cast<std::size_t>(std::count(t_[k].space.begin(), t_[k].space.end(), '\n'));
      if (k < i)
        line += static_cast<std::size_t>(std::count(t_[k].text.begin(), t_[k].text.end(), '\n'));
    }
    return line;
  }

  // Statements of the body in [from, to) ("BEGIN ... END;").
  int statements(std::size_t from, std::size_t to, Tokens &out)
  {
    bool start = true;
    for (std::size_t i = from; i < to;) {
      const Token &t = t_[i];
      if (start && !lob_variables_.empty() &&
          (is_sql_start(t) || t.is("FETCH") || t.is("EXECUTE") ||
           (sql::is_name(t) && !statement_keyword(t)))) {
        const std::size_t end = statement_end(t_, i);
        if (end < to) {
          if (std::string resets = lob_row_resets(t_, i, end, lob_variables_); !resets.empty())
            out.push_back(sql::word(resets));
        }
      }
      // "END LOOP label;": the label stays.
      if (start && sql::is_name(t) && i >= 2 && i + 1 < to && t_[i + 1].is_symbol(";") &&
          t_[i - 1].is("LOOP") && t_[i - 2].is("END")) {
        append(out, t_, i, i + 2);
        i += 2;
        continue;
      }
      if (start && sql::is_name(t) && !statement_keyword(t)) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        int code = index_table_statement(i, end, out);
        if (code < 0)
          code = assignment(i, end) ? package_assignment(i, end, out) : call(i, end, out);
        if (code > 0)
          return code;
        if (code == 0) {
          i = end + 1;
          continue;
        }
      }
      if (start && t.is("RAISE") && i + 2 < to && t_[i + 2].is_symbol(";") &&
          exceptions_.count(sql::upper(t_[i + 1].text))) {
        const std::string name = sql::upper(t_[i + 1].text);
        std::string message = "ORA-06510: PL/SQL: unhandled user-defined exception";
        if (auto number = exception_numbers_.find(name); number != exception_numbers_.end()) {
          char text[16];
          std::snprintf(text, sizeof text, "ORA-%05ld: ", number->second);
          message = text;
        }
        out.push_back(sql::word("RAISE EXCEPTION USING ERRCODE = '" + exceptions_[name] +
                                    "', MESSAGE = " + sql::quote_literal(message) + ";",
                                t.space));
        i += 3;
        continue;
      }
      if (start && t.is("INSERT") && record_insert(i, to, out)) {
        i = statement_end(t_, i) + 1;
        continue;
      }
      if (start && t.is("UPDATE")) {
        const int code = record_update(i, to, out);
        if (code > 0)
          return code;
        if (code == 0) {
          i = statement_end(t_, i) + 1;
          continue;
        }
      }
      if (start && is_sql_start(t)) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        if (int code = sql_statement(i, end, out); code != 0)
          return code;
        i = end + 1;
        continue;
      }
      if (start && (t.is("COMMIT") || t.is("ROLLBACK"))) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        if (end > i + 1 && !t_[i + 1].is("WORK"))
          return kPlsqlError; // ROLLBACK TO, COMMIT COMMENT
        const bool commit = t.is("COMMIT");
        if (context_.kind == BodyKind::Trigger) {
          out.push_back(sql::word(std::string("RAISE EXCEPTION 'ORA-04092: cannot ") +
                                      (commit ? "COMMIT" : "ROLLBACK") + " in a trigger';",
                                  t.space));
        } else {
          out.push_back(sql::word(std::string("PERFORM oracompat.end_transaction('") +
                                      (commit ? "commit" : "rollback") + "');",
                                  t.space));
        }
        i = end + 1;
        continue;
      }
      if (start && i + 5 < to && t.is_symbol("<") && t_[i + 1].is_symbol("<") &&
          sql::is_name(t_[i + 2]) && t_[i + 3].is_symbol(">") && t_[i + 4].is_symbol(">") &&
          t_[i + 5].is("DECLARE")) { // the label of a nested block
        append(out, t_, i, i + 5);
        i += 5;
        continue;
      }
      if (start && t.is("DECLARE")) { // a nested block
        std::size_t begin = body_begin(i + 1, to);
        if (begin == to)
          return kPlsqlError;
        out.push_back(t);
        if (int code = declare(i + 1, begin, out); code != 0)
          return code;
        i = begin;
        continue;
      }
      if (start && t.is("EXECUTE") && i + 1 < to && t_[i + 1].is("IMMEDIATE")) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        Tokens text;
        const std::size_t text_end = dynamic_text(i + 2, end, text);
        if (text_end == i + 2)
          return kPlsqlError;
        if (t_[text_end].is("BULK")) {
          if (int code = dynamic_bulk_collect(text_end, end, text, t.space, out); code != 0)
            return code;
          i = end + 1;
          continue;
        }
        out.push_back(sql::word("EXECUTE", t.space));
        out.insert(out.end(), text.begin(), text.end());
        Tokens rest(t_.begin() + sql::at(text_end), t_.begin() + sql::at(end + 1));
        if (rest.front().is("INTO")) {
          // A query's INTO fails without exactly one row, as in Oracle.
          rest.insert(rest.begin() + 1, sql::word("STRICT"));
        }
        // USING ... RETURNING INTO x: the values a DML text returns (NULL
        // without a row, as in Oracle), PL/pgSQL's INTO.
        const std::size_t returning = sql::find_top_level(rest, 0, rest.size(), "RETURNING");
        const std::size_t return_word = sql::find_top_level(rest, 0, rest.size(), "RETURN");
        const std::size_t dml_into = std::min(returning, return_word);
        if (dml_into + 1 < rest.size() && rest[dml_into + 1].is("INTO"))
          rest.erase(rest.begin() + sql::at(dml_into));
        using_modes(rest);
        expressions(rest, out);
        if (counts_rows_)
          out.push_back(sql::word(std::string("GET DIAGNOSTICS ") + kRowCount + " = ROW_COUNT;"));
        i = end + 1;
        continue;
      }
      if (start && t.is("FORALL")) {
        if (int code = forall(i, to, i, out); code != 0)
          return code;
        continue;
      }
      if (start && t.is("OPEN") && i + 1 < to &&
          fetched_cursors_.count(sql::upper(t_[i + 1].text))) {
        out.push_back(sql::word(fetch_count(t_[i + 1].text) + " := 0; " +
                                    fetch_found(t_[i + 1].text) + " := NULL;",
                                t.space));
      }
      if (t.is("OPEN")) { // OPEN c FOR query, or OPEN c FOR text [USING ...]
        std::size_t end = statement_end(t_, i);
        std::size_t for_word = i + 2;
        if (end < to && for_word + 1 < end && t_[for_word].is("FOR")) {
          append(out, t_, i, for_word + 1);
          const Token &first = t_[for_word + 1];
          if (first.is("SELECT") || first.is("WITH") || first.is_symbol("(")) {
            if (int code = query(for_word + 1, end, out); code != 0)
              return code;
          } else {
            out.push_back(sql::word("EXECUTE"));
            const std::size_t text_end = dynamic_text(for_word + 1, end, out);
            if (text_end == for_word + 1)
              return kPlsqlError;
            expressions(Tokens(t_.begin() + sql::at(text_end), t_.begin() + sql::at(end)), out);
          }
          i = end;
          start = false;
          continue;
        }
      }
      if (start && t.is("FOR") && counted_cursor_loop(i, to, i, out))
        continue;
      if (start && t.is("FOR") && i + 3 < to && t_[i + 2].is("IN") && t_[i + 3].is("REVERSE")) {
        if (int code = reverse_loop(i, to, i, out); code != 0)
          return code;
        start = false;
        continue;
      }
      if (start && t.is("FETCH") && i + 2 < to && t_[i + 2].is("BULK")) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        if (int code = bulk_fetch(i, end, out); code != 0)
          return code;
        i = end + 1;
        continue;
      }
      if (start && t.is("FETCH") && i + 1 < to &&
          fetched_cursors_.count(sql::upper(t_[i + 1].text))) {
        std::size_t end = statement_end(t_, i);
        if (end >= to)
          return kPlsqlError;
        Tokens fetch(t_.begin() + sql::at(i), t_.begin() + sql::at(end + 1));
        expressions(fetch, out);
        const std::string count = fetch_count(t_[i + 1].text);
        out.push_back(sql::word("IF FOUND THEN " + count + " := " + count + " + 1; END IF; " +
                                fetch_found(t_[i + 1].text) + " := FOUND;"));
        i = end + 1;
        continue;
      }
      if (start && t.is("FOR") && i + 3 < to && t_[i + 2].is("IN") && t_[i + 3].is_symbol("(")) {
        std::size_t close = sql::matching_paren(t_, i + 3);
        if (close >= to)
          return kPlsqlError;
        loop_records_.push_back(t_[i + 1].text);
        append(out, t_, i, i + 3);
        if (int code = query(i + 4, close, out); code != 0)
          return code;
        i = close + 1;
        start = false;
        continue;
      }
      if (start && i + 1 < to && t_[i + 1].is_symbol(":=") &&
          (bind_positions_.count(i) ||
           (t_[i].kind == TokenKind::Word && character_.count(sql::upper(t_[i].text))))) {
        std::size_t end = statement_end(t_, i);
        if (end < to && (bind_positions_.count(i) || mentions_scaled(i + 2, end))) {
          bind_assignment(i, end, out);
          i = end + 1;
          continue;
        }
      }
      // Everything else up to the next statement boundary.
      Tokens piece;
      start = false;
      // Open CASE expressions: their THEN and ELSE start nothing, and each
      // is put in parentheses (PL/pgSQL ends an IF condition at the first
      // THEN).
      int case_expressions = 0;
      while (i < to && !start) {
        const Token &k = t_[i++];
        const bool expression = k.kind == TokenKind::Word && k.is("CASE") && !piece.empty() &&
                                !piece.back().is("END");
        if (expression) {
          piece.push_back(sql::symbol("(", k.space));
          piece.push_back(k);
          piece.back().space.clear();
        } else {
          piece.push_back(k);
        }
        if (expression) {
          ++case_expressions;
        } else if (k.kind == TokenKind::Word && k.is("END") && case_expressions > 0) {
          piece.push_back(sql::symbol(")"));
          --case_expressions;
        } else if (case_expressions == 0) {
          start = k.is_symbol(";") || k.is("THEN") || k.is("ELSE") || k.is("LOOP") ||
                  k.is("BEGIN") || k.is("EXCEPTION");
        }
      }
      expressions(piece, out);
      // A handler keeps where its error came from: a value a PL/SQL
      // variable cannot hold is ORA-06502 there, not the column's error.
      if (reads_error_codes_ && handler_thens_.count(i - 1))
        out.push_back(sql::word("GET STACKED DIAGNOSTICS vlm_error_context = PG_EXCEPTION_CONTEXT;"));
    }
    return 0;
  }

  // FORALL i IN low .. high statement; as a FOR loop over the statement.
  int forall(std::size_t i, std::size_t to, std::size_t &next, Tokens &out)
  {
    std::size_t end = statement_end(t_, i);
    if (end >= to || i + 3 >= end || !t_[i + 2].is("IN"))
      return kPlsqlError;
    std::size_t verb = i + 3;
    while (verb < end && !is_sql_start(t_[verb]))
      ++verb;
    if (verb == end)
      return kPlsqlError;
    // SAVE EXCEPTIONS: each iteration's error is kept and the rest run;
    // ORA-24381 at the end when one failed.
    const bool saves = verb >= i + 5 && t_[verb - 2].is("SAVE") && t_[verb - 1].is("EXCEPTIONS");
    const std::size_t range_end = saves ? verb - 2 : verb;
    if (saves)
      out.push_back(sql::word(std::string("DECLARE vlm_forall_n integer := 0; BEGIN ") +
                                  kBulkErrors + " := '{}';",
                              t_[i].space));
    // SQL%ROWCOUNT after FORALL counts the rows of every iteration.
    if (counts_rows_)
      out.push_back(sql::word("DECLARE vlm_forall_rows integer := 0; BEGIN", t_[i].space));
    if (bulk_rowcounts_)
      out.push_back(sql::word(std::string(kBulkRowCount) + " := '{}';"));
    out.push_back(sql::word("FOR", t_[i].space));
    out.push_back(t_[i + 1]);
    out.push_back(sql::word("IN"));
    Tokens range(t_.begin() + sql::at(i + 3), t_.begin() + sql::at(range_end));
    if (!range.empty())
      range.front().space = " ";
    expressions(range, out);
    out.push_back(sql::word("LOOP"));
    if (saves)
      out.push_back(sql::word("vlm_forall_n := vlm_forall_n + 1; BEGIN"));
    if (int code = sql_statement(verb, end, out); code != 0)
      return code;
    if (counts_rows_)
      out.push_back(sql::word(std::string("vlm_forall_rows := vlm_forall_rows + ") + kRowCount + ";"));
    if (bulk_rowcounts_)
      out.push_back(sql::word(std::string(kBulkRowCount) + "[" + t_[i + 1].text + "] := " +
                              kRowCount + ";"));
    if (saves) {
      out.push_back(sql::word(std::string("EXCEPTION WHEN OTHERS THEN ") + kBulkErrors + " := " +
                              kBulkErrors +
                              " || ARRAY[vlm_forall_n, "
                              "-oracompat.sqlcode(SQLSTATE, SQLERRM)]; END;"));
    }
    out.push_back(sql::word("END LOOP;"));
    if (counts_rows_)
      out.push_back(sql::word(std::string(kRowCount) + " := vlm_forall_rows; END;"));
    if (saves)
      out.push_back(sql::word(std::string("IF cardinality(") + kBulkErrors +
                              ") > 0 THEN RAISE EXCEPTION 'ORA-24381: error(s) in array DML' "
                              "USING ERRCODE = '" + kSavedExceptionsState + "'; END IF; END;"));
    next = end + 1;
    return 0;
  }

  // FOR i IN REVERSE low .. high LOOP: PL/pgSQL's REVERSE takes the bounds
  // the other way round.
  int reverse_loop(std::size_t i, std::size_t to, std::size_t &next, Tokens &out)
  {
    std::size_t range = i + 4, loop = range, dots = to;
    for (int depth = 0; loop < to && !(depth == 0 && t_[loop].is("LOOP")); ++loop) {
      depth += t_[loop].is_symbol("(") ? 1 : t_[loop].is_symbol(")") ? -1 : 0;
      if (depth == 0 && t_[loop].is_symbol("..") && dots == to)
        dots = loop;
    }
    if (loop >= to || dots >= loop || dots == range || dots + 1 == loop)
      return kPlsqlError;
    append(out, t_, i, i + 4);
    Tokens high(t_.begin() + sql::at(dots + 1), t_.begin() + sql::at(loop));
    Tokens low(t_.begin() + sql::at(range), t_.begin() + sql::at(dots));
    high.front().space = " ";
    low.front().space = " ";
    expressions(high, out);
    out.push_back(sql::symbol("..", " "));
    expressions(low, out);
    out.push_back(sql::word("LOOP"));
    next = loop + 1;
    return 0;
  }

  // The variables counting the rows fetched from cursor `name`
  // (c%ROWCOUNT) and telling whether its last fetch found one (c%FOUND).
  static std::string fetch_count(const std::string &name)
  {
    return "vlm_fetched_" + sql::lower(name);
  }
  static std::string fetch_found(const std::string &name)
  {
    return "vlm_found_" + sql::lower(name);
  }

  bool assignment(std::size_t from, std::size_t end) const
  {
    for (std::size_t i = from; i < end; ++i) {
      if (t_[i].is_symbol(":="))
        return true;
    }
    return false;
  }

  const PackageVariable *package_variable(const Token &t) const
  {
    for (const PackageVariable &v : context_.package_variables) {
      if (t.kind == TokenKind::Word && t.is(v.name.c_str()))
        return &v;
    }
    return nullptr;
  }

  // "v := expression;" of a package variable as a call of its setter; -1
  // when the assignment is to something else.
  int package_assignment(std::size_t from, std::size_t end, Tokens &out)
  {
    const PackageVariable *v = package_variable(t_[from]);
    if (!v)
      return -1;
    if (from + 2 >= end || !t_[from + 1].is_symbol(":="))
      return kPlsqlError; // a field or element
    out.push_back(sql::word("CALL " + v->setter, t_[from].space));
    out.push_back(sql::symbol("("));
    expressions(Tokens(t_.begin() + sql::at(from + 2), t_.begin() + sql::at(end)), out);
    out.push_back(sql::symbol(")"));
    out.push_back(sql::symbol(";"));
    return 0;
  }

  // The element type of a supplied package's index-by type written from
  // `from` to `to` (DBMS_OUTPUT.CHARARR, DBMS_UTILITY.UNCL_ARRAY and
  // LNAME_ARRAY); null for any other type.
  const char *package_table_element(std::size_t from, std::size_t to) const
  {
    if (to != from + 3 || !t_[from + 1].is_symbol("."))
      return nullptr;
    if (t_[from].is("DBMS_OUTPUT") && t_[from + 2].is("CHARARR"))
      return "varchar(255)";
    if (!t_[from].is("DBMS_UTILITY"))
      return nullptr;
    if (t_[from + 2].is("UNCL_ARRAY"))
      return "varchar(227)";
    return t_[from + 2].is("LNAME_ARRAY") ? "varchar(4000)" : nullptr;
  }

  // Members of DBMS_PIPE, DBMS_LOCK, DBMS_OUTPUT and DBMS_RANDOM called as
  // statements that are functions here (their results are dropped).
  bool builtin_function(std::size_t from, std::size_t name_end) const
  {
    if (name_end != from + 3 || !t_[from + 1].is_symbol("."))
      return false;
    const Token &member = t_[from + 2];
    if (t_[from].is("DBMS_PIPE"))
      return !member.is("UNPACK_MESSAGE") && !member.is("UNPACK_MESSAGE_RAW") &&
             !member.is("UNPACK_MESSAGE_ROWID");
    if (t_[from].is("DBMS_LOCK"))
      return !member.is("ALLOCATE_UNIQUE");
    if (t_[from].is("DBMS_OUTPUT"))
      return !member.is("GET_LINE") && !member.is("GET_LINES");
    return t_[from].is("DBMS_RANDOM");
  }

  // "INSERT INTO t VALUES r;" of a record r: its fields by position into
  // the table's visible columns (oracompat.record_insert writes the
  // statement); false for other INSERTs.
  bool record_insert(std::size_t i, std::size_t to, Tokens &out)
  {
    const std::size_t end = statement_end(t_, i);
    if (end >= to || end < i + 5 || !t_[i + 1].is("INTO") || !t_[end - 2].is("VALUES") ||
        t_[end - 1].kind != TokenKind::Word || !variables_.count(sql::upper(t_[end - 1].text)))
      return false;
    std::string table;
    for (std::size_t k = i + 2; k < end - 2; ++k) {
      if (t_[k].is_symbol("."))
        table += '.';
      else if (sql::is_name(t_[k]))
        table += sql::sql_name(t_[k]);
      else
        return false;
    }
    out.push_back(sql::word("EXECUTE oracompat.record_insert(" + sql::quote_literal(table) +
                                ") USING " + t_[end - 1].text + ";",
                            t_[i].space));
    if (counts_rows_)
      out.push_back(sql::word(std::string("GET DIAGNOSTICS ") + kRowCount + " = ROW_COUNT;"));
    return true;
  }

  // "UPDATE t [alias] SET ROW = r [WHERE ...];" of a record r: the fields
  // of r by position into t's columns, in the rows the WHERE finds (their
  // ctids); -1 for other statements.
  int record_update(std::size_t i, std::size_t to, Tokens &out)
  {
    const std::size_t end = statement_end(t_, i);
    std::size_t set = i + 1;
    while (set < end && !t_[set].is("SET"))
      ++set;
    if (end >= to || set + 4 > end || !t_[set + 1].is("ROW") || !t_[set + 2].is_symbol("=") ||
        t_[set + 3].kind != TokenKind::Word || !variables_.count(sql::upper(t_[set + 3].text)))
      return -1;
    const std::size_t where = set + 4;
    if (where < end && !t_[where].is("WHERE"))
      return kPlsqlError;
    std::string table;
    std::size_t k = i + 1;
    for (; k < set && (sql::is_name(t_[k]) || t_[k].is_symbol(".")); ++k) {
      table += t_[k].is_symbol(".") ? std::string(".") : sql::sql_name(t_[k]);
      if (k + 1 < set && sql::is_name(t_[k]) && sql::is_name(t_[k + 1])) {
        k += 2; // past its alias
        break;
      }
    }
    if (table.empty() || k != set)
      return kPlsqlError;
    Tokens rows;
    if (sql::tokenize("SELECT ctid FROM", rows).code != 0)
      return kPlsqlError;
    rows.insert(rows.end(), t_.begin() + sql::at(i + 1), t_.begin() + sql::at(set));
    rows.insert(rows.end(), t_.begin() + sql::at(where), t_.begin() + sql::at(end));
    bool locks_rows = false;
    if (sql::rewrite_dml(rows, sql::StatementType::Select, locks_rows) != 0)
      return kPlsqlError;
    out.push_back(sql::word("EXECUTE oracompat.record_update(" + sql::quote_literal(table) +
                                ") USING " + t_[set + 3].text + ", ARRAY(",
                            t_[i].space));
    expressions(rows, out, true);
    out.push_back(sql::word(");", ""));
    if (counts_rows_)
      out.push_back(sql::word(std::string("GET DIAGNOSTICS ") + kRowCount + " = ROW_COUNT;"));
    return 0;
  }

  // "USING [IN] a, [IN] OUT b" of EXECUTE IMMEDIATE: IN values as they are,
  // OUT ones (the values a DML text returns) PL/pgSQL's INTO.
  static void using_modes(Tokens &rest)
  {
    const std::size_t using_word = sql::find_top_level(rest, 0, rest.size(), "USING");
    if (using_word >= rest.size())
      return;
    std::size_t list_end = using_word + 1;
    while (list_end < rest.size() && !rest[list_end].is("INTO") &&
           !rest[list_end].is_symbol(";"))
      ++list_end;
    Tokens values, targets;
    for (auto [b, e] : sql::split_commas(rest, using_word + 1, list_end)) {
      bool output = false;
      if (b < e && rest[b].is("IN"))
        ++b;
      if (b < e && rest[b].is("OUT")) {
        ++b;
        output = true;
      }
      Tokens &list = output ? targets : values;
      if (!list.empty())
        list.push_back(sql::symbol(","));
      list.insert(list.end(), rest.begin() + sql::at(b), rest.begin() + sql::at(e));
    }
    Tokens written(rest.begin(), rest.begin() + sql::at(using_word));
    if (!targets.empty()) {
      written.push_back(sql::word("INTO"));
      written.insert(written.end(), targets.begin(), targets.end());
    }
    if (!values.empty()) {
      written.push_back(sql::word("USING"));
      written.insert(written.end(), values.begin(), values.end());
    }
    written.insert(written.end(), rest.begin() + sql::at(list_end), rest.end());
    rest = std::move(written);
  }

  // The text form of a key written in [from, to) of `in`, translated.
  Tokens index_key(const Tokens &in, std::size_t from, std::size_t to)
  {
    Tokens key{sql::word("((", " ")};
    expressions(Tokens(in.begin() + sql::at(from), in.begin() + sql::at(to)), key);
    key.push_back(sql::word(")::text)", ""));
    return key;
  }

  // "x(k) := v", "x(k).field := v", "x.DELETE", "x.DELETE(k)" and
  // "x.DELETE(lo, hi)" of an index-by table; -1 for other statements.
  int index_table_statement(std::size_t from, std::size_t end, Tokens &out)
  {
    auto found = index_tables_.find(sql::upper(t_[from].text));
    if (found == index_tables_.end() || from + 2 >= end)
      return -1;
    const IndexTable &table = found->second;
    const std::string &x = t_[from].text;
    const std::string &element = table.element_variable;
    const std::string numbered = table.numbered ? ", true" : ", false";
    auto push = [&out](std::string text) { out.push_back(sql::word(std::move(text), " ")); };
    if (t_[from + 1].is_symbol(".") && t_[from + 2].is("DELETE")) {
      if (from + 3 == end) {
        push(x + " := '{}';");
        return 0;
      }
      if (!t_[from + 3].is_symbol("(") || sql::matching_paren(t_, from + 3) + 1 != end)
        return kPlsqlError;
      auto bounds = sql::split_commas(t_, from + 4, end - 1);
      if (bounds.empty() || bounds.size() > 2)
        return kPlsqlError;
      Tokens lo = index_key(t_, bounds.front().first, bounds.front().second);
      Tokens hi = index_key(t_, bounds.back().first, bounds.back().second);
      push(x + " := oracompat.index_delete(" + x + ",");
      out.insert(out.end(), lo.begin(), lo.end());
      out.push_back(sql::symbol(","));
      out.insert(out.end(), hi.begin(), hi.end());
      push(numbered + ");");
      return 0;
    }
    if (!t_[from + 1].is_symbol("("))
      return -1;
    const std::size_t close = sql::matching_paren(t_, from + 1);
    if (close + 1 >= end)
      return kPlsqlError;
    std::size_t assign = close + 1;
    std::string field;
    if (t_[assign].is_symbol(".") && assign + 2 < end && sql::is_name(t_[assign + 1])) {
      field = t_[assign + 1].text;
      assign += 2;
    }
    if (!t_[assign].is_symbol(":="))
      return kPlsqlError;
    Tokens key = index_key(t_, from + 2, close);
    if (!field.empty()) { // the element as it is (NULL when missing), then its field
      push(element + " := oracompat.index_get(" + x + ",");
      out.insert(out.end(), key.begin(), key.end());
      push(numbered + ", " + element + ", false); " + element + "." + field + " :=");
    } else {
      push(element + " :=");
    }
    expressions(Tokens(t_.begin() + sql::at(assign + 1), t_.begin() + sql::at(end)), out);
    push("; " + x + " := oracompat.index_set(" + x + ",");
    out.insert(out.end(), key.begin(), key.end());
    push(numbered + ", " + element + ");");
    return 0;
  }

  // "x.EXTEND [(n [, i])]" and "x.TRIM [(n)]" of a nested table or VARRAY; -1
  // for other statements.
  int extend_or_trim(std::size_t from, std::size_t end, Tokens &out)
  {
    auto limit = limits_.find(sql::upper(t_[from].text));
    if (limit == limits_.end() || from + 2 >= end || !t_[from + 1].is_symbol(".") ||
        !(t_[from + 2].is("EXTEND") || t_[from + 2].is("TRIM")))
      return -1;
    const bool extend = t_[from + 2].is("EXTEND");
    const std::string &x = t_[from].text;
    out.push_back(sql::word(x + " := oracompat.collection_" + (extend ? "extend" : "trim") +
                                "(" + x + ", ",
                            t_[from].space));
    if (from + 3 == end) {
      out.push_back(sql::word("1", ""));
    } else if (t_[from + 3].is_symbol("(") && sql::matching_paren(t_, from + 3) + 1 == end) {
      expressions(Tokens(t_.begin() + sql::at(from + 4), t_.begin() + sql::at(end - 1)), out);
    } else {
      return kPlsqlError;
    }
    out.push_back(sql::word(extend ? ", " + limit->second + ");" : ");", ""));
    return 0;
  }

  // DBMS_OUTPUT.GET_LINE(line, status) and GET_LINES(lines, count), whose
  // OUT parameters are the columns of a function here; -1 for other calls.
  int output_lines(std::size_t from, std::size_t end, Tokens &out)
  {
    if (!(from + 4 < end && t_[from].is("DBMS_OUTPUT") && t_[from + 1].is_symbol(".") &&
          t_[from + 3].is_symbol("(")))
      return -1;
    const bool lines = t_[from + 2].is("GET_LINES");
    if (!lines && !t_[from + 2].is("GET_LINE"))
      return -1;
    const std::size_t close = sql::matching_paren(t_, from + 3);
    const auto arguments = sql::split_commas(t_, from + 4, close);
    if (close + 1 != end || arguments.size() != 2)
      return kPlsqlError;
    auto argument = [&](std::size_t k) {
      return Tokens(t_.begin() + sql::at(arguments[k].first),
                    t_.begin() + sql::at(arguments[k].second));
    };
    const Tokens first = argument(0);
    const bool map = first.size() == 1 && index_tables_.count(sql::upper(first[0].text));
    // The columns qualified: a variable may bear their names.
    out.push_back(sql::word(!lines ? "SELECT vlm_out.line, vlm_out.status INTO"
                            : map  ? "SELECT oracompat.index_of(vlm_out.lines), vlm_out.numlines INTO"
                                   : "SELECT vlm_out.lines, vlm_out.numlines INTO",
                            t_[from].space));
    expressions(argument(0), out);
    out.push_back(sql::symbol(","));
    expressions(argument(1), out);
    out.push_back(sql::word(lines ? "FROM dbms_output.get_lines((" : "FROM dbms_output.get_line("));
    if (lines) {
      expressions(argument(1), out);
      out.push_back(sql::word(")::integer", ""));
    }
    out.push_back(sql::symbol(")"));
    out.push_back(sql::word("vlm_out"));
    out.push_back(sql::symbol(";"));
    return 0;
  }

  // name[(args)] as CALL name(args); a package member loses its owner.
  // "x.DELETE" of a collection empties it.
  int call(std::size_t from, std::size_t end, Tokens &out)
  {
    if (int code = extend_or_trim(from, end, out); code >= 0)
      return code;
    if (end == from + 3 && t_[from + 1].is_symbol(".") && t_[from + 2].is("DELETE") &&
        variables_.count(sql::upper(t_[from].text))) {
      // A nested table or VARRAY stays made, with no elements (one not
      // made is ORA-06531).
      const std::string &x = t_[from].text;
      out.push_back(sql::word(limits_.count(sql::upper(x))
                                  ? x + " := oracompat.collection_trim(" + x + ", cardinality(" +
                                        x + "));"
                                  : x + " := NULL;",
                              t_[from].space));
      return 0;
    }
    std::size_t name_end = from;
    while (name_end < end && (sql::is_name(t_[name_end]) || t_[name_end].is_symbol(".")))
      ++name_end;
    if (int code = output_lines(from, end, out); code >= 0)
      return code;
    std::size_t name_from = owner_member(t_, from) ? from + 2 : from;
    out.push_back(sql::word(builtin_function(from, name_end) ? "PERFORM" : "CALL", t_[from].space));
    if (name_end - name_from == 1 && t_[name_from].is("RAISE_APPLICATION_ERROR")) {
      out.push_back(sql::word("oracompat.raise_application_error"));
    } else if (auto nested = subprograms_.find(sql::upper(t_[name_from].text));
               name_end - name_from == 1 && nested != subprograms_.end()) {
      out.push_back(sql::word(nested->second));
    } else {
      Tokens name(t_.begin() + sql::at(name_from), t_.begin() + sql::at(name_end));
      name.front().space = " ";
      out.insert(out.end(), name.begin(), name.end());
    }
    if (name_end == end) {
      out.push_back(sql::symbol("("));
      out.push_back(sql::symbol(")"));
    } else if (name_end + 2 < end && t_[from].is("DBMS_OUTPUT") &&
               (t_[name_end - 1].is("PUT_LINE") || t_[name_end - 1].is("PUT")) &&
               sql::matching_paren(t_, name_end) + 1 == end) {
      // A number or DATE written as Oracle converts it to VARCHAR2.
      out.push_back(sql::word("(oracompat.output_text(", ""));
      expressions(Tokens(t_.begin() + sql::at(name_end + 1), t_.begin() + sql::at(end - 1)), out);
      out.push_back(sql::word("))", ""));
    } else {
      expressions(Tokens(t_.begin() + sql::at(name_end), t_.begin() + sql::at(end)), out);
    }
    out.push_back(sql::symbol(";"));
    if (std::string lob = written_lob(t_, from, end, lob_variables_); !lob.empty())
      out.push_back(sql::word(lob_write_back(lob)));
    return 0;
  }

  // Oracle's forms of functions called at i (followed by "("), as SQL
  // statements get them: oracompat's TO_CHAR, TO_DATE, TO_NUMBER, SUBSTR,
  // INSTR, TRUNC, ROUND and DATE functions; string functions whose empty
  // result is NULL (their ")" goes to `empty_as_null`). False for others.
  static bool oracle_function(const Tokens &in, std::size_t i, Tokens &out,
                              std::vector<std::size_t> &empty_as_null)
  {
    const Token &t = in[i];
    std::size_t close = sql::matching_paren(in, i + 1);
    if (close >= in.size())
      return false;
    const std::size_t arguments = sql::split_commas(in, i + 2, close).size();
    for (const char *name : {"TO_CHAR", "TO_DATE", "TO_TIMESTAMP", "SUBSTR", "INSTR", "TRUNC", "ROUND",
                             "ADD_MONTHS", "LAST_DAY", "NEXT_DAY", "MONTHS_BETWEEN",
                             "NUMTODSINTERVAL", "NUMTOYMINTERVAL"}) {
      if (t.is(name) && !(t.is("TO_CHAR") && arguments > 3)) {
        out.push_back(sql::word("oracompat." + sql::lower(name), t.space));
        return true;
      }
    }
    if (t.is("TO_NUMBER") && arguments == 1) {
      out.push_back(sql::word("oracompat.to_number", t.space));
      return true;
    }
    for (const char *name : {"TRIM", "LTRIM", "RTRIM", "LPAD", "RPAD", "TRANSLATE",
                             "REGEXP_REPLACE", "REGEXP_SUBSTR"}) {
      if (t.is(name)) {
        out.push_back(sql::word("NULLIF(" + sql::lower(name), t.space));
        empty_as_null.push_back(close);
        return true;
      }
    }
    if (std::string name = sql::compat_function(t, arguments); !name.empty()) {
      out.push_back(sql::word(name, t.space));
      return true;
    }
    return false;
  }

  // "pkg.member" at i, not followed by "(", ".", or "%", whose first part
  // names nothing of the block: a member of a package.
  bool package_member(const Tokens &in, std::size_t i) const
  {
    if (i + 2 >= in.size() || !sql::is_name(in[i]) || !in[i + 1].is_symbol(".") ||
        !sql::is_name(in[i + 2])) {
      return false;
    }
    if (i + 3 < in.size() &&
        (in[i + 3].is_symbol("(") || in[i + 3].is_symbol(".") || in[i + 3].is_symbol("%")))
      return false;
    return !names_block_item(sql::upper(in[i].text));
  }

  // Whether `name` (upper case) is a variable, parameter, bind, cursor,
  // loop variable, subprogram or exception of the block.
  bool names_block_item(const std::string &name) const
  {
    if (name == "NEW" || name == "OLD" || name == "SQL" || variables_.count(name) ||
        cursors_.count(name) || subprograms_.count(name) || exceptions_.count(name))
      return true;
    for (const std::string &record : loop_records_) {
      if (sql::upper(record) == name)
        return true;
    }
    // FOR r IN ... LOOP: r belongs to the block, and so does a label
    // (label.x names a variable of the block or loop it labels).
    for (std::size_t k = 0; k + 2 < t_.size(); ++k) {
      if (t_[k].is("FOR") && sql::upper(t_[k + 1].text) == name && t_[k + 2].is("IN"))
        return true;
      if (k > 0 && t_[k - 1].is_symbol("<") && t_[k].is_symbol("<") &&
          sql::upper(t_[k + 1].text) == name && t_[k + 2].is_symbol(">"))
        return true;
    }
    return false;
  }

  // A name alone after ":=" or RETURN, naming nothing of the block: a
  // function called without "()".
  bool parameterless_call(const Tokens &in, std::size_t i) const
  {
    static constexpr const char *kValues[] = {"TRUE", "FALSE", "NULL", "SYSDATE", "USER",
                                              "SQLCODE", "SQLERRM", "FOUND"};
    const Token &t = in[i];
    if (t.kind != TokenKind::Word || i == 0 || i + 1 >= in.size() || !in[i + 1].is_symbol(";") ||
        !(in[i - 1].is_symbol(":=") || in[i - 1].is("RETURN") || in[i - 1].is("DEFAULT")))
      return false;
    if (std::any_of(std::begin(kValues), std::end(kValues), [&](const char *v) { return t.is(v); }))
      return false;
    if (in[i - 1].is("RETURN") && i >= 2) { // a statement, not a function's RETURN type
      const Token &before = in[i - 2];
      if (!(before.is_symbol(";") || before.is("THEN") || before.is("ELSE") ||
            before.is("LOOP") || before.is("BEGIN")))
        return false;
    }
    return !package_variable(t) && !names_block_item(sql::upper(t.text));
  }

  // The text of a dynamic statement that starts at `text` (ends before
  // INTO, USING, RETURNING or `end`), as the PL/pgSQL expression of its
  // translation: a literal translated now, anything else by the server when
  // it runs (an Oracle error when it does not translate). Returns where the
  // text ends; `text` itself when there is none.
  std::size_t dynamic_text(std::size_t text, std::size_t end, Tokens &out)
  {
    std::size_t text_end = text;
    for (int depth = 0; text_end < end; ++text_end) {
      const Token &k = t_[text_end];
      depth += k.is_symbol("(") ? 1 : k.is_symbol(")") ? -1 : 0;
      if (depth == 0 && (k.is("INTO") || k.is("USING") || k.is("RETURNING") || k.is("RETURN") ||
                         k.is("BULK")))
        break;
    }
    if (text_end == text)
      return text;
    std::string dynamic;
    if (text_end == text + 1 && t_[text].kind == TokenKind::String &&
        translated_literal(t_[text], dynamic)) {
      out.push_back(sql::Token{TokenKind::String, sql::quote_literal(dynamic), " "});
      return text_end;
    }
    out.push_back(sql::word("oracompat.dynamic_sql("));
    Tokens built(t_.begin() + sql::at(text), t_.begin() + sql::at(text_end));
    built.front().space.clear();
    expressions(built, out);
    out.push_back(sql::symbol(")"));
    return text_end;
  }

  // Expression rewrites of PL/SQL outside SQL statements (`in_sql` when
  // the SQL rewrites have run).
  void expressions(const Tokens &written, Tokens &out, bool in_sql = false)
  {
    Tokens in = in_sql ? written : sql::rewrite_plsql_expressions(written);
    sql::rewrite_spatial(in);
    sql::call_package_constants(in);
    fill_cursor_defaults(in);
    index_collections(in);
    std::vector<std::size_t> empty_as_null; // ")" of calls wrapped in NULLIF(..., '')
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Token &t = in[i];
      if (!empty_as_null.empty() && i == empty_as_null.back()) {
        empty_as_null.pop_back();
        out.insert(out.end(),
                   {t, sql::symbol(","), Token{TokenKind::String, "''", " "}, sql::symbol(")")});
        continue;
      }
      const bool followed_by_paren = i + 1 < in.size() && in[i + 1].is_symbol("(");
      const bool after_dot = i > 0 && in[i - 1].is_symbol(".");
      const PackageVariable *variable = after_dot ? nullptr : package_variable(t);
      auto nested = after_dot || t.kind != TokenKind::Word ? subprograms_.end()
                                                           : subprograms_.find(sql::upper(t.text));
      if (variable) {
        out.push_back(sql::word("(" + variable->getter + "())", t.space));
      } else if (nested != subprograms_.end()) { // a function defined in the declarations
        out.push_back(sql::word(nested->second + (followed_by_paren ? "" : "()"), t.space));
      } else if (i + 2 < in.size() && in[i + 1].is_symbol(".") &&
                 variables_.count(sql::upper(t.text)) && collection_method(in, i, out)) {
        continue;
      } else if (!in_sql && after_dot && t.kind == TokenKind::Word && t.is("ROWID")) {
        out.push_back(Token{TokenKind::PostgresName, "ROWID", t.space}); // a field named by a query
      } else if (owner_member(in, i)) {
        out.push_back(sql::word(in[i + 2].text + "." + in[i + 4].text, t.space));
        if (!(i + 5 < in.size() && in[i + 5].is_symbol("("))) {
          out.push_back(sql::symbol("("));
          out.push_back(sql::symbol(")"));
        }
        i += 4;
      } else if (const char *condition = i > 0 && (in[i - 1].is("WHEN") || in[i - 1].is("OR"))
                                             ? postgres_condition(t)
                                             : nullptr) {
        out.push_back(sql::word(condition, t.space));
      } else if (auto user = exceptions_.find(sql::upper(t.text));
                 i > 0 && (in[i - 1].is("WHEN") || in[i - 1].is("OR")) &&
                 user != exceptions_.end()) {
        out.push_back(sql::word("SQLSTATE '" + user->second + "'", t.space));
      } else if (t.is("SQLCODE") && !followed_by_paren) {
        out.push_back(sql::word("oracompat.sqlcode(SQLSTATE, SQLERRM, vlm_error_context)", t.space));
      } else if (t.is("SQLERRM") && !followed_by_paren) {
        out.push_back(sql::word("oracompat.sqlerrm(SQLSTATE, SQLERRM, vlm_error_context)", t.space));
      } else if (!in_sql && t.is("SQLERRM") && !variables_.count("SQLERRM")) {
        out.push_back(sql::word("oracompat.sqlerrm_of", t.space)); // SQLERRM(n)
      } else if (!in_sql && t.is("SYSDATE")) {
        out.push_back(sql::word("oracompat.sysdate()", t.space));
      } else if (!in_sql && !after_dot && !followed_by_paren && t.is("USER") &&
                 !variables_.count("USER")) {
        // The login, also inside a routine that runs with its owner's rights.
        out.push_back(sql::word("upper(session_user)", t.space));
      } else if (!in_sql && !after_dot && !followed_by_paren && t.is("UID") &&
                 !names_block_item("UID")) {
        out.push_back(sql::word("oracompat.uid()", t.space));
      } else if (!in_sql && !after_dot && followed_by_paren && t.kind == TokenKind::Word &&
                 oracle_function(in, i, out, empty_as_null)) {
        continue;
      } else if (!in_sql && parameterless_call(in, i)) {
        out.push_back(t);
        out.push_back(sql::symbol("("));
        out.push_back(sql::symbol(")"));
      } else if (!in_sql && !after_dot && package_member(in, i)) {
        // A package function or constant named without "()".
        append(out, in, i, i + 3);
        out.push_back(sql::symbol("("));
        out.push_back(sql::symbol(")"));
        i += 2;
      } else if (!in_sql && t.is("NVL") && followed_by_paren) {
        out.push_back(sql::word("COALESCE", t.space));
      } else if (!in_sql && t.is_symbol("||")) {
        out.push_back(sql::word("OPERATOR(oracompat.||)", " "));
      } else if (t.is_symbol("%") && i > 0 && i + 1 < in.size() && cursor_attribute(in, i, out)) {
        i += in[i + 1].is("BULK_ROWCOUNT") ? 2 : 1; // its "(" written already
      } else {
        out.push_back(t);
      }
    }
  }

  // PostgreSQL's name of an Oracle exception named in a handler, or null
  // when PostgreSQL knows the name as it is (NO_DATA_FOUND, TOO_MANY_ROWS).
  // OTHERS takes a cancel too, as Oracle's does (ORA-01013).
  static const char *postgres_condition(const Token &t)
  {
    static constexpr std::pair<const char *, const char *> kConditions[] = {
        {"DUP_VAL_ON_INDEX", "unique_violation"},
        {"ZERO_DIVIDE", "division_by_zero"},
        {"INVALID_NUMBER", "invalid_text_representation"},
        {"VALUE_ERROR", "data_exception"},
        {"CURSOR_ALREADY_OPEN", "duplicate_cursor"},
        {"INVALID_CURSOR", "invalid_cursor_name"},
        {"TIMEOUT_ON_RESOURCE", "lock_not_available"},
        {"COLLECTION_IS_NULL", "SQLSTATE 'P6531'"},
        {"SUBSCRIPT_OUTSIDE_LIMIT", "SQLSTATE 'P6532'"},
        {"SUBSCRIPT_BEYOND_COUNT", "SQLSTATE 'P6533'"},
        {"OTHERS", "OTHERS OR query_canceled"},
    };
    if (t.kind != TokenKind::Word)
      return nullptr;
    for (const auto &[oracle, postgres] : kConditions) {
      if (t.is(oracle))
        return postgres;
    }
    return nullptr;
  }

  // "OPEN c [(args)]" and "IN c [(args)]" of a cursor whose parameters have
  // defaults: the arguments left out get them (PL/pgSQL's cursors have
  // none).
  void fill_cursor_defaults(Tokens &in) const
  {
    for (std::size_t i = 1; i < in.size(); ++i) {
      auto found = in[i].kind == TokenKind::Word ? cursor_defaults_.find(sql::upper(in[i].text))
                                                 : cursor_defaults_.end();
      if (found == cursor_defaults_.end() || !(in[i - 1].is("OPEN") || in[i - 1].is("IN")))
        continue;
      const std::vector<Tokens> &defaults = found->second;
      std::size_t given = 0, at = i + 1;
      Tokens added;
      if (i + 1 < in.size() && in[i + 1].is_symbol("(")) {
        at = sql::matching_paren(in, i + 1);
        if (at >= in.size())
          continue;
        given = at == i + 2 ? 0 : sql::split_commas(in, i + 2, at).size();
      } else {
        added.push_back(sql::symbol("("));
      }
      for (std::size_t k = given; k < defaults.size() && !defaults[k].empty(); ++k) {
        if (k > 0)
          added.push_back(sql::symbol(","));
        added.insert(added.end(), defaults[k].begin(), defaults[k].end());
      }
      if (added.size() <= 1 && given == 0 && at == i + 1)
        continue; // no parameters, or none with a default
      if (at == i + 1)
        added.push_back(sql::symbol(")"));
      in.insert(in.begin() + sql::at(at), added.begin(), added.end());
    }
  }

  // x(i) of a collection variable (or a bound array) as x[i], checked
  // for a nested table or VARRAY; their constructors t(a, b) as arrays.
  void index_collections(Tokens &in) const
  {
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
      if (in[i].kind != TokenKind::Word || !in[i + 1].is_symbol("(") ||
          (i > 0 && in[i - 1].is_symbol(".")))
        continue;
      const std::string name = sql::upper(in[i].text);
      if (auto table = index_tables_.find(name); table != index_tables_.end()) {
        std::size_t close = sql::matching_paren(in, i + 1);
        if (close >= in.size())
          continue;
        // The last ")" stays a symbol: ").field" reads a field of the element.
        in[close] = sql::word(")::text, " + std::string(table->second.numbered ? "true" : "false") +
                                  ", " + table->second.element_variable + ")",
                              "");
        in.insert(in.begin() + sql::at(close + 1), sql::symbol(")"));
        in[i + 1] = sql::word("(", "");
        in[i] = sql::word("(oracompat.index_get(" + in[i].text + ",", in[i].space);
        continue;
      }
      auto type = types_.find(name);
      const bool constructor = constructed_.count(name) && type != types_.end();
      if (!constructor && !variables_.count(name))
        continue;
      std::size_t close = sql::matching_paren(in, i + 1);
      if (close >= in.size())
        continue;
      if (constructor) {
        if (close == i + 2) {
          in[i] = sql::word("CAST('{}' AS " + type->second + ")", in[i].space);
          in.erase(in.begin() + sql::at(i + 1), in.begin() + sql::at(close + 1));
        } else {
          in[i] = sql::word("CAST(ARRAY", in[i].space);
          in[i + 1].text = "[";
          in[i + 1].space.clear();
          in[close] = sql::word("] AS " + type->second + ")", "");
        }
        continue;
      }
      in[i + 1].text = "[";
      in[close].text = "]";
      in[i + 1].space.clear();
      if (auto limit = limits_.find(name); limit != limits_.end()) {
        in.insert(in.begin() + sql::at(close), sql::word(", " + limit->second + ")", ""));
        in.insert(in.begin() + sql::at(i + 2),
                  sql::word("oracompat.collection_subscript(" + in[i].text + ",", ""));
      }
    }
  }

  // x.COUNT, x.FIRST, x.LAST and x.EXISTS(i) of a collection at i, with
  // `i` moved to the method's last token; false for a record field.
  bool collection_method(const Tokens &in, std::size_t &i, Tokens &out)
  {
    const std::string x = in[i].text;
    const Token &method = in[i + 2];
    if (auto table = index_tables_.find(sql::upper(x)); table != index_tables_.end())
      return index_table_method(in, i, out, table->second.numbered);
    std::string text;
    if (method.is("COUNT"))
      text = "coalesce(cardinality(" + x + "), 0)";
    else if (method.is("FIRST"))
      text = "array_lower(" + x + ", 1)";
    else if (method.is("LAST"))
      text = "array_upper(" + x + ", 1)";
    else if (method.is("LIMIT")) {
      auto limit = limits_.find(sql::upper(x));
      text = limit == limits_.end() ? "NULL" : "(" + limit->second + ")::integer";
    }
    if (!text.empty()) {
      out.push_back(sql::word(text, in[i].space));
      i += 2;
      return true;
    }
    if ((method.is("NEXT") || method.is("PRIOR")) && i + 3 < in.size() &&
        in[i + 3].is_symbol("(")) {
      std::size_t close = sql::matching_paren(in, i + 3);
      if (close >= in.size())
        return false;
      out.push_back(sql::word(std::string("oracompat.collection_") +
                                  (method.is("NEXT") ? "next(" : "prior(") + x + ",",
                              in[i].space));
      expressions(Tokens(in.begin() + sql::at(i + 4), in.begin() + sql::at(close)), out);
      out.push_back(sql::symbol(")"));
      i = close;
      return true;
    }
    if (method.is("EXISTS") && i + 3 < in.size() && in[i + 3].is_symbol("(")) {
      std::size_t close = sql::matching_paren(in, i + 3);
      if (close >= in.size())
        return false;
      Tokens index(in.begin() + sql::at(i + 4), in.begin() + sql::at(close));
      out.push_back(sql::word("(coalesce((", in[i].space));
      expressions(index, out);
      out.push_back(
          sql::word(") BETWEEN array_lower(" + x + ", 1) AND array_upper(" + x + ", 1), false))"));
      i = close;
      return true;
    }
    return false;
  }

  // x.COUNT, x.FIRST, x.LAST, x.NEXT(k), x.PRIOR(k) and x.EXISTS(k) of an
  // index-by table, as collection_method.
  bool index_table_method(const Tokens &in, std::size_t &i, Tokens &out, bool numbered)
  {
    const std::string x = in[i].text;
    const Token &method = in[i + 2];
    const std::string keys = numbered ? "number" : "text";
    std::string text;
    if (method.is("COUNT"))
      text = "oracompat.index_count(" + x + ")";
    else if (method.is("FIRST") || method.is("LAST"))
      text =
          "oracompat.index_" + keys + "_bound(" + x + (method.is("LAST") ? ", true)" : ", false)");
    else if (method.is("LIMIT"))
      text = "NULL";
    if (!text.empty()) {
      out.push_back(sql::word(text, in[i].space));
      i += 2;
      return true;
    }
    const bool step = method.is("NEXT") || method.is("PRIOR");
    if (!(step || method.is("EXISTS")) || i + 3 >= in.size() || !in[i + 3].is_symbol("("))
      return false;
    const std::size_t close = sql::matching_paren(in, i + 3);
    if (close >= in.size())
      return false;
    if (step) {
      out.push_back(sql::word("oracompat.index_" + keys + "_step(" + x + ", (", in[i].space));
      expressions(Tokens(in.begin() + sql::at(i + 4), in.begin() + sql::at(close)), out);
      out.push_back(sql::word(std::string(")::") + (numbered ? "numeric" : "text") +
                                  (method.is("NEXT") ? ", true)" : ", false)"),
                              ""));
    } else {
      out.push_back(sql::word("oracompat.index_exists(" + x + ",", in[i].space));
      Tokens key = index_key(in, i + 4, close);
      out.insert(out.end(), key.begin(), key.end());
      out.push_back(sql::word(numbered ? ", true)" : ", false)", ""));
    }
    i = close;
    return true;
  }

  // c%FOUND, c%NOTFOUND, c%ISOPEN replacing the cursor name already written;
  // SQL%ROWCOUNT, SQL%FOUND, SQL%NOTFOUND, SQL%ISOPEN of the last statement.
  bool cursor_attribute(const Tokens &in, std::size_t percent, Tokens &out)
  {
    const Token &attribute = in[percent + 1];
    std::string cursor = in[percent - 1].text;
    std::string space = out.back().space;
    if (in[percent - 1].is("SQL")) {
      const std::string count = kRowCount;
      if (attribute.is("ROWCOUNT"))
        out.back() = sql::word(count, space);
      else if (attribute.is("FOUND"))
        out.back() = sql::word("(" + count + " > 0)", space);
      else if (attribute.is("NOTFOUND"))
        out.back() = sql::word("(" + count + " = 0)", space);
      else if (attribute.is("ISOPEN"))
        out.back() = sql::word("false", space);
      else if (attribute.is("BULK_ROWCOUNT") && percent + 2 < in.size() &&
               in[percent + 2].is_symbol("("))
        out.back() =
            sql::word(std::string("oracompat.bulk_rowcount(") + kBulkRowCount + ",", space);
      else
        return false;
      return true;
    }
    const bool fetched = fetched_cursors_.count(sql::upper(cursor)) > 0;
    if (fetched && attribute.is("ROWCOUNT")) {
      out.back() = sql::word(fetch_count(cursor), space);
    } else if (fetched && (attribute.is("FOUND") || attribute.is("NOTFOUND"))) {
      out.back() = sql::word(std::string("(") + (attribute.is("NOTFOUND") ? "NOT " : "") +
                                 fetch_found(cursor) + ")",
                             space);
    } else if (attribute.is("FOUND")) {
      out.back() = sql::word("FOUND", space);
    } else if (attribute.is("NOTFOUND")) {
      out.back() = sql::word("NOT FOUND", space);
    } else if (attribute.is("ISOPEN")) {
      // A cursor variable never opened is NULL: not open.
      out.back() = sql::word("coalesce(" + cursor +
                                 "::text IN (SELECT name FROM pg_catalog.pg_cursors), false)",
                             space);
    } else {
      return false;
    }
    return true;
  }

  Tokens t_;
  Block &out_;
  const BlockContext &context_;
  std::map<std::string, std::string> types_;
  std::set<std::string> variables_;                // upper case: variables, parameters, binds
  std::set<std::string> lob_variables_;            // upper case: LOB variables with a row companion
  std::string located_lob_rows_;                   // what locate_lob_rows gave the last query
  std::set<std::string> cursors_;                  // upper case
  std::map<std::string, std::string> subprograms_; // defined in the declarations: routine
  std::map<std::string, std::string> exceptions_;  // user-defined: SQLSTATE
  std::map<std::string, long> exception_numbers_;  // tied to an Oracle error: its number
  std::vector<std::string> loop_records_;
  bool counts_rows_ = false; // the block reads SQL%ROWCOUNT and the like
  bool bulk_rowcounts_ = false; // the block reads SQL%BULK_ROWCOUNT(i)
  bool bulk_exceptions_ = false; // FORALL ... SAVE EXCEPTIONS or SQL%BULK_EXCEPTIONS
  // The statement just translated set the row count itself.
  bool rows_counted_ = false;
  bool bulk_fetches_ = false; // FETCH ... BULK COLLECT: a record and its values
  std::set<std::string> scaled_; // upper case: NUMBER(p,s) and %TYPE variables
  std::set<std::string> character_; // upper case: VARCHAR2 and CHAR variables
  // Upper case: nested table and VARRAY types, and variables of them, with
  // their limit ("NULL" for a nested table).
  std::map<std::string, std::string> constructed_;
  // Upper case: cursors with parameters, each parameter's default (empty
  // when it has none).
  std::map<std::string, std::vector<Tokens>> cursor_defaults_;
  // Upper case: record types with field defaults, each field's (empty when
  // it has none).
  std::map<std::string, std::vector<Tokens>> record_defaults_;
  std::map<std::string, std::string> limits_;
  // Upper case: index-by table types, and variables of them.
  std::map<std::string, IndexTable> index_types_;
  std::map<std::string, IndexTable> index_tables_;
  std::set<std::string> row_collection_types_; // upper case: nested tables of t%ROWTYPE
  std::set<std::string> record_types_;         // the composite types of RECORD types
  std::set<std::string> column_types_;         // arrays of the domains of "t.c%TYPE"
  // Upper case: collections of records, with their element variable.
  std::map<std::string, std::string> row_elements_;
  std::set<std::size_t> bind_positions_; // where the block names its binds
  bool reads_error_codes_ = false;      // a handler reads SQLCODE or SQLERRM
  std::set<std::size_t> handler_thens_; // the THEN of each exception handler
  // Upper case: cursors fetched from whose %ROWCOUNT, %FOUND or %NOTFOUND is read.
  std::set<std::string> fetched_cursors_;
};

} // namespace

bool used_as_cursor(const Tokens &t, std::size_t from, std::size_t to, const std::string &name)
{
  for (std::size_t i = from; i + 1 < to; ++i) {
    if ((t[i].is("OPEN") || t[i].is("FETCH") || t[i].is("CLOSE")) && t[i + 1].is(name.c_str()) &&
        t[i + 1].kind == TokenKind::Word) {
      return true;
    }
  }
  return false;
}

// TIMESTAMP [(p)] [WITH [LOCAL] TIME ZONE], INTERVAL DAY [(p)] TO SECOND
// [(p)] and INTERVAL YEAR [(p)] TO MONTH as PostgreSQL writes them (an
// interval's leading precision has no place there); empty when malformed.
static std::string datetime_type(const Tokens &t, std::size_t from, std::size_t to)
{
  std::string type;
  for (std::size_t i = from; i < to; ++i) {
    if (t[i].is_symbol("(")) {
      std::size_t close = sql::matching_paren(t, i);
      if (close >= to || close != i + 2 || t[i + 1].kind != TokenKind::Number)
        return {};
      if (!t[i - 1].is("DAY") && !t[i - 1].is("YEAR"))
        type += "(" + t[i + 1].text + ")";
      i = close;
    } else if (t[i].kind == TokenKind::Word && !t[i].is("LOCAL")) {
      type += (type.empty() ? "" : " ") + sql::lower(t[i].text);
    } else if (t[i].kind != TokenKind::Word) {
      return {};
    }
  }
  for (const char *form : {"timestamp", "timestamp with time zone", "interval day to second",
                           "interval year to month"}) {
    std::string bare;
    for (std::size_t k = 0; k < type.size(); ++k) {
      if (type[k] == '(')
        k = type.find(')', k);
      else
        bare += type[k];
    }
    if (bare == form)
      return type;
  }
  return {};
}

std::string postgres_type(const Tokens &t, std::size_t from, std::size_t to)
{
  if (from >= to || !sql::is_name(t[from]))
    return {};
  for (std::size_t i = from; i < to; ++i) {
    if (t[i].is_symbol("%")) {
      Tokens written(t.begin() + sql::at(from), t.begin() + sql::at(to));
      written.front().space.clear();
      return sql::render(written);
    }
  }
  if (to - from == 5 && owner_member(t, from))
    return t[from + 2].text + "." + t[from + 4].text;
  if (to - from == 3 && t[from + 1].is_symbol("."))
    return t[from].text + "." + t[from + 2].text;
  if (t[from].is("TIMESTAMP") || t[from].is("INTERVAL"))
    return datetime_type(t, from, to);
  std::string args;
  std::size_t after = from + 1;
  if (after < to && t[after].is_symbol("(")) {
    std::size_t close = sql::matching_paren(t, after);
    if (close >= to)
      return {};
    for (std::size_t k = after + 1; k < close; ++k) {
      if (t[k].kind == TokenKind::Number)
        args += t[k].text;
      else if (t[k].is_symbol(","))
        args += ',';
    }
    args = "(" + args + ")";
    after = close + 1;
  }
  if (t[from].is("LONG") && after < to && t[after].is("RAW") && after + 1 == to)
    return "bytea";
  if (after != to)
    return {};
  struct Entry {
    const char *oracle;
    const char *postgres;
    bool sized;
  };
  static constexpr Entry kTypes[] = {
      {"NUMBER", "numeric", true},
      {"INTEGER", "numeric(38)", false},
      {"INT", "numeric(38)", false},
      {"SMALLINT", "numeric(38)", false},
      {"PLS_INTEGER", "integer", false},
      {"BINARY_INTEGER", "integer", false},
      {"NATURAL", "integer", false},
      {"POSITIVE", "integer", false},
      {"FLOAT", "numeric", false},
      {"REAL", "numeric", false},
      {"VARCHAR2", "varchar", true},
      {"VARCHAR", "varchar", true},
      {"NVARCHAR2", "varchar", true},
      {"CHAR", "char", true},
      {"NCHAR", "char", true},
      {"DATE", "timestamp(0)", false},
      {"BOOLEAN", "boolean", false},
      {"RAW", "bytea", false},
      {"BLOB", "bytea", false},
      {"LONG", "text", false},
      {"CLOB", "text", false},
      {"NCLOB", "text", false},
      {"SYS_REFCURSOR", "refcursor", false},
      {"ROWID", "varchar(18)", false},
  };
  for (const Entry &e : kTypes) {
    if (t[from].is(e.oracle))
      return std::string(e.postgres) + (e.sized && args.size() > 2 ? args : "");
  }
  return {};
}

int translate_block(const Tokens &tokens, Block &out, const BlockContext &context)
{
  Tokens t = without_comments(tokens);
  if (int code = rewrite_gotos(t); code != 0)
    return code;
  return Translator(std::move(t), out, context).run();
}

} // namespace vlmoci::plsql
