#include "layers/writes/feature_table_writes.h"

#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/feature_wkb.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/writes/feature_batch.h"
#include "layers/writes/feature_locators.h"
#include "layers/writes/feature_write_state.h"
#include "vlm_compressed_feature.h"

namespace
{

constexpr int32_t kNoSpatialIndex = DB_LAYER_NO_SPATIAL_INDEX;

// Deletes the rows of the given ids from the stream's feature table (after
// their shape could not be written). Failures are logged only: the
// caller's failure is the one reported.
void remove_rows(DB_STREAM *stream, const int32_t *fids, int32_t n)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, stream->layer->layer_id, table);
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE fid = :fid";
  DB_SDA remove;
  db_sda_init(stream->instance, &remove);
  remove.binds_requested = 1;
  if (db_sda_prepare_stmt(&remove, sql.c_str()) != 0 ||
      db_sda_bind_by_name(&remove, ":fid", const_cast<int32_t *>(fids), sizeof(int32_t), SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_execute_stmt(&remove, n, DB_EXEC_DEFAULT) != 0) {
    VLS_print_vlmerr(stream->instance->log, 0, "S_remove_unwritten_features Execute Error (%d)\n",
                     db_sda_oci_error(&remove).code);
  }
  db_sda_free(&remove);
}

} // namespace

int32_t db_feature_insert_statement(DB_STREAM *stream, DB_SDA **statement)
{
  const int32_t mode = stream->inserts.edit_mode;
  if (mode != DB_EDIT_OWN && mode != DB_EDIT_ADDS)
    return -51;
  *statement = &stream->feature;
  return 0;
}

int32_t db_feature_table_kind(DB_STREAM *stream, int32_t *kind)
{
  if (!stream->layer || !stream->layer->coordref)
    return -66;
  *kind = db_layer_storage_kind_of(stream->layer->eflags);
  if (*kind != DB_LAYER_STORAGE_BINARY && !db_feature_locator_kind(*kind))
    return DB_LAYER_STORAGE_INVALID;
  return 0;
}

bool db_feature_locator_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BLOB || kind == DB_LAYER_STORAGE_WKB;
}

bool db_feature_grid_maintained(const VL_LAYERINFO *layer)
{
  const int32_t kind = db_layer_storage_kind_of(layer->eflags);
  return !(layer->eflags & (DB_LAYER_LOAD_ONLY | kNoSpatialIndex)) &&
         (kind == DB_LAYER_STORAGE_BINARY || db_feature_locator_kind(kind));
}

int32_t db_feature_statement_failure(DB_STREAM *stream, DB_SDA *statement, const char *caller,
                                     const char *what)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "%s %s (%d)\n", caller, what, error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  return -51;
}

int32_t db_bind_feature_columns(DB_STREAM *stream, DB_SDA *statement, int32_t bind_fid,
                                const char *caller)
{
  DB_FEATURE_ROW &row = stream->feature_write.row;
  const VL_LAYERINFO *layer = stream->layer;
  if (!layer)
    return -66;
  struct Bind {
    const char *name;
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
  };
  const Bind binds[] = {
      {":numofpts", &row.numofpts, sizeof row.numofpts, SQLT_INT, nullptr},
      {":entity", &row.entity, sizeof row.entity, SQLT_INT, nullptr},
      {":eminx", &row.eminx, sizeof(double), SQLT_FLT, nullptr},
      {":eminy", &row.eminy, sizeof(double), SQLT_FLT, nullptr},
      {":emaxx", &row.emaxx, sizeof(double), SQLT_FLT, nullptr},
      {":emaxy", &row.emaxy, sizeof(double), SQLT_FLT, nullptr},
      {":eminz", &row.eminz, sizeof(double), SQLT_FLT, nullptr},
      {":emaxz", &row.emaxz, sizeof(double), SQLT_FLT, nullptr},
      {":min_measure", &row.min_measure, sizeof(double), SQLT_FLT, &row.measure_indicator},
      {":max_measure", &row.max_measure, sizeof(double), SQLT_FLT, &row.measure_indicator},
      {":area", &row.area, sizeof(double), SQLT_FLT, nullptr},
      {":len", &row.len, sizeof(double), SQLT_FLT, nullptr},
  };
  row.eminz = row.emaxz = row.min_measure = row.max_measure = 0.0;
  if (bind_fid && db_sda_bind_by_name(statement, ":fid", &row.fid, sizeof row.fid, SQLT_INT,
                                      nullptr, nullptr) != 0) {
    return db_feature_statement_failure(stream, statement, caller, "Bind Error");
  }
  for (const Bind &b : binds) {
    if (db_sda_bind_by_name(statement, b.name, b.value, b.size, b.type, b.indicator, nullptr) !=
        0) {
      return db_feature_statement_failure(stream, statement, caller, "Bind Error");
    }
  }
  if ((layer->eflags & DB_LAYER_ANNOTATION) &&
      db_sda_bind_by_name(statement, ":anno_text", row.anno_text, DB_ANNO_TEXT_BIND_SIZE - 1,
                          SQLT_CHR, &row.anno_indicator, &row.anno_length) != 0) {
    return db_feature_statement_failure(stream, statement, caller, "Bind Error");
  }
  if (db_feature_locator_kind(db_layer_storage_kind_of(layer->eflags))) {
    const int32_t status = stream->feature_write.locators.row_id_count == 0
                               ? S_LOB_bind_returning_rowids(stream, statement)
                               : db_feature_locators_reserve(stream, DB_LOCATOR_LIST_ROWS);
    if (status != 0)
      return status;
  }
  return db_feature_grid_maintained(layer) ? db_bind_insert_update_spix(stream) : 0;
}

int32_t db_bind_feature_shape(DB_STREAM *stream, DB_SDA *statement, int32_t column, void *shape,
                              int32_t bind_fid, const char *caller)
{
  DB_FEATURE_WRITE &w = stream->feature_write;
  w.shape_column = static_cast<int16_t>(column);
  w.current = static_cast<VL_SHAPE *>(shape);
  w.bound_fid = bind_fid;
  return db_bind_feature_columns(stream, statement, bind_fid, caller);
}

int32_t db_feature_bytes(DB_STREAM *stream, int32_t kind, VL_SHAPE *shape, const char *caller,
                         DB_FEATURE_BYTES *bytes)
{
  if (kind != DB_LAYER_STORAGE_WKB) {
    *bytes = {shape->compressed, VLS_get_compressed_buffer_size(shape)};
    return 0;
  }
  if ((stream->layer->eflags & DB_LAYER_CAD) && VLS_comp_feature_entity_has_cad(shape))
    return -400;
  *bytes = {};
  if (shape->geometry.numPoints == 0)
    return 0;
  DB_FEATURE_WRITE &w = stream->feature_write;
  int32_t size = 0;
  if (int32_t status =
          db_feature_to_wkb(shape, stream->layer->coordref, &w.wkb, &w.wkb_capacity, &size);
      status != 0) {
    VLS_print_vlmerr(stream->instance->log, 1, "%s:: Error converting feature to OGC WKB.\n\n",
                     caller);
    return status;
  }
  *bytes = {w.wkb, size};
  return 0;
}

int32_t db_bind_feature_points(DB_STREAM *stream, DB_SDA *statement, const DB_FEATURE_BYTES &bytes,
                               const char *caller)
{
  if (db_sda_bind_by_name(statement, ":points", const_cast<void *>(bytes.data), bytes.length,
                          SQLT_LBI, nullptr, nullptr) != 0) {
    return db_feature_statement_failure(stream, statement, caller, "Bind Error");
  }
  return 0;
}

int32_t db_feature_write_locators(DB_STREAM *stream, DB_SDA *statement, const int32_t *fids,
                                  const DB_FEATURE_BYTES *bytes, int32_t n, const char *caller)
{
  if (int32_t status = db_LOB_get_feat_descriptors(stream, statement, n); status != 0) {
    if (fids)
      remove_rows(stream, fids, n);
    return status;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (db_feature_LOB_write(stream, statement, i, bytes[i].data, bytes[i].length) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(statement);
      VLS_print_vlmerr(stream->instance->log, 0, "%s::OCILobWrite error (%d)\n", caller,
                       error.code);
      db_stream_err(stream, error);
      if (fids)
        remove_rows(stream, fids, n);
      db_sda_free(statement);
      return -51;
    }
  }
  return 0;
}

void db_feature_write_release(DB_STREAM *stream)
{
  DB_FEATURE_WRITE &w = stream->feature_write;
  db_sda_free(&w.row_insert);
  db_feature_locators_free(&w.locators);
  std::free(w.wkb);
  delete w.batch;
  DB_INSTANCE *instance = w.row_insert.instance;
  w = DB_FEATURE_WRITE{};
  w.row_insert.instance = instance;
  w.shape_column = -1;
}

namespace
{

void make_feature_write(DB_STREAM *stream)
{
  stream->feature_write.row_insert.instance = stream->instance;
  stream->feature_write.shape_column = -1;
}

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_FEATURE_WRITE,
                        {make_feature_write, [](DB_STREAM *stream, int32_t) {
                           db_feature_write_release(stream);
                         }});

} // namespace
