// A layer's definition altered by its client or by the worker's own
// extent updates, and passed on to the view layers built on it. What needs
// the layers' index work (a grid change that rebuilds the spatial index,
// load-only and normal I/O mode, features of a dropped shape type deleted)
// answers -83 before anything is written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "gk_coordref.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/storage/layer_tables.h"
#include "schema/connection_services.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/layers/layer_change.h"
#include "schema/layers/layer_extent_rules.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kInvalidShapeTypes = -31;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kNoAnnotationOrCadRemoval = -160;
constexpr VL_ERROR_CODE kNotOnView = -251;
constexpr VL_ERROR_CODE kMultiversionLoadOnly = -299;
constexpr VL_ERROR_CODE kNotForWkb = -400;
constexpr VL_ERROR_CODE kNotRegistered = -220;

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kShapeTypes = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40000;
constexpr int32_t kThreeDOrMeasures = 0x10000 | 0x80000;
constexpr int32_t kLoadOnly = 0x100000;
constexpr int32_t kAnnotation = 0x200000;
constexpr int32_t kCad = 0x400000;
constexpr int32_t kWkbStorage = 0x2000000;
constexpr int32_t kExternalStorage = 0x8000000;
// Binary, well-known binary, external column and BLOB storage.
constexpr int32_t kIndexedStorage = 0x1b000000;
constexpr int32_t kNoSpatialIndex = 0x40000000;
constexpr int32_t kViewLayer = 0x20000000;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000u);
constexpr int32_t kGeodeticMask = 0x2;

// The stored definition, copied out of the layers cache with a coordinate
// reference of its own.
struct StoredLayer {
  VL_LAYERINFO record{};
  ~StoredLayer()
  {
    if (record.coordref)
      GkCoordRefFree(record.coordref);
  }
};

bool grid_changed(const VL_LAYERINFO &layer, const VL_LAYERINFO &stored)
{
  return std::memcmp(layer.grid_sizes, stored.grid_sizes, sizeof layer.grid_sizes) != 0;
}

bool text_differs(const VL_COORDREF *a, const VL_COORDREF *b)
{
  const char *left = a && a->text ? a->text : "";
  const char *right = b && b->text ? b->text : "";
  return std::strcmp(left, right) != 0;
}

// The caller must own the layer or be the administrator.
VL_ERROR_CODE check_rights(Server_Connection *conn, const VL_LAYERINFO &stored)
{
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  if (strcasecmp(user, stored.owner) == 0 || schema_user_is_admin(conn))
    return 0;
  return kInsufficientPermissions;
}

// The checks of a change against the stored layer, before anything is
// written: refusals, and -83 for the changes that need the index work.
VL_ERROR_CODE check_change(const VL_LAYERINFO &layer, const VL_LAYERINFO &stored,
                           const VL_REGINFO &registration)
{
  const bool view = (stored.eflags & kViewLayer) != 0;
  if (view && (layer.minimum_id != stored.minimum_id || layer.eflags != stored.eflags))
    return kNotOnView;
  const int32_t changed = layer.eflags ^ stored.eflags;
  if (changed & kThreeDOrMeasures)
    return kInvalidShapeTypes;
  if (stored.eflags & kShapeTypes & ~layer.eflags)
    return kNotImplemented; // the features of a dropped shape type are deleted
  if (grid_changed(layer, stored) && !(stored.eflags & kNormalized) &&
      (stored.eflags & kIndexedStorage))
    return view ? kNotOnView : kNotImplemented; // the spatial index is rebuilt
  if (changed & kLoadOnly) {
    if (view)
      return kNotOnView;
    if ((layer.eflags & kLoadOnly) && (registration.flags & VL_REG_MULTIVERSION))
      return kMultiversionLoadOnly;
    return kNotImplemented; // the indexes are dropped or built again
  }
  if (changed & kAnnotation) {
    if (view)
      return kNotOnView;
    if (!(layer.eflags & kAnnotation))
      return kNoAnnotationOrCadRemoval;
    if (stored.eflags & kWkbStorage)
      return kNotForWkb;
  }
  if (changed & kCad) {
    if (!(layer.eflags & kCad))
      return kNoAnnotationOrCadRemoval;
    if (stored.eflags & kWkbStorage)
      return kNotForWkb;
  }
  if (view && text_differs(layer.coordref, stored.coordref))
    return kNotOnView;
  return 0;
}

// The new coordinate reference keeps its text; origins, units and
// precision stay the stored ones.
void keep_stored_units(VL_COORDREF *to, const VL_COORDREF *stored)
{
  if (!to || !stored)
    return;
  to->falseX = stored->falseX;
  to->falseY = stored->falseY;
  to->xyUnits = stored->xyUnits;
  to->falseZ = stored->falseZ;
  to->zUnits = stored->zUnits;
  to->falseM = stored->falseM;
  to->mUnits = stored->mUnits;
  to->precisionFlags = stored->precisionFlags;
}

void complete_record(VL_LAYERINFO *layer, const VL_LAYERINFO &stored, int32_t from_client)
{
  keep_stored_units(layer->coordref, stored.coordref);
  if (from_client)
    layer_extent_from_client(layer, stored);
  else
    layer_extent_from_worker(layer, stored);
  if (stored.eflags & kExternalStorage) {
    if (stored.layer_mask & kGeodeticMask)
      layer->envelope = VL_ENVELOPE{-180, -90, 180, 90};
    layer->eflags |= kExternalStorage;
  }
  if (layer->owner[0] == '\0')
    std::memcpy(layer->owner, stored.owner, sizeof layer->owner);
  layer->layer_id = stored.layer_id;
  // The spatial index stays as it is stored.
  layer->eflags = (layer->eflags & ~kNoSpatialIndex) | (stored.eflags & kNoSpatialIndex);
}

// A definition write's failure as alteration reports it.
VL_ERROR_CODE written(VL_ERROR_CODE status)
{
  return status == 0 || status == kInsufficientPermissions ? status : kDbmsError;
}

// Every view layer built on the layer takes its definition over.
VL_ERROR_CODE alter_view_layers(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  int32_t count = 0;
  int32_t *ids = nullptr;
  VL_ERROR_CODE status = view_layer_collect_ids(conn, layer.layer_id, &count, &ids);
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    StoredLayer view;
    status = DB_layer_view_get_info(conn->dbms, nullptr, ids[i], &view.record);
    if (status != 0) {
      schema_copy_dbms_error(conn);
      break;
    }
    VL_LAYERINFO &v = view.record;
    if (v.coordref && layer.coordref) {
      char *text = v.coordref->text;
      std::snprintf(text, DB_LAYER_COORDSYS_TEXT_SIZE, "%s",
                    layer.coordref->text ? layer.coordref->text : "");
      keep_stored_units(v.coordref, layer.coordref);
    }
    v.envelope = layer.envelope;
    v.zm_extent = layer.zm_extent;
    std::memcpy(v.grid_sizes, layer.grid_sizes, sizeof v.grid_sizes);
    v.minimum_id = layer.minimum_id;
    v.layer_mask = layer.layer_mask;
    v.eflags = layer.eflags | kViewLayer;
    status = written(Hub_Layer_Update_Def(conn, &v));
  }
  std::free(ids);
  return status;
}

// A changed minimum id restarts the feature ids there when none above it
// were handed out; otherwise the ids go on as they are.
VL_ERROR_CODE restart_feature_ids(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  const int32_t next = SM_layer_get_fid_range(conn->sm_server, layer.layer_id, 0);
  if (next < 0 || next > static_cast<int32_t>(layer.minimum_id))
    return 0;
  VL_ERROR_CODE status = SM_layer_clear_fids(conn->sm_server, layer.layer_id);
  if (status == 0)
    status = SM_layer_set_fid_start(
        conn->sm_server, layer.layer_id,
        [](void *context, int32_t) {
          return layer_get_minimum_id(static_cast<const VL_LAYERINFO *>(context));
        },
        const_cast<VL_LAYERINFO *>(&layer));
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE layer_alter(Server_Connection *conn, VL_LAYERINFO *layer, int32_t from_client)
{
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  if (from_client)
    std::snprintf(name, sizeof name, "%s", layer->table);
  else
    DB_table_make_name(layer->owner, layer->table, name);
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, name, &registration);
  if (status == kNotRegistered)
    registration = VL_REGINFO{};
  else if (status != 0)
    return conn->error.vlm_error = status;
  if ((status = operation_restricted(conn, &registration, kSchemaRestriction)) != 0)
    return status;

  LayerChange change(conn);
  if ((status = change.begin()) != 0 || (status = change.lock(layer->layer_id)) != 0)
    return status;
  StoredLayer stored;
  VL_LAYERINFO *cached = nullptr;
  status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, name, layer->spatial_column,
                                           conn->converted_user_name, &cached);
  if (status == 0)
    status = DB_layer_info_copy(&stored.record, cached);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (from_client && (status = check_rights(conn, stored.record)) != 0)
    return status;
  if ((status = check_change(*layer, stored.record, registration)) != 0)
    return status;
  if (((layer->eflags ^ stored.record.eflags) & kAnnotation) &&
      (status = DB_layer_add_anno_column(conn->dbms, stored.record.layer_id)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  complete_record(layer, stored.record, from_client);
  if ((status = written(Hub_Layer_Update_Def(conn, layer))) != 0)
    return status;
  if (!(stored.record.eflags & kViewLayer) && (status = alter_view_layers(conn, *layer)) != 0)
    return status;
  if (layer->minimum_id != stored.record.minimum_id &&
      (status = restart_feature_ids(conn, *layer)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  return change.commit();
}

VL_ERROR_CODE layer_alter_extent(Server_Connection *conn, const VL_LAYERINFO *layer)
{
  const VL_ENVELOPE &e = layer->envelope;
  if (e.minx > e.maxx || e.miny > e.maxy)
    return 0;
  LayerChange change(conn);
  VL_ERROR_CODE status = change.begin();
  if (status != 0)
    return status;
  status = DB_sp_layers_def_update_extent(conn->dbms, layer->layer_id, &layer->envelope,
                                          &layer->zm_extent);
  if (status == definitions::kConnectionLost)
    return status;
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return written(status);
  }
  if ((status = SM_layer_touch(conn->sm_server, layer->layer_id)) != 0)
    return status;
  return change.commit();
}

} // extern "C"
