/* vlmcursor-cache-bench: the connection's spatial query cursor cache. One
   stream runs the same small window query (ID and SHAPE of a layer of
   small squares, binary storage) 1,000 times: (a) on a connection whose
   cache keeps the search statement, its attribute statement and their
   defines, (b) on a connection whose cursor budget is 0, where every query
   prepares, binds and defines its statements anew. In alternating rounds
   of the same run; the bench prints the median of each and the speed-up
   (goal 1.5).
   The floor: the libpq calls of one cached run of 1,000 queries (the
   search statement and the batch's attribute statement per query, with
   their cursor closes) are recorded and sent again bare through libpq on
   the same session in every round; no cached path can be faster than its
   own round trips. The bench prints floor / prepared anew: a goal above its
   inverse cannot be reached.

   Usage: vlmcursor-cache-bench USER [features]
   Standard input: the administrator's password (it writes the layer's
   catalogue row), then the login's. The libpq environment names a
   database set up for the DBMS layer with the login made, for example:

     eval "$(scripts/pg-cluster env)"
     build/release/platform/oci/vlmoci-setup --user BENCH < "$pwfile"
     printf '%s\n%s\n' "$admin" "$pw" | build/release/bench/cursor_cache/vlmcursor-cache-bench BENCH

   The bench makes the layer 983 (CC_SQUARES) with its tables in the
   login's schema and drops them at the end. */
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/feature_writes.h"
#include "layers/layer_storage.h"
#include "layers/storage/layer_tables.h"
#include "libpq_replay.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/layer_query/query_setup.h"
#include "query/layers_cache/layers_cache.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbinstance.h"
#include "vlm_dblayers.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_filter.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int32_t kLayerId = 983;
constexpr const char *kTable = "CC_SQUARES";
constexpr int32_t kArraySize = 250;
constexpr int32_t kRounds = 5;
constexpr int32_t kRepeats = 1000;
constexpr int32_t kSrid = 9830;
constexpr double kExtent = 10000;
constexpr double kWindow = 30;
constexpr int32_t kAreaKind = 0x10;

const char *login = nullptr;
int32_t next_fid = 0;

int32_t fid_range(void *, int32_t, int32_t count)
{
  const int32_t first = next_fid + 1;
  next_fid += count;
  return first;
}

struct Lcg {
  uint32_t state = 12345;
  double next(double range)
  {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) % 1000000) / 1000000.0 * range;
  }
};

void drop_layer(DB_INSTANCE *admin, DB_INSTANCE *instance)
{
  const std::string id = std::to_string(kLayerId);
  for (const std::string &table : {std::string(kTable), "F" + id, "S" + id})
    bench::drop_table(instance, table);
  bench::run_sql(admin, "DELETE FROM VLM.LAYERS WHERE LAYER_ID = " + id);
}

void make_layer(DB_INSTANCE *admin, DB_INSTANCE *instance)
{
  drop_layer(admin, instance);
  const std::string id = std::to_string(kLayerId);
  bench::run_sql(admin, "INSERT INTO VLM.LAYERS (layer_id, owner, table_name, spatial_column, "
                        "eflags, layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, "
                        "cdate, srid, base_layer_id) VALUES (" +
                            id + ", '" + login + "', '" + kTable + "', 'SHAPE', " +
                            std::to_string(DB_LAYER_STORAGE_BINARY | kAreaKind) +
                            ", 0, 100, 0, 0, 0, 0, 10000, 10000, 1000, " + std::to_string(kSrid) +
                            ", 0)");
  bench::run_sql(instance, std::string("CREATE TABLE ") + kTable + " (ID NUMBER(10), SHAPE INTEGER)");
  if (DB_layer_create_tables(instance, kLayerId, kTable, 0, 0, 0, "") != 0)
    fail("layer tables");
  bench::run_sql(instance, "CREATE INDEX A" + id + "_IX1 ON " + kTable + " (SHAPE)");
}

DB_STREAM *make_stream(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_STREAM_SPEC spec{};
  spec.max_array_size = kArraySize;
  spec.shape_point_bytes = kArraySize * 256;
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, login, "bench", spec) != 0)
    fail("stream");
  if (layer_id > 0 && DB_layer_get_info(instance, stream, layer_id, &stream->layer) != 0)
    fail("layer " + std::to_string(layer_id));
  return stream;
}

void free_stream(DB_STREAM *stream)
{
  stream->layer = nullptr;
  DB_stream_free(stream);
  std::free(stream);
}

void free_shape(VL_SHAPE &shape)
{
  VL_COORDREF *coordref = shape.geometry.coordRef;
  VLS_comp_feature_free(&shape);
  GkCoordRefFree(coordref);
}

// A square of side 1 to 20 of the layer's coordinate reference, compressed
// under its flags.
void make_square(VL_SHAPE &shape, const VL_LAYERINFO &layer, Lcg &random)
{
  GkShape *made = nullptr;
  if (GkShapeCreate(layer.coordref, &made) != 0)
    fail("shape");
  std::memcpy(&shape.geometry, made, sizeof(GkShape));
  std::free(made);
  const double x = random.next(kExtent - 21), y = random.next(kExtent - 21);
  const double side = 1 + random.next(19);
  const VL_POINT square[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  if (GkShapeGeneratePolygon(5, 1, nullptr, square, nullptr, nullptr, &shape.geometry) != 0 ||
      GksNvelop(&shape.geometry) != 0 || VLS_feature_compress(&shape, layer.eflags) != 0)
    fail("feature");
}

void load(DB_INSTANCE *instance, int32_t features)
{
  DB_STREAM *stream = make_stream(instance, kLayerId);
  if (db_init_insert_feature(stream) != 0 || db_allocate_insert_feature_array(stream) != 0)
    fail(std::string("insert set-up: ") + stream->error.err_msg1);
  next_fid = 0;
  Lcg random;
  for (int32_t i = 0; i < features; ++i) {
    VL_SHAPE shape{};
    make_square(shape, *stream->layer, random);
    stream->sdo.current_shape = &shape;
    int32_t fid = 0;
    const int32_t status = db_buffer_feature(stream, &fid);
    free_shape(shape);
    if (status != 0)
      fail(std::string("buffered insert: ") + stream->error.err_msg1);
  }
  if (db_execute_features(stream) != 0)
    fail(std::string("buffered insert flush: ") + stream->error.err_msg1);
  free_stream(stream);
  const std::string id = std::to_string(kLayerId);
  bench::run_sql(instance, std::string("INSERT INTO ") + kTable + " (ID, SHAPE) SELECT FID, FID FROM F" + id);
  // The planner's statistics, as a loaded layer gets them.
  PGconn *pg = bench::libpq_in_schema_of(login);
  for (const std::string &table : {std::string(kTable), "F" + id, "S" + id}) {
    PGresult *done = PQexec(pg, ("ANALYZE " + table).c_str());
    if (PQresultStatus(done) != PGRES_COMMAND_OK)
      fail("ANALYZE " + table + ": " + PQerrorMessage(pg));
    PQclear(done);
  }
  PQfinish(pg);
}

// The window's two filters: its envelope and its interiors.
struct Window {
  explicit Window(const VL_LAYERINFO &layer)
  {
    const double x = kExtent / 2, y = kExtent / 3;
    GkShape *made = nullptr;
    if (GkShapeCreate(layer.coordref, &made) != 0)
      fail("window");
    std::memcpy(&shape.geometry, made, sizeof(GkShape));
    std::free(made);
    const VL_POINT box[] = {
        {x, y}, {x + kWindow, y}, {x + kWindow, y + kWindow}, {x, y + kWindow}, {x, y}};
    if (GkShapeGeneratePolygon(5, 1, nullptr, box, nullptr, nullptr, &shape.geometry) != 0 ||
        GksNvelop(&shape.geometry) != 0)
      fail("window");
    for (int32_t i = 0; i < 2; ++i) {
      filters[i].filter_type = VL_SHAPE_FILTER;
      filters[i].filter.shape = &shape;
      filters[i].truth = 1;
      std::snprintf(filters[i].column, sizeof filters[i].column, "SHAPE");
      std::snprintf(filters[i].table, sizeof filters[i].table, "%s", kTable);
    }
    filters[0].method = GK_SEARCH_ENVP;
    filters[1].method = GK_SEARCH_II;
    const GkSysEnvelope &e = shape.geometry.envelope;
    envelope[0] = e.minx, envelope[1] = e.miny, envelope[2] = e.maxx, envelope[3] = e.maxy;
  }
  ~Window() { free_shape(shape); }
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;
  VL_SHAPE shape{};
  VL_FILTER filters[2]{};
  int64_t envelope[4];
};

// A stream over the layer's query of ID and SHAPE with the window's
// filters, described and ready to execute.
DB_STREAM *open_search(DB_INSTANCE *instance, Window &window)
{
  DB_STREAM *stream = make_stream(instance, 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  char table[32];
  std::snprintf(table, sizeof table, "%s", kTable);
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_QUERYINFO info{};
  VLS_initialize_queryinfo(&info);
  info.num_columns = 2;
  info.columns = columns;
  info.construct = &construct;
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  int32_t step = DB_stream_init_query_layer(stream, &info, nullptr, nullptr, nullptr);
  if (step == 0)
    step = DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr);
  if (step == 0)
    step = DB_stream_set_spatial_constraints(stream, 2, window.filters, window.envelope, 0);
  if (step != 0)
    fail("layer search: " + std::to_string(step) + " " + stream->error.err_msg1);
  return stream;
}

// Executes the stream's search and fetches every row; the rows found and
// the sum of their ids.
int64_t run_search(DB_STREAM *stream, int32_t *rows)
{
  if (int32_t step = DB_stream_execute_query(stream, 0, 0, nullptr, nullptr); step != 0)
    fail("layer search: " + std::to_string(step) + " " + stream->error.err_msg1);
  int32_t id_value = 0;
  VL_SHAPE shape{};
  void *values[] = {&id_value, &shape};
  int16_t indicators[2] = {};
  int32_t status = 0;
  int64_t ids = 0;
  *rows = 0;
  for (;;) {
    int16_t shape_indicator = 0;
    int32_t row_id = 0;
    status = DB_stream_fetch_row(stream, 0, values, indicators, &shape_indicator, &row_id);
    if (status != 0)
      break;
    ++*rows;
    ids += id_value;
  }
  if (status != -4)
    fail(std::string("layer fetch: ") + stream->error.err_msg1);
  VLS_comp_feature_free(&shape);
  return ids;
}

struct Outcome {
  int32_t rows = 0;
  int64_t ids = 0;
};

// The same window searched `count` times by one stream.
double repeated_searches(DB_INSTANCE *instance, Window &window, int32_t count, Outcome &outcome)
{
  DB_STREAM *stream = open_search(instance, window);
  const auto start = Clock::now();
  for (int32_t i = 0; i < count; ++i)
    outcome.ids = run_search(stream, &outcome.rows);
  const double elapsed = seconds_since(start);
  DB_stream_free(stream);
  std::free(stream);
  return elapsed;
}

// One statement on the session, so that the cursors the last query left
// are closed by a round trip inside what is being recorded.
void settle(DB_INSTANCE *instance)
{
  bench::run_sql(instance, std::string("UPDATE ") + kTable + " SET ID = ID WHERE ID = -1");
}

double median(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmcursor-cache-bench");
  const int32_t features = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (argc < 2 || features < 1000)
    fail("usage: vlmcursor-cache-bench USER [features >= 1000], the administrator's and the "
         "login's passwords on standard input");
  login = argv[1];
  DB_INSTANCE *admin = bench::log_in_from_stdin(nullptr);
  std::string password = bench::read_password("the login's");
  DB_INSTANCE_INIT init{};
  init.layer_get_fid_range = fid_range;
  DB_INSTANCE *cached = bench::log_in(login, password, init);
  if (db_layers_cache_create(cached, 4) != 0)
    fail("layers cache");
  const std::string srid = std::to_string(kSrid);
  drop_layer(admin, cached);
  bench::run_sql(admin, "DELETE FROM VLM.SPATIAL_REFERENCES WHERE SRID = " + srid);
  bench::run_sql(admin, "INSERT INTO VLM.SPATIAL_REFERENCES (srid, falsex, falsey, xyunits, "
                        "falsez, zunits, falsem, munits, object_flags, srtext) VALUES (" +
                            srid + ", 0, 0, 1000, 0, 1, 0, 1, 0, 'UNKNOWN')");
  make_layer(admin, cached);
  load(cached, features);
  // The connection that keeps no cursors, opened once the layer is made:
  // its open transaction would hold the drop up.
  DB_INSTANCE *anew = bench::log_in(login, password, init);
  bench::wipe(password);
  anew->cursor_cache.max_cursors = 0;
  if (db_layers_cache_create(anew, 4) != 0)
    fail("layers cache");

  DB_STREAM *probe = make_stream(cached, kLayerId);
  Window window(*probe->layer);
  free_stream(probe);

  // Both connections warmed; the cached run recorded once its statements
  // are kept, the session left with no cursor open.
  Outcome cached_rows, anew_rows, recorded_rows;
  repeated_searches(cached, window, kRepeats, cached_rows);
  repeated_searches(anew, window, kRepeats, anew_rows);
  settle(cached);
  bench::libpq_record_start();
  repeated_searches(cached, window, kRepeats, recorded_rows);
  settle(cached);
  bench::libpq_record_stop();

  std::vector<double> cached_times, anew_times, floor_times;
  bench::LibpqReplay replay;
  for (int32_t round = 0; round < kRounds; ++round) {
    cached_times.push_back(repeated_searches(cached, window, kRepeats, cached_rows));
    anew_times.push_back(repeated_searches(anew, window, kRepeats, anew_rows));
    settle(cached); // the session as the record found it
    const auto start = Clock::now();
    replay = bench::libpq_replay();
    floor_times.push_back(seconds_since(start));
    if (replay.errors)
      fail("the playback answered " + std::to_string(replay.errors) +
           " errors, the first: " + replay.first_error);
  }
  if (anew_rows.rows != cached_rows.rows || anew_rows.ids != cached_rows.ids ||
      recorded_rows.ids != cached_rows.ids)
    fail("the cached and uncached queries found different rows");
  const double cached_time = median(cached_times), anew_time = median(anew_times);
  const double floor_time = median(floor_times);
  std::printf("features: %d, %d queries of %d rows\n", features, kRepeats, cached_rows.rows);
  std::printf("cursor cache: prepared anew %.4f s, cached %.4f s  speed-up %.2f (goal 1.5)\n",
              anew_time, cached_time, anew_time / cached_time);
  std::printf("floor: the cached path's %d libpq calls (%.1f a query) sent bare %.4f s  "
              "floor/prepared anew %.2f, best speed-up %.2f\n",
              replay.calls, static_cast<double>(replay.calls) / kRepeats, floor_time,
              floor_time / anew_time, anew_time / floor_time);

  DB_instance_close(anew);
  drop_layer(admin, cached);
  bench::run_sql(admin, "DELETE FROM VLM.SPATIAL_REFERENCES WHERE SRID = " + srid);
  DB_instance_close(cached);
  DB_instance_close(admin);
  return 0;
}
