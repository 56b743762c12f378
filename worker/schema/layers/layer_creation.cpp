// A layer made on a business table's spatial column: the table and record
// verified, the definition written, the storage tables made, the column
// with its trigger and index set up and the table registered, all in one
// update transaction. DDL commits as it runs, so a failure after the
// definition was written undoes every step in reverse order and commits
// that: no part of a layer is left behind.
#include <cstdio>
#include <cstring>

#include "core/layer_storage.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/ddl/business_table.h"
#include "layers/removal/layer_removal.h"
#include "layers/sdo/sdo_index.h"
#include "layers/sdo_layers/sdo_rowid_column.h"
#include "layers/storage/layer_tables.h"
#include "layers/verify/layer_verify.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/layers/layer_change.h"
#include "schema/registering.h"
#include "schema/registration_names.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"
#include "vlm_smserver.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kNoLayerNumber = -16;
constexpr VL_ERROR_CODE kLayerExists = -19;
constexpr VL_ERROR_CODE kLayerNotFound = -20;
constexpr VL_ERROR_CODE kNoRegistrationNumber = -221;
constexpr VL_ERROR_CODE kWrongColumnType = -114;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kTableNotFound = -37;
constexpr VL_ERROR_CODE kNotForNormalized = -166;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kMultiversionLoadOnly = -299;
constexpr VL_ERROR_CODE kPrecisionMismatch = -375;
constexpr VL_ERROR_CODE kNotForWkb = -400;

constexpr int32_t kExistingSpatialTable = 0x20;
constexpr int32_t kGridFromEnvelope = DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_BLOB;
constexpr int32_t kRowIdColumn = 0x1;
constexpr int32_t kSystemRowId = 0x2;
constexpr int32_t kNotForWkbFlags = DB_LAYER_3D | DB_LAYER_MEASURED | DB_LAYER_ANNOTATION;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000u);
constexpr int32_t kMultiversionRegistration = 0x8;
constexpr uint32_t kHighPrecision = 0x1;
constexpr uint32_t kPrecisionNotChosen = 0x2;
constexpr int32_t kSixtyFourBits = 64;
constexpr double kEmptyLow = 9.999e35;
constexpr double kEmptyHigh = -9.999e35;

// An envelope or range whose minimum lies above its maximum becomes the
// empty one.
void normalise_ranges(VL_LAYERINFO *layer)
{
  VL_ENVELOPE &e = layer->envelope;
  if (e.minx > e.maxx || e.miny > e.maxy)
    e = {kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
  VL_ZMEXTENT &zm = layer->zm_extent;
  if (zm.minz > zm.maxz)
    zm.minz = kEmptyLow, zm.maxz = kEmptyHigh;
  if (zm.minm > zm.maxm)
    zm.minm = kEmptyLow, zm.maxm = kEmptyHigh;
}

// A binary or BLOB layer with an envelope that asks for an R-tree gets a
// grid computed from the envelope.
VL_ERROR_CODE grid_from_envelope(VL_LAYERINFO *layer)
{
  const VL_ENVELOPE &e = layer->envelope;
  if (e.minx > e.maxx || e.miny > e.maxy || !(layer->eflags & kGridFromEnvelope))
    return 0;
  int32_t kind = 0;
  if (VL_ERROR_CODE status = VLS_layerinfo_get_spatial_index_type(layer, &kind); status != 0)
    return status;
  return kind == SPIDX_RTREE ? VLS_layerinfo_calculate_grid_sizes(layer, VLS_MIN_GRID_SIZE, 64) : 0;
}

// The server's default precision for a layer or coordinate reference that
// chose none; the two must then agree.
VL_ERROR_CODE settle_precision(Server_Connection *conn, VL_LAYERINFO *layer)
{
  const bool sixty_four = conn->default_precision == kSixtyFourBits;
  if (layer->layer_mask & VL_LAYER_DEFAULT_PRECISION) {
    layer->layer_mask &= ~VL_LAYER_DEFAULT_PRECISION;
    if (sixty_four)
      layer->eflags |= VL_LAYER_64BIT_PRECISION;
  }
  VL_COORDREF *coordref = layer->coordref;
  if (!coordref)
    return 0;
  if (coordref->precisionFlags & kPrecisionNotChosen) {
    coordref->precisionFlags &= ~kPrecisionNotChosen;
    if (sixty_four)
      coordref->precisionFlags |= kHighPrecision;
  }
  const bool coordref_high = (coordref->precisionFlags & kHighPrecision) != 0;
  const bool layer_high = (layer->eflags & VL_LAYER_64BIT_PRECISION) != 0;
  return coordref_high == layer_high ? 0 : kPrecisionMismatch;
}

// A failure of the worker's own steps as the connection's error record.
VL_ERROR_CODE recorded(Server_Connection *conn, VL_ERROR_CODE status)
{
  conn->error = VL_ERROR{};
  conn->error.vlm_error = status;
  return status;
}

// The steps of a layer being made, undone in reverse order when a later
// one fails. The connection's error record keeps the first failure.
class LayerUndo
{
public:
  LayerUndo(Server_Connection *conn, LayerChange &change, const VL_LAYERINFO &layer)
      : conn_(conn), change_(change), layer_(layer)
  {
  }
  void numbered()
  {
    numbered_ = true;
  }
  void defined()
  {
    defined_ = true;
  }
  void granted()
  {
    granted_ = true;
  }
  void stored()
  {
    stored_ = true;
  }
  void columned()
  {
    columned_ = true;
  }
  // Undoes what was done and returns the failure; the DBMS layer's error
  // is taken into the connection's record first unless `keep_record`.
  VL_ERROR_CODE fail(VL_ERROR_CODE status, bool keep_record = false)
  {
    if (!keep_record)
      schema_copy_dbms_error(conn_);
    const VL_ERROR saved = conn_->error;
    DB_INSTANCE *db = conn_->dbms;
    // DDL commits what came before it: the failed step's own writes are
    // rolled back, the committed steps undone and the undoing committed.
    change_.restart();
    const bool sdo = (layer_.eflags & DB_LAYER_STORAGE_SDO) != 0;
    if (columned_ && sdo)
      db_sqltype_drop_index(db, &layer_);
    if (columned_)
      DB_layer_drop_user_trigger(db, layer_.layer_id);
    // An SDO layer's metadata row was made with its storage, unless the
    // table came with its own.
    if (stored_ && sdo && !(layer_.eflags & kExistingSpatialTable))
      DB_layer_delete_sqltype_metadata(db, &layer_);
    if (granted_)
      DB_layer_grant_vlm_privileges(db, &layer_, 0);
    if (stored_)
      DB_layer_drop_tables(db, layer_.layer_id);
    bool deleted = !defined_;
    if (defined_)
      deleted = Hub_Layer_Delete_Def(conn_, layer_.layer_id) == 0;
    if (numbered_ && deleted)
      Hub_Layer_Release_Number(conn_, layer_.layer_id);
    change_.commit();
    conn_->error = saved;
    return status;
  }

private:
  Server_Connection *conn_;
  LayerChange &change_;
  const VL_LAYERINFO &layer_;
  bool numbered_ = false, defined_ = false, granted_ = false, stored_ = false, columned_ = false;
};

// -19 when the column is a layer already; 0 when it is none.
VL_ERROR_CODE check_no_layer(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer.owner, layer.table, name);
  VL_LAYERINFO *existing = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, nullptr, name, layer.spatial_column, conn->converted_user_name, &existing);
  if (status == 0)
    return recorded(conn, kLayerExists);
  if (status == kLayerNotFound)
    return 0;
  schema_copy_dbms_error(conn);
  return status;
}

// The record checked and completed before anything is written; -1012 is
// handed back as a warning in *warning.
VL_ERROR_CODE verify(Server_Connection *conn, VL_LAYERINFO *layer, VL_ERROR_CODE *warning)
{
  if (VL_ERROR_CODE status = DB_layer_verify_table(conn->dbms, layer); status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (VL_ERROR_CODE status = check_no_layer(conn, *layer); status != 0)
    return status;
  // Topology columns need the topology subsystem, not built.
  if (layer->eflags & DB_LAYER_STORAGE_TOPOLOGY)
    return kNotImplemented;
  // An SDO_GEOMETRY column is checked before anything is made for it.
  if (layer->eflags & DB_LAYER_STORAGE_SDO)
    if (VL_ERROR_CODE status = db_sdo_column_check(conn->dbms, layer); status != 0) {
      if (status == kWrongColumnType)
        return recorded(conn, status);
      schema_copy_dbms_error(conn);
      return status;
    }
  if (VL_ERROR_CODE status = grid_from_envelope(layer); status != 0)
    return status;
  const VL_ERROR_CODE status = DB_layer_verify(conn->dbms, layer);
  if (status == DB_LAYER_SPATIAL_INDEX_NOT_CREATED) {
    *warning = status;
  } else if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if ((layer->eflags & DB_LAYER_STORAGE_WKB) && (layer->eflags & kNotForWkbFlags))
    return kNotForWkb;
  normalise_ranges(layer);
  int32_t multiversion = 0;
  if (VL_ERROR_CODE failure = register_layer_verify(conn->registry, layer, &multiversion);
      failure != 0) {
    return failure;
  }
  if (multiversion && (layer->eflags & kNormalized)) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "layer_create: \n\tMultiversion NOT SUPPORTED for NORMALIZED layers.\n");
    return kNotForNormalized;
  }
  if (multiversion && (layer->eflags & DB_LAYER_LOAD_ONLY)) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "layer_create: \n\tMultiversion NOT SUPPORTED for Load-Only layers.\n");
    return kMultiversionLoadOnly;
  }
  return settle_precision(conn, layer);
}

// The registration of the layer's table; an unregistered table that is not
// multiversioned goes on with an empty record.
VL_ERROR_CODE find_registration(Server_Connection *conn, const VL_LAYERINFO &layer,
                                VL_REGINFO *registration)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer.owner, layer.table, name);
  *registration = VL_REGINFO{};
  const VL_ERROR_CODE status = registration_get_by_name(conn->registry, name, registration);
  if (status == 0)
    return 0;
  if (registration->flags & kMultiversionRegistration)
    return status;
  if (status == kNotRegistered)
    VLS_print_vlmerr(&conn->error_log, 0, "layer_create: table is not registered. \n");
  *registration = VL_REGINFO{};
  return 0;
}

// The unique index of an OBJECTID column the column's set-up added before
// the table had its registration id, made under that id.
VL_ERROR_CODE make_pending_rowid_index(Server_Connection *conn, const VL_LAYERINFO &layer,
                                       const VL_REGINFO &before, const VL_REGINFO &set_up,
                                       int32_t registration_id)
{
  if (!db_sqltype_objectid_index_pending(before, set_up))
    return 0;
  const VL_ERROR_CODE status =
      db_sqltype_add_objectid_index(conn->dbms, layer.owner, layer.table, registration_id);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

// The row-id column the column's set-up gave the registration record, kept
// in the table's registration when that names none. The column is the
// table's key or the unique OBJECTID column just made, so the definition
// is written as it stands.
VL_ERROR_CODE keep_row_id_column(Server_Connection *conn, const VL_LAYERINFO &layer,
                                 const VL_REGINFO &before, const VL_REGINFO &set_up)
{
  if (set_up.rowid_column[0] == '\0')
    return 0;
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer.owner, layer.table, name);
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, name, &registration);
      status != 0) {
    return status;
  }
  if (VL_ERROR_CODE status =
          make_pending_rowid_index(conn, layer, before, set_up, registration.reg_id);
      status != 0) {
    return status;
  }
  if (registration.flags & kRowIdColumn)
    return 0;
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "%s",
                set_up.rowid_column);
  registration.flags |= kRowIdColumn;
  if ((before.flags | set_up.flags) & kSystemRowId)
    registration.flags |= kSystemRowId;
  return Hub_Registry_Update_Def(conn, &registration);
}

// An existing Oracle Spatial table's layer, registration and geometry
// column rows written in one call once its column is set up; the
// registration's number is given back when the write fails.
VL_ERROR_CODE register_existing(Server_Connection *conn, VL_LAYERINFO *layer,
                                VL_REGINFO *registration)
{
  const int32_t id = Hub_Registry_Obtain_Number(conn);
  if (id <= 0)
    return recorded(conn, id < 0 ? id : kNoRegistrationNumber);
  registration->reg_id = id;
  if (VL_ERROR_CODE status = DB_layer_register_spatial_table(conn->dbms, layer, *registration);
      status != 0) {
    schema_copy_dbms_error(conn);
    Hub_Registry_Release_Number(conn, id);
    return status;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE layer_create(Server_Connection *conn, VL_LAYERINFO *layer,
                                      int32_t initial_features, int32_t average_points)
{
  const bool existing = (layer->eflags & kExistingSpatialTable) != 0;
  LayerChange change(conn);
  if (VL_ERROR_CODE status = change.begin(); status != 0)
    return status;
  if (layer->layer_config[0] == '\0')
    std::snprintf(layer->layer_config, sizeof layer->layer_config, "DEFAULTS");
  if (!existing) {
    if (VL_ERROR_CODE status = registration_owner_field(conn->converted_user_name, layer->owner);
        status != 0)
      return status;
  }
  VL_ERROR_CODE warning = 0;
  if (VL_ERROR_CODE status = verify(conn, layer, &warning); status != 0)
    return status;

  const int32_t id = Hub_Layer_Obtain_Number(conn);
  if (id <= 0)
    return id < 0 ? id : kNoLayerNumber;
  layer->layer_id = id;
  layer->base_layer_id = 0;
  LayerUndo undo(conn, change, *layer);
  undo.numbered();
  if (VL_ERROR_CODE status = existing ? 0 : Hub_Layer_Insert_Def(conn, layer); status != 0) {
    if (status == kInsufficientPermissions)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Check that table permisions (SELECT/UPDATE/INSERT/DELETE)\nhave been "
                       "granted to %s.\n",
                       conn->converted_user_name);
    return undo.fail(status, true);
  }
  undo.defined();
  if (VL_ERROR_CODE status = DB_layer_grant_vlm_privileges(conn->dbms, layer, 1); status != 0)
    return undo.fail(status, status == kTableNotFound);
  undo.granted();
  if (VL_ERROR_CODE status =
          DB_layer_create_tables(conn->dbms, id, layer->table, layer->eflags, initial_features,
                                 average_points, layer->layer_config);
      status != 0) {
    return undo.fail(status);
  }
  undo.stored();
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = find_registration(conn, *layer, &registration); status != 0) {
    return undo.fail(recorded(conn, status), true);
  }
  // An Oracle Spatial column's set-up finds or adds the table's row-id
  // column in the registration record, written once the table is
  // registered.
  const VL_REGINFO before = registration;
  const VL_ERROR_CODE altered = (layer->eflags & DB_LAYER_STORAGE_SDO)
                                    ? S_alter_spatial_column(conn->dbms, layer, &registration)
                                    : DB_layer_alter_user_table(conn->dbms, layer, &registration);
  if (VL_ERROR_CODE status = altered; status != 0) {
    if (status == kInsufficientPermissions)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Check that table permisions (ALTER TABLE) have been granted to %s.\n",
                       conn->converted_user_name);
    return undo.fail(status);
  }
  undo.columned();
  if (existing) {
    if (VL_ERROR_CODE status = register_existing(conn, layer, &registration); status != 0)
      return undo.fail(status, true);
    if (VL_ERROR_CODE status =
            make_pending_rowid_index(conn, *layer, before, registration, registration.reg_id);
        status != 0) {
      return undo.fail(status, true);
    }
    if (VL_ERROR_CODE status = change.commit(); status != 0)
      return undo.fail(status, true);
    // The cached registration sets up the row-id sequence.
    if (VL_ERROR_CODE status =
            SM_shared_registration_set(conn->sm_server, registration.reg_id, &registration);
        status != 0) {
      return recorded(conn, status);
    }
    return warning;
  }
  // Registered inside the transaction: a registration that fails leaves no
  // layer behind, and the registration commits with the layer.
  if (VL_ERROR_CODE status = register_layer_creation(conn->registry, layer); status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Error %d occured when attempting to register layer %s.%s/%s.\n", status,
                     layer->owner, layer->table, layer->spatial_column);
    return undo.fail(recorded(conn, status), true);
  }
  if (layer->eflags & DB_LAYER_STORAGE_SDO)
    if (VL_ERROR_CODE status = keep_row_id_column(conn, *layer, before, registration);
        status != 0) {
      return undo.fail(recorded(conn, status), true);
    }
  if (VL_ERROR_CODE status = change.commit(); status != 0)
    return undo.fail(status, true);
  return warning;
}
