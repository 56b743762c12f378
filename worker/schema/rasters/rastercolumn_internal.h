// Raster column operations that other raster operations and the worker's
// view creation and table removal call.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_raster_records.h"

// Defines a raster column on the view, column column_name, that reads the
// tables of the raster column base_rastercolumn_id through views of its
// own.
VL_ERROR_CODE rastercolumn_view_create(Server_Connection *conn, const char *view_name,
                                       const char *column_name, int32_t base_rastercolumn_id);
// Every raster column defined on base_rastercolumn_id, directly or through
// other views, breadth first: a malloc'ed list (none for count 0). 0; -12;
// the look-up's failure (recorded).
VL_ERROR_CODE rastercolumn_collect_view_ids(Server_Connection *conn, int32_t base_rastercolumn_id,
                                            int32_t *count, int32_t **ids);
// rastercolumn_remove of table's raster column with the business table's
// registration the caller read before: a table already dropped is not
// looked up again.
VL_ERROR_CODE rastercolumn_remove_registered(Server_Connection *conn, const char *table,
                                             const VL_REGINFO *registration, int32_t remove_column);
