// A layer's definition altered by its client or by the worker's own
// extent updates, and passed on to the view layers built on it: every
// refusal is settled before anything is written, then the features of
// dropped shape types are deleted, the spatial index is rebuilt for new
// grid sizes and the layer switched between load-only and normal mode.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "gk_coordref.h"
#include "layers/cache/layers_cache.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/removal/layer_removal.h"
#include "layers/verify/layer_verify.h"
#include "schema/connection_services.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/layers/annotation_change.h"
#include "schema/layers/feature_id_restart.h"
#include "schema/layers/layer_change.h"
#include "schema/layers/layer_extent_rules.h"
#include "schema/layers/layer_io_mode.h"
#include "schema/layers/spatial_index_rebuild.h"
#include "schema/layers/stored_layer.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_smserver.h"

namespace
{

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
constexpr double kNoGrid = -1.0;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000u);
constexpr int32_t kGeodeticMask = 0x2;

bool grid_changed(const VL_LAYERINFO &layer, const VL_LAYERINFO &stored)
{
  return std::memcmp(layer.grid_sizes, stored.grid_sizes, sizeof layer.grid_sizes) != 0;
}

// New grid sizes of a layer whose grid index lives in its tables.
bool rebuilds_index(const VL_LAYERINFO &layer, const VL_LAYERINFO &stored)
{
  return grid_changed(layer, stored) && !(stored.eflags & kNormalized) &&
         (stored.eflags & kIndexedStorage);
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
// written.
VL_ERROR_CODE check_change(const VL_LAYERINFO &layer, const VL_LAYERINFO &stored,
                           const VL_REGINFO &registration, VLS_ERROR_LOG *log)
{
  const bool view = (stored.eflags & kViewLayer) != 0;
  if (view && (layer.minimum_id != stored.minimum_id || layer.eflags != stored.eflags))
    return kNotOnView;
  const int32_t changed = layer.eflags ^ stored.eflags;
  if (changed & kThreeDOrMeasures)
    return kInvalidShapeTypes;
  if (rebuilds_index(layer, stored) && view)
    return kNotOnView;
  if (changed & kLoadOnly) {
    if (view)
      return kNotOnView;
    if ((layer.eflags & kLoadOnly) && (registration.flags & VL_REG_MULTIVERSION)) {
      VLS_print_vlmerr(log, 0,
                       "layer_alter: \n\tMultiversion NOT SUPPORTED for Load-Only layers.\n");
      return kMultiversionLoadOnly;
    }
  }
  if (changed & kAnnotation) {
    if (view)
      return kNotOnView;
    if ((layer.eflags & kAnnotation) && (stored.eflags & kWkbStorage))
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
  // The spatial index stays as it is stored unless the grid or the mode
  // changes it.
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
// were handed out or stored; otherwise the ids go on as they are.
VL_ERROR_CODE restart_feature_ids(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  const int32_t next = SM_layer_get_fid_range(conn->sm_server, layer.layer_id, 0);
  if (next < 0)
    return 0;
  if (next > static_cast<int32_t>(layer.minimum_id)) {
    int32_t highest = 0;
    if (DB_layer_get_max_fid(conn->dbms, layer.layer_id, &highest) != 0 ||
        highest > static_cast<int32_t>(layer.minimum_id))
      return 0;
  }
  return layer_restart_feature_ids(conn, layer);
}

// The spatial index for the new grid sizes, built unless a mode switch
// builds it; sizes the index kind cannot take keep the stored ones and
// give the warning -1012.
VL_ERROR_CODE settle_grid(Server_Connection *conn, LayerChange &change, VL_LAYERINFO *layer,
                          const VL_LAYERINFO &stored, VL_ERROR_CODE *warning)
{
  if ((stored.eflags & kLoadOnly) || (layer->eflags & kLoadOnly))
    return 0;
  VL_LAYERINFO check = stored;
  std::memcpy(check.grid_sizes, layer->grid_sizes, sizeof check.grid_sizes);
  const VL_ERROR_CODE status = DB_layer_verify_spatial_index_parameters(&check);
  if (status == 0) {
    int32_t has_index = 0;
    if (VL_ERROR_CODE built = layer_rebuild_spatial_index(conn, change, stored, *layer, &has_index);
        built != 0)
      return built;
    layer->eflags = has_index ? layer->eflags & ~kNoSpatialIndex : layer->eflags | kNoSpatialIndex;
    return 0;
  }
  if (status != DB_LAYER_SPATIAL_INDEX_NOT_CREATED)
    return status;
  *warning = status;
  VLS_print_vlmerr(&conn->error_log, 0,
                   "layer_alter: \n\tCouldn't build spatial index with new parameters (%.3f, "
                   "%.3f, %.3f). \n",
                   layer->grid_sizes[0], layer->grid_sizes[1], layer->grid_sizes[2]);
  if (stored.eflags & kNoSpatialIndex) {
    layer->eflags |= kNoSpatialIndex;
  } else {
    layer->eflags &= ~kNoSpatialIndex;
    VLS_print_vlmerr(&conn->error_log, 0, "layer_alter:  Keep original spatial index.\n");
  }
  std::memcpy(layer->grid_sizes, stored.grid_sizes, sizeof layer->grid_sizes);
  return 0;
}

// Load-only mode switched on or off as the record asks.
VL_ERROR_CODE switch_mode(Server_Connection *conn, VL_LAYERINFO *layer, const VL_LAYERINFO &stored,
                          bool grid_marked, VL_ERROR_CODE *warning)
{
  const int32_t changed = (layer->eflags ^ stored.eflags) & kLoadOnly;
  if (!changed)
    return 0;
  const bool load_only = (layer->eflags & kLoadOnly) != 0;
  const VL_ERROR_CODE status = SV_set_load_only(conn, layer, grid_marked ? 1 : 0, load_only);
  if (status == 0) {
    layer->eflags = load_only ? layer->eflags | kLoadOnly | kNoSpatialIndex
                              : layer->eflags & ~(kLoadOnly | kNoSpatialIndex);
    return 0;
  }
  if (load_only || status != DB_LAYER_SPATIAL_INDEX_NOT_CREATED)
    return status;
  *warning = status;
  if (grid_marked)
    std::memcpy(layer->grid_sizes, stored.grid_sizes, sizeof layer->grid_sizes);
  layer->eflags = (layer->eflags & ~kLoadOnly) | kNoSpatialIndex;
  return 0;
}

// The features of the shape types the change drops.
VL_ERROR_CODE delete_dropped_shapes(Server_Connection *conn, const VL_LAYERINFO &layer,
                                    const VL_LAYERINFO &stored)
{
  const int32_t dropped = stored.eflags & kShapeTypes & ~layer.eflags;
  if (dropped == 0 || (stored.eflags & kViewLayer))
    return 0;
  const VL_ERROR_CODE status = DB_layer_delete_feat_by_entity(conn->dbms, stored.layer_id, dropped);
  if (status != 0)
    schema_copy_dbms_error(conn);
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
  if ((status = check_change(*layer, stored.record, registration, &conn->error_log)) != 0)
    return status;
  complete_record(layer, stored.record, from_client);
  if ((status = delete_dropped_shapes(conn, *layer, stored.record)) != 0)
    return status;
  VL_ERROR_CODE warning = 0;
  const bool grid_marked = rebuilds_index(*layer, stored.record);
  if (grid_marked && (status = settle_grid(conn, change, layer, stored.record, &warning)) != 0)
    return status;
  if ((status = switch_mode(conn, layer, stored.record, grid_marked, &warning)) != 0)
    return status;
  if (layer->grid_sizes[0] == kNoGrid)
    layer->eflags |= kNoSpatialIndex;
  AnnotationChange annotation(conn, change, *layer, stored.record);
  if ((status = annotation.apply()) != 0)
    return status;
  if ((status = written(Hub_Layer_Update_Def(conn, layer))) != 0)
    return status;
  if (!(stored.record.eflags & kViewLayer) && (status = alter_view_layers(conn, *layer)) != 0)
    return status;
  if ((status = change.commit()) != 0)
    return status;
  annotation.keep();
  // This connection's cache reads the definition afresh next time.
  db_remove_cached_layer(conn->dbms, layer->layer_id);
  // After the commit: the per-process cache's own session drops the
  // feature-id sequence, which would wait for this one's transaction.
  if (layer->minimum_id != stored.record.minimum_id &&
      (status = restart_feature_ids(conn, *layer)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  return warning;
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
