// The raster cell of a buffered row, which no raster load follows: the
// raster its band records name, taken only when it is a raster of the
// stream's raster column that no other row holds, so that no two rows
// ever share one raster.
#include "main/server_connection.h"
#include "streams/writes/raster_cell.h"
#include "streams/writes/row_writes.h"
#include "tables/raster_columns.h"
#include "vlm_dbrasters.h"
#include "vlm_dbstream.h"
#include "vlm_dbversions.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kNoRasterNamed = -229;
constexpr VL_ERROR_CODE kRasterHeld = -234;
constexpr VL_ERROR_CODE kNoSuchRow = -235;

// The one raster every band record of the cell names, 0 for none.
int32_t named_raster(const VL_ROW_RASTER &cell, int32_t rastercolumn_id)
{
  if (cell.num_bands < 1 || cell.bands == nullptr)
    return 0;
  const int32_t raster_id = cell.bands[0].raster_id;
  for (int32_t i = 0; i < cell.num_bands; ++i)
    if (cell.bands[i].raster_id != raster_id || cell.bands[i].rastercolumn_id != rastercolumn_id)
      return 0;
  return raster_id > 0 ? raster_id : 0;
}

} // namespace

extern "C" VL_ERROR_CODE S_buffered_raster_cell(Server_Stream *stream, const char *row_column,
                                                int32_t row_id, VL_RASTERATTR *cell, int16_t *index)
{
  *index = raster_cell::loaded_column(stream->row);
  if (*index < 0)
    return 0;
  int32_t rastercolumn_id = 0;
  DB_stream_get_rastercolumn_id(stream->dbms_stream, &rastercolumn_id);
  const auto *value = static_cast<const VL_ROW_RASTER *>(stream->row.values[*index]);
  const int32_t raster_id = value ? named_raster(*value, rastercolumn_id) : 0;
  if (raster_id == 0)
    return kNoRasterNamed;
  Server_Connection *conn = stream->connection;
  VL_RASTERINFO raster{};
  VL_ERROR_CODE status =
      DB_raster_get_info_by_id(conn->dbms, nullptr, rastercolumn_id, raster_id, &raster);
  int32_t holding = 0;
  if (status == 0)
    status = DB_raster_rows_holding(stream->dbms_stream, &stream->registration,
                                    stream->row.columns[*index].column_name, raster_id, row_column,
                                    row_id, &holding);
  if (status != 0)
    return status;
  if (holding > 0)
    return kRasterHeld;
  *cell = VL_RASTERATTR{};
  std::memcpy(cell->tag, "AtR", 4);
  cell->raster_id = raster_id;
  cell->rascol_id = rastercolumn_id;
  return 0;
}

extern "C" VL_ERROR_CODE S_buffered_update_raster(Server_Stream *stream, VL_RASTERATTR *cell,
                                                  int16_t *index, SV_RASTER_UPDATE *former)
{
  *index = -1;
  const Row_Pointers &row = stream->row;
  if (raster_cell::raster_column(row) < 0)
    return 0;
  former->by_row_id = 1;
  VL_ERROR_CODE status = DB_registered_table_get_row_query_column(
      stream->connection->dbms, &stream->registration, former->row_column);
  const int32_t row_id = *static_cast<const int32_t *>(row.values[row.num_columns - 1]);
  if (status == 0)
    status = S_buffered_raster_cell(stream, former->row_column, row_id, cell, index);
  if (status != 0 || *index >= 0)
    return status;
  // A null cell lets the row's raster go; a row that does not exist is
  // the row write's to answer.
  status = S_find_cleared_raster(stream, former);
  return status == kNoSuchRow ? 0 : status;
}
