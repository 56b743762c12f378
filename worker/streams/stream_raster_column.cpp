// The raster column of a stream's target table, through the DBMS layer's
// raster catalogue.
#include "main/server_connection.h"
#include "streams/stream_setups.h"
#include "tables/raster_columns.h"

#include "gk_coordref.h"

extern "C" VL_ERROR_CODE stream_raster_column_id(Server_Connection *conn, Server_Stream *stream,
                                                 const char *table, const VL_COLUMN_DEF *column,
                                                 int32_t *rastercolumn_id)
{
  VL_RASCOLINFO raster_column{};
  const VL_ERROR_CODE status =
      DB_rastercolumn_get_info_by_name(conn->dbms, stream->dbms_stream, table, column->column_name,
                                       conn->converted_user_name, &raster_column);
  *rastercolumn_id = status == 0 ? raster_column.rastercolumn_id : 0;
  GkCoordRefFree(raster_column.coordref);
  return status;
}
