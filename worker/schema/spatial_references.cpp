// Spatial references: each operation runs the DBMS layer's with the
// connection's instance and keeps its extended error on a failure.
#include "schema/spatial_references.h"

#include <cstdlib>
#include <utility>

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

// The stored entry `id` into `reference`, which keeps its own coordinate
// reference: the DBMS layer hands back a reference of its own, whose
// values are moved into the caller's.
VL_ERROR_CODE stored_entry(Server_Connection *conn, int32_t id, VL_SPATIALREF *reference)
{
  VL_SPATIALREF found{};
  if (VL_ERROR_CODE status = DB_spatial_ref_get_info(conn->dbms, id, &found); status != 0)
    return status;
  VL_COORDREF *own = reference->coordref;
  if (own != nullptr && found.coordref != nullptr) {
    std::swap(*own, *found.coordref);
    GkCoordRefFree(found.coordref);
    found.coordref = own;
  } else if (own != nullptr) {
    found.coordref = own;
  }
  *reference = found;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE spatial_ref_alter(Server_Connection *conn, VL_SPATIALREF *reference)
{
  return kept(conn, DB_spatial_ref_alter(conn->dbms, reference));
}

// An entry equal to a stored one answers -254 with the stored entry.
VL_ERROR_CODE spatial_ref_create(Server_Connection *conn, VL_SPATIALREF *reference)
{
  const VL_ERROR_CODE status = DB_spatial_ref_create(conn->dbms, reference);
  if (status != -254)
    return kept(conn, status);
  if (const VL_ERROR_CODE read = stored_entry(conn, reference->srid, reference); read != 0)
    return kept(conn, read);
  return status;
}

VL_ERROR_CODE spatial_ref_delete(Server_Connection *conn, int32_t id)
{
  return kept(conn, DB_spatial_ref_delete(conn->dbms, id));
}

VL_ERROR_CODE spatial_ref_get_info(Server_Connection *conn, int32_t id, VL_SPATIALREF *reference)
{
  return kept(conn, stored_entry(conn, id, reference));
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
