// Spatial references: each operation runs the DBMS layer's with the
// connection's instance and keeps its extended error on a failure.
#include "schema/spatial_references.h"

#include <cstdlib>

#include "gk_coordref.h"
#include "main/server_connection.h"
#include "schema/schema_errors.h"
#include "vlm_dbspatialref.h"

namespace
{

VL_ERROR_CODE kept(Server_Connection *conn, VL_ERROR_CODE status)
{
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE spatial_ref_alter(Server_Connection *conn, VL_SPATIALREF *reference)
{
  return kept(conn, DB_spatial_ref_alter(conn->dbms, reference));
}

VL_ERROR_CODE spatial_ref_create(Server_Connection *conn, VL_SPATIALREF *reference)
{
  return kept(conn, DB_spatial_ref_create(conn->dbms, reference));
}

VL_ERROR_CODE spatial_ref_delete(Server_Connection *conn, int32_t id)
{
  return kept(conn, DB_spatial_ref_delete(conn->dbms, id));
}

VL_ERROR_CODE spatial_ref_get_info(Server_Connection *conn, int32_t id, VL_SPATIALREF *reference)
{
  return kept(conn, DB_spatial_ref_get_info(conn->dbms, id, reference));
}

VL_ERROR_CODE spatial_ref_get_info_list(Server_Connection *conn, VL_SPATIALREF **list,
                                        int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kept(conn, DB_spatial_ref_get_info_list(conn->dbms, list, count));
}

void spatial_ref_free_list(int32_t count, VL_SPATIALREF *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    if (list[i].coordref)
      GkCoordRefFree(list[i].coordref);
  }
  std::free(list);
}

} // extern "C"
