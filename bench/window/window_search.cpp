#include "window_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <endian.h>

#include "bench_login.h"
#include "square_layer.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"

namespace window_bench
{
namespace
{

using bench::fail;

constexpr int32_t kEnvelopeSearch = 0;    // the filter's envelopes meet the row's
constexpr int16_t kIndexWhenPossible = 2; // search order

std::string stream_failure(VL_STREAM *stream, const char *what, VL_ERROR_CODE status)
{
  VL_ERROR error{};
  VL_stream_get_ext_error(stream, &error);
  return std::string(what) + ": " + std::to_string(status) + " " + error.err_msg1 + " " +
         error.err_msg2;
}

} // namespace

std::vector<Window> make_windows(int32_t features, int32_t rows, int32_t count, uint32_t seed)
{
  // A square of side s meets a window of side w when its corner lies in a
  // square of side w + s: rows = density * E[(w + s)^2].
  const double area = rows * kExtent * kExtent / features;
  const double side = std::max(
      1.0, -kMeanSide + std::sqrt(kMeanSide * kMeanSide - kMeanSquaredSide + area));
  const double whole = std::floor(side);
  std::vector<Window> windows;
  uint64_t state = seed;
  for (int32_t i = 0; i < count; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double room = kExtent - whole - 1;
    const double x = std::floor(static_cast<double>(state >> 33) / (1ULL << 31) * room) + 0.5;
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double y = std::floor(static_cast<double>(state >> 33) / (1ULL << 31) * room) + 0.5;
    windows.push_back({x, y, x + whole, y + whole});
  }
  return windows;
}

WorkerWindows::WorkerWindows(VL_CONNECTION *connection, std::string table)
    : connection_(connection), table_(std::move(table))
{
  if (VL_coordref_create(&coordref_) != 0 || VL_coordref_set_xy(coordref_, 0, 0, 1000) != 0 ||
      VL_shape_create(coordref_, &window_shape_) != 0 ||
      VL_shape_create(coordref_, &row_shape_) != 0 || VL_stream_create(connection_, &stream_) != 0)
    fail("no stream for the windows");
}

WorkerWindows::~WorkerWindows()
{
  VL_stream_free(stream_);
  VL_shape_free(row_shape_);
  VL_shape_free(window_shape_);
  VL_coordref_free(coordref_);
}

WindowRows WorkerWindows::search(const Window &window, bool shapes)
{
  char id[] = "ID", shape[] = "SHAPE";
  char *columns[] = {id, shape};
  char *tables[] = {table_.data()};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  const VL_ENVELOPE envelope{window.minx, window.miny, window.maxx, window.maxy};
  VL_FILTER filter{};
  std::snprintf(filter.table, sizeof filter.table, "%s", table_.c_str());
  std::snprintf(filter.column, sizeof filter.column, "%s", "SHAPE");
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = window_shape_;
  filter.method = kEnvelopeSearch;
  filter.truth = 1;
  VL_ERROR_CODE status = VL_shape_generate_rectangle(&envelope, window_shape_);
  if (status == 0)
    status = VL_stream_query(stream_, shapes ? 2 : 1, columns, &construct);
  if (status == 0)
    status = VL_stream_set_spatial_constraints(stream_, kIndexWhenPossible, 0, 1, &filter);
  if (status == 0)
    status = VL_stream_execute(stream_);
  if (status != 0)
    fail(stream_failure(stream_, "the window's query", status));
  WindowRows read;
  while ((status = VL_stream_fetch(stream_)) == 0) {
    int32_t value = 0;
    status = VL_stream_get_integer(stream_, 1, &value);
    if (status == 0 && shapes)
      status = VL_stream_get_shape(stream_, 2, row_shape_);
    if (status != 0)
      fail(stream_failure(stream_, "a row of the window", status));
    ++read.rows;
    read.ids += value;
  }
  if (status != VL_FINISHED)
    fail(stream_failure(stream_, "the window's fetch", status));
  if ((status = VL_stream_close(stream_, 1)) != 0)
    fail(stream_failure(stream_, "the window's close", status));
  return read;
}

PostgisWindows::PostgisWindows(PGconn *pg, const std::string &table)
    : pg_(pg), ids_(table + "_ids"), shapes_(table + "_shapes")
{
  const std::string where =
      " FROM " + table + " WHERE geom OPERATOR(postgis.&&) postgis.ST_MakeEnvelope($1, $2, $3, $4)";
  for (const auto &[name, columns] : {std::pair{ids_, "id"}, std::pair{shapes_, "id, geom"}}) {
    PGresult *result =
        PQprepare(pg_, name.c_str(), ("SELECT " + std::string(columns) + where).c_str(), 4, nullptr);
    const bool prepared = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!prepared)
      fail(std::string("libpq: ") + PQerrorMessage(pg_));
  }
}

WindowRows PostgisWindows::search(const Window &window, bool shapes)
{
  const std::string corners[4] = {std::to_string(window.minx), std::to_string(window.miny),
                                  std::to_string(window.maxx), std::to_string(window.maxy)};
  const char *values[4] = {corners[0].c_str(), corners[1].c_str(), corners[2].c_str(),
                           corners[3].c_str()};
  PGresult *result = PQexecPrepared(pg_, (shapes ? shapes_ : ids_).c_str(), 4, values, nullptr,
                                    nullptr, 1);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("libpq window: ") + PQerrorMessage(pg_));
  WindowRows read;
  int64_t bytes = 0;
  for (int row = 0; row < PQntuples(result); ++row) {
    uint32_t id = 0;
    std::memcpy(&id, PQgetvalue(result, row, 0), sizeof id);
    read.ids += static_cast<int32_t>(be32toh(id));
    if (shapes)
      bytes += PQgetlength(result, row, 1);
    ++read.rows;
  }
  PQclear(result);
  if (shapes && bytes == 0 && read.rows > 0)
    fail("libpq window: the shapes are empty");
  return read;
}

} // namespace window_bench
