#include "client/statement.h"

#include "client/lob_locator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "client/array_insert.h"
#include "client/binary_values.h"
#include "client/bind_callbacks.h"
#include "client/oracle_date_format.h"
#include "client/pg_errors.h"
#include "client/pipeline.h"
#include "client/plsql_call.h"
#include "client/read_only_transaction.h"
#include "client/releases.h"
#include "client/statement_savepoint.h"
#include "client/user_savepoints.h"
#include "client/utf16.h"
#include "client/value_out.h"
#include "sql/ddl_lock_check.h"
#include "sql/synonyms.h"

namespace vlmoci
{
namespace
{

using sql::StatementType;

constexpr Oid kFirstUserOid = 16384; // types below are PostgreSQL's own

sword fail(OCIError &error, OraError ora)
{
  error.last = std::move(ora);
  return OCI_ERROR;
}

const sql::Translation &translation(const OCIStmt &s)
{
  return s.translation->translation;
}

bool is_query(const OCIStmt &s)
{
  return translation(s).type == StatementType::Select;
}

std::string upper_trimmed(std::string_view text)
{
  std::string out;
  for (char c : text) {
    if (c == ';')
      break;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  auto begin = out.find_first_not_of(" \t\r\n");
  auto end = out.find_last_not_of(" \t\r\n");
  return begin == std::string::npos ? std::string() : out.substr(begin, end - begin + 1);
}

enum class Control { None, Commit, Rollback };

Control transaction_control(const OCIStmt &s)
{
  if (translation(s).type != StatementType::Unknown)
    return Control::None;
  std::string text = upper_trimmed(translation(s).text);
  if (text == "COMMIT" || text == "COMMIT WORK")
    return Control::Commit;
  if (text == "ROLLBACK" || text == "ROLLBACK WORK")
    return Control::Rollback;
  return Control::None;
}

std::string normalised_bind_name(std::string_view placeholder)
{
  if (!placeholder.empty() && placeholder.front() == ':')
    placeholder.remove_prefix(1);
  std::string name(placeholder);
  for (char &c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The placeholders of the statement's text with their binds (see
// OCIStmt::binds_by_name), made when missing.
std::unordered_map<std::string, OCIBind *> &placeholder_binds(OCIStmt &s)
{
  if (s.binds_by_name.empty()) {
    const auto &t = translation(s);
    for (const auto &name : t.params)
      s.binds_by_name.emplace(name, nullptr);
    for (const auto &name : t.returning)
      s.binds_by_name.emplace(name, nullptr);
    for (const auto &bind : s.binds) {
      if (auto known = s.binds_by_name.find(bind->name);
          known != s.binds_by_name.end() && !known->second)
        known->second = bind.get();
    }
  }
  return s.binds_by_name;
}

OCIBind *find_bind(const OCIStmt &s, const std::string &name)
{
  for (const auto &bind : s.binds) {
    if (bind->name == name)
      return bind.get();
  }
  return nullptr;
}

// The binds of the parameters and of the RETURNING outputs, or ORA-01008;
// found by name once, kept until the next prepare or new bind.
OraError collect_binds(OCIStmt &s, std::vector<OCIBind *> &inputs, std::vector<OCIBind *> &outputs)
{
  if (!s.binds_resolved) {
    s.parameter_binds.clear();
    s.returning_binds.clear();
    const auto &binds = placeholder_binds(s);
    for (const auto &name : translation(s).params) {
      OCIBind *bind = binds.at(name);
      if (!bind)
        return ora_error(1008);
      s.parameter_binds.push_back(bind);
    }
    for (const auto &name : translation(s).returning) {
      OCIBind *bind = binds.at(name);
      if (!bind)
        return ora_error(1008);
      s.returning_binds.push_back(bind);
    }
    s.binds_resolved = true;
  }
  inputs = s.parameter_binds;
  outputs = s.returning_binds;
  return {};
}

// The first data-at-execute input still waiting for its value.
OCIBind *pending_input(const std::vector<OCIBind *> &inputs)
{
  for (OCIBind *b : inputs) {
    if (b->at_exec && !b->in_callback && !b->complete)
      return b;
  }
  return nullptr;
}

std::vector<Oid> parameter_types(const std::vector<OCIBind *> &inputs)
{
  std::vector<Oid> types;
  for (const OCIBind *bind : inputs)
    types.push_back(parameter_type(bind->buffer.type));
  return types;
}

void clear_result(OCIStmt &s)
{
  close_cursor(s);
  s.piece = PendingPiece{};
  s.result.reset();
  s.fields.clear();
  s.select_list.clear();
  s.next_row = 0;
  s.row_count = 0;
  s.fetchable = false;
}

// A cursor name of the process, unique on every connection.
std::string new_cursor_name()
{
  static std::atomic<uint64_t> next{0};
  return "vlm_cursor_" + std::to_string(++next);
}

// The columns of a result the caller sees: all but the row ids that a
// select list's "*" brings along (an asked-for ROWID is named "ROWID").
std::vector<int> visible_fields(const PGresult *result)
{
  std::vector<int> fields;
  for (int j = 0; j < PQnfields(result); ++j) {
    if (std::string_view(PQfname(result, j)) != "rowid")
      fields.push_back(j);
  }
  return fields;
}

std::string fetch_command(const OCIStmt &s, ub4 rows)
{
  return "FETCH FORWARD " + std::to_string(rows) + " FROM " + s.cursor_name;
}

// The text that opens the query as the statement's cursor, holdable so
// that fetches go on after a commit as Oracle's do.
std::string cursor_text(OCIStmt &s)
{
  if (s.cursor_name.empty())
    s.cursor_name = new_cursor_name();
  return "DECLARE " + s.cursor_name + " NO SCROLL CURSOR WITH HOLD FOR " + translation(s).text;
}

// The query's rows up to the first fetch's size, as one prepared SELECT:
// a query that grew since its last execute brings no more than that.
// The line break ends a comment the text may close with.
std::string first_fetch_text(const sql::Translation &t, ub4 fetch)
{
  return "SELECT * FROM (" + t.text + "\n) vlm_first_fetch LIMIT " + std::to_string(fetch);
}

// Whether the rows of the statement's next execute on `c` come in binary
// form, and the form its last rows allow.
bool binary_rows_next(const OCIStmt &s, const Connection &c)
{
  return s.binary_rows_on.lock().get() == &c && s.binary_rows_generation == c.schema_generation();
}
void learn_row_form(OCIStmt &s, Connection &c)
{
  s.binary_rows_on.reset();
  if (s.result && fetch_in_binary(s.result.get())) {
    s.binary_rows_on = c.shared_from_this();
    s.binary_rows_generation = c.schema_generation();
  }
}

bool failed(const Result &result)
{
  if (!result)
    return true;
  auto status = PQresultStatus(result.get());
  return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

// Undoes a failed statement: the savepoint it ran under, or else the
// transaction, which it began or which had only read.
void undo_statement(Connection &c, bool guarded)
{
  if (guarded)
    c.run(kUndo);
  else
    c.rollback();
}

// Gives back the server-side statement that runs one row.
void release_row_statement(OCIStmt &s)
{
  if (auto connection = s.prepared_on.lock(); connection && !s.server_name.empty()) {
    connection->release_statement(std::move(s.server_name));
  }
  s.server_name.clear();
  s.prepared_on.reset();
}

OraError store_returning(const std::vector<OCIBind *> &outputs, const PGresult *result, ub4 row)
{
  bool has_row = PQntuples(result) > 0;
  for (size_t column = 0; column < outputs.size(); ++column) {
    auto col = static_cast<int>(column);
    if (outputs[column]->out_callback) {
      if (OraError e = return_through_callback(*outputs[column], row, result, col); !e.ok())
        return e;
      continue;
    }
    FieldValue value;
    value.null = !has_row || PQgetisnull(result, 0, col);
    if (!value.null) {
      value.text = std::string_view(PQgetvalue(result, 0, col),
                                    static_cast<size_t>(PQgetlength(result, 0, col)));
      value.kind = value_kind(PQftype(result, col));
    }
    OraError error;
    if (store_value(outputs[column]->buffer, row, value, error) == StoreOutcome::Failed) {
      return error;
    }
  }
  return {};
}

// The value a data-at-execute bind collected in pieces. Oracle's empty
// value is NULL; UTF-16 text ends at its terminating 0, when sent.
ParameterValue pieced_value(const OCIBind &b)
{
  ParameterValue value;
  value.binary = b.buffer.type == SQLT_LBI || b.buffer.type == SQLT_BIN;
  if (!value.binary && b.buffer.utf16()) {
    std::u16string units(b.pieces.size() / 2, u'\0');
    std::memcpy(units.data(), b.pieces.data(), units.size() * 2);
    if (const size_t end = units.find(u'\0'); end != std::u16string::npos)
      units.resize(end);
    value.data = utf16_to_utf8(units);
  } else {
    value.data = b.pieces;
  }
  value.null = b.null || value.data.empty();
  return value;
}

struct Outcome {
  OraError error;
  bool lost = false;
  bool row_failed = false; // an execution failed at `failed_row`
  ub4 failed_row = 0;
  ub4 rows = 0; // rows processed
};

// The error of a failed command, unless an earlier one is already kept.
// A failed command, or one the server skipped because an earlier command
// of the round trip failed: the statement did not run.
void keep_error(Outcome &out, const Result &result, const sql::Translation &t)
{
  if (!out.error.ok() || !result)
    return;
  const ExecStatusType status = PQresultStatus(result.get());
  if (status == PGRES_FATAL_ERROR)
    out.error = ora_error_from_result(result.get(), t.text, t.type == StatementType::Update);
  else if (status == PGRES_PIPELINE_ABORTED)
    out.error = ora_error(600, "statement not run: an earlier command of its round trip failed");
}

using BindRows = std::vector<std::vector<ParameterValue>>;

// The binds' values of each of `rows` rows, as far as they convert.
struct ConvertedRows {
  BindRows rows;    // the rows before the first that failed
  OraError failure; // why that row's values could not be read
};

// Reads the binds' values row by row and stops at the first row with a
// value that cannot be converted (or whose input callback fails).
ConvertedRows convert_rows(const std::vector<OCIBind *> &inputs, ub4 rows)
{
  ConvertedRows out;
  out.rows.reserve(rows);
  for (ub4 row = 0; row < rows; ++row) {
    std::vector<ParameterValue> &values = out.rows.emplace_back(inputs.size());
    for (size_t k = 0; k < inputs.size() && out.failure.ok(); ++k) {
      if (!inputs[k]->at_exec) {
        out.failure = read_bound_value(inputs[k]->buffer, row, values[k]);
        continue;
      }
      if (inputs[k]->in_callback)
        out.failure = collect_callback_pieces(*inputs[k], row);
      if (out.failure.ok())
        values[k] = pieced_value(*inputs[k]);
    }
    if (!out.failure.ok()) {
      out.rows.pop_back();
      break;
    }
  }
  return out;
}

// Whether a query takes a sequence's next value: running it twice would
// take two.
bool takes_sequence_values(const sql::Translation &t)
{
  static const std::string_view kNextValue = "nextval";
  const auto found =
      std::search(t.text.begin(), t.text.end(), kNextValue.begin(), kNextValue.end(),
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return found != t.text.end();
}

// Gives back the statement's cursor that the round trip just finished
// exhausted, so the next round trip closes it with a plain CLOSE; a
// transaction that has only read ends with its last cursor.
void close_exhausted_cursor(Connection &c, OCIStmt &s)
{
  c.close_exhausted_cursor(s.cursor_name);
  s.cursor_on.reset();
  end_read_only_transaction(c);
}

// One round trip: [BEGIN | SAVEPOINT] [PREPARE] EXECUTE per row [FETCH]
// [RELEASE] [COMMIT]. A query declares its cursor and fetches `fetch` rows,
// but one that locks rows runs whole, as Oracle locks them at execute, and
// so does a query of DUAL alone, which has one row. A prepared query whose
// last execute fitted its first fetch runs as a prepared SELECT of at most
// that many rows: a cursor's DECLARE is planned at every execute, a
// prepared SELECT once. Should that run fail or fill the first fetch, the
// query runs again as a cursor (an error beyond the first fetch still comes
// with the fetch that reaches it, and later rows stay in the cursor), and
// a query that once filled it stays a cursor, never run twice again. So
// does a query that takes sequence values.
// A query in a transaction that has only read, with no cursor of its own
// open, runs without the savepoint: its failure rolls that transaction
// back, which loses nothing.
// `t` is the statement's translation, or the lone DML of its block;
// `values` holds the parameters of each row to run.
Outcome run_rows(Connection &c, OCIStmt &s, const sql::Translation &t,
                 const std::vector<OCIBind *> &inputs, const std::vector<OCIBind *> &outputs,
                 const BindRows &values, bool commit, ub4 fetch = 0)
{
  Outcome out;
  const bool query = t.type == StatementType::Select;
  const bool single = query && t.single_row && fetch > 0; // its one row comes with the execute
  const bool cursor = query && !t.locks_rows && !single;
  const bool whole = cursor && fetch > 0 && values.size() == 1 && s.executions > 0 &&
                     s.first_fetch == OCIStmt::FirstFetch::Fits && !takes_sequence_values(t);
  const std::string text = whole           ? first_fetch_text(t, fetch)
                           : cursor ? cursor_text(s)
                                    : t.text;
  const ub4 whole_rows = whole ? fetch : 0;
  const std::vector<Oid> types = parameter_types(inputs);
  const auto rows = static_cast<ub4>(values.size());

  if (!query && outputs.empty() && inserts_many_rows(t, inputs, rows)) {
    const ManyRowsOutcome many = insert_many_rows(c, s, t, values, types, commit);
    if (many.kind != ManyRowsOutcome::Kind::Undone) {
      out.error = many.error;
      out.lost = many.lost;
      out.rows = many.rows;
      return out;
    }
    // A row failed: one execution per row tells which, as Oracle does.
  }

  // A statement run more than once gets a server-side prepared statement.
  const bool named = rows > 1 || s.executions > 0;
  bool prepare = false;
  if (named && (s.prepared_on.lock().get() != &c || s.server_parameter_types != types ||
                s.server_schema_generation != c.schema_generation() ||
                s.server_whole_rows != whole_rows || s.server_cursor != (cursor && !whole))) {
    release_row_statement(s);
    prepare = true;
  }
  const std::string name = prepare ? c.new_statement_name() : s.server_name;

  // The transaction state is read before anything is sent: while commands
  // wait in the pipeline the connection reports them as active.
  const bool began = !c.in_transaction();
  const bool guarded = !began && !(query && !t.locks_rows && c.read_only().loses_nothing_but());
  // A query read whole that opens the transaction reads only: it ends the
  // transaction in the same round trip, so that no table stays locked.
  const bool ends_read = (whole || single) && began && !commit;
  Pipeline pipeline(c.pg());
  const Releases releases = send_releases(c, pipeline);
  if (began)
    pipeline.command("BEGIN");
  else if (guarded)
    send_savepoint(c, pipeline);
  // FOR UPDATE WAIT n: locks are waited for n seconds (ORA-30006 after).
  const bool timed = t.lock_wait_ms >= 0;
  if (timed)
    pipeline.command("SET LOCAL lock_timeout = " + std::to_string(t.lock_wait_ms));
  if (prepare)
    pipeline.prepare(name, text, types);
  for (ub4 row = 0; row < rows; ++row) {
    if (named)
      pipeline.execute_prepared(name, values[row], whole && binary_rows_next(s, c));
    else
      pipeline.execute(text, types, values[row]);
  }
  if (timed)
    pipeline.command("SET LOCAL lock_timeout = DEFAULT");
  if (cursor && !whole && fetch > 0)
    pipeline.command(fetch_command(s, fetch), binary_rows_next(s, c));
  if (cursor && fetch == 0)
    pipeline.describe_portal(s.cursor_name);
  if (guarded)
    send_release(c, pipeline);
  if (commit || ends_read)
    pipeline.command("COMMIT");
  pipeline.sync();

  read_releases(c, pipeline, releases);
  Result opening = pipeline.next();
  bool broken = !opening;
  keep_error(out, opening, t);
  if (timed && !broken) {
    Result limited = pipeline.next();
    broken = !limited;
    keep_error(out, limited, t);
  }
  if (prepare && !broken) {
    Result prepared = pipeline.next();
    broken = !prepared;
    if (!broken && !failed(prepared)) {
      s.server_name = name;
      s.prepared_on = c.shared_from_this();
      s.server_parameter_types = types;
      s.server_schema_generation = c.schema_generation();
      s.server_whole_rows = whole_rows;
      s.server_cursor = cursor && !whole;
    }
    keep_error(out, prepared, t);
  }
  for (ub4 row = 0; row < rows && !broken; ++row) {
    Result result = pipeline.next();
    broken = !result;
    if (broken)
      break;
    auto status = PQresultStatus(result.get());
    if ((status == PGRES_FATAL_ERROR || status == PGRES_PIPELINE_ABORTED) && out.error.ok()) {
      keep_error(out, result, t);
      out.row_failed = true;
      out.failed_row = row;
    } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
      if (cursor && !whole) {
        s.cursor_on = c.shared_from_this();
        if (began)
          c.read_only().began_with_query(s.cursor_name);
        else
          c.read_only().cursor_declared(s.cursor_name);
      } else if (query) {
        s.result = std::move(result);
        s.fields = visible_fields(s.result.get());
        s.cursor_done = true;
        if (whole) {
          if (static_cast<ub4>(PQntuples(s.result.get())) >= fetch)
            s.first_fetch = OCIStmt::FirstFetch::Outgrown;
          learn_row_form(s, c);
        }
      } else {
        out.rows += static_cast<ub4>(std::strtoul(PQcmdTuples(result.get()), nullptr, 10));
        if (!outputs.empty() && out.error.ok()) {
          if (OraError e = store_returning(outputs, result.get(), row); !e.ok())
            out.error = e;
        }
      }
    }
  }
  if (timed && !broken) {
    Result unlimited = pipeline.next();
    broken = !unlimited;
    keep_error(out, unlimited, t);
  }
  if (cursor && !whole && !broken) { // the first rows, or the description
    Result fetched = pipeline.next();
    broken = !fetched;
    keep_error(out, fetched, t);
    if (!broken && !failed(fetched)) {
      s.cursor_done = fetch > 0 && static_cast<ub4>(PQntuples(fetched.get())) < fetch;
      if (fetch > 0 && s.first_fetch != OCIStmt::FirstFetch::Outgrown)
        s.first_fetch = s.cursor_done ? OCIStmt::FirstFetch::Fits : OCIStmt::FirstFetch::Outgrown;
      s.result = std::move(fetched);
      s.fields = visible_fields(s.result.get());
      learn_row_form(s, c);
    }
  }
  bool commit_failed = false;
  if (!broken && guarded) {
    Result released = pipeline.next();
    broken = !released;
    keep_error(out, released, t);
  }
  if (!broken && (commit || ends_read)) {
    Result committed = pipeline.next();
    broken = !committed;
    commit_failed = committed && PQresultStatus(committed.get()) == PGRES_FATAL_ERROR;
    if (commit_failed && out.error.ok())
      out.error = ora_error_from_result(committed.get(), "COMMIT");
  }
  if (!broken)
    broken = !pipeline.next(); // the sync
  pipeline.finish();

  if (broken || c.lost()) {
    out.error = c.lost_error();
    out.lost = true;
  } else if (!out.error.ok() && !commit_failed) { // a failed COMMIT has ended the transaction
    undo_statement(c, guarded);
  }
  if (!out.error.ok() && query) {
    s.result.reset();
    s.cursor_on.reset();
    // The undo drops a cursor declared in it; one that outlived it goes
    // with the next round trip.
    if (cursor && !whole && !out.lost)
      c.close_cursor(s.cursor_name);
  } else if (cursor && !whole && s.cursor_done && !out.lost) {
    close_exhausted_cursor(c, s);
  }
  if (whole && !out.lost && (!out.error.ok() || s.first_fetch == OCIStmt::FirstFetch::Outgrown)) {
    if (!out.error.ok())
      s.first_fetch = OCIStmt::FirstFetch::Unknown;
    s.result.reset();
    s.fields.clear();
    s.cursor_done = false;
    return run_rows(c, s, t, inputs, outputs, values, commit, fetch);
  }
  return out;
}

sword execute_ddl(Connection &c, OCIStmt &s, OCIError &error)
{
  const auto &t = translation(s);
  // The open transaction is committed first, on its own: in one query
  // string with the DDL, a DDL the server cannot parse would leave the
  // transaction aborted with its work. The statements of the DDL then run
  // as one implicit transaction of their own.
  if (c.in_transaction()) {
    if (OraError committed = c.commit(); !committed.ok())
      return fail(error, committed);
  }
  // Another session's locks refuse the DDL at once, as Oracle does, rather
  // than making it wait for that session's transaction to end. The check
  // runs on its own: a DDL whose routine commits must run outside any
  // transaction block.
  // The relation's synonyms let go of it in the same round trip, once the
  // check has passed.
  const std::string check = sql::ddl_lock_check(s.oracle_sql);
  const std::string detach = sql::detach_synonyms_before(s.oracle_sql);
  if (!check.empty() || !detach.empty()) {
    if (OraError busy = c.run(check + (check.empty() || detach.empty() ? "" : "; ") + detach);
        !busy.ok())
      return fail(error, busy);
  }
  OraError failure;
  bool compilation_error = false;
  if (PQsendQuery(c.pg(), t.text.c_str())) {
    while (Result result{PQgetResult(c.pg())}) {
      if (failure.ok() && PQresultStatus(result.get()) == PGRES_FATAL_ERROR) {
        failure = ora_error_from_result(result.get(), t.text);
      }
      // A DDL routine's answer that what it made does not compile.
      if (PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 1 &&
          PQnfields(result.get()) == 1 &&
          std::string_view(PQfname(result.get(), 0)) == "vlm_compilation_error" &&
          std::string_view(PQgetvalue(result.get(), 0, 0)) == "t")
        compilation_error = true;
    }
  }
  c.schema_changed();
  if (c.lost())
    return fail(error, c.lost_error());
  if (!failure.ok()) {
    if (!detach.empty())
      c.run(sql::attach_synonyms_again(s.oracle_sql));
    return fail(error, failure);
  }
  if (compilation_error) {
    error.last = ora_error(24344);
    return OCI_SUCCESS_WITH_INFO;
  }
  return OCI_SUCCESS;
}

sword describe_only(Connection &c, OCIStmt &s, OCIError &error)
{
  const auto &t = translation(s);
  std::vector<Oid> types;
  for (const auto &name : t.params) {
    const OCIBind *bind = find_bind(s, name);
    types.push_back(bind ? parameter_type(bind->buffer.type) : 0);
  }
  const bool protect = c.in_transaction();
  Pipeline pipeline(c.pg());
  const Releases releases = send_releases(c, pipeline);
  if (protect)
    send_savepoint(c, pipeline);
  pipeline.prepare("", t.text, types);
  pipeline.describe("");
  if (protect)
    send_release(c, pipeline);
  pipeline.sync();

  read_releases(c, pipeline, releases);
  Outcome out;
  bool broken = false;
  if (protect)
    broken = !pipeline.next();
  Result prepared = broken ? nullptr : pipeline.next();
  broken = broken || !prepared;
  keep_error(out, prepared, t);
  Result described = broken ? nullptr : pipeline.next();
  broken = broken || !described;
  keep_error(out, described, t);
  if (protect && !broken)
    broken = !pipeline.next();
  if (!broken)
    broken = !pipeline.next();
  pipeline.finish();

  if (broken || c.lost())
    return fail(error, c.lost_error());
  if (!out.error.ok()) {
    if (protect)
      c.run(kUndo);
    return fail(error, out.error);
  }
  s.result = std::move(described);
  s.fields = visible_fields(s.result.get());
  learn_row_form(s, c); // the first rows of the next execute come in the form the columns allow
  return OCI_SUCCESS;
}

// A block that only runs one DML statement, executed `iterations` times, as
// one array execution of that statement: one round trip on the block's
// session, committed when the block commits. False, with the execution
// undone, when it failed: the block's own path then runs it and reports the
// failure as the block's. A row whose binds cannot be converted ends the
// execution there, as the block's executions would: the rows before it stay
// (committed when the block commits) and count in the row count.
bool run_lone_dml(Connection &connection, OCIStmt &s, OCIError &error, bool commit, ub4 iterations,
                  sword &status)
{
  const sql::Translation &block = translation(s);
  const sql::Translation &dml = *block.lone_dml;
  std::vector<OCIBind *> inputs;
  for (const auto &name : dml.params) {
    OCIBind *bind = find_bind(s, name);
    if (!bind || bind->at_exec || bind->max_elements > 0)
      return false;
    inputs.push_back(bind);
  }
  Connection *c = &connection;
  if (block.autonomous) {
    if (OraError e = connection.autonomous(c); !e.ok()) {
      status = fail(error, e);
      return true;
    }
  }
  ConvertedRows values = convert_rows(inputs, iterations);
  const bool whole = values.failure.ok();
  const auto converted = static_cast<ub4>(values.rows.size());
  if (converted == 0) {
    ++s.executions;
    status = fail(error, values.failure);
    return true;
  }
  const bool block_commits = block.autonomous || block.lone_dml_commits;
  const Outcome out =
      run_rows(*c, s, dml, inputs, {}, values.rows, block_commits || (commit && whole));
  if (out.lost) {
    status = fail(error, out.error);
    return true;
  }
  if (!out.error.ok()) {
    if (whole)
      return false;
    // The block's own path runs the rows before the unconvertible one, so
    // that their failure is the block's.
    status = execute_block(connection, s, error, false, converted);
    if (status == OCI_SUCCESS)
      status = fail(error, values.failure);
    return true;
  }
  ++s.executions;
  if (!whole) {
    s.row_count = converted;
    status = fail(error, values.failure);
    return true;
  }
  // Commit mode commits the caller's transaction too.
  if (block.autonomous && commit && connection.in_transaction()) {
    if (OraError e = connection.commit(); !e.ok()) {
      status = fail(error, e);
      return true;
    }
  }
  s.row_count = iterations;
  status = OCI_SUCCESS;
  return true;
}

} // namespace

void close_cursor(OCIStmt &s)
{
  auto connection = s.cursor_on.lock();
  s.cursor_on.reset();
  if (connection) {
    connection->close_cursor(s.cursor_name);
    end_read_only_transaction(*connection);
  }
}

void release_server_statement(OCIStmt &s)
{
  release_row_statement(s);
  release_rows_statements(s);
}

namespace
{

// An INSERT without a column list gives as many values as the table has
// columns, its hidden row id aside: a value never reaches that column. The
// row ids that a "*" of its query brings along are left out: `text` gets
// the statement that inserts the other columns (else it stays empty).
OraError insert_width_error(Connection &c, const sql::Translation &t, std::string &text)
{
  if (t.insert_target.empty())
    return {};
  const int32_t columns = c.insert_columns(t.insert_target);
  if (columns < 0)
    return {};
  int32_t values = t.insert_values;
  if (values < 0) {
    std::vector<std::string> names;
    if (t.insert_query.empty() || !c.query_columns(t.insert_query, names))
      return {}; // the INSERT reports what is wrong with its query
    std::string kept, all;
    values = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string name = "vlm_c" + std::to_string(i + 1);
      all += (i ? ", " : "") + name;
      if (names[i] != "rowid")
        kept += (values++ ? ", " : "") + name;
    }
    if (values == columns && values < static_cast<int32_t>(names.size()))
      text = t.insert_head + " SELECT " + kept + " FROM (" + t.insert_query + ") AS vlm_src (" +
             all + ")";
  }
  if (values == columns)
    return {};
  return ora_error(values < columns ? 947 : 913);
}

} // namespace

OraError prepare_statement(OCIStmt &s, std::string_view oracle_sql)
{
  auto translated = sql::shared_translation_cache().get(oracle_sql);
  if (!translated->ok()) {
    return OraError{translated->error.code, translated->error.message};
  }
  if (!s.translation || s.oracle_sql != oracle_sql) {
    release_server_statement(s);
    s.binds.clear();
    s.binds_by_name.clear();
    s.defines.clear();
    s.executions = 0;
    s.first_fetch = OCIStmt::FirstFetch::Unknown;
    s.binary_rows_on.reset();
    s.oracle_sql = oracle_sql;
  }
  clear_result(s);
  s.translation = std::move(translated);
  s.binds_resolved = false;
  return {};
}

sword execute_statement(Connection &c, OCIStmt &s, OCIError &error, ub4 iterations, ub4 mode)
{
  if (!s.translation)
    return fail(error, ora_error(24337));
  if (c.lost())
    return fail(error, c.lost_error());
  clear_result(s);
  const auto &t = translation(s);
  // Any statement but a block may end or undo what made a block's function.
  if (!t.plsql)
    c.forget_certain_blocks();
  if (t.ddl)
    return execute_ddl(c, s, error);
  // SET TRANSACTION opens its transaction; PostgreSQL would take one that
  // asks for what the transaction already is.
  if (t.sets_transaction && c.in_transaction() && !c.read_only().reads_only())
    return fail(error, ora_error(1453));
  // Anything but a plain query keeps the transaction to its commit.
  if (t.type != StatementType::Select || t.locks_rows || t.plsql)
    c.read_only().clear();
  switch (transaction_control(s)) {
  case Control::Commit:
    if (OraError e = c.commit(); !e.ok())
      return fail(error, e);
    return OCI_SUCCESS;
  case Control::Rollback:
    if (OraError e = c.rollback(); !e.ok())
      return fail(error, e);
    return OCI_SUCCESS;
  case Control::None:
    break;
  }
  if (t.type == StatementType::Unknown) {
    const SavepointCommand command = read_savepoint_command(s.oracle_sql);
    if (command.kind != SavepointCommand::Kind::None) {
      OraError e = command.error.ok() ? run_savepoint_command(c, command) : command.error;
      return e.ok() ? OCI_SUCCESS : fail(error, e);
    }
  }
  if (mode & OCI_DESCRIBE_ONLY)
    return describe_only(c, s, error);

  if (t.plsql) {
    const bool commit = (mode & OCI_COMMIT_ON_SUCCESS) != 0;
    sword status = OCI_SUCCESS;
    if (iterations > 1 && t.lone_dml && run_lone_dml(c, s, error, commit, iterations, status))
      return status;
    return execute_block(c, s, error, commit, iterations);
  }
  const bool query = is_query(s);
  if (!query && iterations == 0)
    return fail(error, ora_error(24333));
  std::string insert_text;
  if (OraError e = insert_width_error(c, t, insert_text); !e.ok())
    return fail(error, e);
  sql::Translation inserted_columns;
  const sql::Translation *executed = &t;
  if (!insert_text.empty()) {
    inserted_columns = t;
    inserted_columns.text = std::move(insert_text);
    executed = &inserted_columns;
  }
  std::vector<OCIBind *> inputs, outputs;
  if (OraError e = collect_binds(s, inputs, outputs); !e.ok())
    return fail(error, e);
  const bool pieces = std::any_of(inputs.begin(), inputs.end(),
                                  [](const OCIBind *b) { return b->at_exec && !b->in_callback; });
  if (pieces && iterations > 1)
    return fail(error, ora_error(3001));
  // A data-at-execute value not complete yet is asked for.
  if (pieces && pending_input(inputs))
    return OCI_NEED_DATA;

  // The first rows come with the execute, and one more: a query that has
  // no more rows than asked is then known to be done and its cursor closed,
  // and an exact fetch sees whether there are too many.
  const bool exact = (mode & OCI_EXACT_FETCH) && iterations > 0;
  // An array DML stops at a row whose binds cannot be converted, as
  // Oracle's does: the rows before it run, not committed, and stay.
  ConvertedRows values = convert_rows(inputs, query ? 1 : iterations);
  Outcome out;
  if (!values.rows.empty()) {
    out = run_rows(c, s, *executed, inputs, outputs, values.rows,
                   (mode & OCI_COMMIT_ON_SUCCESS) != 0 && values.failure.ok(),
                   query && iterations > 0 ? iterations + 1 : 0);
  }
  ++s.executions;
  for (OCIBind *b : inputs) {
    if (b->at_exec)
      clear_pieces(*b);
  }
  if (out.error.ok() && !values.failure.ok()) {
    s.row_count = out.rows;
    return fail(error, values.failure);
  }
  if (!out.error.ok()) {
    // Oracle keeps the rows of an array DML before the failing one.
    if (!out.lost && out.row_failed && out.failed_row > 0) {
      values.rows.resize(out.failed_row);
      Outcome replay = run_rows(c, s, *executed, inputs, outputs, values.rows, false);
      s.row_count = replay.error.ok() ? replay.rows : 0;
    }
    return fail(error, out.error);
  }
  // The snapshot of a SERIALIZABLE or READ ONLY transaction is taken at
  // once, as Oracle's is.
  if (t.snapshot_now) {
    if (OraError e = c.run("SELECT"); !e.ok())
      return fail(error, e);
  }
  if (!query) {
    s.row_count = out.rows;
    if (!t.session_date_format.empty())
      c.set_date_format(t.session_date_format);
    if (!t.session_timestamp_format.empty())
      c.set_timestamp_format(false, t.session_timestamp_format);
    if (!t.session_timestamp_tz_format.empty())
      c.set_timestamp_format(true, t.session_timestamp_tz_format);
    return OCI_SUCCESS;
  }
  s.fetchable = true;
  if (iterations == 0)
    return OCI_SUCCESS;
  sword status = fetch_rows(s, error, iterations);
  if (exact && status == OCI_SUCCESS && s.next_row < PQntuples(s.result.get())) {
    s.fetchable = false;
    close_cursor(s);
    return fail(error, ora_error(1422));
  }
  return status;
}

namespace
{

// Replaces the statement's chunk with the cursor's next `rows` rows; inside
// a transaction a failure undoes only the fetch.
OraError fetch_chunk(OCIStmt &s, ub4 rows)
{
  auto connection = s.cursor_on.lock();
  if (!connection)
    return ora_error(1002);
  Connection &c = *connection;
  if (c.lost())
    return c.lost_error();
  // A failure in a transaction that has only read, with no other cursor of
  // its own open, rolls it back: no savepoint is needed.
  const bool in_transaction = c.in_transaction();
  const bool protect = in_transaction && !c.read_only().loses_nothing_but(s.cursor_name);
  Pipeline pipeline(c.pg());
  const Releases releases = send_releases(c, pipeline);
  if (protect)
    send_savepoint(c, pipeline);
  // The last rows (or the description) tell the columns' types.
  pipeline.command(fetch_command(s, rows), s.result && fetch_in_binary(s.result.get()));
  if (protect)
    send_release(c, pipeline);
  pipeline.sync();

  read_releases(c, pipeline, releases);
  bool broken = protect && !pipeline.next();
  Result fetched = broken ? nullptr : pipeline.next();
  broken = broken || !fetched;
  if (protect && !broken)
    broken = !pipeline.next();
  if (!broken)
    broken = !pipeline.next();
  pipeline.finish();

  if (broken || c.lost())
    return c.lost_error();
  if (PQresultStatus(fetched.get()) != PGRES_TUPLES_OK) {
    if (protect)
      c.run(kUndo);
    else if (in_transaction)
      c.rollback();
    // The failed cursor still holds its name: closed with the next round trip.
    close_cursor(s);
    const char *state = PQresultErrorField(fetched.get(), PG_DIAG_SQLSTATE);
    // A cursor that a transaction's end closed: Oracle's fetch out of sequence.
    if (state && std::string_view(state) == "34000")
      return ora_error(1002);
    return ora_error_from_result(fetched.get(), translation(s).text);
  }
  s.cursor_done = static_cast<ub4>(PQntuples(fetched.get())) < rows;
  s.result = std::move(fetched);
  s.next_row = 0;
  learn_row_form(s, c);
  if (s.cursor_done)
    close_exhausted_cursor(c, s);
  return {};
}

} // namespace

namespace
{

enum class RowOutcome { Stored, Truncated, NeedData, Failed };

// A LOB define receives the value's locator in the caller's descriptor.
bool store_locator(const HostBuffer &buffer, ub4 out, const std::shared_ptr<PGresult> &result, int row,
                   int col, OraError &failure)
{
  if (PQgetisnull(result.get(), row, col)) {
    if (!buffer.has_indicator()) {
      failure = ora_error(1405);
      return false;
    }
    buffer.set_indicator(out, -1);
    return true;
  }
  OCILobLocator *locator = nullptr;
  std::memcpy(&locator, buffer.value_at(out), sizeof locator);
  if (!checked<OCILobLocator>(locator, OCI_DTYPE_LOB)) {
    failure = ora_error_text(24801, "ORA-24801: illegal parameter value in OCI lob function");
    return false;
  }
  point_locator(*locator, result, row, col);
  buffer.set_indicator(out, 0);
  buffer.set_return_code(out, 0);
  return true;
}

// The Oracle type of an interval column of the result: the table column's
// declaration, else the type modifier; false for an untyped interval
// (DATE - DATE, fetched as days).
bool fetched_interval_layout(OCIStmt &s, const PGresult *result, int col, IntervalLayout &layout)
{
  const Oid table = PQftable(result, col);
  const auto connection = s.executed_on.lock();
  if (table != InvalidOid && connection) {
    const TableColumn *column = connection->table_column(table, PQftablecol(result, col));
    if (column && interval_declaration(column->oracle_type, layout))
      return true;
  }
  return interval_layout(PQfmod(result, col), layout);
}

// Whether a datetime column of the result is a DATE or a TIMESTAMP (with
// a zone or not): the table column's declaration, else the type and its
// modifier (a DATE is timestamp(0); expressions without a modifier are
// DATEs); `digits` of its fraction.
TimestampKind fetched_timestamp_kind(OCIStmt &s, const PGresult *result, int col, int32_t &digits)
{
  const Oid table = PQftable(result, col);
  const auto connection = s.executed_on.lock();
  const int modifier = PQfmod(result, col);
  digits = modifier >= 0 && modifier <= 6 ? modifier : 6;
  if (table != InvalidOid && connection) {
    const TableColumn *column = connection->table_column(table, PQftablecol(result, col));
    if (column && !column->oracle_type.empty())
      return timestamp_declaration(column->oracle_type);
  }
  return timestamp_kind(PQftype(result, col), modifier);
}

// Stores columns `first` and on of the current row into output row `out`.
// A value of a dynamic define stops the row there and waits for its pieces.
RowOutcome store_row(OCIStmt &s, ub4 out, size_t first, ub4 rows, OraError &failure)
{
  const PGresult *result = s.result.get();
  const int row = s.next_row;
  bool truncated = false;
  std::string scratch;
  for (size_t j = first; j < s.defines.size() && j < s.fields.size(); ++j) {
    const OCIDefine *define = s.defines[j].get();
    if (!define)
      continue;
    const int col = s.fields[j];
    FieldValue value;
    ShortDecimal number; // a number's digits, read once from its binary form
    const bool digits = !define->dynamic && takes_number_digits(define->buffer);
    if (!field_value(result, row, col, value, scratch, digits ? &number : nullptr)) {
      failure = ora_error(1722);
      return RowOutcome::Failed;
    }
    if (define->buffer.type == SQLT_BLOB || define->buffer.type == SQLT_CLOB) {
      if (!store_locator(define->buffer, out, s.result, row, col, failure))
        return RowOutcome::Failed;
      continue;
    }
    if (define->dynamic) {
      if (value.null) {
        define->buffer.set_indicator(out, -1);
        continue;
      }
      s.piece = PendingPiece{};
      s.piece.active = true;
      s.piece.define = j;
      s.piece.rows = rows;
      s.piece.count = out;
      s.piece.truncated = truncated;
      s.piece.bytes = long_value_bytes(define->buffer, value);
      return RowOutcome::NeedData;
    }
    std::string date_text; // a DATE for a character define, in NLS_DATE_FORMAT
    if (value.kind == ValueKind::Date && !value.null && character_type(define->buffer.type)) {
      const auto connection = s.executed_on.lock();
      std::string_view format = connection ? connection->date_format() : kDefaultDateFormat;
      int32_t digits = 6;
      if (const TimestampKind kind = fetched_timestamp_kind(s, result, col, digits);
          kind != TimestampKind::Date) {
        const bool zone = kind == TimestampKind::WithZone;
        format = connection ? std::string_view(connection->timestamp_format(zone))
                 : zone     ? kDefaultTimestampTzFormat
                            : kDefaultTimestampFormat;
      }
      value = date_as_text(value, format, date_text, digits);
    }
    std::string interval_text; // a typed INTERVAL for a character define, as Oracle writes it
    if (value.kind == ValueKind::Interval && !value.null && character_type(define->buffer.type)) {
      IntervalLayout layout;
      if (fetched_interval_layout(s, result, col, layout))
        value = interval_as_text(value, layout, interval_text);
    }
    switch (store_value(define->buffer, out, value, failure)) {
    case StoreOutcome::Failed:
      return RowOutcome::Failed;
    case StoreOutcome::Truncated:
      truncated = true;
      break;
    case StoreOutcome::Stored:
      break;
    }
  }
  return truncated ? RowOutcome::Truncated : RowOutcome::Stored;
}

// Hands the pending value's next piece to the buffer the caller named;
// true when the value is complete (or the caller declared the last piece).
bool hand_piece(PendingPiece &p)
{
  const size_t room = p.length ? *p.length : 0;
  const size_t size = std::min(room, p.bytes.size() - p.offset);
  if (size > 0 && p.buffer)
    std::memcpy(p.buffer, p.bytes.data() + p.offset, size);
  p.offset += size;
  if (p.length)
    *p.length = static_cast<ub4>(size);
  if (p.indicator)
    *static_cast<sb2 *>(p.indicator) = 0;
  if (p.return_code)
    *p.return_code = 0;
  p.buffer_set = false;
  return p.offset >= p.bytes.size() || p.piece == OCI_LAST_PIECE;
}

} // namespace

sword fetch_rows(OCIStmt &s, OCIError &error, ub4 rows)
{
  if (!s.fetchable || !s.result)
    return fail(error, ora_error(1002));
  ub4 count = 0; // rows stored by this fetch
  bool truncated = false;
  size_t first_column = 0;
  if (s.piece.active) { // a fetch that waited for a piece goes on
    if (!s.piece.buffer_set)
      return fail(error, ora_error(1002));
    if (!hand_piece(s.piece))
      return OCI_NEED_DATA;
    rows = s.piece.rows;
    count = s.piece.count;
    truncated = s.piece.truncated;
    first_column = s.piece.define + 1;
    s.piece = PendingPiece{};
  } else if (rows == 0) { // cancels the cursor
    s.fetchable = false;
    close_cursor(s);
    return OCI_SUCCESS;
  }
  for (size_t j = s.fields.size(); j < s.defines.size(); ++j) {
    if (s.defines[j])
      return fail(error, ora_error(1007));
  }

  while (count < rows) {
    if (first_column == 0 && s.next_row >= PQntuples(s.result.get())) {
      if (s.cursor_done)
        break;
      if (OraError e = fetch_chunk(s, rows - count); !e.ok()) {
        s.row_count += count;
        s.fetchable = false;
        return fail(error, e);
      }
      continue;
    }
    OraError failure;
    switch (store_row(s, count, first_column, rows, failure)) {
    case RowOutcome::NeedData:
      return OCI_NEED_DATA;
    case RowOutcome::Failed:
      s.row_count += count;
      return fail(error, failure);
    case RowOutcome::Truncated:
      truncated = true;
      break;
    case RowOutcome::Stored:
      break;
    }
    first_column = 0;
    ++s.next_row;
    ++count;
  }
  s.row_count += count;
  if (count < rows) {
    error.last = ora_error(1403);
    return OCI_NO_DATA;
  }
  if (truncated) {
    error.last = ora_error(24345);
    return OCI_SUCCESS_WITH_INFO;
  }
  return OCI_SUCCESS;
}

OCIBind *pending_piece_bind(const OCIStmt &s)
{
  if (!s.translation)
    return nullptr;
  for (const auto &name : translation(s).params) {
    OCIBind *b = find_bind(s, name);
    if (b && b->at_exec && !b->in_callback && !b->complete)
      return b;
  }
  return nullptr;
}

void clear_pieces(OCIBind &b)
{
  b.started = false;
  b.complete = false;
  b.null = false;
  b.pieces.clear();
}

OCIDefine *pending_piece_define(OCIStmt &s)
{
  return s.piece.active && !s.piece.buffer_set ? s.defines[s.piece.define].get() : nullptr;
}

ub4 select_list_count(const OCIStmt &s)
{
  return s.result ? static_cast<ub4>(s.fields.size()) : 0;
}

OCIParam *select_list_item(Connection *connection, OCIStmt &s, ub4 position)
{
  const ub4 count = select_list_count(s);
  if (position < 1 || position > count)
    return nullptr;
  if (s.select_list.empty()) {
    const PGresult *result = s.result.get();
    for (const int j : s.fields) {
      Oid table = PQftable(result, j);
      const TableColumn *column = nullptr;
      if (table != InvalidOid && connection)
        column = connection->table_column(table, PQftablecol(result, j));
      TableColumn expression; // an expression of an MDSYS object type
      if (!column && connection && PQftype(result, j) >= kFirstUserOid) {
        expression.oracle_type = connection->object_type(PQftype(result, j));
        if (!expression.oracle_type.empty())
          column = &expression;
      }
      auto item = std::make_unique<OCIParam>();
      item->column =
          describe_column(PQfname(result, j), PQftype(result, j), PQfmod(result, j), column);
      s.select_list.push_back(std::move(item));
    }
  }
  return s.select_list[position - 1].get();
}

OCIBind *bind_by_name(OCIStmt &s, std::string_view placeholder, OraError &error)
{
  if (!s.translation) {
    error = ora_error(24337);
    return nullptr;
  }
  std::string name = normalised_bind_name(placeholder);
  auto &binds = placeholder_binds(s);
  const auto known = binds.find(name);
  if (known == binds.end()) {
    error = ora_error(1036);
    return nullptr;
  }
  if (known->second)
    return known->second;
  auto bind = std::make_unique<OCIBind>();
  bind->name = name;
  known->second = bind.get();
  s.binds.push_back(std::move(bind));
  s.binds_resolved = false;
  return s.binds.back().get();
}

OCIBind *bind_by_position(OCIStmt &s, ub4 position, OraError &error)
{
  if (!s.translation) {
    error = ora_error(24337);
    return nullptr;
  }
  const auto &t = translation(s);
  if (position >= 1 && position <= t.params.size())
    return bind_by_name(s, t.params[position - 1], error);
  position -= static_cast<ub4>(t.params.size());
  if (position >= 1 && position <= t.returning.size()) {
    return bind_by_name(s, t.returning[position - 1], error);
  }
  error = ora_error(1036);
  return nullptr;
}

} // namespace vlmoci
