// The band records of a batch's raster rows: the raster sort list, one band
// query for its raster ids, and each row's band list.
#include <algorithm>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/query_fetch.h"
#include "query/rasters/band_query.h"
#include "tables/rasters/band_rows.h"
#include "tables/rasters/raster_statement.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kInvalidSql = 920;

DB_BAND_QUERY *band_query_of(DB_QUERY_FETCH *fetch)
{
  if (!fetch->band_query)
    fetch->band_query = new (std::nothrow) DB_BAND_QUERY;
  return fetch->band_query;
}

// The batch's distinct raster ids bound to the query's slots, the rest 0;
// how many.
int32_t bind_raster_ids(DB_BAND_QUERY *query, int32_t rows)
{
  std::fill(query->rids.begin(), query->rids.end(), 0);
  int32_t used = 0;
  const int32_t slots = static_cast<int32_t>(query->rids.size());
  for (int32_t e = 0; e < rows && used < slots; ++e) {
    const int32_t id = query->sort_list[static_cast<size_t>(e)].id;
    if (id > 0 && (used == 0 || query->rids[static_cast<size_t>(used - 1)] != id))
      query->rids[static_cast<size_t>(used++)] = id;
  }
  return used;
}

} // namespace

int32_t db_build_raster_sortlist(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  DB_BAND_QUERY *query = band_query_of(fetch);
  if (!query)
    return -12;
  const int32_t column = fetch->raster_position;
  db_fill_sort_list(query->sort_list, fetch->array_size,
                    static_cast<const int32_t *>(fetch->values[column]), fetch->indicators[column],
                    fetch->rows_in_array);
  return 0;
}

int32_t db_array_fetch_bands(DB_STREAM *stream)
{
  DB_BAND_QUERY *query = stream->query_fetch->band_query;
  query->bands.clear();
  if (bind_raster_ids(query, stream->query_fetch->rows_in_array) == 0)
    return kNoData;
  RasterStatement &statement = *query->statement;
  int32_t status = statement.execute_and_fetch();
  for (; status == 0; status = statement.fetch()) {
    db_band_fetched(&query->row, query->name_indicator);
    query->row.rastercolumn_id = stream->raster_column_id;
    query->bands.push_back(query->row);
  }
  if (status == kNoData)
    return query->bands.empty() ? kNoData : 0;
  const DB_ORA_ERROR error = statement.error();
  db_stream_err(stream, error);
  query->statement.reset();
  query->rastercolumn_id = 0;
  if (error.code == kInvalidSql) {
    stream->error.vlm_error = -42;
    return -42;
  }
  VLS_print_vlmerr(stream->instance->log, 0, "db_array_fetch_bands Fetch Error (%d)\n", error.code);
  return -51;
}

int32_t db_get_bands(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  DB_BAND_QUERY *query = band_query_of(fetch);
  if (!query)
    return -12;
  // Every batch starts without bands: a row keeps none of an earlier one.
  query->band_lists.resize(static_cast<size_t>(fetch->array_size));
  db_band_query_forget(query);
  if (!query->statement || query->rastercolumn_id != stream->raster_column_id ||
      static_cast<int32_t>(query->rids.size()) != fetch->array_size) {
    if (int32_t status = db_prepare_band_query(stream, query, fetch->array_size); status != 0)
      return status;
  }
  const int32_t status = db_array_fetch_bands(stream);
  if (status == kNoData)
    return 0;
  if (status != 0)
    return status;
  db_group_bands(query->sort_list, fetch->rows_in_array, query->bands, query->band_lists);
  return 0;
}
