// Layer extents by storage kind: the feature table's extent columns, its
// grid index, or the layer's Oracle Spatial column.
#include "layers/layer_envelopes.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/envelopes/envelope_exec.h"
#include "layers/envelopes/grid_envelope.h"
#include "layers/envelopes/shape_sql.h"
#include "layers/layer_storage.h"
#include "layers/sdo/sdo_metadata.h"
#include "query/sdo_layers/sdo_extent.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kNotBuilt = -83;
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
  if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct,
                                         filter, nullptr, nullptr, &sql);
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
  if (kind == DB_LAYER_STORAGE_SQL_TYPE)
    return kNotBuilt;
  return DB_LAYER_STORAGE_INVALID;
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
  if (kind == DB_LAYER_STORAGE_SDO)
    return kNotBuilt;
  if (!in_feature_table(kind))
    return DB_LAYER_STORAGE_INVALID;
  StateFilter state = filter ? *filter : StateFilter{};
  DbLayerExtent extent = db_empty_layer_extent();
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
