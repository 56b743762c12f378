// Extents of the rows and shapes edit streams write.
#include "versions/envelopes/edit_envelopes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "layers/sdo_layers/sdo_extent.h"
#include "runtime/registrations/registration_callback.h"
#include "versions/envelopes/envelope_exec.h"
#include "versions/envelopes/grid_envelope.h"
#include "versions/envelopes/layer_envelopes.h"
#include "versions/envelopes/shape_sql.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"
#include "vlm_error.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kShapeNotFound = -22;
constexpr int16_t kNullShape = 1;

const DbEnvelopeMessages kStreamMessages{"S_stream_exec_get_envelope() OCI Define Error(%d).\n",
                                         "S_stream_exec_get_envelope() Fetch Error (%d)\n"};

// The stream's shape column: the one the row values found, else the last
// column of shape type; -1 for none.
int32_t shape_position(const DB_STREAM *stream)
{
  const DB_ROW_VALUES &row = stream->row_values;
  if (row.shape_column >= 0)
    return row.shape_column;
  for (int32_t i = row.column_count - 1; i >= 0 && row.columns; --i)
    if (row.columns[i].vlm_type == VL_SHAPE_TYPE)
      return i;
  return -1;
}

const GkShape *new_shape(const int16_t *indicators, void *const *values, int32_t position)
{
  if (indicators[position] == kNullShape)
    return nullptr;
  return static_cast<const GkShape *>(values[position]);
}

bool in_feature_table(const VL_LAYERINFO *layer)
{
  const int32_t kind = db_layer_storage_kind_of(layer->eflags);
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

// Prepares the cursor's statement unless it holds this one already.
int32_t prepare_cursor(DB_STREAM *stream, DB_MISC_CURSOR *cursor, const std::string &sql,
                       int32_t binds)
{
  if (cursor->active && cursor->text && sql == cursor->text)
    return 0;
  db_sda_free(&cursor->statement);
  std::free(cursor->text);
  cursor->text = nullptr;
  cursor->active = 0;
  db_sda_init(stream->instance, &cursor->statement);
  cursor->statement.binds_requested = binds;
  cursor->statement.defines_requested = 6;
  if (int32_t status = db_sda_prepare_stmt(&cursor->statement, sql.c_str()); status != 0)
    return status;
  if (!(cursor->text = strdup(sql.c_str())))
    return -12;
  cursor->active = 1;
  return 0;
}

// The extent found in system units, widened by the new shape; *set tells
// whether the result was written.
int32_t readjust(const DB_STREAM *stream, const VL_ENVELOPE &found, const GkShape *shape,
                 GkSysEnvelope *envelope, bool *set)
{
  *set = false;
  if (db_extent_is_empty(found)) {
    if (shape) {
      *envelope = shape->envelope;
      *set = true;
    }
    return 0;
  }
  GkSysEnvelope system{};
  if (int32_t status =
          VLS_map_shape_error_to_vlm(GksEnvelopeToSystem(stream->layer->coordref, &found, &system));
      status != 0) {
    return status;
  }
  if (shape) {
    system.minx = std::min(system.minx, shape->envelope.minx);
    system.miny = std::min(system.miny, shape->envelope.miny);
    system.maxx = std::max(system.maxx, shape->envelope.maxx);
    system.maxy = std::max(system.maxy, shape->envelope.maxy);
  }
  *envelope = system;
  *set = true;
  return 0;
}

// The extent of one row's geometry of an Oracle Spatial layer, found by
// the table's registered row-id column; the empty extent for a row without
// one. -186 for a table without a row-id column.
int32_t sdo_row_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t row_id,
                       DbLayerExtent *extent)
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
  const std::string where =
      table + "." + registration.rowid_column + " = " + std::to_string(row_id);
  double box[4] = {extent->envelope.minx, extent->envelope.miny, extent->envelope.maxx,
                   extent->envelope.maxy};
  VL_ZMEXTENT zm{};
  if (int32_t status = db_sqltype_get_aggr_mbr(instance, layer, where.c_str(), box, &zm);
      status != 0) {
    return status;
  }
  extent->envelope = {box[0], box[1], box[2], box[3]};
  return 0;
}

int32_t row_extent(DB_STREAM *stream, const VL_LAYERINFO *layer, const VL_SQL_CONSTRUCT *construct,
                   int32_t use_index, int32_t row_id, DbLayerExtent *extent)
{
  DB_INSTANCE *instance = stream->instance;
  if (in_feature_table(layer)) {
    if (use_index)
      return db_grid_layer_envelope(instance, layer, extent);
    StateFilter none{};
    DbShapeSql sql;
    if (int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, construct,
                                           &none, nullptr, nullptr, &sql);
        status != 0) {
      return status;
    }
    DB_MISC_CURSOR *cursor = &stream->row_envelope;
    if (int32_t status = prepare_cursor(stream, cursor, sql.text, 1); status != 0)
      return status;
    return db_run_envelope_statement(
        &cursor->statement, &none, DB_ENVELOPE_MESSAGES,
        [&row_id](DB_SDA *sda) {
          return db_sda_bind_by_name(sda, ":a1", &row_id, sizeof row_id, SQLT_INT, nullptr,
                                     nullptr);
        },
        extent);
  }
  if (db_layer_storage_kind_of(layer->eflags) != DB_LAYER_STORAGE_SDO)
    return DB_LAYER_STORAGE_INVALID;
  if (!stream->current_shape)
    return sdo_row_extent(instance, layer, row_id, extent);
  return VLS_map_shape_error_to_vlm(
      GksEnvelopeToPlane(layer->coordref, &stream->current_shape->envelope, &extent->envelope));
}

// The extent of the rows of the stream's update clause.
int32_t update_extent(DB_STREAM *stream, VL_ENVELOPE *found)
{
  DB_INSTANCE *instance = stream->instance;
  const VL_LAYERINFO *layer = stream->layer;
  const std::string table = std::string(layer->owner) + "." + layer->table;
  char *tables[] = {const_cast<char *>(table.c_str())};
  const VL_SQL_CONSTRUCT construct{1, tables, stream->update_where};
  StateFilter none{};
  DbLayerExtent extent = db_empty_layer_extent();
  if (!in_feature_table(layer)) {
    const int32_t status =
        DB_layer_calculate_envelope(instance, layer, &construct, &none, 0, found, nullptr, nullptr);
    return status;
  }
  DbShapeSql sql;
  int32_t status = db_make_shape_sql(instance, DbShapeSqlForm::EXTENT, layer, &construct, &none,
                                     nullptr, nullptr, &sql);
  if (status == 0)
    status = prepare_cursor(stream, &stream->misc, sql.text, stream->parameter_count);
  if (status == 0)
    status = db_run_envelope_statement(
        &stream->misc.statement, &none, kStreamMessages,
        [stream](DB_SDA *sda) {
          return stream->parameter_count > 0 ? db_stream_set_parameter_values(stream, sda) : 0;
        },
        &extent);
  if (status == 0)
    *found = extent.envelope;
  return status;
}

} // namespace

int32_t DB_layer_calculate_row_envelope(DB_STREAM *stream, const VL_LAYERINFO *layer,
                                        const VL_SQL_CONSTRUCT *construct, int32_t use_index,
                                        int32_t row_id, VL_ENVELOPE *envelope, double *minz,
                                        double *maxz)
{
  db_clear_vlm_error(stream->instance);
  stream->error = VL_ERROR{};
  DbLayerExtent extent = db_empty_layer_extent();
  try {
    if (int32_t status = row_extent(stream, layer, construct, use_index, row_id, &extent);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  *envelope = extent.envelope;
  if (minz)
    *minz = extent.minz;
  if (maxz)
    *maxz = extent.maxz;
  return 0;
}

int32_t DB_envelope_get_insert(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                               GkSysEnvelope *envelope, int32_t *layer_id)
{
  const int32_t position = shape_position(stream);
  if (position < 0)
    return 0;
  if (const GkShape *shape = new_shape(indicators, values, position)) {
    *envelope = shape->envelope;
    *layer_id = stream->layer->layer_id;
  }
  return 0;
}

int32_t DB_envelope_get_rows_update(DB_STREAM *stream, const int16_t *indicators,
                                    const int32_t *row_id, const char *row_id_column,
                                    void *const *values, VL_ENVELOPE *stored, int32_t *layer_id)
{
  const int32_t position = shape_position(stream);
  if (position < 0)
    return 0;
  if (!db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE))
    return -66;
  const VL_LAYERINFO *layer = stream->layer;
  try {
    const std::string table = std::string(layer->owner) + "." + layer->table;
    std::string where = table + "." + row_id_column + " = :a1";
    char *tables[] = {const_cast<char *>(table.c_str())};
    const VL_SQL_CONSTRUCT construct{1, tables, where.data()};
    if (const GkShape *shape = new_shape(indicators, values, position))
      stream->current_shape = shape;
    *layer_id = layer->layer_id;
    return DB_layer_calculate_row_envelope(stream, layer, &construct, 0, *row_id, stored, nullptr,
                                           nullptr);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t DB_envelope_readjust(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             const VL_ENVELOPE *stored, GkSysEnvelope *envelope)
{
  const int32_t position = shape_position(stream);
  if (position < 0)
    return 0;
  bool set = false;
  return readjust(stream, *stored, new_shape(indicators, values, position), envelope, &set);
}

int32_t DB_envelope_get_update(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                               GkSysEnvelope *envelope, int32_t *layer_id)
{
  const int32_t position = shape_position(stream);
  if (position < 0)
    return 0;
  VL_ENVELOPE found = db_empty_layer_extent().envelope;
  try {
    if (int32_t status = update_extent(stream, &found); status != 0) {
      db_copy_dberrno_to_stream(stream->instance, stream);
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  bool set = false;
  const int32_t status =
      readjust(stream, found, new_shape(indicators, values, position), envelope, &set);
  if (status == 0 && set)
    *layer_id = stream->layer->layer_id;
  return status;
}

int32_t DB_envelope_get_delete_by_id(DB_STREAM *stream, const VL_REGINFO *registration,
                                     int32_t row_id, GkSysEnvelope *envelope, int32_t *layer_id)
{
  DB_INSTANCE *instance = stream->instance;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info_by_table_name(instance, stream, table, nullptr,
                                                       instance->user_name, &layer);
      status != 0) {
    return status;
  }
  char column[DB_COLUMN_NAME_SIZE];
  if (int32_t status = DB_registered_table_get_row_query_column(instance, registration, column);
      status != 0) {
    return status;
  }
  VL_ENVELOPE plane{};
  int32_t status = 0;
  try {
    std::string where = std::string(table) + "." + column + " = " + std::to_string(row_id);
    char *tables[] = {table};
    const VL_SQL_CONSTRUCT construct{1, tables, where.data()};
    const StateFilter none{};
    status = DB_layer_calculate_envelope(instance, layer, &construct, &none, 0, &plane, nullptr,
                                         nullptr);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (status == 0 && db_extent_is_empty(plane))
    status = kShapeNotFound;
  if (status != 0) {
    db_copy_dberrno_to_stream(instance, stream);
    return status;
  }
  if (status = VLS_map_shape_error_to_vlm(GksEnvelopeToSystem(layer->coordref, &plane, envelope));
      status != 0) {
    return status;
  }
  *layer_id = layer->layer_id;
  return 0;
}
