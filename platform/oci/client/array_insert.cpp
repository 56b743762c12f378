#include "client/array_insert.h"

#include <algorithm>
#include <cstdlib>

#include "client/pg_errors.h"
#include "client/pipeline.h"
#include "client/releases.h"
#include "client/statement_savepoint.h"

namespace vlmoci
{
namespace
{

// Rows of one INSERT: enough that the per-statement cost vanishes, few
// enough that its prepared form stays small on the server (about 1 MB for
// 2,560 parameters).
constexpr ub4 kMaxRowsPerStatement = 256;
constexpr ub4 kMaxParameters = 4096;
// Row counts kept prepared per statement (full chunks and the last one).
constexpr std::size_t kKeptStatements = 3;

bool plain(const OCIBind *b)
{
  return !b->at_exec && !b->in_callback && b->buffer.type != SQLT_BLOB &&
         b->buffer.type != SQLT_CLOB;
}

// Drops the statements prepared on another connection, for other parameter
// types or before a DDL.
void drop_stale(Connection &c, OCIStmt &s, const std::vector<Oid> &types)
{
  auto stale = [&](RowsStatement &r) {
    auto on = r.on.lock();
    if (on.get() == &c && r.types == types && r.schema_generation == c.schema_generation())
      return false;
    if (on)
      on->release_statement(std::move(r.name));
    return true;
  };
  auto &kept = s.rows_statements;
  kept.erase(std::remove_if(kept.begin(), kept.end(), stale), kept.end());
}

// The kept statement of `rows` rows, made the most recent; null when none.
const RowsStatement *kept_statement(OCIStmt &s, ub4 rows)
{
  auto &kept = s.rows_statements;
  auto found = std::find_if(kept.begin(), kept.end(),
                            [&](const RowsStatement &r) { return r.rows == rows; });
  if (found == kept.end())
    return nullptr;
  std::rotate(found, found + 1, kept.end());
  return &kept.back();
}

void keep_statement(Connection &c, OCIStmt &s, RowsStatement made)
{
  auto &kept = s.rows_statements;
  if (kept.size() >= kKeptStatements) {
    c.release_statement(std::move(kept.front().name));
    kept.erase(kept.begin());
  }
  made.on = c.shared_from_this();
  kept.push_back(std::move(made));
}

struct Chunk {
  std::string name; // the prepared statement that runs it
  std::size_t first = 0;
  ub4 rows = 0;
};

bool fatal(const Result &result)
{
  return result && PQresultStatus(result.get()) == PGRES_FATAL_ERROR;
}

} // namespace

bool inserts_many_rows(const sql::Translation &t, const std::vector<OCIBind *> &inputs, ub4 rows)
{
  return rows > 1 && t.values_row && t.returning.empty() && t.lock_wait_ms < 0 &&
         std::all_of(inputs.begin(), inputs.end(), plain);
}

ManyRowsOutcome insert_many_rows(Connection &c, OCIStmt &s, const sql::Translation &t,
                                 const std::vector<std::vector<ParameterValue>> &values,
                                 const std::vector<Oid> &types, bool commit)
{
  ManyRowsOutcome out;
  const auto params = static_cast<ub4>(types.size());
  const ub4 per_statement =
      std::min(kMaxRowsPerStatement, kMaxParameters / std::max<ub4>(params, 1));

  drop_stale(c, s, types);
  std::vector<Chunk> chunks;
  std::vector<RowsStatement> made; // prepared in this round trip
  for (std::size_t first = 0; first < values.size(); first += per_statement) {
    const auto rows = static_cast<ub4>(std::min<std::size_t>(per_statement, values.size() - first));
    std::string name;
    if (const RowsStatement *kept = kept_statement(s, rows)) {
      name = kept->name;
    } else {
      auto same = std::find_if(made.begin(), made.end(),
                               [&](const RowsStatement &r) { return r.rows == rows; });
      if (same == made.end()) {
        RowsStatement statement;
        statement.name = c.new_statement_name();
        statement.rows = rows;
        statement.types = types;
        statement.schema_generation = c.schema_generation();
        made.push_back(std::move(statement));
        same = made.end() - 1;
      }
      name = same->name;
    }
    chunks.push_back(Chunk{std::move(name), first, rows});
  }

  const bool began = !c.in_transaction();
  Pipeline pipeline(c.pg());
  const Releases releases = send_releases(c, pipeline);
  pipeline.command(began ? "BEGIN" : kSavepoint);
  for (const RowsStatement &statement : made) {
    std::vector<Oid> all_types;
    for (ub4 r = 0; r < statement.rows; ++r)
      all_types.insert(all_types.end(), types.begin(), types.end());
    pipeline.prepare(statement.name, sql::values_rows_text(*t.values_row, statement.rows, params),
                     all_types);
  }
  std::vector<ParameterValue> chunk_values;
  for (const Chunk &chunk : chunks) {
    chunk_values.clear();
    for (std::size_t row = chunk.first; row < chunk.first + chunk.rows; ++row)
      chunk_values.insert(chunk_values.end(), values[row].begin(), values[row].end());
    pipeline.execute_prepared(chunk.name, chunk_values);
  }
  if (!began)
    pipeline.command(kRelease);
  if (commit)
    pipeline.command("COMMIT");
  pipeline.sync();

  read_releases(c, pipeline, releases);
  bool failed = false;
  Result opening = pipeline.next();
  bool broken = !opening;
  failed = fatal(opening);
  for (RowsStatement &statement : made) {
    if (broken)
      break;
    Result prepared = pipeline.next();
    broken = !prepared;
    if (!broken && PQresultStatus(prepared.get()) == PGRES_COMMAND_OK)
      keep_statement(c, s, std::move(statement));
    failed = failed || fatal(prepared);
  }
  for (std::size_t i = 0; i < chunks.size() && !broken; ++i) {
    Result result = pipeline.next();
    broken = !result;
    if (broken)
      break;
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
      out.rows += static_cast<ub4>(std::strtoul(PQcmdTuples(result.get()), nullptr, 10));
    failed = failed || fatal(result);
  }
  if (!broken && !began) {
    Result released = pipeline.next();
    broken = !released;
    failed = failed || fatal(released);
  }
  bool commit_failed = false;
  if (!broken && commit) {
    Result committed = pipeline.next();
    broken = !committed;
    commit_failed = fatal(committed);
    if (commit_failed && !failed)
      out.error = ora_error_from_result(committed.get(), "COMMIT");
  }
  if (!broken)
    broken = !pipeline.next(); // the sync
  pipeline.finish();

  if (broken || c.lost()) {
    out.kind = ManyRowsOutcome::Kind::Failed;
    out.error = c.lost_error();
    out.lost = true;
  } else if (failed) {
    // A failed commit ended the transaction already; otherwise undo.
    if (!commit_failed)
      c.run(began ? "ROLLBACK" : kUndo);
    out.kind = ManyRowsOutcome::Kind::Undone;
  } else if (commit_failed) {
    out.kind = ManyRowsOutcome::Kind::Failed;
  }
  return out;
}

void release_rows_statements(OCIStmt &s)
{
  for (RowsStatement &r : s.rows_statements) {
    if (auto on = r.on.lock())
      on->release_statement(std::move(r.name));
  }
  s.rows_statements.clear();
}

} // namespace vlmoci
