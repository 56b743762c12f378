#include "statement_floor.h"

#include <cstring>

#include "bench_login.h"

namespace bench
{
namespace
{

constexpr int kBatch = 100;      // input rows a fetch, result rows an insert
constexpr int kFirstFetch = 101; // the candidate cursor's first fetch

// Sends one command of a round trip; fails the bench when libpq refuses it.
void sent(PGconn *pg, int accepted)
{
  if (!accepted)
    fail(std::string("floor: ") + PQerrorMessage(pg));
}

void send_text(PGconn *pg, const std::string &sql)
{
  sent(pg, PQsendQueryParams(pg, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
}

void send_prepared(PGconn *pg, const char *name, int count = 0, const char *const *values = nullptr)
{
  sent(pg, PQsendQueryPrepared(pg, name, count, values, nullptr, nullptr, 0));
}

// Reads the results of `commands` commands and the sync; the rows of the
// last result that has rows are counted and their values read. Fails the
// bench on an error.
int64_t finish_round_trip(PGconn *pg, int commands, int64_t *bytes)
{
  sent(pg, PQpipelineSync(pg));
  int64_t rows = 0;
  for (int i = 0; i < commands; ++i) {
    PGresult *result = PQgetResult(pg);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      fail(std::string("floor: ") + PQresultErrorMessage(result));
    if (status == PGRES_TUPLES_OK) {
      rows = PQntuples(result);
      for (int row = 0; row < PQntuples(result); ++row)
        for (int field = 0; field < PQnfields(result); ++field)
          *bytes += static_cast<int64_t>(std::strlen(PQgetvalue(result, row, field)));
    }
    PQclear(result);
    PQclear(PQgetResult(pg)); // the command's end
  }
  PGresult *sync = PQgetResult(pg);
  if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
    fail("floor: no end of the round trip");
  PQclear(sync);
  return rows;
}

void prepare(PGconn *pg, const char *name, const std::string &sql, int parameters)
{
  PGresult *result = PQprepare(pg, name, sql.c_str(), parameters, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("floor: cannot prepare ") + name + ": " + PQerrorMessage(pg));
  PQclear(result);
}

// The results of a hundred addresses (or fewer) in one INSERT in the
// statement's savepoint.
void insert_results(PGconn *pg, const std::vector<FloorAddress> &addresses, size_t first,
                    size_t end)
{
  std::string sql = "INSERT INTO gt_found (id, status, score) VALUES ";
  std::vector<std::string> ids;
  for (size_t i = first; i < end; ++i)
    ids.push_back(std::to_string(addresses[i].id));
  std::vector<const char *> values;
  for (size_t i = first; i < end; ++i) {
    const size_t n = i - first;
    sql += (n ? ", ($" : "($") + std::to_string(3 * n + 1) + ", $" + std::to_string(3 * n + 2) +
           ", $" + std::to_string(3 * n + 3) + ")";
    values.push_back(ids[n].c_str());
    values.push_back("M");
    values.push_back("100");
  }
  send_prepared(pg, "floor_savepoint");
  sent(pg, PQsendQueryParams(pg, sql.c_str(), static_cast<int>(values.size()), nullptr,
                             values.data(), nullptr, nullptr, 0));
  send_prepared(pg, "floor_release");
  int64_t ignored = 0;
  finish_round_trip(pg, 3, &ignored);
}

} // namespace

void prepare_statement_floor(PGconn *pg, const std::string &select)
{
  prepare(pg, "floor_savepoint", "SAVEPOINT vlm_statement", 0);
  prepare(pg, "floor_release", "RELEASE SAVEPOINT vlm_statement", 0);
  prepare(pg, "floor_declare", "DECLARE floor_candidates NO SCROLL CURSOR WITH HOLD FOR " + select,
          1);
  prepare(pg, "floor_select", select, 1);
}

double statement_floor_pass(PGconn *pg, FloorForm form, const std::vector<FloorAddress> &addresses,
                            int64_t *rows)
{
  PGresult *emptied = PQexec(pg, "TRUNCATE gt_found");
  PQclear(emptied);
  const auto start = Clock::now();
  if (!PQenterPipelineMode(pg))
    fail("floor: no pipeline mode");
  int64_t bytes = 0;
  *rows = 0;
  send_text(pg, "BEGIN");
  send_text(pg, "DECLARE floor_input NO SCROLL CURSOR WITH HOLD FOR "
                "SELECT id, addr FROM gt_addresses WHERE (id > 0)");
  finish_round_trip(pg, 2, &bytes);
  bool open = false;
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (i % kBatch == 0) {
      send_text(pg, "FETCH FORWARD " + std::to_string(kBatch) + " FROM floor_input");
      finish_round_trip(pg, 1, &bytes);
    }
    const char *street[] = {addresses[i].street.c_str()};
    int commands = 3;
    if (open) {
      send_text(pg, "CLOSE floor_candidates");
      ++commands;
    }
    send_prepared(pg, "floor_savepoint");
    if (form == FloorForm::cursor) {
      send_prepared(pg, "floor_declare", 1, street);
      send_text(pg, "FETCH FORWARD " + std::to_string(kFirstFetch) + " FROM floor_candidates");
      ++commands;
    } else {
      send_prepared(pg, "floor_select", 1, street);
    }
    send_prepared(pg, "floor_release");
    const int64_t before = bytes;
    *rows += finish_round_trip(pg, commands, &bytes);
    if (bytes == before)
      fail("floor: no candidates for " + addresses[i].street);
    open = form == FloorForm::cursor;
    if ((i + 1) % kBatch == 0 || i + 1 == addresses.size())
      insert_results(pg, addresses, i - i % kBatch, i + 1);
  }
  if (open)
    send_text(pg, "CLOSE floor_candidates");
  send_text(pg, "CLOSE floor_input");
  send_text(pg, "COMMIT");
  finish_round_trip(pg, open ? 3 : 2, &bytes);
  if (!PQexitPipelineMode(pg))
    fail("floor: cannot leave pipeline mode");
  return seconds_since(start);
}

} // namespace bench
