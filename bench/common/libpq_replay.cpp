#include "libpq_replay.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench_login.h"

namespace
{

enum class Kind {
  exec,
  exec_params,
  send_query,
  send_query_params,
  send_prepare,
  send_query_prepared,
  describe_prepared,
  describe_portal,
  pipeline_sync,
  enter_pipeline,
  exit_pipeline
};

struct Call {
  Kind kind;
  PGconn *conn;
  std::string name; // statement or portal
  std::string text; // SQL
  std::vector<Oid> types;
  std::vector<std::optional<std::string>> values;
  std::vector<int> formats;
  int result_format = 0;
};

bool recording = false;
std::vector<Call> calls;
std::set<PGconn *> finished; // sessions closed since recording started

template <typename Function> Function *real(const char *name)
{
  void *symbol = dlsym(RTLD_NEXT, name);
  if (!symbol)
    bench::fail(std::string("libpq has no ") + name);
  return reinterpret_cast<Function *>(symbol);
}

#define REAL(name) (real<decltype(name)>(#name))

std::vector<std::optional<std::string>> copy_values(int count, const char *const *values,
                                                    const int *lengths, const int *formats)
{
  std::vector<std::optional<std::string>> copies;
  for (int i = 0; i < count; ++i) {
    if (!values || !values[i])
      copies.emplace_back();
    else if (formats && formats[i] == 1)
      copies.emplace_back(std::string(values[i], static_cast<size_t>(lengths[i])));
    else
      copies.emplace_back(std::string(values[i]));
  }
  return copies;
}

std::vector<int> copy_formats(int count, const int *formats)
{
  return formats ? std::vector<int>(formats, formats + count) : std::vector<int>(count, 0);
}

// A call of `kind` with its statement or portal name and SQL text.
Call call_of(Kind kind, PGconn *conn, const char *name = "", const char *text = "")
{
  Call call{kind, conn, name, text, {}, {}, {}, 0};
  return call;
}

// The same with parameters: their types, values and formats.
Call call_with(Kind kind, PGconn *conn, const char *name, const char *text, int count,
               const Oid *types, const char *const *values, const int *lengths, const int *formats,
               int result_format)
{
  Call call = call_of(kind, conn, name, text);
  if (types)
    call.types.assign(types, types + count);
  call.values = copy_values(count, values, lengths, formats);
  call.formats = copy_formats(count, formats);
  call.result_format = result_format;
  return call;
}

// libpq's own calls of its sending functions (PQexec sends through
// PQsendQuery) reach this file too: only the program's call is recorded.
thread_local int32_t depth = 0;

struct Outermost {
  const bool outermost = depth++ == 0;
  ~Outermost()
  {
    --depth;
  }
};

void record(const Outermost &scope, Call call)
{
  if (recording && scope.outermost)
    calls.push_back(std::move(call));
}

// The arrays libpq takes for a recorded call's parameter values.
struct Parameters {
  std::vector<const char *> values;
  std::vector<int> lengths;
  explicit Parameters(const Call &call)
  {
    for (const std::optional<std::string> &value : call.values) {
      values.push_back(value ? value->c_str() : nullptr);
      lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    }
  }
};

class Player
{
public:
  bench::LibpqReplay outcome;

  void play(const Call &call)
  {
    if (finished.count(call.conn))
      bench::fail("a recorded session was closed before its playback");
    ++outcome.calls;
    PGconn *conn = call.conn;
    const Parameters parameters(call);
    const int count = static_cast<int>(call.values.size());
    switch (call.kind) {
    case Kind::exec:
      take(REAL(PQexec)(conn, mapped_text(call.text).c_str()));
      break;
    case Kind::exec_params:
      take(REAL(PQexecParams)(conn, call.text.c_str(), count, types(call), parameters.values.data(),
                              parameters.lengths.data(), call.formats.data(), call.result_format));
      break;
    case Kind::send_query:
      sent(REAL(PQsendQuery)(conn, mapped_text(call.text).c_str()), conn, false);
      break;
    case Kind::send_query_params:
      sent(REAL(PQsendQueryParams)(conn, mapped_text(call.text).c_str(), count, types(call),
                                   parameters.values.data(), parameters.lengths.data(),
                                   call.formats.data(), call.result_format),
           conn, false);
      break;
    case Kind::send_prepare:
      if (!call.name.empty())
        prepared_.insert(call.name);
      sent(REAL(PQsendPrepare)(conn, statement(call.name).c_str(), call.text.c_str(),
                               static_cast<int>(call.types.size()), types(call)),
           conn, false);
      break;
    case Kind::send_query_prepared:
      sent(REAL(PQsendQueryPrepared)(conn, statement(call.name).c_str(), count,
                                     parameters.values.data(), parameters.lengths.data(),
                                     call.formats.data(), call.result_format),
           conn, false);
      break;
    case Kind::describe_prepared:
      sent(REAL(PQsendDescribePrepared)(conn, statement(call.name).c_str()), conn, false);
      break;
    case Kind::describe_portal:
      sent(REAL(PQsendDescribePortal)(conn, call.name.c_str()), conn, false);
      break;
    case Kind::pipeline_sync:
      sent(REAL(PQpipelineSync)(conn), conn, true);
      break;
    case Kind::enter_pipeline:
      REAL(PQenterPipelineMode)(conn);
      break;
    case Kind::exit_pipeline:
      REAL(PQexitPipelineMode)(conn);
      break;
    }
  }

private:
  std::set<std::string> prepared_;

  // A statement the record prepares is prepared again beside the one the
  // session still holds.
  std::string statement(const std::string &name) const
  {
    return prepared_.count(name) ? name + "_replayed" : name;
  }

  std::string mapped_text(const std::string &text) const
  {
    static const std::string deallocate = "DEALLOCATE ";
    if (text.compare(0, deallocate.size(), deallocate) == 0)
      return deallocate + statement(text.substr(deallocate.size()));
    return text;
  }

  static const Oid *types(const Call &call)
  {
    return call.types.empty() ? nullptr : call.types.data();
  }

  void take(PGresult *result)
  {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_FATAL_ERROR || status == PGRES_PIPELINE_ABORTED) {
      if (outcome.errors++ == 0)
        outcome.first_error = PQresultErrorMessage(result);
    }
    PQclear(result);
  }

  // Reads what a send made the database answer: outside a pipeline every
  // result of the statement, in a pipeline everything up to the sync once
  // one is sent.
  void sent(int ok, PGconn *conn, bool sync)
  {
    if (!ok)
      bench::fail(std::string("a playback send failed: ") + PQerrorMessage(conn));
    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF) {
      while (PGresult *result = REAL(PQgetResult)(conn))
        take(result);
      return;
    }
    if (!sync)
      return;
    for (;;) {
      PGresult *result = REAL(PQgetResult)(conn);
      if (!result) {
        if (PQstatus(conn) != CONNECTION_OK)
          bench::fail("the session was lost during the playback");
        continue;
      }
      const bool done = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
      take(result);
      if (done)
        return;
    }
  }
};

} // namespace

extern "C" {

PGresult *PQexec(PGconn *conn, const char *query)
{
  const Outermost scope;
  record(scope, call_of(Kind::exec, conn, "", query));
  return REAL(PQexec)(conn, query);
}

PGresult *PQexecParams(PGconn *conn, const char *command, int count, const Oid *types,
                       const char *const *values, const int *lengths, const int *formats,
                       int result_format)
{
  const Outermost scope;
  record(scope, call_with(Kind::exec_params, conn, "", command, count, types, values, lengths,
                          formats, result_format));
  return REAL(PQexecParams)(conn, command, count, types, values, lengths, formats, result_format);
}

int PQsendQuery(PGconn *conn, const char *query)
{
  const Outermost scope;
  record(scope, call_of(Kind::send_query, conn, "", query));
  return REAL(PQsendQuery)(conn, query);
}

int PQsendQueryParams(PGconn *conn, const char *command, int count, const Oid *types,
                      const char *const *values, const int *lengths, const int *formats,
                      int result_format)
{
  const Outermost scope;
  record(scope, call_with(Kind::send_query_params, conn, "", command, count, types, values, lengths,
                          formats, result_format));
  return REAL(PQsendQueryParams)(conn, command, count, types, values, lengths, formats,
                                 result_format);
}

int PQsendPrepare(PGconn *conn, const char *name, const char *query, int count, const Oid *types)
{
  const Outermost scope;
  Call call = call_of(Kind::send_prepare, conn, name, query);
  if (types)
    call.types.assign(types, types + count);
  else
    call.types.assign(static_cast<size_t>(count), 0);
  record(scope, std::move(call));
  return REAL(PQsendPrepare)(conn, name, query, count, types);
}

int PQsendQueryPrepared(PGconn *conn, const char *name, int count, const char *const *values,
                        const int *lengths, const int *formats, int result_format)
{
  const Outermost scope;
  record(scope, call_with(Kind::send_query_prepared, conn, name, "", count, nullptr, values,
                          lengths, formats, result_format));
  return REAL(PQsendQueryPrepared)(conn, name, count, values, lengths, formats, result_format);
}

int PQsendDescribePrepared(PGconn *conn, const char *name)
{
  const Outermost scope;
  record(scope, call_of(Kind::describe_prepared, conn, name));
  return REAL(PQsendDescribePrepared)(conn, name);
}

int PQsendDescribePortal(PGconn *conn, const char *name)
{
  const Outermost scope;
  record(scope, call_of(Kind::describe_portal, conn, name));
  return REAL(PQsendDescribePortal)(conn, name);
}

int PQpipelineSync(PGconn *conn)
{
  const Outermost scope;
  record(scope, call_of(Kind::pipeline_sync, conn));
  return REAL(PQpipelineSync)(conn);
}

int PQenterPipelineMode(PGconn *conn)
{
  const Outermost scope;
  record(scope, call_of(Kind::enter_pipeline, conn));
  return REAL(PQenterPipelineMode)(conn);
}

int PQexitPipelineMode(PGconn *conn)
{
  const Outermost scope;
  record(scope, call_of(Kind::exit_pipeline, conn));
  return REAL(PQexitPipelineMode)(conn);
}

void PQfinish(PGconn *conn)
{
  if (recording || !calls.empty())
    finished.insert(conn);
  REAL(PQfinish)(conn);
}

} // extern "C"

namespace bench
{

void libpq_record_start()
{
  calls.clear();
  finished.clear();
  recording = true;
}

void libpq_record_stop()
{
  recording = false;
}

LibpqReplay libpq_replay()
{
  Player player;
  for (const Call &call : calls)
    player.play(call);
  return player.outcome;
}

} // namespace bench
