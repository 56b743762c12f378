// The stream of the in-place UPDATE of adds rows: the caller's update
// columns (the row-id column last), prepared as a one-row update of the
// adds table with the adds table's column types.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"

namespace
{

// The caller's update columns without the row-id column of row mode.
int16_t value_columns(const StateUpdateInPlaceRow &row)
{
  return static_cast<int16_t>(row.update_column_count - (row.row_mode ? 1 : 0));
}

bool sdo_layer(const StateUpdateInPlaceRow &row)
{
  return row.layer && (row.layer->eflags & DB_LAYER_STORAGE_SDO);
}

// The registration as the adds table's: its owner and table, no layer and
// no raster column.
VL_REGINFO adds_registration(DB_STREAM *stream, const StateUpdateInPlaceRow &row)
{
  VL_REGINFO adds = *row.registration;
  db_parse_table_name(stream->instance, row.adds_table_name, stream->default_owner, nullptr,
                      adds.owner, adds.table_name);
  adds.flags &= ~(DB_REG_LAYER | DB_REG_RASTER);
  return adds;
}

int32_t name_columns(StateUpdateInPlace &kept, const StateUpdateInPlaceRow &row)
{
  const int16_t count = value_columns(row);
  kept.names.assign(static_cast<size_t>(count + 1), {});
  for (int16_t k = 0; k <= count; ++k) {
    const char *name =
        k < count ? row.update_columns[k].column_name : row.registration->rowid_column;
    if (!db_is_plain_identifier(name, DB_COLUMN_NAME_SIZE))
      return -66;
    std::snprintf(kept.names[static_cast<size_t>(k)].data(), DB_COLUMN_NAME_SIZE, "%s", name);
  }
  return 0;
}

// The adds table's definitions of the columns; a column keeps the caller's
// type and size unless either is a shape, raster or XML column (the adds
// table holds their ids). The row id is written as a 32-bit integer, and
// the shape of an SDO_GEOMETRY column as a shape.
int32_t define_columns(DB_STREAM *adds, StateUpdateInPlace &kept, const StateUpdateInPlaceRow &row,
                       const VL_REGINFO &registration)
{
  const int16_t count = static_cast<int16_t>(kept.names.size());
  std::vector<const char *> names;
  for (const auto &name : kept.names)
    names.push_back(name.data());
  VL_COLUMN_DEF *described = nullptr;
  if (int32_t status = db_table_get_column_defs_from_dbms(adds->instance, adds, row.adds_table_name,
                                                          &registration, count, names.data(),
                                                          &described, nullptr);
      status != 0) {
    return status;
  }
  kept.columns.assign(described, described + count);
  std::free(described);
  for (int16_t k = 0; k + 1 < count; ++k) {
    VL_COLUMN_DEF &column = kept.columns[static_cast<size_t>(k)];
    const VL_COLUMN_DEF &callers = row.update_columns[k];
    const bool sdo_shape = callers.vlm_type == VL_SHAPE_TYPE && sdo_layer(row);
    if (sdo_shape || (!db_is_id_held_column_type(column.vlm_type) &&
                      !db_is_id_held_column_type(callers.vlm_type))) {
      column.vlm_type = callers.vlm_type;
      column.size = callers.size;
    }
  }
  VL_COLUMN_DEF &row_id = kept.columns.back();
  row_id.vlm_type = VL_INT32_TYPE;
  row_id.size = sizeof(int32_t);
  return 0;
}

int32_t prepare(DB_STREAM *stream, DB_STREAM *adds, StateUpdateInPlace &kept,
                const StateUpdateInPlaceRow &row)
{
  if (int32_t status = name_columns(kept, row); status != 0)
    return status;
  const VL_REGINFO registration = adds_registration(stream, row);
  std::vector<char *> names;
  for (auto &name : kept.names)
    names.push_back(name.data());
  const auto count = static_cast<int16_t>(names.size());
  if (int32_t status = DB_stream_init_set_row(adds, &registration, -1, count, names.data());
      status != 0) {
    return status;
  }
  if (int32_t status = define_columns(adds, kept, row, registration); status != 0)
    return status;
  if (sdo_layer(row) && row.shape_updated) {
    adds->layer = row.layer;
    adds->sdo.on = 1;
  }
  return DB_stream_init_update_buffer(adds, count, kept.columns.data());
}

} // namespace

int32_t db_in_place_prepare_adds_update(DB_STREAM *stream, StateUpdateInPlace &kept,
                                        const StateUpdateInPlaceRow &row)
{
  DB_STREAM *adds = nullptr;
  if (DB_stream_init(&adds, stream->instance, stream->default_owner, stream->tag, stream->spec) !=
      0) {
    return -12;
  }
  int32_t status = 0;
  try {
    status = prepare(stream, adds, kept, row);
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  if (status != 0) {
    if (adds->error.vlm_error != 0)
      db_stream_set_xerr(stream, adds->error);
    db_stream_destroy(adds);
    kept.columns.clear();
    return status == -999 ? -12 : status;
  }
  kept.adds_update = adds;
  return 0;
}
