#include "client/plsql_call.h"

#include "client/object_types.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/pg_array.h"
#include "client/pg_errors.h"
#include "client/pg_result.h"
#include "client/pg_types.h"
#include "client/pipeline.h"
#include "client/read_only_transaction.h"
#include "client/releases.h"
#include "client/routine_parameters.h"
#include "client/value_in.h"
#include "client/value_out.h"
#include "sql/token.h"

namespace vlmoci
{
namespace
{

constexpr const char *kSavepoint = "SAVEPOINT vlm_statement";
constexpr const char *kRelease = "RELEASE SAVEPOINT vlm_statement";
constexpr const char *kBackToSavepoint = "ROLLBACK TO SAVEPOINT vlm_statement";
constexpr const char *kEndTransaction = "vlm.end_transaction";
constexpr const char *kDateFormat = "current_setting('orafce.nls_date_format', true)";

sword fail(OCIError &error, OraError ora)
{
  error.last = std::move(ora);
  return OCI_ERROR;
}

struct BlockParameter {
  Oid type;
  const char *name;
};

// A PL/SQL table bind is an array of the element's type, as is a bind
// whose rows are sent together (`rows`). A bind handed whole to stored
// code goes as its parameter's type (`routine_type`).
BlockParameter block_parameter(const OCIBind &bind, bool rows = false, Oid routine_type = 0)
{
  const bool table = rows || bind.max_elements > 0;
  switch (routine_type) {
  case pg_type::kNumeric:
    return rows ? BlockParameter{1231, "numeric[]"} : BlockParameter{pg_type::kNumeric, "numeric"};
  case pg_type::kVarchar:
    return rows ? BlockParameter{1015, "varchar[]"} : BlockParameter{pg_type::kVarchar, "varchar"};
  case pg_type::kBpchar:
    return rows ? BlockParameter{1014, "bpchar[]"} : BlockParameter{pg_type::kBpchar, "bpchar"};
  case pg_type::kText:
    return rows ? BlockParameter{1009, "text[]"} : BlockParameter{pg_type::kText, "text"};
  case pg_type::kTimestamp: // character text read in the session's NLS_DATE_FORMAT
    return rows ? BlockParameter{1009, "timestamp(0)[]"}
                : BlockParameter{pg_type::kText, "timestamp(0)"};
  default:
    break;
  }
  if (bind.buffer.type == SQLT_NTY && bind.buffer.objects.type && !table) {
    return BlockParameter{0, bind.buffer.objects.type->postgres}; // an object: its composite type
  }
  switch (value_kind(parameter_type(bind.buffer.type))) {
  case ValueKind::Number:
    return table ? BlockParameter{1231, "numeric[]"} : BlockParameter{pg_type::kNumeric, "numeric"};
  case ValueKind::Date:
    return table ? BlockParameter{1115, "timestamp(0)[]"}
                 : BlockParameter{pg_type::kTimestamp, "timestamp(0)"};
  case ValueKind::Binary:
    return table ? BlockParameter{1001, "bytea[]"} : BlockParameter{pg_type::kBytea, "bytea"};
  case ValueKind::Text:
  case ValueKind::Interval:
    break;
  }
  return table ? BlockParameter{1009, "text[]"} : BlockParameter{pg_type::kText, "text"};
}

// The value sent for a bind: one value (of the execution's row), or the
// array of a PL/SQL table.
OraError bound_value(const OCIBind &bind, ub4 row, ParameterValue &out)
{
  if (bind.max_elements == 0)
    return read_bound_value(bind.buffer, row, out);
  const ub4 count = bind.current_elements ? *bind.current_elements : 0;
  if (count > bind.max_elements)
    return ora_error(6513);
  std::vector<ParameterValue> elements(count);
  for (ub4 k = 0; k < count; ++k) {
    if (OraError e = read_bound_value(bind.buffer, k, elements[k]); !e.ok())
      return e;
  }
  out = ParameterValue{false, false, array_literal(elements)};
  return {};
}

// The elements of a PL/SQL table's returned array, refused when the host
// array cannot hold them.
OraError returned_elements(const OCIBind &bind, const PGresult *result, int col,
                           std::vector<std::optional<std::string>> &elements)
{
  elements.clear();
  if (!PQgetisnull(result, 0, col) && !parse_array(PQgetvalue(result, 0, col), elements))
    return ora_error(6502);
  if (elements.size() > bind.max_elements)
    return ora_error(6513);
  return {};
}

// Writes a returned value into the bind's row: the elements of an array
// into the PL/SQL table's rows, with the element count.
OraError store_bound_value(const OCIBind &bind, const PGresult *result, int tuple, int col,
                           ub4 row, std::string_view date_format)
{
  const ValueKind kind = value_kind(parameter_type(bind.buffer.type));
  OraError error;
  if (bind.max_elements == 0) {
    FieldValue value;
    value.null = PQgetisnull(result, tuple, col);
    value.text = std::string_view(PQgetvalue(result, tuple, col),
                                  static_cast<size_t>(PQgetlength(result, tuple, col)));
    value.kind = value_kind(PQftype(result, col));
    if (value.null && !bind.buffer.has_indicator()) {
      // No value and nowhere to say so (":error_string" of a block that
      // succeeded): the buffer is left empty.
      bind.buffer.set_length(row, 0);
      if (bind.buffer.type == SQLT_STR && bind.buffer.value && bind.buffer.value_size > 0) {
        *bind.buffer.value_at(row) = '\0';
      }
      return {};
    }
    std::string date_text; // a DATE for a character bind, in NLS_DATE_FORMAT
    if (value.kind == ValueKind::Date && !value.null && character_type(bind.buffer.type))
      value = date_as_text(value, date_format, date_text);
    if (store_value(bind.buffer, row, value, error) == StoreOutcome::Failed)
      return error;
    return {};
  }
  std::vector<std::optional<std::string>> elements;
  if (OraError e = returned_elements(bind, result, col, elements); !e.ok())
    return e;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    FieldValue value;
    value.null = !elements[k];
    if (elements[k])
      value.text = *elements[k];
    value.kind = kind;
    if (store_value(bind.buffer, static_cast<ub4>(k), value, error) == StoreOutcome::Failed)
      return error;
  }
  if (bind.current_elements)
    *bind.current_elements = static_cast<ub4>(elements.size());
  return {};
}

std::string_view field(const PGresult *result, int code)
{
  const char *value = result ? PQresultErrorField(result, code) : nullptr;
  return value ? value : "";
}

bool builtin_package_refused(std::string_view message)
{
  return message == "permission denied for schema dbms_lock" ||
         message == "permission denied for schema dbms_pipe";
}

// ORA-06550 with the line of the block PostgreSQL reports: PLS-00201 for a
// name that cannot be resolved, PLS-00103 for text that does not parse.
OraError compile_error(const PGresult *result, int pls = 103)
{
  std::string_view context = field(result, PG_DIAG_CONTEXT);
  long line = 1;
  if (auto at = context.find("line "); at != std::string_view::npos) {
    line = std::strtol(std::string(context.substr(at + 5)).c_str(), nullptr, 10);
  }
  std::string_view message = field(result, PG_DIAG_MESSAGE_PRIMARY);
  char head[64];
  std::snprintf(head, sizeof head, "line %ld, column 1:\nPLS-%05d: ", line, pls);
  return ora_error_text(6550, std::string(head) + std::string(message));
}

// The error of a failed call: names the block cannot resolve (a missing
// package, constant or type) fail its compilation, as in Oracle.
OraError call_error(const PGresult *result)
{
  std::string_view state = field(result, PG_DIAG_SQLSTATE);
  if (state == "42883" || state == "3F000" || state == "42704")
    return compile_error(result, 201);
  // A built-in package the login may not run is not visible to it.
  if (state == "42501" && builtin_package_refused(field(result, PG_DIAG_MESSAGE_PRIMARY)))
    return compile_error(result, 201);
  if (state == "42601")
    return compile_error(result);
  return ora_error_from_result(result);
}

// The function does not exist (the call itself failed, not its body): a
// rollback took it, or the session's temporary schema made with it.
bool function_missing(const PGresult *result)
{
  std::string_view state = field(result, PG_DIAG_SQLSTATE);
  return (state == "42883" || state == "3F000") && field(result, PG_DIAG_CONTEXT).empty();
}

bool succeeded(const PGresult *result)
{
  auto status = PQresultStatus(result);
  return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

class BlockCall
{
public:
  BlockCall(const sql::Translation &t, const std::vector<OCIBind *> &binds,
            std::vector<Oid> routine_types)
      : binds_(binds), routine_types_(std::move(routine_types)), handled_(t.every_error_handled)
  {
    std::string signature;
    for (std::size_t k = 0; k < binds.size(); ++k) {
      const OCIBind *bind = binds[k];
      has_tables_ = has_tables_ || bind->max_elements > 0;
      BlockParameter p = block_parameter(*bind, false, routine_types_[k]);
      types_.push_back(p.type);
      // The handler's assignments cannot fail: SQLERRM goes to text,
      // SQLCODE to text or a number.
      auto named = [&](const std::vector<std::string> &names) {
        return std::find(names.begin(), names.end(), bind->name) != names.end();
      };
      if (named(t.handler_messages) && p.type != pg_type::kText)
        handled_ = false;
      if (named(t.handler_codes) && p.type != pg_type::kText && p.type != pg_type::kNumeric)
        handled_ = false;
      if (!signature.empty())
        signature += ", ";
      signature += "INOUT b" + std::to_string(types_.size()) + " " + p.name;
    }
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(t.text + "|" + signature));
    name_ = std::string("pg_temp.vlm_block_") + hash;
    create_ = t.types + "CREATE OR REPLACE FUNCTION " + name_ + "(" + signature + ")" +
              (binds.empty() ? " RETURNS void" : "") + " LANGUAGE plpgsql AS " +
              sql::dollar_quote(t.text, "vlm_block");
    // The binds come back as the result row, followed by how the block's
    // COMMIT or ROLLBACK ends the transaction, whether it holds anything and
    // the session's NLS_DATE_FORMAT (EXECUTE IMMEDIATE may change it).
    // A lone object bind is the whole row, which "f.*" would spread.
    const bool lone_object = binds.size() == 1 && binds[0]->buffer.type == SQLT_NTY;
    call_ = std::string("SELECT ") +
            (binds.empty() ? ""
             : lone_object ? "f, "
                           : "f.*, ") +
            "current_setting('" + kEndTransaction + "', true), " + kHoldsNothing + ", " +
            kDateFormat + " FROM " + name_ + "(";
    for (std::size_t k = 1; k <= binds.size(); ++k) {
      call_ += (k > 1 ? ", " : "") + argument("$" + std::to_string(k), k - 1);
    }
    call_ += ") f";

    // Many iterations of scalar binds run as one statement: each bind's
    // rows as an array, the function called for each row in order.
    rows_form_ = !binds.empty() && !has_tables_ &&
                 std::none_of(binds.begin(), binds.end(),
                              [](const OCIBind *b) { return b->buffer.type == SQLT_NTY; });
    if (rows_form_) {
      std::string columns, arguments, arrays;
      for (std::size_t k = 1; k <= binds.size(); ++k) {
        rows_types_.push_back(block_parameter(*binds[k - 1], true, routine_types_[k - 1]).type);
        const std::string b = "b" + std::to_string(k);
        arrays += (k > 1 ? ", $" : "$") + std::to_string(k);
        columns += b + ", ";
        arguments += (k > 1 ? ", " : "") + argument("a." + b, k - 1);
      }
      rows_call_ = "SELECT f.*, current_setting('" + std::string(kEndTransaction) +
                   "', true), " + kHoldsNothing + ", " + kDateFormat + " FROM unnest(" + arrays +
                   ") WITH ORDINALITY AS a(" + columns +
                   "n) CROSS JOIN LATERAL " + name_ + "(" + arguments + ") f ORDER BY a.n";
    }
  }

  // The call's argument for bind k: a character bind handed to a DATE
  // parameter is read as TO_DATE reads it.
  std::string argument(const std::string &value, std::size_t k) const
  {
    if (routine_types_[k] == pg_type::kTimestamp)
      return "oracompat.to_date(" + value + "::text)";
    return value;
  }

  // Runs the block on `c` inside a savepoint, once per iteration, each
  // taking its row of the binds (as Oracle runs a block executed with an
  // iteration count); the error of a failure, which the savepoint has
  // undone with every iteration. `result` is the last call's, or the
  // failed one's; the calls before it are kept for store().
  // A function made in a transaction the block opened (with `begin`, empty
  // when the transaction was there before) is committed apart and the
  // transaction begun again, so that the block's own work alone decides
  // whether the transaction holds anything.
  OraError run(Connection &c, Result &result, ub4 iterations, const std::string &begin)
  {
    std::vector<std::vector<ParameterValue>> values(iterations,
                                                    std::vector<ParameterValue>(binds_.size()));
    for (ub4 row = 0; row < iterations; ++row) {
      for (std::size_t k = 0; k < binds_.size(); ++k) {
        if (OraError e = bound_value(*binds_[k], row, values[row][k]); !e.ok())
          return e;
        if (OraError e = convert_bind_argument(routine_types_[k], values[row][k]); !e.ok())
          return e;
      }
    }
    const bool rows_form = rows_form_ && iterations > 1;
    if (rows_form) {
      std::vector<ParameterValue> arrays(binds_.size());
      std::vector<ParameterValue> column(iterations);
      for (std::size_t k = 0; k < binds_.size(); ++k) {
        for (ub4 row = 0; row < iterations; ++row)
          column[row] = std::move(values[row][k]);
        arrays[k] = ParameterValue{false, false, array_literal(column)};
      }
      values.assign(1, std::move(arrays));
    }
    const std::string call_key = rows_form ? block_rows_call(name_) : name_;
    bool made = false;
    if (!c.has_block_function(name_)) {
      if (OraError e = c.run(kSavepoint); !e.ok())
        return e;
      if (OraError e = create(c); !e.ok())
        return e;
      if (OraError e = c.run(begin.empty() ? std::string(kRelease)
                                           : "RELEASE SAVEPOINT vlm_statement; COMMIT; " + begin);
          !e.ok())
        return e;
      made = true;
    }
    // The cursors and statements given back (an open cursor would keep
    // its tables from the block's DDL), the savepoint, the call and the
    // release in one round trip; PL/SQL tables are released after their
    // arrays were found to fit. An error when the round trip itself
    // failed; the call's outcome is then in `result`.
    // The call is a statement prepared on the server with its first run.
    // A block whose own handler catches every error needs no savepoint once
    // its function surely exists: only a cancel can fail its call.
    const bool guarded =
        !(handled_ && !has_tables_ && c.block_function_certain(name_) && c.block_call(call_key));
    auto call = [&]() -> OraError {
      const std::string *prepared = c.block_call(call_key);
      const std::string statement = prepared ? *prepared : c.new_statement_name();
      const bool release = guarded && !has_tables_;
      Pipeline pipeline(c.pg());
      const Releases releases = send_releases(c, pipeline);
      if (guarded)
        pipeline.command(kSavepoint);
      if (!prepared)
        pipeline.prepare(statement, rows_form ? rows_call_ : call_,
                         rows_form ? rows_types_ : types_);
      for (const auto &row : values)
        pipeline.execute_prepared(statement, row);
      if (release)
        pipeline.command(kRelease);
      pipeline.sync();
      read_releases(c, pipeline, releases);
      earlier_.clear();
      Result savepoint = guarded ? pipeline.next() : nullptr;
      bool opened = !guarded || savepoint;
      result = nullptr;
      if (opened && !prepared) {
        Result made = pipeline.next();
        if (!made)
          opened = false;
        else if (succeeded(made.get()))
          c.set_block_call(call_key, statement);
        else
          result = std::move(made); // its failure tells
      }
      for (std::size_t row = 0; opened && row < values.size(); ++row) {
        Result next = pipeline.next();
        // After a failure the pipeline answers "aborted"; the failure tells.
        const bool keep = !result || succeeded(result.get());
        if (!next) {
          result = nullptr;
          break;
        }
        if (keep) {
          if (result)
            earlier_.push_back(std::move(result));
          result = std::move(next);
        }
      }
      Result released = result && release ? pipeline.next() : nullptr;
      pipeline.finish();
      if (!(release ? released : result) || c.lost())
        return c.lost_error();
      if (guarded && !succeeded(savepoint.get()))
        return ora_error_from_result(savepoint.get());
      return {};
    };
    if (OraError e = call(); !e.ok())
      return e;
    if (!guarded && !succeeded(result.get())) {
      // Nothing undoes the call alone: its transaction is rolled back.
      OraError e = c.lost() ? c.lost_error() : call_error(result.get());
      c.run("ROLLBACK");
      return e;
    }
    if (!succeeded(result.get()) && !made && function_missing(result.get())) {
      // Undone by a rollback since it was made: make it again.
      c.run(kBackToSavepoint);
      if (OraError e = create(c); !e.ok())
        return e;
      c.run(kRelease);
      if (OraError e = call(); !e.ok())
        return e;
    }
    if (!succeeded(result.get())) {
      if (c.lost())
        return c.lost_error();
      OraError e = call_error(result.get());
      c.run(kBackToSavepoint);
      c.run(kRelease);
      return e;
    }
    if (has_tables_) {
      if (OraError e = tables_fit(result.get()); !e.ok()) {
        c.run(kBackToSavepoint);
        c.run(kRelease);
        return e;
      }
      return c.run(kRelease);
    }
    c.block_function_seen(name_);
    return {};
  }

  // The binds of each iteration's row from its call's result row, the
  // last call's being `last`
  // (one row each), or the rows of `last` alone when it ran them all.
  OraError store(const PGresult *last, std::string_view date_format) const
  {
    ub4 row = 0;
    for (std::size_t call = 0; call <= earlier_.size(); ++call) {
      const PGresult *result = call < earlier_.size() ? earlier_[call].get() : last;
      for (int tuple = 0; tuple < PQntuples(result); ++tuple, ++row) {
        for (std::size_t k = 0; k < binds_.size(); ++k) {
          if (OraError e = store_bound_value(*binds_[k], result, tuple, static_cast<int>(k), row,
                                         date_format);
              !e.ok())
            return e;
        }
      }
    }
    return {};
  }

  // Whether each PL/SQL table's returned array fits its host array.
  OraError tables_fit(const PGresult *result) const
  {
    std::vector<std::optional<std::string>> elements;
    for (std::size_t k = 0; k < binds_.size() && PQntuples(result) > 0; ++k) {
      if (binds_[k]->max_elements == 0)
        continue;
      if (OraError e = returned_elements(*binds_[k], result, static_cast<int>(k), elements);
          !e.ok())
        return e;
    }
    return {};
  }

  // "commit" or "rollback" when the block ended the transaction so.
  std::string_view ends_transaction(const PGresult *result) const
  {
    const int col = static_cast<int>(binds_.size());
    const int last = PQntuples(result) - 1;
    if (last < 0 || PQnfields(result) <= col || PQgetisnull(result, last, col))
      return {};
    return PQgetvalue(result, last, col);
  }

  // Whether the transaction held nothing after the last call (kHoldsNothing).
  bool holds_nothing(const PGresult *result) const
  {
    const int col = static_cast<int>(binds_.size()) + 1;
    const int last = PQntuples(result) - 1;
    return last >= 0 && PQnfields(result) > col && !PQgetisnull(result, last, col) &&
           PQgetvalue(result, last, col)[0] == 't';
  }

  // The session's NLS_DATE_FORMAT after the last call; empty when unset.
  std::string_view date_format(const PGresult *result) const
  {
    const int col = static_cast<int>(binds_.size()) + 2;
    const int last = PQntuples(result) - 1;
    if (last < 0 || PQnfields(result) <= col || PQgetisnull(result, last, col))
      return {};
    return PQgetvalue(result, last, col);
  }

private:
  OraError create(Connection &c)
  {
    Result made(PQexec(c.pg(), create_.c_str()));
    if (!succeeded(made.get())) {
      if (c.lost())
        return c.lost_error();
      // A type the declarations name that does not exist is a name the
      // block cannot resolve; a check made with the block gives its own
      // ORA-06550.
      const bool checked =
          std::string_view(field(made.get(), PG_DIAG_MESSAGE_PRIMARY)).starts_with("ORA-06550: ");
      OraError e = checked ? ora_error_from_result(made.get())
                           : compile_error(made.get(),
                                           field(made.get(), PG_DIAG_SQLSTATE) == "42704" ? 201
                                                                                          : 103);
      c.run(kBackToSavepoint);
      c.run(kRelease);
      return e;
    }
    // Only the most recent blocks keep their functions.
    if (std::string oldest = c.add_block_function(name_); !oldest.empty()) {
      if (OraError e = c.run("DROP FUNCTION IF EXISTS " + oldest); !e.ok()) {
        c.run(kBackToSavepoint);
        c.run(kRelease);
        return e;
      }
    }
    return {};
  }

  const std::vector<OCIBind *> &binds_;
  std::vector<Oid> routine_types_; // binds sent as a routine parameter's type
  std::vector<Oid> types_;
  std::string name_, create_, call_;
  std::string rows_call_;       // the call of many iterations at once
  std::vector<Oid> rows_types_; // its array parameters
  bool rows_form_ = false;
  std::vector<Result> earlier_; // the successful calls before the last
  bool has_tables_ = false;
  bool handled_ = false; // the block's own handler catches every error
};

} // namespace

sword execute_block(Connection &connection, OCIStmt &s, OCIError &error, bool commit,
                    ub4 iterations)
{
  const sql::Translation &t = s.translation->translation;
  std::vector<OCIBind *> binds;
  for (const auto &name : t.params) {
    OCIBind *found = nullptr;
    for (const auto &bind : s.binds) {
      if (bind->name == name)
        found = bind.get();
    }
    if (!found)
      return fail(error, ora_error(1008));
    binds.push_back(found);
  }
  Connection *c = &connection;
  using Autonomy = Connection::Autonomy;
  const Autonomy routine =
      t.call_target.empty() ? Autonomy::None : connection.autonomous_routine(t.call_target);
  // A call of an autonomous routine while the caller has nothing pending
  // runs on the caller's own session and commits at once: that transaction
  // holds the routine's work alone.
  const bool own_session = routine != Autonomy::None && !connection.in_transaction();
  const bool autonomous = t.autonomous || routine == Autonomy::Session || own_session;
  if (autonomous && !own_session) {
    if (OraError e = connection.autonomous(c); !e.ok())
      return fail(error, e);
  }
  const bool began = !c->in_transaction();
  const std::string begin =
      !began ? "" : own_session ? "BEGIN; SET LOCAL vlm_session.autonomous = 'on'" : "BEGIN";
  if (began) {
    if (OraError e = c->run(begin); !e.ok())
      return fail(error, e);
  }
  // A block with PL/SQL tables runs once: its arrays are its rows.
  const bool tables =
      std::any_of(binds.begin(), binds.end(), [](const OCIBind *b) { return b->max_elements > 0; });
  if (iterations == 0 || tables)
    iterations = 1;
  BlockCall call(t, binds, bind_argument_types(*c, t, binds));
  Result result;
  OraError failure = call.run(*c, result, iterations, begin);
  ++s.executions;
  if (!failure.ok()) {
    if (began && !c->lost())
      c->run("ROLLBACK");
    return fail(error, failure);
  }
  if (const std::string_view format = call.date_format(result.get());
      c == &connection && !format.empty() && format != c->date_format())
    c->set_date_format(std::string(format));
  const std::string_view end = call.ends_transaction(result.get());
  if (autonomous && end.empty() && !call.holds_nothing(result.get())) {
    // An autonomous block or routine must end its own transaction.
    if (OraError e = c->rollback(); !e.ok())
      return fail(error, e);
    return fail(error,
                ora_error_text(6519, "active autonomous transaction detected and rolled back"));
  }
  if (end == "rollback") {
    if (OraError e = c->rollback(); !e.ok())
      return fail(error, e);
  } else if (autonomous || commit || end == "commit") {
    if (OraError e = c->commit(); !e.ok())
      return fail(error, e);
  } else if (began && call.holds_nothing(result.get())) {
    // A block that opened the transaction and wrote or locked nothing ends
    // it, as a query that only read does: its tables' read locks go.
    if (OraError e = c->commit(); !e.ok())
      return fail(error, e);
  }
  // Commit mode commits the caller's transaction too, not only the
  // autonomous session's.
  if (autonomous && commit && connection.in_transaction()) {
    if (OraError e = connection.commit(); !e.ok())
      return fail(error, e);
  }
  if (OraError e = call.store(result.get(), c->date_format()); !e.ok())
    return fail(error, e);
  s.row_count = static_cast<ub4>(iterations);
  return OCI_SUCCESS;
}

std::string block_rows_call(const std::string &function)
{
  return function + "/rows";
}

} // namespace vlmoci
