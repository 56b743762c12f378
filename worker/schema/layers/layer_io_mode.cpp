#include "schema/layers/layer_io_mode.h"

#include <cstring>

#include "layers/io_mode/io_modes.h"
#include "schema/layers/stored_layer.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

namespace
{
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr int32_t kLoadOnly = 0x100000;
} // namespace

VL_ERROR_CODE SV_set_load_only(Server_Connection *conn, const VL_LAYERINFO *layer,
                               int32_t use_new_grid, int32_t load_only)
{
  StoredLayer stored;
  VL_LAYERINFO *cached = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info(conn->dbms, nullptr, layer->layer_id, &cached);
  if (status == 0)
    status = DB_layer_info_copy(&stored.record, cached);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(stored.record.owner, stored.record.table, name);
  VL_REGINFO registration{};
  status = registration_get_by_name(conn->registry, name, &registration);
  if (status != 0 && status != kNotRegistered)
    return conn->error.vlm_error = status;
  const VL_REGINFO *found = status == 0 ? &registration : nullptr;
  if (load_only) {
    status = DB_layer_set_load_only_mode(conn->dbms, &stored.record, found);
    stored.record.eflags |= kLoadOnly;
  } else {
    if (use_new_grid)
      std::memcpy(stored.record.grid_sizes, layer->grid_sizes, sizeof layer->grid_sizes);
    status = DB_layer_set_normal_io_mode(conn->dbms, &stored.record, found);
  }
  if (status != 0 && status != DB_SPATIAL_INDEX_NOT_CREATED) {
    schema_copy_dbms_error(conn);
    if (conn->error.vlm_error == 0)
      conn->error.vlm_error = status;
  }
  return status;
}
