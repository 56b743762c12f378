// The feature of a row updated in place whose shape changes.
#include <cstdio>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "gk_system_units.h"
#include "layers/feature_writes.h"
#include "rows/feature_lookups/feature_lookups.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "rows/state_updates/in_place/shape_action.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_shape.h"

namespace
{

// A stream of the caller's connection working on the layer.
int32_t layer_stream(DB_STREAM *stream, VL_LAYERINFO *layer, DB_STREAM **out)
{
  if (DB_stream_init(out, stream->instance, stream->default_owner, stream->tag, stream->spec) != 0)
    return -12;
  DB_STREAM *s = *out;
  s->layer = layer;
  std::snprintf(s->layer_owner, sizeof s->layer_owner, "%s", layer->owner);
  std::snprintf(s->layer_table, sizeof s->layer_table, "%s", layer->table);
  std::snprintf(s->spatial_column, sizeof s->spatial_column, "%s", layer->spatial_column);
  return 0;
}

// The failure of a feature stream, its error copied to the caller's.
int32_t failed(DB_STREAM *stream, DB_STREAM *from, int32_t status)
{
  if (from->error.vlm_error != 0)
    db_stream_set_xerr(stream, from->error);
  return status;
}

void copy_extent(DB_STREAM *stream, const DB_STREAM *from)
{
  stream->extent = from->extent;
}

int32_t insert_feature(DB_STREAM *stream, StateUpdateInPlace &kept,
                       const StateUpdateInPlaceRow &row, void *shape, int32_t *feature_id)
{
  if (!kept.feature_insert) {
    DB_STREAM *made = nullptr;
    if (int32_t status = layer_stream(stream, row.layer, &made); status != 0)
      return status;
    if (int32_t status = db_init_insert_feature(made); status != 0) {
      failed(stream, made, status);
      db_stream_destroy(made);
      return status;
    }
    kept.feature_insert = made;
  }
  DB_STREAM *inserts = kept.feature_insert;
  if (int32_t status = db_bind_insert_update_feature(inserts, 0, shape, 1); status != 0)
    return failed(stream, inserts, status);
  if (int32_t status = db_execute_insert_feature(inserts, feature_id); status != 0)
    return failed(stream, inserts, status);
  copy_extent(stream, inserts);
  return 0;
}

int32_t update_feature(DB_STREAM *stream, StateUpdateInPlace &kept,
                       const StateUpdateInPlaceRow &row, void *shape, int32_t old_feature_id)
{
  if (!kept.feature_update) {
    if (int32_t status = layer_stream(stream, row.layer, &kept.feature_update); status != 0)
      return status;
  }
  DB_STREAM *updates = kept.feature_update;
  kept.old_feature_id = old_feature_id;
  if (kept.updated_shape != shape) {
    if (int32_t status = db_init_update_one_feature(updates, shape, &kept.old_feature_id);
        status != 0) {
      kept.updated_shape = nullptr;
      return failed(stream, updates, status);
    }
    kept.updated_shape = shape;
  }
  if (int32_t status = db_execute_update_features(updates, 1, &kept.old_feature_id); status != 0)
    return failed(stream, updates, status);
  copy_extent(stream, updates);
  kept.flush_due = 1;
  return 0;
}

// The new shape's envelope in the layer's plane units.
void sdo_extent(DB_STREAM *stream, const VL_LAYERINFO *layer, const VL_SHAPE *shape)
{
  VL_ENVELOPE plane{};
  GksEnvelopeToPlane(layer->coordref, &shape->geometry.envelope, &plane);
  stream->extent.xmin = plane.minx;
  stream->extent.ymin = plane.miny;
  stream->extent.xmax = plane.maxx;
  stream->extent.ymax = plane.maxy;
}

int32_t shared_feature(DB_STREAM *stream, StateUpdateInPlace &kept,
                       const StateUpdateInPlaceRow &row, int32_t feature_id, bool *shared)
{
  int32_t multiply_used = 0;
  const int32_t status = S_is_shape_multiply_used(
      stream, row.table_name, row.adds_table_name, row.registration->rowid_column,
      row.layer->spatial_column, &feature_id, kept.count_prepared ? 0 : 1, &kept.count_statement,
      &multiply_used);
  kept.count_prepared = kept.count_statement.stmt ? 1 : 0;
  *shared = multiply_used != 0;
  return status;
}

} // namespace

int32_t db_in_place_shape_step(DB_STREAM *stream, StateUpdateInPlace &kept,
                               const StateUpdateInPlaceRow &row, StateUpdateInPlaceResult &result)
{
  const int32_t k = row.spatial_index;
  if (!row.shape_updated || !row.layer || k < 0 || row.spatial_position < 0)
    return 0;
  const bool sdo = (row.layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
  const bool old_present = row.fetched_indicators[row.spatial_position] != VL_IND_NULL;
  const bool new_present = row.indicators[k] == VL_IND_VALUE;
  void *shape = row.values[k];
  const int32_t old_feature_id =
      sdo ? row.row_id : *static_cast<const int32_t *>(row.fetched_values[row.spatial_position]);
  bool shared = false;
  if (old_present) {
    if (int32_t status = shared_feature(stream, kept, row, old_feature_id, &shared); status != 0)
      return status;
  }
  const InPlaceShapeAction action = db_in_place_shape_action(old_present, new_present, shared);
  if (sdo) {
    if (action == InPlaceShapeAction::insert_feature ||
        action == InPlaceShapeAction::update_feature) {
      sdo_extent(stream, row.layer, static_cast<const VL_SHAPE *>(shape));
      // A where-clause update names its rows by the fetched row id.
      result.logged_feature_id = row.row_mode ? row.expected_row_id : row.row_id;
    }
    return 0;
  }
  int32_t new_feature_id = 0;
  int32_t status = 0;
  switch (action) {
  case InPlaceShapeAction::insert_feature:
    status = insert_feature(stream, kept, row, shape, &new_feature_id);
    break;
  case InPlaceShapeAction::update_feature:
    status = update_feature(stream, kept, row, shape, old_feature_id);
    new_feature_id = old_feature_id;
    result.feature_updated = status == 0 ? 1 : 0;
    break;
  case InPlaceShapeAction::delete_feature:
    status = S_delete_feature_by_fid(stream, row.layer->layer_id, &old_feature_id,
                                     kept.delete_prepared ? 0 : 1, &kept.feature_delete,
                                     &kept.spatial_index_delete);
    kept.delete_prepared = kept.feature_delete.stmt ? 1 : 0;
    break;
  case InPlaceShapeAction::none:
    break;
  }
  if (status != 0)
    return status;
  if (new_present) {
    kept.feature_id = new_feature_id;
    result.logged_feature_id = new_feature_id;
  }
  kept.values[static_cast<size_t>(k)] = &kept.feature_id;
  return 0;
}
