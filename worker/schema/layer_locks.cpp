// Layer and area locks, kept in the server cache, and their list.
#include <cstdio>

#include "gk_system_units.h"
#include "schema/layers.h"
#include "schema/lock_lists.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kRowLockingEnabled = -223;
constexpr VL_ERROR_CODE kNotOnAView = -251;
constexpr int32_t kWritePrivileges = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;

// Client modes.
constexpr int32_t kExclusiveMode = 1;
constexpr int32_t kSharedMode = 2;

// Lock types of the cache.
enum LockType : int32_t {
  kSharedLayer = 0,
  kExclusiveLayer = 1,
  kSharedArea = 2,
  kExclusiveArea = 3,
  kAutomatic = 4,
};

enum class Request { kLayer, kArea, kModifyArea };

// A shown lock without a usable area: the inverted world.
constexpr VL_ENVELOPE kNoArea = {9.9e99, 9.9e99, -9.9e99, -9.9e99};

// The layer of a lock request inside a default transaction.
VL_ERROR_CODE layer_in_transaction(Server_Connection *conn, const char *table, const char *column,
                                   VL_LAYERINFO *&layer)
{
  VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  return DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                         conn->converted_user_name, &layer);
}

bool inverted(const GkSysEnvelope &area)
{
  return area.maxx < area.minx || area.maxy < area.miny;
}

// The cache's lock type of a client mode; modes other than the two pass.
int32_t lock_type_of(Request request, int32_t mode, const GkSysEnvelope &area)
{
  const bool whole_layer = request == Request::kLayer ||
                           (request == Request::kModifyArea && inverted(area));
  if (mode == kExclusiveMode)
    return whole_layer ? kExclusiveLayer : kExclusiveArea;
  if (mode == kSharedMode)
    return whole_layer ? kSharedLayer : kSharedArea;
  return mode;
}

VL_ERROR_CODE take_lock(Server_Connection *conn, Request request, const char *table,
                        const char *column, int32_t mode, const VL_ENVELOPE *envelope)
{
  VL_REGINFO registration{};
  if (const VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  if (registration.flags & VL_REG_VIEW)
    return kNotOnAView;
  if (registration.flags & VL_REG_ROW_LOCKS)
    return kRowLockingEnabled;
  VL_LAYERINFO *layer = nullptr;
  if (const VL_ERROR_CODE status = layer_in_transaction(conn, table, column, layer))
    return status;
  if ((mode == kExclusiveMode && (layer->privileges & kWritePrivileges) == 0) ||
      (mode == kSharedMode && (layer->privileges & DB_PRIVILEGE_SELECT) == 0))
    return kInsufficientPermissions;
  GkSysEnvelope area{};
  if (request != Request::kLayer) {
    if (const GK_ERROR_CODE failed = GksEnvelopeToSystem(layer->coordref, envelope, &area))
      return VLS_map_shape_error_to_vlm(failed);
  }
  const int32_t type = lock_type_of(request, mode, area);
  if (request == Request::kModifyArea)
    return SM_lock_modify(conn->sm_server, layer->layer_id, type, area.minx, area.miny, area.maxx,
                          area.maxy);
  return SM_lock_add(conn->sm_server, layer->layer_id, type, area.minx, area.miny, area.maxx,
                     area.maxy);
}

int32_t keep_layer_lock(void *context, const layer_lock_t *row)
{
  return schema_locks::keep_held_row(context, row);
}

// The lock's area in plane units; one the lock does not bound is shown as
// the inverted world.
VL_ERROR_CODE bounds_of(const layer_lock_t &row, const VL_COORDREF *coordref, VL_ENVELOPE &bounds)
{
  const GkSysEnvelope area{row.minx, row.miny, row.maxx, row.maxy};
  if (inverted(area) || area.minx == 0 || area.miny == 0 || area.maxx == 0 || area.maxy == 0) {
    bounds = kNoArea;
    return 0;
  }
  const GK_ERROR_CODE failed = GksEnvelopeToPlane(coordref, &area, &bounds);
  return failed ? VLS_map_shape_error_to_vlm(failed) : 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE lock_layer(Server_Connection *conn, const char *table, const char *column,
                         int32_t mode)
{
  return take_lock(conn, Request::kLayer, table, column, mode, nullptr);
}

VL_ERROR_CODE lock_area(Server_Connection *conn, const char *table, const char *column,
                        int32_t mode, const VL_ENVELOPE *envelope)
{
  return take_lock(conn, Request::kArea, table, column, mode, envelope);
}

VL_ERROR_CODE modify_area_lock(Server_Connection *conn, const char *table, const char *column,
                               int32_t mode, const VL_ENVELOPE *envelope)
{
  return take_lock(conn, Request::kModifyArea, table, column, mode, envelope);
}

VL_ERROR_CODE free_lock(Server_Connection *conn, const char *table, const char *column)
{
  VL_LAYERINFO *layer = nullptr;
  if (const VL_ERROR_CODE status = layer_in_transaction(conn, table, column, layer))
    return status;
  const VL_ERROR_CODE status = SM_lock_delete(conn->sm_server, layer->layer_id);
  if (status == 0)
    schema_locks::count_freed_lock(conn);
  return status;
}

VL_ERROR_CODE free_all_locks(Server_Connection *conn)
{
  SM_locks_delete_user(conn->sm_server, conn->vlm_id);
  SM_table_locks_delete_user(conn->sm_server, conn->vlm_id);
  SM_state_locks_delete_user(conn->sm_server, conn->vlm_id);
  SM_object_locks_delete_user(conn->sm_server, conn->vlm_id);
  if (conn->pinfo) {
    conn->pinfo->numlocks = 0;
    SM_pinfo_update(conn->sm_server, conn->pinfo);
  }
  return 0;
}

VL_ERROR_CODE get_layer_locks(Server_Connection *conn, const char *table, const char *column,
                              int32_t *count, VL_LAYER_LOCKS **list)
{
  *count = 0;
  *list = nullptr;
  VL_LAYERINFO *layer = nullptr;
  if (const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
          conn->dbms, nullptr, table, column, conn->converted_user_name, &layer))
    return status;
  schema_locks::HeldRows<layer_lock_t> held{conn->sm_server, {}};
  VL_ERROR_CODE status =
      SM_locks_find_on_layer(conn->sm_server, layer->layer_id, 1, keep_layer_lock, &held);
  std::vector<VL_LAYER_LOCKS> entries;
  for (size_t i = 0; status == 0 && i < held.rows.size(); ++i) {
    const auto &[row, owner] = held.rows[i];
    if (row.lock_type == kAutomatic)
      continue;
    VL_LAYER_LOCKS entry{};
    std::snprintf(entry.username, sizeof entry.username, "%s", owner);
    entry.lock_type =
        row.lock_type == kSharedLayer || row.lock_type == kSharedArea ? kSharedMode : kExclusiveMode;
    status = bounds_of(row, layer->coordref, entry.bounds);
    entries.push_back(entry);
  }
  return status != 0 ? status : schema_locks::hand_over(entries, list, count);
}

void layer_lock_free_list(int32_t, VL_LAYER_LOCKS *list)
{
  std::free(list);
}

} // extern "C"
