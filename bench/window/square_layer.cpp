#include "square_layer.h"

#include <cstdio>
#include <cstring>
#include <endian.h>

#include "bench_login.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace window_bench
{
namespace
{

using bench::Clock;
using bench::fail;

constexpr int32_t kAreaShapes = 0x10;
constexpr double kGridCell = 300; // about three times the mean square

void run(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK)
    fail(sql + ": " + PQerrorMessage(pg));
}

VL_COORDREF *metres()
{
  VL_COORDREF *coordref = nullptr;
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy(coordref, 0, 0, 1000) != 0)
    fail("no coordinate reference");
  return coordref;
}

std::string failure(VL_CONNECTION *connection, const char *what, VL_ERROR_CODE status)
{
  VL_ERROR error{};
  VL_connection_get_ext_error(connection, &error);
  return std::string(what) + ": " + std::to_string(status) + " " + error.err_msg1 + " " +
         error.err_msg2;
}

void make_layer(VL_CONNECTION *connection, const std::string &table, int32_t count)
{
  static const VL_COLUMN_DEF columns[] = {{"ID", VL_INT32_TYPE, 0, 0, 0, 3}};
  if (VL_ERROR_CODE status = VL_table_create(connection, table.c_str(), 1, columns, nullptr))
    fail(failure(connection, "the layer's table could not be made", status));
  VL_COORDREF *coordref = metres();
  VL_LAYERINFO *layer = nullptr;
  const VL_ENVELOPE extent{0, 0, kExtent, kExtent};
  VL_ERROR_CODE status = VL_layerinfo_create(coordref, &layer);
  if (status == 0)
    status = VL_layerinfo_set_spatial_column(layer, table.c_str(), "SHAPE");
  if (status == 0)
    status = VL_layerinfo_set_shape_types(layer, kAreaShapes);
  if (status == 0)
    status = VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY);
  if (status == 0)
    status = VL_layerinfo_set_grid_sizes(layer, kGridCell, 0, 0);
  if (status == 0)
    status = VL_layerinfo_set_envelope(layer, &extent);
  if (status == 0)
    status = VL_layer_create(connection, layer, count, 5);
  VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
  if (status != 0)
    fail(failure(connection, "the layer could not be made", status));
}

// The square as hexadecimal well-known binary, little-endian.
void append_hex_polygon(std::string &out, const Square &s)
{
  const double x0 = s.minx, y0 = s.miny, x1 = s.minx + s.side, y1 = s.miny + s.side;
  const double ring[10] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
  // Little-endian, a polygon (3) of one ring of five points.
  const uint32_t head[3] = {htole32(3), htole32(1), htole32(5)};
  std::string binary(1, '\1');
  binary.append(reinterpret_cast<const char *>(head), sizeof head);
  for (double value : ring) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits = htole64(bits);
    binary.append(reinterpret_cast<const char *>(&bits), sizeof bits);
  }
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char byte : binary) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
}

} // namespace

std::vector<Square> make_squares(int32_t count)
{
  std::vector<Square> squares;
  squares.reserve(static_cast<size_t>(count));
  uint64_t state = 0x2545F4914F6CDD1DULL;
  const auto next = [&state](uint32_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((state >> 33) % range);
  };
  for (int32_t id = 1; id <= count; ++id) {
    const uint32_t side = 5 + next(196);
    const uint32_t room = static_cast<uint32_t>(kExtent) - side;
    squares.push_back({id, static_cast<double>(next(room)), static_cast<double>(next(room)),
                       static_cast<double>(side)});
  }
  return squares;
}

SquareLayer::SquareLayer(VL_CONNECTION *connection, PGconn *pg, int32_t count)
    : connection_(connection), pg_(pg), table_("WB_SQUARES_" + std::to_string(count)),
      postgis_("wb_pg_squares_" + std::to_string(count)), drop_on_failure_([this] { drop(); })
{
  drop();
  make_layer(connection_, table_, count);
  run(pg_, "CREATE TABLE " + postgis_ + " (id integer PRIMARY KEY, geom postgis.geometry)");
  run(pg_, "CREATE INDEX ON " + postgis_ + " USING GIST (geom)");
}

SquareLayer::~SquareLayer()
{
  drop();
}

void SquareLayer::drop()
{
  VL_table_delete(connection_, table_.c_str()); // the table with its layer
  run(pg_, "DROP TABLE IF EXISTS " + postgis_);
}

double SquareLayer::load_through_worker(const std::vector<Square> &squares)
{
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  VL_COORDREF *coordref = metres();
  VL_SHAPE *shape = nullptr;
  VL_STREAM *stream = nullptr;
  if (VL_shape_create(coordref, &shape) != 0 || VL_stream_create(connection_, &stream) != 0)
    fail("no stream for the load");
  const auto start = Clock::now();
  VL_ERROR_CODE status = VL_stream_insert_table(stream, table_.c_str(), 2, columns);
  if (status == 0)
    status = VL_stream_set_write_mode(stream, 1);
  for (const Square &s : squares) {
    const VL_ENVELOPE square{s.minx, s.miny, s.minx + s.side, s.miny + s.side};
    if (status == 0)
      status = VL_shape_generate_rectangle(&square, shape);
    if (status == 0)
      status = VL_stream_set_integer(stream, 1, &s.id);
    if (status == 0)
      status = VL_stream_set_shape(stream, 2, shape);
    if (status == 0)
      status = VL_stream_execute(stream);
    if (status != 0)
      fail(failure(connection_, ("square " + std::to_string(s.id)).c_str(), status));
  }
  status = VL_stream_flush_buffered_writes(stream);
  if (status == 0)
    status = VL_stream_close(stream, 1);
  const double seconds = bench::seconds_since(start);
  if (status != 0)
    fail(failure(connection_, "the load could not be ended", status));
  VL_stream_free(stream);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
  return seconds;
}

double SquareLayer::copy_into_postgis(const std::vector<Square> &squares)
{
  const auto start = Clock::now();
  PGresult *result = PQexec(pg_, ("COPY " + postgis_ + " (id, geom) FROM STDIN").c_str());
  const bool copying = PQresultStatus(result) == PGRES_COPY_IN;
  PQclear(result);
  if (!copying)
    fail(std::string("COPY: ") + PQerrorMessage(pg_));
  std::string chunk;
  for (const Square &s : squares) {
    chunk += std::to_string(s.id);
    chunk += '\t';
    append_hex_polygon(chunk, s);
    chunk += '\n';
    if (chunk.size() > 60000 || &s == &squares.back()) {
      if (PQputCopyData(pg_, chunk.data(), static_cast<int>(chunk.size())) != 1)
        fail(std::string("COPY: ") + PQerrorMessage(pg_));
      chunk.clear();
    }
  }
  if (PQputCopyEnd(pg_, nullptr) != 1)
    fail(std::string("COPY: ") + PQerrorMessage(pg_));
  result = PQgetResult(pg_);
  const bool copied = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  while ((result = PQgetResult(pg_)) != nullptr)
    PQclear(result);
  if (!copied)
    fail(std::string("COPY: ") + PQerrorMessage(pg_));
  const double seconds = bench::seconds_since(start);
  run(pg_, "ANALYZE " + postgis_);
  return seconds;
}

} // namespace window_bench
