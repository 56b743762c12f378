// Raster column definitions written through the server package.
#include <cstdio>
#include <cstring>

#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "vlm_dbraster_columns.h"

namespace
{

using definitions::finish_write;
using definitions::fold_name;

// The caller's record with its names folded.
VL_RASCOLINFO folded_copy(Server_Connection *conn, const VL_RASCOLINFO *column)
{
  VL_RASCOLINFO copy = *column;
  fold_name(conn, copy.database_name, sizeof copy.database_name);
  fold_name(conn, copy.owner, sizeof copy.owner);
  fold_name(conn, copy.table_name, sizeof copy.table_name);
  fold_name(conn, copy.raster_column, sizeof copy.raster_column);
  return copy;
}

// Every raster column write ends with the stamp of the definitions.
VL_ERROR_CODE stamped(Server_Connection *conn, VL_ERROR_CODE status)
{
  status = finish_write(conn, status);
  return status == 0 ? SM_rastercolumn_touch(conn->sm_server) : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE Hub_RasterColumn_Insert_Def(Server_Connection *conn, const VL_RASCOLINFO *column)
{
  VL_RASCOLINFO copy = folded_copy(conn, column);
  return stamped(conn, DB_sp_rastercolumn_def_insert(conn->dbms, &copy));
}

VL_ERROR_CODE Hub_RasterColumn_Update_Def(Server_Connection *conn, const VL_RASCOLINFO *column)
{
  VL_RASCOLINFO copy = folded_copy(conn, column);
  definitions::convert_keyword(conn, copy.config_keyword);
  return stamped(conn, DB_sp_rastercolumn_def_update(conn->dbms, &copy));
}

VL_ERROR_CODE Hub_RasterColumn_Delete_Def(Server_Connection *conn, int32_t rastercolumn_id)
{
  return stamped(conn, DB_sp_rastercolumn_def_delete(conn->dbms, rastercolumn_id));
}

VL_ERROR_CODE Hub_RasterColumn_Rename(Server_Connection *conn, int32_t rastercolumn_id,
                                      const char *table)
{
  char name[sizeof VL_RASCOLINFO{}.table_name] = "";
  std::snprintf(name, sizeof name, "%s", table);
  fold_name(conn, name, sizeof name);
  return stamped(conn, DB_sp_rastercolumn_def_rename(conn->dbms, rastercolumn_id, name));
}

} // extern "C"
