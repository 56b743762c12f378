// LONG RAW shape and attribute storage converted to BLOB (option 1) or
// back: a layer under its exclusive lock, its new storage kind written
// through the layer alteration, the views of its view layers made again
// over the new feature table; a registered table under its exclusive
// table lock.
#include <cstdlib>
#include <strings.h>

#include "layers/migration/binary_conversion.h"
#include "layers/removal/layer_removal.h"
#include "layers/storage/layer_tables.h"
#include "schema/connection_services.h"
#include "schema/layers.h"
#include "schema/layers/layer_change.h"
#include "schema/layers/stored_layer.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/tables/table_steps.h"
#include "streams/server_stream.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kRestricted = -289;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr int32_t kStorageBits = 0x11000000;
constexpr int32_t kSchemaRestriction = 0x200;

VL_ERROR_CODE recorded(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  return status;
}

// The views of the layer's view layers read its feature table, which the
// conversion makes anew: they are dropped before it and made again after,
// whatever its outcome.
class ViewLayerViews
{
public:
  explicit ViewLayerViews(Server_Connection *conn) : conn_(conn) {}
  ViewLayerViews(const ViewLayerViews &) = delete;
  ViewLayerViews &operator=(const ViewLayerViews &) = delete;
  ~ViewLayerViews()
  {
    std::free(ids_);
  }
  VL_ERROR_CODE drop(int32_t layer_id)
  {
    if (VL_ERROR_CODE status = view_layer_collect_ids(conn_, layer_id, &count_, &ids_))
      return status;
    for (int32_t i = 0; i < count_; ++i) {
      VL_LAYERINFO *view = nullptr;
      if (VL_ERROR_CODE status = DB_layer_get_info(conn_->dbms, nullptr, ids_[i], &view))
        return recorded(conn_, status);
      DB_layer_drop_views(conn_->dbms, view->layer_id, view->table, view->eflags);
    }
    return 0;
  }
  VL_ERROR_CODE make()
  {
    VL_ERROR_CODE first = 0;
    for (int32_t i = 0; i < count_; ++i) {
      VL_LAYERINFO *view = nullptr;
      VL_ERROR_CODE status = DB_layer_get_info(conn_->dbms, nullptr, ids_[i], &view);
      if (status == 0)
        status = DB_layer_create_views(conn_->dbms, view->layer_id, view->table, view->eflags,
                                       view->base_layer_id);
      if (status != 0 && first == 0)
        first = recorded(conn_, status);
    }
    return first;
  }

private:
  Server_Connection *conn_;
  int32_t count_ = 0;
  int32_t *ids_ = nullptr;
};

} // namespace

VL_ERROR_CODE convert_binary_layer(Server_Connection *conn, const char *table, const char *column,
                                   int32_t option)
{
  VL_LAYERINFO *cached = nullptr;
  StoredLayer layer;
  VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                                         conn->converted_user_name, &cached);
  if (status == 0)
    status = DB_layer_info_copy(&layer.record, cached);
  if (status != 0)
    return recorded(conn, status);
  // The conversion rebuilds the owner's tables.
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  if (strcasecmp(user, layer.record.owner) != 0 && !schema_user_is_admin(conn))
    return conn->error.vlm_error = kInsufficientPermissions;
  if ((status = stream_check_active_layers(conn, layer.record.layer_id)) != 0)
    return status;
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer.record.owner, layer.record.table, name);
  VL_REGINFO registration{};
  status = registration_get_by_name(conn->registry, name, &registration);
  if (status == kNotRegistered)
    registration = VL_REGINFO{};
  else if (status != 0)
    return status;
  int32_t new_kind = 0, columns = 0, features = 0;
  {
    LayerChange change(conn);
    if ((status = change.begin()) != 0 || (status = change.lock(layer.record.layer_id)) != 0)
      return status;
    ViewLayerViews views(conn);
    if ((status = views.drop(layer.record.layer_id)) != 0) {
      views.make();
      change.commit();
      return status;
    }
    status = DB_convert_binary_layer(conn->dbms, &layer.record, option, &new_kind, &registration,
                                     &columns, &features);
    if (status != 0)
      recorded(conn, status);
    const VL_ERROR_CODE remade = views.make();
    if (status == 0)
      status = remade;
    const VL_ERROR_CODE committed = change.commit();
    if (status == 0)
      status = committed;
  }
  // A converted feature table is the layer's whatever failed after it.
  if (!features)
    return status;
  layer.record.eflags = (layer.record.eflags & ~kStorageBits) | new_kind;
  const VL_ERROR_CODE written = layer_alter(conn, &layer.record, 0);
  return status != 0 ? status : written;
}

VL_ERROR_CODE convert_binary_table(Server_Connection *conn, const char *table, int32_t option)
{
  VL_REGINFO registration{};
  bool registered = false;
  VL_ERROR_CODE status = tables::find_registration(conn, table, &registration, &registered);
  if (status != 0)
    return status;
  if (!registered)
    return kNotRegistered;
  if (operation_restricted(conn, &registration, kSchemaRestriction) != 0)
    return kRestricted;
  if ((status = tables::check_table_owner(conn, table)) != 0)
    return conn->error.vlm_error = status;
  tables::ExclusiveTableLock lock(conn);
  if ((status = lock.take(registration.reg_id)) != 0)
    return status;
  if ((status = DB_convert_binary_table(conn->dbms, &registration, option)) != 0)
    return recorded(conn, status);
  return 0;
}
