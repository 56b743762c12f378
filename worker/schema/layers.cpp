// Layer look-ups by id and by table, a layer's shape statistics and the
// grants of its tables. Creation, removal, the list, alteration, extents
// and conversions are layers/, the locks layer_locks.cpp.
#include "schema/layers.h"

#include <cstdlib>

#include "layers/ddl/business_table.h"
#include "schema/schema_errors.h"
#include "schema/tables.h"
#include "vlm_dbnames.h"
#include "vlm_dblayers.h"
#include "vlm_dbspatial_index.h"
#include "vlm_dbstatistics.h"
#include "vlm_dbtrans.h"
#include "vlm_spatial_index.h"

namespace
{
constexpr VL_ERROR_CODE kColumnIndexNotFound = -64;

// The cached record of a look-up copied into the caller's; a failure
// carries the instance's extended error.
VL_ERROR_CODE copied(Server_Connection *conn, VL_ERROR_CODE status, const VL_LAYERINFO *cached,
                     VL_LAYERINFO *layer)
{
  if (status == 0)
    status = DB_layer_info_copy(layer, cached);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE get_layer_info(Server_Connection *conn, int32_t layer_id, VL_LAYERINFO *layer)
{
  VL_LAYERINFO *cached = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info(conn->dbms, nullptr, layer_id, &cached);
  return copied(conn, status, cached, layer);
}

VL_ERROR_CODE get_layer_info_by_table_name(Server_Connection *conn, const char *table,
                                           const char *column, VL_LAYERINFO *layer)
{
  VL_LAYERINFO *cached = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                                               conn->converted_user_name, &cached);
  return copied(conn, status, cached, layer);
}

// Grants on a layer are grants on its table, which take the layer's
// tables with them.
VL_ERROR_CODE layer_grant_access(Server_Connection *conn, const char *table, const char *column,
                                 int32_t privilege, int32_t grant_option, const char *user)
{
  VL_LAYERINFO *layer = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, nullptr, table, column, conn->converted_user_name, &layer);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(layer->owner, layer->table, name);
  return table_grant_access(conn, name, privilege, grant_option, user);
}

VL_ERROR_CODE layer_revoke_access(Server_Connection *conn, const char *table, const char *column,
                                  int32_t privilege, const char *user)
{
  VL_LAYERINFO *layer = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, nullptr, table, column, conn->converted_user_name, &layer);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(layer->owner, layer->table, name);
  return table_revoke_access(conn, name, privilege, user);
}

VL_ERROR_CODE layer_statistics(Server_Connection *conn, const char *table, const char *column,
                               VL_LAYER_STATS *statistics)
{
  VL_LAYERINFO *layer = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                                         conn->converted_user_name, &layer);
  if (status == 0) {
    const int32_t created = layer->cdate;
    status = DB_layer_get_stats(conn->dbms, layer->layer_id, statistics);
    if (status == 0 && statistics->lastModified == 0)
      statistics->lastModified = created;
  }
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

VL_ERROR_CODE layer_si_statistics(Server_Connection *conn, const char *table, const char *column,
                                  VL_SI_STATS *statistics)
{
  VL_LAYERINFO *layer = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                                         conn->converted_user_name, &layer);
  if (status != 0)
    return status;
  int32_t kind = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  if ((status = VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0)) != 0)
    return status;
  // Only a grid index has statistics.
  if (kind != SPIDX_GRID)
    return kColumnIndexNotFound;
  if ((status = DB_layer_sp_stats(conn->dbms, layer, statistics)) != 0)
    return status;
  DB_trans_def_commit(conn->dbms);
  return 0;
}

} // extern "C"
