// Existing features given a new shape: many rows named by their row ids
// (at most 100 a batch) or one row by its feature id, each with its grid
// index rows replaced and the stream's extent widened.
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/writes/feature_locators.h"
#include "layers/writes/feature_table_writes.h"
#include "layers/writes/feature_values.h"

namespace
{

constexpr int32_t kMaxRowIds = DB_LOCATOR_LIST_ROWS;

// "UPDATE <feature table> SET numofpts = :numofpts, ..., points = ..." and
// the annotation text; the locator kinds empty points, so the bytes written
// afterwards are all the value holds.
std::string update_sql(DB_STREAM *stream, int32_t kind)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, stream->layer->layer_id, table);
  std::string sql = std::string("UPDATE ") + table +
                    " SET numofpts = :numofpts, entity = :entity, eminx = :eminx, eminy = :eminy, "
                    "emaxx = :emaxx, emaxy = :emaxy, eminz = :eminz, emaxz = :emaxz, "
                    "min_measure = :min_measure, max_measure = :max_measure, area = :area, "
                    "len = :len, points = ";
  sql += kind == DB_LAYER_STORAGE_BINARY ? ":points" : "EMPTY_BLOB()";
  if (stream->layer->eflags & DB_LAYER_ANNOTATION)
    sql += ", anno_text = :anno_text";
  return sql;
}

int32_t prepare(DB_STREAM *stream, const std::string &sql, int32_t binds)
{
  DB_SDA *statement = &stream->feature;
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->binds_requested = binds;
  return db_stream_prepare_stmt(stream, statement, sql.c_str());
}

int32_t bind_failure(DB_STREAM *stream)
{
  db_sda_free(&stream->spatial_index_write);
  return db_feature_statement_failure(stream, &stream->feature,
                                      "db_init_update_features:", "OCI Bind Error");
}

// The grid index rows' insert, prepared before the feature binds bind it:
// rows an earlier update buffered are written first. A stream that has
// only updated has no insert statement until then.
int32_t prepare_grid_insert(DB_STREAM *stream, int32_t first)
{
  if (!first || !db_feature_grid_maintained(stream->layer))
    return 0;
  if (int32_t status = db_execute_insert_spix(stream); status != 0)
    return status;
  return db_init_insert_spix(stream);
}

// The delete of the updated ids' grid index rows.
int32_t prepare_grid_delete(DB_STREAM *stream, int32_t first, int32_t n, const int32_t *feature_ids)
{
  if (!db_feature_grid_maintained(stream->layer))
    return 0;
  if (int32_t status =
          db_init_delete_spix_array(stream, first, n, const_cast<int32_t *>(feature_ids));
      status != 0) {
    db_sda_free(&stream->spatial_index_write);
    db_sda_free(&stream->feature);
    return status;
  }
  return 0;
}

} // namespace

int32_t db_init_update_features(DB_STREAM *stream, int32_t first_time, void *shape, int32_t count,
                                const char *rowids, const int32_t *feature_ids)
{
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status == DB_LAYER_STORAGE_INVALID ? -66 : status;
  if (count < 1 || count > kMaxRowIds || !rowids || !feature_ids || !shape)
    return -66;
  DB_FEATURE_LOCATORS &locators = stream->feature_write.locators;
  locators.row_id_list = rowids;
  locators.row_id_count = count;
  std::string sql = update_sql(stream, kind) + " WHERE ROWID in (:row0";
  for (int32_t i = 1; i < count; ++i)
    sql += ", :row" + std::to_string(i);
  sql += ")";
  if (int32_t status = prepare_grid_insert(stream, first_time); status != 0)
    return status;
  if (int32_t status = prepare(stream, sql, count + 15); status != 0)
    return status;
  if (int32_t status = db_bind_feature_shape(stream, &stream->feature, -1, shape, 0,
                                             "db_bind_insert_update_feature");
      status != 0) {
    return status;
  }
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = ":row" + std::to_string(i);
    if (db_sda_bind_by_name(
            &stream->feature, name.c_str(),
            const_cast<char *>(rowids + static_cast<std::ptrdiff_t>(i) * DB_ROWID_SIZE),
            DB_ROWID_SIZE, SQLT_CHR, nullptr, nullptr) != 0) {
      return bind_failure(stream);
    }
  }
  return prepare_grid_delete(stream, first_time, count, feature_ids);
}

int32_t db_init_update_one_feature(DB_STREAM *stream, void *shape, const int32_t *feature_id)
{
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status == DB_LAYER_STORAGE_INVALID ? -66 : status;
  if (!shape || !feature_id)
    return -66;
  stream->feature_write.locators.row_id_list = nullptr;
  stream->feature_write.locators.row_id_count = 0;
  std::string sql = update_sql(stream, kind) + " WHERE fid = :fid";
  if (db_feature_locator_kind(kind))
    sql += " RETURNING ROWID INTO :row_id";
  if (int32_t status = prepare_grid_insert(stream, 1); status != 0)
    return status;
  if (int32_t status = prepare(stream, sql, 16); status != 0)
    return status;
  if (int32_t status = db_bind_feature_shape(stream, &stream->feature, -1, shape, 0,
                                             "db_bind_insert_update_feature");
      status != 0) {
    return status;
  }
  if (db_sda_bind_by_name(&stream->feature, ":fid", const_cast<int32_t *>(feature_id),
                          sizeof(int32_t), SQLT_INT, nullptr, nullptr) != 0) {
    return bind_failure(stream);
  }
  return prepare_grid_delete(stream, 1, 1, feature_id);
}

int32_t db_execute_update_features(DB_STREAM *stream, int32_t count, const int32_t *feature_ids)
{
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status;
  DB_FEATURE_WRITE &w = stream->feature_write;
  DB_SDA *statement = &stream->feature;
  const bool by_row_ids = w.locators.row_id_count != 0;
  if (!w.current || !statement->stmt || count < 1 || !feature_ids ||
      (by_row_ids && count != w.locators.row_id_count) || (!by_row_ids && count != 1)) {
    return -66;
  }
  VL_SHAPE *shape = w.current;
  DB_FEATURE_BYTES bytes;
  if (int32_t status = db_feature_bytes(stream, kind, shape, "db_execute_update_feature", &bytes);
      status != 0) {
    return status;
  }
  if (kind == DB_LAYER_STORAGE_BINARY) {
    if (int32_t status =
            db_bind_feature_points(stream, statement, bytes, "db_execute_update_feature");
        status != 0) {
      return status;
    }
  } else {
    statement->returned.rows_expected = 1;
  }
  DB_FEATURE_RANGES ranges;
  if (int32_t status = db_feature_row_fill(stream->layer, shape, &w.row, &ranges); status != 0)
    return status;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0) {
    return db_feature_statement_failure(stream, statement,
                                        "db_execute_update_features:", "OCI Execute Error");
  }
  // An id that names no row updates nothing.
  const int32_t updated = by_row_ids ? count : db_sda_get_rpc(statement);
  if (updated == 0)
    return 0;
  if (db_feature_locator_kind(kind)) {
    const std::vector<DB_FEATURE_BYTES> all(static_cast<std::size_t>(updated), bytes);
    if (int32_t status = db_feature_write_locators(stream, statement, nullptr, all.data(), updated,
                                                   "db_execute_update_feature");
        status != 0) {
      return status;
    }
  }
  if (db_feature_grid_maintained(stream->layer)) {
    if (int32_t status = db_execute_delete_spix_array(stream); status != 0)
      return status;
    const GkSysEnvelope &e = shape->geometry.envelope;
    const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
    for (int32_t i = 0; i < count && shape->geometry.numPoints > 0; ++i) {
      shape->geometry.reserved[1] = static_cast<uint32_t>(feature_ids[i]);
      if (int32_t status = db_gen_feature_spix_records(stream, feature_ids[i], envelope);
          status != 0) {
        return status;
      }
    }
  }
  return db_layer_update_extent(stream, w.row.eminx, w.row.eminy, w.row.emaxx, w.row.emaxy, ranges);
}
