/* vlmsearch-bench: a window holding about 1% of a layer's features,
   100,000 by default, searched on a layer of points and on a layer of
   small squares: (a) through the DBMS layer's spatial search (grid index,
   envelope and exact tests of a window filter, rows and shapes fetched 250
   at a time), (b) the same window as a PostGIS && query on a GiST index
   over the same geometries through libpq (a binary cursor fetching the same
   columns 250 rows at a time), (c) through the listener and a worker with
   VL_stream_query, VL_stream_set_spatial_constraints, VL_stream_execute and
   VL_stream_fetch. The three run in alternating rounds of the same run; the
   bench prints the median time of each and the ratios to the libpq baseline
   (goals: 2 for the DBMS layer, 3 through the worker). (d) The floor: the
   statements the search must send, bare through libpq in the same rounds
   with the round trips they need: the grid search statement executed with
   its first array of 250 rows and each later array fetched, and for each
   array the attribute statement with its 250 id binds; printed as a ratio
   to the baseline too.
   The cursor cache's own bench is vlmcursor-cache-bench, beside this one.

   Usage: vlmsearch-bench USER [features]
   Standard input: the administrator's password (it writes the layers'
   catalogue rows), then the login's. VLMHOME names the home folder whose
   bin holds vlmhub and vlmworker; the libpq environment names a database
   set up for the DBMS layer with the login made, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n%s\n' "$admin" "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/search/vlmsearch-bench BENCH

   The bench makes the layers 981 (SB_POINTS) and 982 (SB_AREAS) with their
   tables and the PostGIS tables SB_PG_POINTS and SB_PG_AREAS in the
   login's schema, and drops them at the end. Its workers fetch 250 rows an
   array: a server configuration whose MAXARRAYSIZE is smaller is raised to
   250 for the run and put back at its end. */
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_listener.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "grid_layer_fixture.h"
#include "layers/cache/layers_cache.h"
#include "query/query_fetch.h"
#include "vlm_connection_api.h"
#include "vlm_dbinstance.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

using namespace bench::grid;

constexpr int32_t kSearchRounds = 21; // of the window searches: their medians hold under load
constexpr int32_t kSrid = 9810;
constexpr double kWindow = 1000; // 1% of the extent's area
constexpr int64_t kCellSize = 100 * 1000; // gsize1 in system units (xyunits 1000)

// A grid layer and the PostGIS table of the same geometries.
struct BenchLayer : GridLayer {
  const char *postgis_table;
};

const BenchLayer kLayers[] = {{{981, "SB_POINTS", kPointKind, kSrid}, "SB_PG_POINTS"},
                              {{982, "SB_AREAS", kAreaKind, kSrid}, "SB_PG_AREAS"}};

void drop_layers(DB_INSTANCE *admin, DB_INSTANCE *instance, const BenchLayer &layer)
{
  bench::drop_table(instance, layer.postgis_table);
  drop_layer(admin, instance, layer);
}

const char *login = nullptr;

// The PostGIS table of the layer's geometries and its GiST index.
void load_postgis(PGconn *pg, const BenchLayer &layer)
{
  const std::string id = std::to_string(layer.id);
  const std::string geometry = layer.kind == kPointKind
                                   ? "postgis.ST_MakePoint(f.eminx, f.eminy)"
                                   : "postgis.ST_MakeEnvelope(f.eminx, f.eminy, f.emaxx, f.emaxy)";
  for (const std::string &sql :
       {std::string("CREATE TABLE ") + layer.postgis_table +
            " AS SELECT b.id, f.fid, f.numofpts, f.entity, f.points, " + geometry +
            " AS geom FROM " + layer.table + " b JOIN f" + id + " f ON f.fid = b.shape",
        std::string("CREATE INDEX ON ") + layer.postgis_table + " USING GIST (geom)",
        std::string("ANALYZE ") + layer.postgis_table}) {
    PGresult *done = PQexec(pg, sql.c_str());
    if (PQresultStatus(done) != PGRES_COMMAND_OK)
      fail(sql + ": " + PQerrorMessage(pg));
    PQclear(done);
  }
}

// The search through the DBMS layer: ID and SHAPE of every row.
double layer_search(DB_INSTANCE *instance, const BenchLayer &layer, Window &window,
                    int32_t *rows)
{
  const auto start = Clock::now();
  DB_STREAM *stream = open_search(instance, layer.table, window);
  *rows = run_search(stream).rows;
  DB_stream_free(stream);
  std::free(stream);
  return seconds_since(start);
}

// The same window as a GiST && query through a binary cursor.
double libpq_search(PGconn *pg, const BenchLayer &layer, const Window &window, int32_t *rows)
{
  const auto start = Clock::now();
  PQclear(PQexec(pg, "BEGIN"));
  const std::string declare =
      std::string("DECLARE window_rows BINARY CURSOR FOR SELECT id, fid, numofpts, entity, "
                  "points FROM ") +
      layer.postgis_table + " WHERE geom OPERATOR(postgis.&&) " + window.postgis;
  PGresult *declared = PQexec(pg, declare.c_str());
  if (PQresultStatus(declared) != PGRES_COMMAND_OK)
    fail(std::string("libpq cursor: ") + PQerrorMessage(pg));
  PQclear(declared);
  std::vector<uint8_t> copy;
  *rows = 0;
  for (;;) {
    PGresult *batch = PQexec(pg, "FETCH 250 FROM window_rows");
    if (PQresultStatus(batch) != PGRES_TUPLES_OK)
      fail(std::string("libpq fetch: ") + PQerrorMessage(pg));
    const int n = PQntuples(batch);
    for (int r = 0; r < n; ++r)
      copy.assign(PQgetvalue(batch, r, 4), PQgetvalue(batch, r, 4) + PQgetlength(batch, r, 4));
    *rows += n;
    PQclear(batch);
    if (n == 0)
      break;
  }
  PQclear(PQexec(pg, "CLOSE window_rows"));
  PQclear(PQexec(pg, "COMMIT"));
  return seconds_since(start);
}

// The floor of a layer search: its statements as the DBMS layer sends
// them, with their binds, through libpq on the baseline's session, in the
// round trips they need and no others. The search statement runs in a
// cursor: executed and its first array fetched in one round trip, then one
// round trip per array; each array's ids go to the attribute statement,
// prepared once with one placeholder per array slot (unused slots 0) and
// executed in a round trip of its own that reads all its rows. The
// transaction the cursor needs begins and ends in the first and last trip.
class SearchFloor
{
public:
  SearchFloor(PGconn *pg, const char *user, const BenchLayer &layer) : pg_(pg), layer_(layer)
  {
    const std::string id = std::to_string(layer.id);
    const std::string owner = user;
    const std::string grid =
        "(SELECT  /*+ INDEX(SP_ S" + id + "_IX1) */ " +
        std::string(layer.kind == kPointKind ? " DISTINCT sp_fid, emaxx, emaxy"
                                             : "DISTINCT sp_fid, eminx, eminy, emaxx, emaxy") +
        " FROM " + owner + ".S" + id +
        " SP_  WHERE SP_.gx >= $1 AND SP_.gx <= $2 AND SP_.gy >= $3 AND SP_.gy <= $4 AND "
        "SP_.eminx <= $5 AND SP_.eminy <= $6 AND SP_.emaxx >= $7 AND SP_.emaxy >= $8)";
    // Points: the grid rows themselves (plan 6); squares: the grid rows
    // joined to the feature table (plan 3).
    const std::string search =
        layer.kind == kPointKind
            ? grid.substr(1, grid.size() - 2)
            : "SELECT /*+ INDEX(SHAPE F" + id +
                  "_UK1) */ S_.eminx,S_.eminy,S_.emaxx,S_.emaxy ,SHAPE.fid,SHAPE.numofpts,"
                  "SHAPE.entity,SHAPE.points,SHAPE.rowid AS \"ROWID\"  FROM " +
                  grid + " S_, " + owner + ".F" + id + " SHAPE  WHERE S_.sp_fid = SHAPE.fid";
    fid_column_ = layer.kind == kPointKind ? 0 : 4;
    std::string attributes = std::string("SELECT  ID,  SHAPE, ") + layer.table + ".SHAPE FROM  " +
                             owner + "." + layer.table + " WHERE " + layer.table + ".SHAPE IN (";
    for (int32_t i = 0; i < kArraySize; ++i)
      attributes += (i > 0 ? ", $" : "$") + std::to_string(i + 1);
    attributes += ")";
    prepare(declare_name(), "DECLARE floor_rows NO SCROLL CURSOR FOR " + search, 8);
    prepare(attributes_name(), attributes, kArraySize);
  }

  ~SearchFloor()
  {
    for (const std::string &name : {declare_name(), attributes_name()})
      PQclear(PQexec(pg_, ("DEALLOCATE " + name).c_str()));
  }

  // One search of the window; the attribute rows read. *attribute_time
  // gets the time of the round trips that ran the attribute statement.
  double run(const Window &window, int32_t *rows, double *attribute_time)
  {
    const auto start = Clock::now();
    std::vector<std::string> binds;
    const int64_t *e = window.envelope; // minx, miny, maxx, maxy
    for (int64_t value : {e[0] / kCellSize, e[2] / kCellSize, e[1] / kCellSize, e[3] / kCellSize,
                          e[2], e[3], e[0], e[1]})
      binds.push_back(std::to_string(value));
    Sends first;
    first.push_back({"BEGIN", {}, false});
    first.push_back({declare_name(), binds, true});
    first.push_back({kFetch, {}, false});
    std::vector<PGresult *> results = round_trip(first);
    PGresult *batch = results[2];
    *rows = 0;
    *attribute_time = 0;
    for (bool last = false; !last;) {
      const int n = PQntuples(batch);
      last = n < kArraySize;
      std::vector<std::string> ids(kArraySize, "0");
      for (int r = 0; r < n; ++r)
        ids[static_cast<size_t>(r)] = numeric_text(batch, r, fid_column_);
      Sends next;
      if (n > 0)
        next.push_back({attributes_name(), ids, true});
      if (last) {
        next.push_back({"CLOSE floor_rows", {}, false});
        next.push_back({"COMMIT", {}, false});
      }
      for (PGresult *done : results)
        PQclear(done);
      const auto trip = Clock::now();
      results = round_trip(next);
      *attribute_time += seconds_since(trip);
      if (n > 0)
        *rows += PQntuples(results[0]);
      if (!last) {
        for (PGresult *done : results)
          PQclear(done);
        results = round_trip({{kFetch, {}, false}});
        batch = results[0];
      }
    }
    for (PGresult *done : results)
      PQclear(done);
    return seconds_since(start);
  }

private:
  static constexpr const char *kFetch = "FETCH 250 FROM floor_rows";

  struct Send {
    std::string what; // a prepared statement's name, or a command
    std::vector<std::string> values;
    bool prepared;
  };
  using Sends = std::vector<Send>;

  std::string declare_name() const
  {
    return "floor_search_" + std::to_string(layer_.id);
  }
  std::string attributes_name() const
  {
    return "floor_attributes_" + std::to_string(layer_.id);
  }

  void prepare(const std::string &name, const std::string &sql, int count)
  {
    const std::vector<Oid> numeric(static_cast<size_t>(count), 1700);
    PGresult *prepared = PQprepare(pg_, name.c_str(), sql.c_str(), count, numeric.data());
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
      fail("floor statement: " + std::string(PQerrorMessage(pg_)));
    PQclear(prepared);
  }

  // The sends in one pipeline and one sync: their results, rows in binary.
  std::vector<PGresult *> round_trip(const Sends &sends)
  {
    if (PQenterPipelineMode(pg_) != 1)
      fail("floor pipeline");
    for (const Send &send : sends) {
      std::vector<const char *> values;
      for (const std::string &value : send.values)
        values.push_back(value.c_str());
      const int count = static_cast<int>(values.size());
      const int ok = send.prepared ? PQsendQueryPrepared(pg_, send.what.c_str(), count,
                                                         values.data(), nullptr, nullptr, 1)
                                   : PQsendQueryParams(pg_, send.what.c_str(), 0, nullptr, nullptr,
                                                       nullptr, nullptr, 1);
      if (!ok)
        fail("floor send: " + std::string(PQerrorMessage(pg_)));
    }
    if (PQpipelineSync(pg_) != 1)
      fail("floor sync");
    std::vector<PGresult *> results;
    for (size_t i = 0; i < sends.size(); ++i) {
      PGresult *result = PQgetResult(pg_);
      const ExecStatusType status = PQresultStatus(result);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail("floor statement: " + std::string(PQresultErrorMessage(result)));
      results.push_back(result);
      PQclear(PQgetResult(pg_)); // the statement's end
    }
    PGresult *sync = PQgetResult(pg_);
    if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
      fail("floor sync result");
    PQclear(sync);
    PQexitPipelineMode(pg_);
    return results;
  }

  // A small non-negative integer of binary NUMERIC form as text.
  static std::string numeric_text(const PGresult *result, int row, int column)
  {
    const auto *p = reinterpret_cast<const uint8_t *>(PQgetvalue(result, row, column));
    const auto word = [p](int i) { return static_cast<int32_t>(p[2 * i] << 8 | p[2 * i + 1]); };
    const int32_t digits = word(0), weight = word(1);
    int64_t value = 0;
    for (int32_t i = 0; i <= weight; ++i)
      value = value * 10000 + (i < digits ? word(4 + i) : 0);
    return std::to_string(value);
  }

  PGconn *pg_;
  const BenchLayer &layer_;
  int fid_column_ = 0;
};

// The search through the listener and a worker; a negative time carries
// the status of the call named in *step that failed. *shapes tells whether
// the SHAPE column arrived as a shape column, whose shapes are then read.
double hub_search(VL_CONNECTION *connection, const BenchLayer &layer, Window &window,
                  int32_t *rows, const char **step, bool *shapes)
{
  const auto start = Clock::now();
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    fail("client stream");
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  char table[32];
  std::snprintf(table, sizeof table, "%s", layer.table);
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  *step = "VL_stream_query";
  VL_ERROR_CODE status = VL_stream_query(stream, 2, columns, &construct);
  if (status == 0) {
    *step = "VL_stream_set_spatial_constraints";
    status = VL_stream_set_spatial_constraints(stream, 2, 0, 2, window.filters);
  }
  if (status == 0) {
    *step = "VL_stream_execute";
    status = VL_stream_execute(stream);
  }
  if (status == 0)
    *step = "VL_stream_fetch";
  VL_COLUMN_DEF second{};
  if (status == 0 && VL_stream_describe_column(stream, 2, &second) == 0)
    *shapes = second.vlm_type == VL_SHAPE_TYPE;
  *rows = 0;
  VL_SHAPE *shape = nullptr;
  if (status == 0)
    status = VL_shape_create(window.shape.geometry.coordRef, &shape);
  while (status == 0 && (status = VL_stream_fetch(stream)) == 0) {
    int32_t value = 0;
    status = VL_stream_get_integer(stream, 1, &value);
    if (status == 0 && *shapes)
      status = VL_stream_get_shape(stream, 2, shape);
    ++*rows;
  }
  if (shape)
    VL_shape_free(shape);
  VL_stream_free(stream);
  if (status != -4)
    return status < 0 ? status : -1;
  return seconds_since(start);
}

// Sets the workers' largest array in the server configuration.
void set_worker_array_size(PGconn *pg, const std::string &size)
{
  const char *values[] = {size.c_str()};
  PGresult *done = PQexecParams(pg,
                                "UPDATE vlm.server_config SET num_prop_value = $1::numeric WHERE "
                                "prop_name = 'MAXARRAYSIZE'",
                                1, nullptr, values, nullptr, nullptr, 0);
  if (PQresultStatus(done) != PGRES_COMMAND_OK)
    fail(std::string("server configuration: ") + PQerrorMessage(pg));
  PQclear(done);
}

// The workers fetch their arrays at the bench's size too: their largest
// array is raised for the run when the configuration keeps it below (the
// workers read it when they start). The value to put back afterwards, or
// an empty text.
std::string raise_worker_array_size(PGconn *pg)
{
  const std::string read = "SELECT num_prop_value::text FROM vlm.server_config WHERE prop_name = "
                           "'MAXARRAYSIZE' AND num_prop_value < " +
                           std::to_string(kArraySize);
  PGresult *found = PQexec(pg, read.c_str());
  std::string kept;
  if (PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1)
    kept = PQgetvalue(found, 0, 0);
  PQclear(found);
  if (!kept.empty())
    set_worker_array_size(pg, std::to_string(kArraySize));
  return kept;
}

// A connection through the listener whose streams fetch arrays of the
// bench's size.
VL_CONNECTION *array_size_client(const bench::Listener &listener, const std::string &password)
{
  VL_CONNECTION *connection = listener.client(login, password);
  VL_STREAM_SPEC spec{};
  if (VL_connection_get_stream_spec(connection, &spec) != 0)
    fail("the worker's stream sizes");
  spec.max_array_size = kArraySize;
  if (VL_ERROR_CODE status = VL_connection_set_stream_spec(connection, &spec); status != 0)
    fail("the worker's array size: " + std::to_string(status));
  return connection;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmsearch-bench");
  const int32_t features = argc > 2 ? std::atoi(argv[2]) : 100000;
  const char *programs = std::getenv("VLMHOME");
  if (argc < 2 || features < 1000 || !programs)
    fail("usage: VLMHOME=<home> vlmsearch-bench USER [features >= 1000], the administrator's "
         "and the login's passwords on standard input");
  login = argv[1];
  set_login(login);
  DB_INSTANCE *admin = bench::log_in_from_stdin(nullptr);
  std::string password = bench::read_password("the login's");
  DB_INSTANCE_INIT init{};
  init.layer_get_fid_range = fid_range;
  DB_INSTANCE *instance = bench::log_in(login, password, init);
  if (db_layers_cache_create(instance, 4) != 0)
    fail("layers cache");
  PGconn *pg = bench::libpq_in_schema_of(login);
  for (const BenchLayer &layer : kLayers)
    drop_layers(admin, instance, layer);
  make_spatial_reference(admin, kSrid);
  for (const BenchLayer &layer : kLayers) {
    make_layer(admin, instance, layer);
    load(instance, layer, features);
    load_postgis(pg, layer);
  }
  const std::string worker_array_size = raise_worker_array_size(pg);
  const bench::Listener listener(programs);

  std::printf("features per layer: %d, window of 1%% of the extent\n", features);
  for (const BenchLayer &layer : kLayers) {
    // A connection of its own for each layer: its worker's streams start
    // without a layer.
    VL_CONNECTION *connection = array_size_client(listener, password);
    DB_STREAM *probe = make_stream(instance, layer.id);
    Window window(*probe->layer, kWindow, layer.table);
    free_stream(probe);
    SearchFloor floor(pg, login, layer);
    std::vector<double> layer_times, libpq_times, hub_times, floor_times, floor_attribute_times;
    int32_t layer_rows = 0, libpq_rows = 0, hub_rows = 0, floor_rows = 0;
    VL_ERROR_CODE hub_status = 0;
    const char *hub_step = "";
    bool hub_shapes = false;
    for (int32_t round = 0; round < kSearchRounds; ++round) {
      libpq_times.push_back(libpq_search(pg, layer, window, &libpq_rows));
      double attribute_time = 0;
      floor_times.push_back(floor.run(window, &floor_rows, &attribute_time));
      floor_attribute_times.push_back(attribute_time);
      layer_times.push_back(layer_search(instance, layer, window, &layer_rows));
      if (hub_status == 0) {
        const double hub = hub_search(connection, layer, window, &hub_rows, &hub_step, &hub_shapes);
        if (hub < 0)
          hub_status = static_cast<VL_ERROR_CODE>(hub);
        else
          hub_times.push_back(hub);
      }
    }
    const double median_libpq = median(libpq_times), median_layer = median(layer_times);
    const double median_hub = hub_times.empty() ? 0 : median(hub_times);
    const double median_floor = median(floor_times);
    const char *kind = layer.kind == kPointKind ? "points" : "squares";
    std::printf("%s: libpq && on GiST (baseline):  %.4f s, %d rows\n", kind, median_libpq,
                libpq_rows);
    std::printf("%s: DBMS layer search:            %.4f s, %d rows  ratio %.2f (goal 2)\n", kind,
                median_layer, layer_rows, median_layer / median_libpq);
    std::printf("%s: floor, its statements bare:   %.4f s, %d rows  ratio %.2f (attribute "
                "statements %.4f s)\n",
                kind, median_floor, floor_rows, median_floor / median_libpq,
                median(floor_attribute_times));
    if (hub_status != 0)
      std::printf("%s: through vlmhub and vlmworker: not measured, %s answered %d\n", kind,
                  hub_step, hub_status);
    else
      std::printf("%s: through vlmhub and vlmworker: %.4f s, %d rows  ratio %.2f (goal 3)%s\n",
                  kind, median_hub, hub_rows, median_hub / median_libpq,
                  hub_shapes ? "" : ", SHAPE described as a number: no shapes read");
    VL_connection_free(connection);
  }
  bench::wipe(password);
  for (const BenchLayer &layer : kLayers)
    drop_layers(admin, instance, layer);
  drop_spatial_reference(admin, kSrid);
  if (!worker_array_size.empty())
    set_worker_array_size(pg, worker_array_size);
  PQfinish(pg);
  DB_instance_close(instance);
  DB_instance_close(admin);
  return 0;
}
