#include "grid_layer_fixture.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/feature_writes.h"
#include "layers/storage/layer_tables.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/layer_query/query_setup.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"
#include "vlm_dbquery.h"

namespace bench::grid
{
namespace
{

const char *login = nullptr;
int32_t next_fid = 0;

// A point, or a square of side 1 to 20, of the layer's coordinate
// reference, compressed under its flags.
void make_feature(VL_SHAPE &shape, const VL_LAYERINFO &layer, Lcg &random)
{
  GkShape *made = nullptr;
  if (GkShapeCreate(layer.coordref, &made) != 0)
    fail("shape");
  std::memcpy(&shape.geometry, made, sizeof(GkShape));
  std::free(made);
  const double x = random.next(kExtent - 21), y = random.next(kExtent - 21);
  GK_ERROR_CODE status;
  if (layer.eflags & kPointKind) {
    const VL_POINT point{x, y};
    status = GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape.geometry);
  } else {
    const double side = 1 + random.next(19);
    const VL_POINT square[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    status = GkShapeGeneratePolygon(5, 1, nullptr, square, nullptr, nullptr, &shape.geometry);
  }
  if (status != 0 || GksNvelop(&shape.geometry) != 0 ||
      VLS_feature_compress(&shape, layer.eflags) != 0) {
    fail("feature");
  }
}

} // namespace

void set_login(const char *user)
{
  login = user;
}

int32_t fid_range(void *, int32_t, int32_t count)
{
  const int32_t first = next_fid + 1;
  next_fid += count;
  return first;
}

double Lcg::next(double range)
{
  state = state * 1103515245u + 12345u;
  return static_cast<double>((state >> 8) % 1000000) / 1000000.0 * range;
}

void make_spatial_reference(DB_INSTANCE *admin, int32_t srid)
{
  drop_spatial_reference(admin, srid);
  run_sql(admin, "INSERT INTO VLM.SPATIAL_REFERENCES (srid, falsex, falsey, xyunits, falsez, "
                 "zunits, falsem, munits, object_flags, srtext) VALUES (" +
                     std::to_string(srid) + ", 0, 0, 1000, 0, 1, 0, 1, 0, 'UNKNOWN')");
}

void drop_spatial_reference(DB_INSTANCE *admin, int32_t srid)
{
  run_sql(admin, "DELETE FROM VLM.SPATIAL_REFERENCES WHERE SRID = " + std::to_string(srid));
}

void drop_layer(DB_INSTANCE *admin, DB_INSTANCE *instance, const GridLayer &layer)
{
  const std::string id = std::to_string(layer.id);
  for (const std::string &table : {std::string(layer.table), "F" + id, "S" + id})
    drop_table(instance, table);
  run_sql(admin, "DELETE FROM VLM.LAYERS WHERE LAYER_ID = " + id);
}

void make_layer(DB_INSTANCE *admin, DB_INSTANCE *instance, const GridLayer &layer)
{
  drop_layer(admin, instance, layer);
  const std::string id = std::to_string(layer.id);
  run_sql(admin, "INSERT INTO VLM.LAYERS (layer_id, owner, table_name, spatial_column, "
                 "eflags, layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, "
                 "cdate, srid, base_layer_id) VALUES (" +
                     id + ", '" + login + "', '" + layer.table + "', 'SHAPE', " +
                     std::to_string(DB_LAYER_STORAGE_BINARY | layer.kind) +
                     ", 0, 100, 0, 0, 0, 0, 10000, 10000, 1000, " + std::to_string(layer.srid) +
                     ", 0)");
  run_sql(instance, std::string("CREATE TABLE ") + layer.table + " (ID NUMBER(10), SHAPE INTEGER)");
  if (DB_layer_create_tables(instance, layer.id, layer.table, 0, 0, 0, "") != 0)
    fail(std::string("layer tables of ") + layer.table);
  run_sql(instance, "CREATE INDEX A" + id + "_IX1 ON " + layer.table + " (SHAPE)");
}

void load(DB_INSTANCE *instance, const GridLayer &layer, int32_t features)
{
  DB_STREAM *stream = make_stream(instance, layer.id);
  if (db_init_insert_feature(stream) != 0 || db_allocate_insert_feature_array(stream) != 0)
    fail(std::string("insert set-up: ") + stream->error.err_msg1);
  next_fid = 0;
  Lcg random;
  for (int32_t i = 0; i < features; ++i) {
    VL_SHAPE shape{};
    make_feature(shape, *stream->layer, random);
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
  const std::string id = std::to_string(layer.id);
  run_sql(instance, std::string("INSERT INTO ") + layer.table +
                        " (ID, SHAPE) SELECT FID, FID FROM F" + id);
  // The planner's statistics, as a loaded layer gets them.
  PGconn *pg = libpq_in_schema_of(login);
  for (const std::string &table : {std::string(layer.table), "F" + id, "S" + id}) {
    PGresult *done = PQexec(pg, ("ANALYZE " + table).c_str());
    if (PQresultStatus(done) != PGRES_COMMAND_OK)
      fail("ANALYZE " + table + ": " + PQerrorMessage(pg));
    PQclear(done);
  }
  PQfinish(pg);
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

Window::Window(const VL_LAYERINFO &layer, double size, const char *table)
{
  const double x = kExtent / 2, y = kExtent / 3;
  GkShape *made = nullptr;
  if (GkShapeCreate(layer.coordref, &made) != 0)
    fail("window");
  std::memcpy(&shape.geometry, made, sizeof(GkShape));
  std::free(made);
  const VL_POINT box[] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
  if (GkShapeGeneratePolygon(5, 1, nullptr, box, nullptr, nullptr, &shape.geometry) != 0 ||
      GksNvelop(&shape.geometry) != 0) {
    fail("window");
  }
  for (VL_FILTER &f : filters) {
    f.filter_type = VL_SHAPE_FILTER;
    f.filter.shape = &shape;
    f.truth = 1;
    std::snprintf(f.column, sizeof f.column, "SHAPE");
    std::snprintf(f.table, sizeof f.table, "%s", table);
  }
  filters[0].method = GK_SEARCH_ENVP;
  filters[1].method = GK_SEARCH_II;
  const GkSysEnvelope &e = shape.geometry.envelope;
  envelope[0] = e.minx, envelope[1] = e.miny, envelope[2] = e.maxx, envelope[3] = e.maxy;
  postgis = "postgis.ST_MakeEnvelope(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
            std::to_string(x + size) + ", " + std::to_string(y + size) + ")";
}

Window::~Window()
{
  free_shape(shape);
}

DB_STREAM *open_search(DB_INSTANCE *instance, const char *table_name, Window &window)
{
  DB_STREAM *stream = make_stream(instance, 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  char table[32];
  std::snprintf(table, sizeof table, "%s", table_name);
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

SearchRows run_search(DB_STREAM *stream)
{
  if (int32_t step = DB_stream_execute_query(stream, 0, 0, nullptr, nullptr); step != 0)
    fail("layer search: " + std::to_string(step) + " " + stream->error.err_msg1);
  int32_t id_value = 0;
  VL_SHAPE shape{};
  void *values[] = {&id_value, &shape};
  int16_t indicators[2] = {};
  int32_t status = 0;
  SearchRows found;
  for (;;) {
    int16_t shape_indicator = 0;
    int32_t row_id = 0;
    status = DB_stream_fetch_row(stream, 0, values, indicators, &shape_indicator, &row_id);
    if (status != 0)
      break;
    ++found.rows;
    found.ids += id_value;
  }
  if (status != -4)
    fail(std::string("layer fetch: ") + stream->error.err_msg1);
  VLS_comp_feature_free(&shape);
  return found;
}

double repeated_searches(DB_INSTANCE *instance, const char *table, Window &window, int32_t count,
                         SearchRows &rows)
{
  DB_STREAM *stream = open_search(instance, table, window);
  const auto start = Clock::now();
  for (int32_t i = 0; i < count; ++i)
    rows = run_search(stream);
  const double elapsed = seconds_since(start);
  DB_stream_free(stream);
  std::free(stream);
  return elapsed;
}

double median(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace bench::grid
