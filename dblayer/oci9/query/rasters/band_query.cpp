// The band query: one statement per fetch array reads the band records of
// every raster its rows reference; each row takes its band list.
#include "query/rasters/band_query.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "query/query_fetch.h"
#include "tables/rasters/band_rows.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kFirstCapacity = 4;

std::string rid_bind(int32_t n)
{
  return ":rid" + std::to_string(n);
}

// Room for one more band record in the value. 0 or -12.
int32_t grow(VL_ROW_RASTER *raster)
{
  if (raster->num_bands < raster->band_capacity)
    return 0;
  const int32_t capacity = std::max(kFirstCapacity, raster->band_capacity * 2);
  auto *bands = static_cast<VL_RASBANDINFO *>(
      std::realloc(raster->band_capacity >= 1 ? raster->bands : nullptr,
                   static_cast<size_t>(capacity) * sizeof(VL_RASBANDINFO)));
  if (!bands)
    return -12;
  raster->bands = bands;
  raster->band_capacity = capacity;
  return 0;
}

} // namespace

DB_BAND_QUERY::DB_BAND_QUERY() = default;
DB_BAND_QUERY::~DB_BAND_QUERY() = default;

std::string db_make_band_query(const std::string &band_table, int32_t rid_count)
{
  std::string text = std::string("SELECT /*+ NO_EXPAND */ ") + DB_BAND_SELECT_LIST + " FROM " +
                     band_table + " WHERE raster_id IN (";
  for (int32_t n = 1; n <= rid_count; ++n) {
    if (n > 1)
      text += ",";
    text += rid_bind(n);
  }
  return text + ") ORDER BY raster_id, sequence_nbr";
}

int32_t db_prepare_band_query(DB_STREAM *stream, DB_BAND_QUERY *query, int32_t rid_count)
{
  query->statement.reset();
  query->rastercolumn_id = 0;
  if (rid_count < 1)
    return -66;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(stream->instance, stream->raster_column_id, &names);
      status != 0)
    return status;
  auto statement =
      std::unique_ptr<RasterStatement>(new (std::nothrow) RasterStatement(stream->instance));
  if (!statement)
    return -12;
  query->rids.assign(static_cast<size_t>(rid_count), 0);
  if (int32_t status = statement->prepare(db_make_band_query(names.band, rid_count), rid_count,
                                          DB_BAND_COLUMNS, stream);
      status != 0)
    return status;
  for (int32_t n = 1; n <= rid_count; ++n) {
    if (statement->bind(rid_bind(n).c_str(), &query->rids[static_cast<size_t>(n - 1)]) != 0) {
      db_stream_err(stream, statement->error());
      return -51;
    }
  }
  if (db_band_define(*statement, &query->row, &query->name_indicator) != 0) {
    db_stream_err(stream, statement->error());
    return -51;
  }
  query->statement = std::move(statement);
  query->rastercolumn_id = stream->raster_column_id;
  return 0;
}

int32_t db_row_raster_bands(DB_STREAM *stream, int32_t raster_id, VL_ROW_RASTER *raster)
{
  raster->num_bands = 0;
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (raster_id < 1 || !fetch || !fetch->band_query || fetch->current < 0 ||
      fetch->current >= static_cast<int32_t>(fetch->band_query->band_lists.size()))
    return 0;
  for (const VL_RASBANDINFO &band : fetch->band_query->band_lists[fetch->current]) {
    if (int32_t grown = grow(raster); grown != 0)
      return grown;
    raster->bands[raster->num_bands++] = band;
  }
  return 0;
}

void db_band_query_forget(DB_BAND_QUERY *query)
{
  if (query) {
    query->bands.clear();
    for (std::vector<VL_RASBANDINFO> &list : query->band_lists)
      list.clear();
  }
}

void db_band_query_free(DB_BAND_QUERY *query)
{
  delete query;
}
