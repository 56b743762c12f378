// vlmfeatures-bench: features of 20 points of a binary layer, 100,000 by
// default, written and read in one run on one login: (a) buffered inserts
// through the layer storage (array size 250) against the same rows sent by
// libpq as multi-row INSERTs of 250 rows; (b) the features fetched through
// the feature fetch arrays (n = 250, id lists of 250) against a libpq
// cursor fetching the same columns 250 rows at a time (the best of three
// rounds each, taking turns). Prints the times and the ratios to the
// baselines (goal: within 2), and the floor the feature query itself sets:
// its text run once per id list through libpq.
//
// Usage: vlmfeatures-bench USER [rows], the login's password on standard
// input; connects through the libpq environment (eval "$(scripts/pg-cluster
// env)"). The bench makes and drops its own feature table F990.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/feature_writes.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int32_t kArraySize = 250;
constexpr int32_t kLayerId = 990;
constexpr int32_t kLine = 0x4;
constexpr int32_t kShapes = 100; // distinct shapes, used in turn
constexpr int32_t kFetchRounds = 3;
const char *const kColumns = "fid,numofpts,entity,eminx,eminy,emaxx,emaxy,eminz,emaxz,"
                             "min_measure,max_measure,area,len,points";

int32_t next_fid = 0;

int32_t fid_range(void *, int32_t, int32_t count)
{
  const int32_t first = next_fid + 1;
  next_fid += count;
  return first;
}

struct Layer {
  Layer()
  {
    if (GkCoordRefCreate(&info.coordref) != 0 || GkCoordRefSetXY(info.coordref, 0, 0, 1000) != 0)
      fail("coordinate reference");
    info.layer_id = kLayerId;
    info.eflags = DB_LAYER_STORAGE_BINARY | kLine | DB_LAYER_NO_SPATIAL_INDEX;
  }
  ~Layer() { GkCoordRefFree(info.coordref); }
  VL_LAYERINFO info{};
};

// Lines of 20 points, compressed under the layer's flags.
std::vector<VL_SHAPE> make_shapes(const Layer &layer)
{
  std::vector<VL_SHAPE> shapes(kShapes);
  for (int32_t s = 0; s < kShapes; ++s) {
    GkShape *made = nullptr;
    if (GkShapeCreate(layer.info.coordref, &made) != 0)
      fail("shape");
    std::memcpy(&shapes[s].geometry, made, sizeof(GkShape));
    std::free(made);
    std::vector<VL_POINT> points;
    for (int32_t i = 0; i < 20; ++i)
      points.push_back({100.0 * s + 3 * i, 10.0 + (i % 4) * 7});
    if (GkShapeGenerateLine(20, 1, nullptr, points.data(), nullptr, nullptr,
                            &shapes[s].geometry) != 0 ||
        VLS_feature_compress(&shapes[s], layer.info.eflags) != 0) {
      fail("line");
    }
  }
  return shapes;
}

void free_shapes(std::vector<VL_SHAPE> &shapes)
{
  for (VL_SHAPE &shape : shapes) {
    VL_COORDREF *coordref = shape.geometry.coordRef;
    VLS_comp_feature_free(&shape);
    GkCoordRefFree(coordref);
  }
}

void make_table(DB_INSTANCE *instance)
{
  bench::drop_table(instance, "F990");
  bench::run_sql(instance,
                 "CREATE TABLE F990 (fid INTEGER NOT NULL, numofpts INTEGER NOT NULL, entity "
                 "SMALLINT NOT NULL, eminx FLOAT(64) NOT NULL, eminy FLOAT(64) NOT NULL, emaxx "
                 "FLOAT(64) NOT NULL, emaxy FLOAT(64) NOT NULL, eminz FLOAT(64) NULL, emaxz "
                 "FLOAT(64) NULL, min_measure FLOAT(64) NULL, max_measure FLOAT(64) NULL, area "
                 "FLOAT(64) NOT NULL, len FLOAT(64) NOT NULL, points LONG RAW NULL)");
  bench::run_sql(instance, "CREATE UNIQUE INDEX F990_UK1 ON F990 (FID)");
}

DB_STREAM *make_stream(DB_INSTANCE *instance, const char *user, Layer &layer)
{
  VL_STREAM_SPEC spec{};
  spec.max_array_size = kArraySize;
  spec.shape_point_bytes = kArraySize * 256;
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "bench", spec) != 0)
    fail("stream");
  stream->layer = &layer.info;
  return stream;
}

void free_stream(DB_STREAM *stream)
{
  stream->layer = nullptr;
  DB_stream_free(stream);
  std::free(stream);
}

double stream_inserts(DB_INSTANCE *instance, const char *user, Layer &layer,
                      std::vector<VL_SHAPE> &shapes, int32_t rows)
{
  DB_STREAM *stream = make_stream(instance, user, layer);
  if (db_init_insert_feature(stream) != 0 || db_allocate_insert_feature_array(stream) != 0)
    fail(std::string("insert set-up: ") + stream->error.err_msg1);
  next_fid = 0;
  const auto start = Clock::now();
  for (int32_t i = 0; i < rows; ++i) {
    stream->sdo.current_shape = &shapes[i % kShapes];
    int32_t fid = 0;
    if (db_buffer_feature(stream, &fid) != 0)
      fail(std::string("buffered insert: ") + stream->error.err_msg1);
  }
  if (db_execute_features(stream) != 0 || db_transaction_commit(instance) != 0)
    fail(std::string("buffered insert flush: ") + stream->error.err_msg1);
  const double seconds = seconds_since(start);
  free_stream(stream);
  return seconds;
}

// The same rows as multi-row INSERTs of 250 rows, numbers as text, the
// points in binary.
double libpq_inserts(PGconn *pg, std::vector<VL_SHAPE> &shapes, int32_t rows)
{
  std::string sql = std::string("INSERT INTO f990 (") + kColumns + ") VALUES ";
  constexpr int32_t kParams = 14;
  for (int32_t r = 0; r < kArraySize; ++r) {
    sql += r ? ",(" : "(";
    for (int32_t p = 1; p <= kParams; ++p)
      sql += (p > 1 ? ",$" : "$") + std::to_string(r * kParams + p);
    sql += ")";
  }
  PGresult *prepared = PQprepare(pg, "insert_batch", sql.c_str(), 0, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);
  std::vector<std::string> text(static_cast<size_t>(kArraySize) * kParams);
  std::vector<const char *> values(text.size());
  std::vector<int> lengths(text.size()), formats(text.size());
  const auto start = Clock::now();
  PQclear(PQexec(pg, "BEGIN"));
  for (int32_t first = 0; first < rows; first += kArraySize) {
    for (int32_t r = 0; r < kArraySize; ++r) {
      const int32_t i = first + r < rows ? first + r : rows - 1; // a short last batch repeats
      const VL_SHAPE &shape = shapes[i % kShapes];
      const GkShape &g = shape.geometry;
      const size_t at = static_cast<size_t>(r) * kParams;
      const double numbers[] = {static_cast<double>(i + 1), static_cast<double>(g.numPoints),
                                static_cast<double>(g.kind), g.envelope.minx / 1000.0,
                                g.envelope.miny / 1000.0, g.envelope.maxx / 1000.0,
                                g.envelope.maxy / 1000.0, 0, 0, 0, 0, g.area, g.length};
      for (size_t k = 0; k < 13; ++k) {
        // fid, numofpts and entity are integer columns
        text[at + k] = k < 3 ? std::to_string(static_cast<int64_t>(numbers[k]))
                             : std::to_string(numbers[k]);
        values[at + k] = text[at + k].c_str();
        formats[at + k] = 0;
      }
      values[at + 13] = reinterpret_cast<const char *>(shape.compressed);
      lengths[at + 13] = VLS_get_compressed_buffer_size(&shape);
      formats[at + 13] = 1;
    }
    PGresult *done = PQexecPrepared(pg, "insert_batch", kArraySize * kParams, values.data(),
                                    lengths.data(), formats.data(), 0);
    if (PQresultStatus(done) != PGRES_COMMAND_OK)
      fail(std::string("libpq insert: ") + PQerrorMessage(pg));
    PQclear(done);
  }
  PQclear(PQexec(pg, "COMMIT"));
  return seconds_since(start);
}

// Every feature through the fetch arrays: business batches of 250 ids,
// each id list executed and its rows copied into the shape record.
double stream_fetch(DB_INSTANCE *instance, const char *user, Layer &layer, int32_t rows,
                    int64_t *bytes)
{
  DB_STREAM *stream = make_stream(instance, user, layer);
  stream->query_plan = DB_PLAN_SEPARATE;
  if (db_init_feature_array(stream, 0) != 0)
    fail("fetch arrays");
  DB_FEATURE_FETCH *f = db_feature_fetch(stream);
  *bytes = 0;
  int32_t fetched = 0;
  const auto start = Clock::now();
  for (int32_t first = 1; first <= rows; first += kArraySize) {
    f->sort_list.clear();
    for (int32_t fid = first; fid <= rows && fid < first + kArraySize; ++fid)
      f->sort_list.push_back({fid, fid - first});
    f->business_row = 0;
    if (db_exec_feat_array_query(stream) != 0)
      fail(std::string("feature query: ") + stream->error.err_msg1);
    int16_t state = 0;
    int32_t status = 0;
    while ((status = db_fetch_feature_row(stream, &state)) == 0) {
      *bytes += VLS_get_compressed_buffer_size(&f->shape);
      ++fetched;
    }
    if (status != -4)
      fail(std::string("feature fetch: ") + stream->error.err_msg1);
  }
  const double seconds = seconds_since(start);
  if (fetched != rows)
    fail("fetched " + std::to_string(fetched) + " features");
  free_stream(stream);
  return seconds;
}

// Copies the points column of a batch's rows, as the layer copies them out
// of its fetch arrays; the rows of the batch.
int copy_points(const PGresult *batch, std::vector<uint8_t> &copy, int64_t *bytes)
{
  const int n = PQntuples(batch);
  for (int r = 0; r < n; ++r) {
    const int length = PQgetlength(batch, r, 3);
    copy.assign(PQgetvalue(batch, r, 3), PQgetvalue(batch, r, 3) + length);
    *bytes += length;
  }
  return n;
}

// The same columns through a libpq cursor, 250 rows a fetch, the points
// copied out as the stream copies them.
double libpq_fetch(PGconn *pg, int32_t rows, int64_t *bytes)
{
  std::vector<uint8_t> copy;
  *bytes = 0;
  int32_t fetched = 0;
  const auto start = Clock::now();
  PQclear(PQexec(pg, "BEGIN"));
  PGresult *declared = PQexec(
      pg, "DECLARE features BINARY CURSOR FOR SELECT fid,numofpts,entity,points,ctid FROM f990 "
          "ORDER BY fid");
  if (PQresultStatus(declared) != PGRES_COMMAND_OK)
    fail(std::string("libpq cursor: ") + PQerrorMessage(pg));
  PQclear(declared);
  for (;;) {
    PGresult *batch = PQexec(pg, "FETCH 250 FROM features");
    if (PQresultStatus(batch) != PGRES_TUPLES_OK)
      fail(std::string("libpq fetch: ") + PQerrorMessage(pg));
    const int n = copy_points(batch, copy, bytes);
    fetched += n;
    PQclear(batch);
    if (n == 0)
      break;
  }
  PQclear(PQexec(pg, "CLOSE features"));
  PQclear(PQexec(pg, "COMMIT"));
  const double seconds = seconds_since(start);
  if (fetched != rows)
    fail("libpq fetched " + std::to_string(fetched) + " rows");
  return seconds;
}

// The floor the feature query itself sets: its text for each id list of
// 250, prepared once and executed once a batch (one round trip, rows in
// binary), through libpq with nothing around it.
double libpq_id_lists(PGconn *pg, int32_t rows, int64_t *bytes)
{
  std::string sql = "SELECT /*+ INDEX(F_ F990_UK1) */ F_.fid,F_.numofpts,F_.entity,F_.points,"
                    "F_.rowid AS \"ROWID\" FROM F990 F_ WHERE F_.FID IN (";
  for (int32_t i = 1; i <= kArraySize; ++i)
    sql += (i > 1 ? ",$" : "$") + std::to_string(i);
  sql += ") ORDER BY F_.FID";
  PGresult *prepared = PQprepare(pg, "id_list", sql.c_str(), 0, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);
  std::vector<std::string> ids(kArraySize);
  std::vector<const char *> values(kArraySize);
  std::vector<uint8_t> copy;
  *bytes = 0;
  int32_t fetched = 0;
  const auto start = Clock::now();
  PQclear(PQexec(pg, "BEGIN"));
  for (int32_t first = 1; first <= rows; first += kArraySize) {
    for (int32_t i = 0; i < kArraySize; ++i) {
      ids[i] = std::to_string(first + kArraySize - 1 - i); // the layer binds them descending
      values[i] = ids[i].c_str();
    }
    PGresult *batch =
        PQexecPrepared(pg, "id_list", kArraySize, values.data(), nullptr, nullptr, 1);
    if (PQresultStatus(batch) != PGRES_TUPLES_OK)
      fail(std::string("libpq id list: ") + PQerrorMessage(pg));
    const int n = copy_points(batch, copy, bytes);
    fetched += n;
    PQclear(batch);
  }
  PQclear(PQexec(pg, "COMMIT"));
  const double seconds = seconds_since(start);
  PQclear(PQexec(pg, "DEALLOCATE id_list"));
  if (fetched != rows)
    fail("libpq id lists fetched " + std::to_string(fetched) + " rows");
  return seconds;
}

void check_count(DB_INSTANCE *instance, int32_t rows, const char *way)
{
  uint32_t count = 0;
  if (db_select_uint32(instance, "SELECT COUNT(*) FROM F990", &count, nullptr, nullptr) != 0 ||
      count != static_cast<uint32_t>(rows)) {
    fail(std::string(way) + ": the table holds " + std::to_string(count) + " rows");
  }
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmfeatures-bench");
  if (argc < 2)
    fail("usage: vlmfeatures-bench USER [rows], the password on standard input");
  const char *user = argv[1];
  const int32_t rows = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (rows < kArraySize || rows % kArraySize != 0)
    fail("the row count must be a positive multiple of 250");
  DB_INSTANCE_INIT init{};
  init.layer_get_fid_range = fid_range;
  DB_INSTANCE *instance = bench::log_in_from_stdin(user, init);
  PGconn *pg = bench::libpq_in_schema_of(user);
  Layer layer;
  std::vector<VL_SHAPE> shapes = make_shapes(layer);

  make_table(instance);
  const double insert_baseline = libpq_inserts(pg, shapes, rows);
  check_count(instance, rows, "libpq inserts");
  make_table(instance);
  const double inserts = stream_inserts(instance, user, layer, shapes, rows);
  check_count(instance, rows, "buffered inserts");
  // The three reads take turns; each keeps its best round.
  double fetch_baseline = 0, fetches = 0, fetch_floor = 0;
  for (int32_t round = 0; round < kFetchRounds; ++round) {
    int64_t stream_bytes = 0, libpq_bytes = 0, floor_bytes = 0;
    const double baseline = libpq_fetch(pg, rows, &libpq_bytes);
    const double fetched = stream_fetch(instance, user, layer, rows, &stream_bytes);
    const double floor = libpq_id_lists(pg, rows, &floor_bytes);
    if (stream_bytes != libpq_bytes || floor_bytes != libpq_bytes)
      fail("the fetches read different bytes");
    fetch_baseline = round == 0 ? baseline : std::min(fetch_baseline, baseline);
    fetches = round == 0 ? fetched : std::min(fetches, fetched);
    fetch_floor = round == 0 ? floor : std::min(fetch_floor, floor);
  }

  std::printf("features: %d of 20 points\n", rows);
  std::printf("libpq multi-row INSERTs (baseline): %.3f s\n", insert_baseline);
  std::printf("buffered feature inserts:           %.3f s  ratio %.2f (goal 2)\n", inserts,
              inserts / insert_baseline);
  std::printf("libpq cursor, 250 a fetch (baseline): %.3f s\n", fetch_baseline);
  std::printf("feature fetch arrays, n = 250:        %.3f s  ratio %.2f (goal 2)\n", fetches,
              fetches / fetch_baseline);
  std::printf("floor: the id-list query alone, libpq:  %.3f s  ratio %.2f\n", fetch_floor,
              fetch_floor / fetch_baseline);
  free_shapes(shapes);
  bench::drop_table(instance, "F990");
  PQfinish(pg);
  DB_instance_close(instance);
  return 0;
}
