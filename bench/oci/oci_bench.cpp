// vlmoci-bench: inserts and then fetches 100,000 rows of (integer, 64-byte
// string, double) through the OCI layer (array binds and array fetches of
// 100 rows) and directly with libpq (prepared statements, pipelined 100
// rows per round trip; a holdable cursor read 100 rows per FETCH, as the
// layer reads), and prints both times and their ratio. The array insert is
// also set against the statement it should match: the same rows through
// libpq as one prepared INSERT of 100 VALUES rows per batch (target 1.2).
//
// Connects through the libpq environment (eval "$(scripts/pg-cluster env)"),
// whose user is the cluster's superuser: the layer lets it log in only with
// VLM_ALLOW_SUPERUSER_LOGIN=1 in the environment.
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oci.h"

namespace
{

constexpr int kRows = 100000;
constexpr int kBatch = 100;
constexpr int kNameBytes = 65; // 64 characters and the terminator

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void die(const std::string &what)
{
  std::fprintf(stderr, "vlmoci-bench: %s\n", what.c_str());
  std::exit(1);
}

std::string name_of(int i)
{
  char text[kNameBytes];
  std::snprintf(text, sizeof text, "%064d", i);
  return text;
}

struct Oci {
  OCIEnv *env = nullptr;
  OCIError *err = nullptr;
  OCIServer *server = nullptr;
  OCISvcCtx *svc = nullptr;
  OCISession *session = nullptr;
  OCIStmt *stmt = nullptr;

  Oci()
  {
    OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&err), OCI_HTYPE_ERROR, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&server), OCI_HTYPE_SERVER, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&session), OCI_HTYPE_SESSION, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
    check(OCIServerAttach(server, err, nullptr, 0, OCI_DEFAULT), "attach");
    OCIAttrSet(svc, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, err);
    check(OCISessionBegin(svc, err, session, OCI_CRED_EXT, OCI_DEFAULT), "session");
    OCIAttrSet(svc, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, err);
  }
  ~Oci()
  {
    OCIHandleFree(stmt, OCI_HTYPE_STMT);
    OCISessionEnd(svc, err, session, OCI_DEFAULT);
    OCIServerDetach(server, err, OCI_DEFAULT);
    OCIHandleFree(session, OCI_HTYPE_SESSION);
    OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
    OCIHandleFree(server, OCI_HTYPE_SERVER);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  void check(sword status, const char *what)
  {
    if (status == OCI_SUCCESS || status == OCI_NO_DATA)
      return;
    char text[512] = "";
    sb4 code = 0;
    OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OraText *>(text), sizeof text,
                OCI_HTYPE_ERROR);
    die(std::string(what) + ": " + text);
  }

  void prepare(const char *sql)
  {
    check(OCIStmtPrepare(stmt, err, reinterpret_cast<const OraText *>(sql), std::strlen(sql),
                         OCI_NTV_SYNTAX, OCI_DEFAULT),
          sql);
  }

  void run(const char *sql, bool may_fail = false)
  {
    prepare(sql);
    sword status = OCIStmtExecute(svc, stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    if (!may_fail)
      check(status, sql);
  }
};

double oci_insert(Oci &o)
{
  std::vector<int32_t> ids(kBatch);
  std::vector<char> names(static_cast<size_t>(kBatch) * kNameBytes);
  std::vector<double> values(kBatch);
  auto start = Clock::now();
  o.prepare("INSERT INTO bench_oci (id, name, value) VALUES (:id, :name, :value)");
  OCIBind *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
  o.check(OCIBindByName(o.stmt, &b1, o.err, reinterpret_cast<const OraText *>(":id"), 3, ids.data(),
                        sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr,
                        OCI_DEFAULT),
          "bind id");
  o.check(OCIBindByName(o.stmt, &b2, o.err, reinterpret_cast<const OraText *>(":name"), 5,
                        names.data(), kNameBytes, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                        OCI_DEFAULT),
          "bind name");
  o.check(OCIBindByName(o.stmt, &b3, o.err, reinterpret_cast<const OraText *>(":value"), 6,
                        values.data(), sizeof(double), SQLT_FLT, nullptr, nullptr, nullptr, 0,
                        nullptr, OCI_DEFAULT),
          "bind value");
  for (int first = 0; first < kRows; first += kBatch) {
    for (int k = 0; k < kBatch; ++k) {
      int i = first + k;
      ids[k] = i;
      std::memcpy(&names[static_cast<size_t>(k) * kNameBytes], name_of(i).c_str(), kNameBytes);
      values[k] = i * 0.5;
    }
    o.check(OCIStmtExecute(o.svc, o.stmt, o.err, kBatch, 0, nullptr, nullptr, OCI_DEFAULT),
            "insert");
  }
  o.check(OCITransCommit(o.svc, o.err, OCI_DEFAULT), "commit");
  return seconds_since(start);
}

double oci_fetch(Oci &o, long long &checksum)
{
  std::vector<int32_t> ids(kBatch);
  std::vector<char> names(static_cast<size_t>(kBatch) * kNameBytes);
  std::vector<double> values(kBatch);
  auto start = Clock::now();
  o.prepare("SELECT id, name, value FROM bench_oci");
  o.check(OCIStmtExecute(o.svc, o.stmt, o.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), "query");
  OCIDefine *d1 = nullptr, *d2 = nullptr, *d3 = nullptr;
  OCIDefineByPos(o.stmt, &d1, o.err, 1, ids.data(), sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                 nullptr, OCI_DEFAULT);
  OCIDefineByPos(o.stmt, &d2, o.err, 2, names.data(), kNameBytes, SQLT_STR, nullptr, nullptr,
                 nullptr, OCI_DEFAULT);
  OCIDefineByPos(o.stmt, &d3, o.err, 3, values.data(), sizeof(double), SQLT_FLT, nullptr, nullptr,
                 nullptr, OCI_DEFAULT);
  checksum = 0;
  ub4 fetched = 0;
  for (;;) {
    sword status = OCIStmtFetch(o.stmt, o.err, kBatch, OCI_FETCH_NEXT, OCI_DEFAULT);
    o.check(status, "fetch");
    ub4 total = 0;
    OCIAttrGet(o.stmt, OCI_HTYPE_STMT, &total, nullptr, OCI_ATTR_ROW_COUNT, o.err);
    for (ub4 k = 0; k < total - fetched; ++k) {
      checksum += ids[k] + static_cast<long long>(values[k]) + names[k * kNameBytes];
    }
    fetched = total;
    if (status == OCI_NO_DATA)
      break;
  }
  return seconds_since(start);
}

void pg_check(PGresult *result, PGconn *pg, const char *what)
{
  auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_SYNC) {
    die(std::string(what) + ": " + PQerrorMessage(pg));
  }
  PQclear(result);
}

double pg_insert(PGconn *pg)
{
  auto start = Clock::now();
  pg_check(PQexec(pg, "BEGIN"), pg, "begin");
  pg_check(PQprepare(pg, "ins", "INSERT INTO bench_pg (id, name, value) VALUES ($1, $2, $3)", 3,
                     nullptr),
           pg, "prepare");
  PQenterPipelineMode(pg);
  std::string id, name, value;
  for (int first = 0; first < kRows; first += kBatch) {
    for (int k = 0; k < kBatch; ++k) {
      int i = first + k;
      id = std::to_string(i);
      name = name_of(i);
      value = std::to_string(i * 0.5);
      const char *params[] = {id.c_str(), name.c_str(), value.c_str()};
      PQsendQueryPrepared(pg, "ins", 3, params, nullptr, nullptr, 0);
    }
    PQpipelineSync(pg);
    for (int k = 0; k < kBatch; ++k) {
      pg_check(PQgetResult(pg), pg, "insert");
      PQgetResult(pg);
    }
    pg_check(PQgetResult(pg), pg, "sync");
  }
  PQexitPipelineMode(pg);
  pg_check(PQexec(pg, "COMMIT"), pg, "commit");
  return seconds_since(start);
}

// One prepared INSERT of kBatch VALUES rows per batch, in one transaction.
double pg_insert_many_rows(PGconn *pg)
{
  std::string sql = "INSERT INTO bench_pg_many (id, name, value) VALUES ";
  for (int k = 0; k < kBatch; ++k) {
    const std::string first = std::to_string(3 * k + 1);
    sql += (k ? ",($" : "($") + first + ",$" + std::to_string(3 * k + 2) + ",$" +
           std::to_string(3 * k + 3) + ")";
  }
  std::vector<std::string> texts(3 * kBatch);
  std::vector<const char *> params(3 * kBatch);
  auto start = Clock::now();
  pg_check(PQexec(pg, "BEGIN"), pg, "begin");
  pg_check(PQprepare(pg, "ins_many", sql.c_str(), 3 * kBatch, nullptr), pg, "prepare");
  for (int first = 0; first < kRows; first += kBatch) {
    for (int k = 0; k < kBatch; ++k) {
      const int i = first + k;
      texts[3 * k] = std::to_string(i);
      texts[3 * k + 1] = name_of(i);
      texts[3 * k + 2] = std::to_string(i * 0.5);
    }
    for (size_t p = 0; p < texts.size(); ++p)
      params[p] = texts[p].c_str();
    pg_check(PQexecPrepared(pg, "ins_many", 3 * kBatch, params.data(), nullptr, nullptr, 0), pg,
             "insert");
  }
  pg_check(PQexec(pg, "COMMIT"), pg, "commit");
  return seconds_since(start);
}

// Reads as the layer does: a holdable cursor, FETCH FORWARD a batch per
// round trip.
double pg_fetch(PGconn *pg, long long &checksum)
{
  auto start = Clock::now();
  pg_check(PQexec(pg, "BEGIN"), pg, "begin");
  pg_check(PQexec(pg, "DECLARE bench_cursor NO SCROLL CURSOR WITH HOLD FOR SELECT id, name, value "
                      "FROM bench_pg"),
           pg, "declare");
  const std::string fetch = "FETCH FORWARD " + std::to_string(kBatch) + " FROM bench_cursor";
  checksum = 0;
  char name[kNameBytes];
  for (;;) {
    PGresult *result = PQexec(pg, fetch.c_str());
    const int rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : 0;
    for (int row = 0; row < rows; ++row) {
      int32_t id = std::atoi(PQgetvalue(result, row, 0));
      std::snprintf(name, sizeof name, "%s", PQgetvalue(result, row, 1));
      double value = std::strtod(PQgetvalue(result, row, 2), nullptr);
      checksum += id + static_cast<long long>(value) + name[0];
    }
    pg_check(result, pg, "fetch");
    if (rows < kBatch)
      break;
  }
  pg_check(PQexec(pg, "CLOSE bench_cursor"), pg, "close");
  pg_check(PQexec(pg, "COMMIT"), pg, "commit");
  return seconds_since(start);
}

} // namespace

int main()
{
  Oci oci;
  oci.run("DROP TABLE bench_oci", true);
  oci.run("CREATE TABLE bench_oci (id NUMBER(10), name VARCHAR2(64), value FLOAT(126))");

  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    die(PQerrorMessage(pg));
  PQsetNoticeProcessor(
      pg, [](void *, const char *) {}, nullptr);
  pg_check(PQexec(pg, "DROP TABLE IF EXISTS bench_pg, bench_pg_many; "
                      "CREATE TABLE bench_pg (LIKE bench_oci); "
                      "CREATE TABLE bench_pg_many (LIKE bench_oci)"),
           pg, "create");

  long long oci_sum = 0, pg_sum = 0;
  double oci_in = oci_insert(oci);
  double oci_out = oci_fetch(oci, oci_sum);
  double pg_in = pg_insert(pg);
  double pg_out = pg_fetch(pg, pg_sum);
  double pg_many = pg_insert_many_rows(pg);
  if (oci_sum != pg_sum)
    die("the two fetches read different rows");

  std::printf("%-8s %12s %12s %12s\n", "", "insert (s)", "fetch (s)", "total (s)");
  std::printf("%-8s %12.3f %12.3f %12.3f\n", "OCI", oci_in, oci_out, oci_in + oci_out);
  std::printf("%-8s %12.3f %12.3f %12.3f\n", "libpq", pg_in, pg_out, pg_in + pg_out);
  std::printf("%-8s %12.2f %12.2f %12.2f\n", "ratio", oci_in / pg_in, oci_out / pg_out,
              (oci_in + oci_out) / (pg_in + pg_out));
  std::printf("array insert against one multi-row INSERT per batch: %.3f s, ratio %.2f "
              "(target 1.2)\n",
              pg_many, oci_in / pg_many);

  oci.run("DROP TABLE bench_oci");
  pg_check(PQexec(pg, "DROP TABLE bench_pg, bench_pg_many"), pg, "drop");
  PQfinish(pg);
  return 0;
}
