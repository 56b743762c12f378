// Layer extents by storage kind: the feature table's extent columns, its
// grid index, or the layer's Oracle Spatial column.
#include "versions/envelopes/layer_envelopes.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/clause_checks.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo_layers/sdo_extent.h"
#include "logfiles/id_tables.h"
#include "runtime/registrations/registration_callback.h"
#include "versions/envelopes/envelope_exec.h"
#include "versions/envelopes/grid_envelope.h"
#include "versions/envelopes/shape_sql.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000);

// The kind of the record's flags, with the forms a definition row may still
// hold (normalized, the SQL type requested); 0 when none.
int32_t record_storage_kind(int32_t eflags)
{
  if (eflags & DB_LAYER_STORAGE_BINARY)
    return DB_LAYER_STORAGE_BINARY;
  if (eflags < 0)
    return kNormalized;
  if (eflags & DB_LAYER_STORAGE_WKB)
    return DB_LAYER_STORAGE_WKB;
  if ((eflags & 0x0C000000) == DB_LAYER_STORAGE_SQL_TYPE)
    return DB_LAYER_STORAGE_SQL_TYPE;
  if (eflags & DB_LAYER_STORAGE_BLOB)
    return DB_LAYER_STORAGE_BLOB;
  if (eflags & DB_LAYER_STORAGE_SDO)
    return DB_LAYER_STORAGE_SDO;
  return 0;
}

int32_t storage_kind(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t *kind)
{
  if (layer->eflags != 0) {
    *kind = record_storage_kind(layer->eflags);
    return *kind ? 0 : DB_LAYER_STORAGE_INVALID;
  }
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer->layer_id, kind);
      status != 0) {
    return status;
  }
  return *kind == DB_LAYER_STORAGE_INVALID ? DB_LAYER_STORAGE_INVALID : 0;
}

bool in_feature_table(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

void hand_out(const DbLayerExtent &extent, VL_ENVELOPE *envelope, double *minz, double *maxz)
{
  *envelope = extent.envelope;
  if (minz)
    *minz = extent.minz;
  if (maxz)
    *maxz = extent.maxz;
}

int32_t construct_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                         const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                         DbLayerExtent *extent)
{
  DbShapeSql sql;
  if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct, filter,
                                         nullptr, nullptr, &sql);
      status != 0) {
    return status;
  }
  return db_exec_get_envelope(instance, sql.text.c_str(), filter, extent);
}

// The extent of the whole SDO_GEOMETRY column as Oracle computes it; no
// geometry leaves the empty extent. The z range stays 0.
int32_t sdo_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer, DbLayerExtent *extent)
{
  double box[4] = {extent->envelope.minx, extent->envelope.miny, extent->envelope.maxx,
                   extent->envelope.maxy};
  double zmin = 0, zmax = 0;
  if (int32_t status = db_sqltype_get_extent(instance, layer, nullptr, box, &zmin, &zmax);
      status != 0) {
    return status;
  }
  extent->envelope = {box[0], box[1], box[2], box[3]};
  extent->minz = extent->maxz = 0;
  return 0;
}

int32_t layer_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                     const VL_SQL_CONSTRUCT *construct, StateFilter *filter, int32_t use_index,
                     DbLayerExtent *extent)
{
  int32_t kind = 0;
  if (int32_t status = storage_kind(instance, layer, &kind); status != 0)
    return status;
  if (in_feature_table(kind)) {
    if (use_index && (!filter || filter->kind == STATE_FILTER_NONE))
      return db_grid_layer_envelope(instance, layer, extent);
    return construct_extent(instance, layer, construct, filter, extent);
  }
  if (kind == DB_LAYER_STORAGE_SDO && (layer->layer_mask & DB_LAYER_MASK_GEODETIC)) {
    extent->envelope = {-180.0, -90.0, 180.0, 90.0};
    return 0;
  }
  if (kind == DB_LAYER_STORAGE_SDO)
    return sdo_extent(instance, layer, extent);
  // A layer whose Oracle Spatial column was asked for by its SQL type:
  // the whole column's extent as the database computes it.
  if (kind == DB_LAYER_STORAGE_SQL_TYPE) {
    VL_LAYERINFO sdo_layer = *layer;
    sdo_layer.eflags = (layer->eflags & ~DB_LAYER_STORAGE_SQL_TYPE) | DB_LAYER_STORAGE_SDO;
    return sdo_extent(instance, &sdo_layer, extent);
  }
  return DB_LAYER_STORAGE_INVALID;
}

// The extent the database computes over the geometries of a statement
// over the construct: the log file's rows of the layer's table read in the
// filter's state and joined to the construct's other tables.
int32_t sdo_statement_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                             const VL_LOGINFO *logfile, const VL_SQL_CONSTRUCT *construct,
                             const StateFilter *filter, const VL_REGINFO &registration,
                             DbLayerExtent *extent)
{
  StateFilter state = filter ? *filter : StateFilter{};
  DbShapeSql sql;
  if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct, &state,
                                         logfile, &registration, &sql);
      status != 0) {
    return status;
  }
  DbStateLogValues values{};
  DbSqltypeExtentBinds binds;
  binds.count = db_state_and_log_bind_count(instance, &state);
  binds.bind = [&](DB_SDA *sda) { return db_bind_state_and_log(sda, &state, &values); };
  double box[4] = {extent->envelope.minx, extent->envelope.miny, extent->envelope.maxx,
                   extent->envelope.maxy};
  VL_ZMEXTENT zm{};
  const int32_t status =
      db_sqltype_get_statement_extent(instance, layer, sql.text, binds, box, &zm);
  instance->lf_data_id_pending = 0;
  if (status != 0)
    return status;
  extent->envelope = {box[0], box[1], box[2], box[3]};
  extent->minz = extent->maxz = 0;
  return 0;
}

// The extent of the log file's rows of an Oracle Spatial layer, as the
// database computes it over the rows whose registered row ids the log
// file lists, within the construct's clause; a versioned read or a join of
// several tables through a statement of the construct's tables.
int32_t sdo_logfile_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                           const VL_LOGINFO *logfile, const VL_SQL_CONSTRUCT *construct,
                           const StateFilter *filter, DbLayerExtent *extent)
{
  const std::string table = std::string(layer->owner) + "." + layer->table;
  VL_REGINFO registration{};
  if (int32_t status = db_registration_get_by_name(instance, table.c_str(), &registration);
      status != 0) {
    return status;
  }
  if (!registration.rowid_column[0] ||
      !db_is_plain_identifier(registration.rowid_column,
                              static_cast<int32_t>(sizeof registration.rowid_column)))
    return -186;
  if (db_filter_is_versioned(filter) || (construct && construct->num_tables > 1))
    return sdo_statement_extent(instance, layer, logfile, construct, filter, registration, extent);
  char owner[DB_OWNER_NAME_SIZE], name[DB_QUALIFIED_NAME_SIZE];
  char log_table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, logfile->table_name, instance->user_name, nullptr, owner,
                      log_table);
  db_make_logfile_data_table_name(instance, logfile, owner, name);
  std::string where =
      table + "." + registration.rowid_column + " IN (SELECT vlm_row_id FROM " + name;
  if (db_log_has_data_id_column(*logfile))
    where += " WHERE logfile_data_id = " + std::to_string(logfile->logfile_data_id);
  where += ")";
  if (construct && construct->where && db_user_clause_body(construct->where)[0]) {
    if (int32_t status = db_check_user_clause(construct->where); status != 0)
      return status;
    where += std::string(" AND (") + db_user_clause_body(construct->where) + ")";
  }
  double box[4] = {extent->envelope.minx, extent->envelope.miny, extent->envelope.maxx,
                   extent->envelope.maxy};
  VL_ZMEXTENT zm{};
  if (int32_t status = db_sqltype_get_aggr_mbr(instance, layer, where.c_str(), box, &zm);
      status != 0) {
    return status;
  }
  extent->envelope = {box[0], box[1], box[2], box[3]};
  extent->minz = extent->maxz = 0;
  return 0;
}

} // namespace

int32_t DB_layer_calculate_envelope(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                    const VL_SQL_CONSTRUCT *construct, const StateFilter *filter,
                                    int32_t use_index, VL_ENVELOPE *envelope, double *minz,
                                    double *maxz)
{
  db_clear_vlm_error(instance);
  StateFilter state = filter ? *filter : StateFilter{};
  DbLayerExtent extent = db_empty_layer_extent();
  try {
    const int32_t status = layer_extent(instance, layer, construct, &state, use_index, &extent);
    if (status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  hand_out(extent, envelope, minz, maxz);
  return 0;
}

int32_t DB_envelope_get_by_fids(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t count,
                                const int32_t *feature_ids, const VL_SQL_CONSTRUCT *construct,
                                VL_ENVELOPE *envelope, double *minz, double *maxz)
{
  db_clear_vlm_error(instance);
  if (count < 1 || !feature_ids)
    return -66;
  DbLayerExtent extent = db_empty_layer_extent();
  try {
    StateFilter none{};
    DbShapeSql sql;
    if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct,
                                           &none, nullptr, nullptr, &sql);
        status != 0) {
      return status;
    }
    db_append_fid_list(&sql, layer->spatial_column, feature_ids, count);
    if (int32_t status = db_exec_get_envelope(instance, sql.text.c_str(), &none, &extent);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  hand_out(extent, envelope, minz, maxz);
  return 0;
}

int32_t DB_envelope_get_by_logfile(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                   const VL_LOGINFO *logfile, const VL_SQL_CONSTRUCT *construct,
                                   const StateFilter *filter, VL_ENVELOPE *envelope, double *minz,
                                   double *maxz)
{
  db_clear_vlm_error(instance);
  int32_t kind = 0;
  if (int32_t status = storage_kind(instance, layer, &kind); status != 0)
    return status;
  DbLayerExtent extent = db_empty_layer_extent();
  if (kind == DB_LAYER_STORAGE_SDO) {
    try {
      if (int32_t status = sdo_logfile_extent(instance, layer, logfile, construct, filter, &extent);
          status != 0) {
        return status;
      }
    } catch (const std::bad_alloc &) {
      return -12;
    }
    hand_out(extent, envelope, minz, maxz);
    return 0;
  }
  if (!in_feature_table(kind))
    return DB_LAYER_STORAGE_INVALID;
  StateFilter state = filter ? *filter : StateFilter{};
  try {
    DbShapeSql sql;
    if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct,
                                           &state, logfile, nullptr, &sql);
        status != 0) {
      return status;
    }
    if (int32_t status = db_exec_get_envelope(instance, sql.text.c_str(), &state, &extent);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  hand_out(extent, envelope, minz, maxz);
  return 0;
}
