// Layer management. Built: the look-ups of one layer by id and by table
// (the locks are layer_locks.cpp). The rest answers -83 "Function or option
// not implemented yet".
#include "schema/layers.h"

#include <cstdlib>

#include "gk_coordref.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;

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

template <typename T> VL_ERROR_CODE no_list(T **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}
} // namespace

extern "C" {

VL_ERROR_CODE layer_create(Server_Connection *, VL_LAYERINFO *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_remove(Server_Connection *, const char *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_alter(Server_Connection *, VL_LAYERINFO *, int32_t)
{
  return kNotImplemented;
}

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
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, nullptr, table, column, conn->converted_user_name, &cached);
  return copied(conn, status, cached, layer);
}

VL_ERROR_CODE get_all_layers_info(Server_Connection *, VL_LAYERINFO **list, int32_t *count)
{
  return no_list(list, count);
}

void layer_free_list(int32_t count, VL_LAYERINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    if (list[i].coordref)
      GkCoordRefFree(list[i].coordref);
  }
  std::free(list);
}

VL_ERROR_CODE layer_calculate_envelope(Server_Connection *, const char *, const char *, int32_t,
                                       VL_SQL_CONSTRUCT *, VL_ENVELOPE *, double *, double *)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_grant_access(Server_Connection *, const char *, const char *, int32_t, int32_t,
                                 const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_revoke_access(Server_Connection *, const char *, const char *, int32_t,
                                  const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_statistics(Server_Connection *, const char *, const char *, VL_LAYER_STATS *)
{
  return kNotImplemented;
}

VL_ERROR_CODE layer_si_statistics(Server_Connection *, const char *, const char *, VL_SI_STATS *)
{
  return kNotImplemented;
}

VL_ERROR_CODE convert_binary_layer(Server_Connection *, const char *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE convert_binary_table(Server_Connection *, const char *, int32_t)
{
  return kNotImplemented;
}

} // extern "C"
