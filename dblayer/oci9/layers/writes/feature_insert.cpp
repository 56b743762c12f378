// One feature at a time into the layer's feature table, with its grid index
// rows and the stream's running extent: the insert of stream writes and the
// business row's own feature insert.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/feature_wkb.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/writes/feature_table_writes.h"
#include "layers/writes/feature_values.h"
#include "vlm_compressed_feature.h"

namespace
{

// "INSERT INTO <feature table> (fid,...,points) VALUES (:fid,...,:points)"
// (EMPTY_BLOB() and RETURNING ROWID for the locator kinds).
std::string insert_sql(DB_STREAM *stream, int32_t kind)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, stream->layer->layer_id, table);
  const bool annotation = (stream->layer->eflags & DB_LAYER_ANNOTATION) != 0;
  std::string columns = "fid,numofpts,entity,eminx,eminy,emaxx,emaxy,eminz,emaxz,min_measure,"
                        "max_measure,area,len,";
  std::string values = ":fid,:numofpts,:entity,:eminx,:eminy,:emaxx,:emaxy,:eminz,:emaxz,"
                       ":min_measure,:max_measure,:area,:len,";
  if (annotation) {
    columns += "anno_text,";
    values += ":anno_text,";
  }
  columns += "points";
  values += kind == DB_LAYER_STORAGE_BINARY ? ":points" : "EMPTY_BLOB()";
  std::string sql =
      std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + values + ")";
  if (db_feature_locator_kind(kind))
    sql += " RETURNING ROWID INTO :row_id";
  return sql;
}

int32_t prepare_insert(DB_STREAM *stream, DB_SDA *statement, int32_t kind)
{
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->binds_requested = db_feature_locator_kind(kind) ? 16 : 15;
  const std::string sql = insert_sql(stream, kind);
  return db_stream_prepare_stmt(stream, statement, sql.c_str());
}

int32_t init_writes(DB_STREAM *stream, DB_SDA *statement)
{
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status;
  DB_FEATURE_WRITE &w = stream->feature_write;
  w.active = 1;
  w.current = nullptr;
  w.shape_column = -1;
  w.locators.row_id_list = nullptr;
  w.locators.row_id_count = 0;
  db_make_feature_table_name(stream->instance, stream->layer->layer_id, stream->feature_table);
  if (int32_t status = prepare_insert(stream, statement, kind); status != 0)
    return status;
  if (db_feature_grid_maintained(stream->layer)) {
    if (int32_t status = db_init_insert_spix(stream); status != 0) {
      db_sda_free(statement);
      return status;
    }
  }
  return 0;
}

// Inserts the current shape as a new feature through a statement that
// init_writes prepared and db_bind_feature_shape bound.
int32_t insert_feature(DB_STREAM *stream, DB_SDA *statement, const char *caller,
                       int32_t *feature_id)
{
  *feature_id = 0;
  DB_FEATURE_WRITE &w = stream->feature_write;
  int32_t kind = 0;
  if (int32_t status = db_feature_table_kind(stream, &kind); status != 0)
    return status;
  if (!w.current)
    return -66;
  VL_SHAPE *shape = w.current;
  const int32_t fid = db_layer_get_fid_range(stream, 1);
  if (fid < 0) {
    if (fid == -51)
      db_copy_dberrno_to_stream(stream->instance, stream);
    return fid;
  }
  w.row.fid = fid;
  shape->geometry.reserved[1] = static_cast<uint32_t>(fid);
  *feature_id = fid;
  DB_FEATURE_BYTES bytes;
  if (int32_t status = db_feature_bytes(stream, kind, shape, caller, &bytes); status != 0)
    return status;
  if (kind == DB_LAYER_STORAGE_BINARY) {
    if (int32_t status = db_bind_feature_points(stream, statement, bytes, caller); status != 0)
      return status;
  } else {
    statement->returned.rows_expected = 1;
  }
  DB_FEATURE_RANGES ranges;
  if (int32_t status = db_feature_row_fill(stream->layer, shape, &w.row, &ranges); status != 0)
    return status;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0)
    return db_feature_statement_failure(stream, statement, caller, "Execute Error");
  if (db_feature_locator_kind(kind)) {
    if (int32_t status =
            db_feature_write_locators(stream, statement, &w.row.fid, &bytes, 1, caller);
        status != 0) {
      return status;
    }
  }
  if (db_feature_grid_maintained(stream->layer) && shape->geometry.numPoints > 0) {
    const GkSysEnvelope &e = shape->geometry.envelope;
    const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
    if (int32_t status = db_gen_feature_spix_records(stream, fid, envelope); status != 0)
      return status;
    if (int32_t status = db_execute_insert_spix(stream); status != 0)
      return status;
  }
  return db_layer_update_extent(stream, w.row.eminx, w.row.eminy, w.row.emaxx, w.row.emaxy, ranges);
}

} // namespace

int32_t db_init_insert_feature(DB_STREAM *stream)
{
  DB_SDA *statement = nullptr;
  if (int32_t status = db_feature_insert_statement(stream, &statement); status != 0)
    return status;
  return init_writes(stream, statement);
}

int32_t db_bind_insert_update_feature(DB_STREAM *stream, int32_t column, void *shape,
                                      int32_t bind_fid)
{
  DB_SDA *statement = nullptr;
  if (int32_t status = db_feature_insert_statement(stream, &statement); status != 0)
    return status;
  return db_bind_feature_shape(stream, statement, column, shape, bind_fid,
                               "db_bind_insert_update_feature");
}

int32_t db_execute_insert_feature(DB_STREAM *stream, int32_t *feature_id)
{
  DB_SDA *statement = nullptr;
  *feature_id = 0;
  if (int32_t status = db_feature_insert_statement(stream, &statement); status != 0)
    return status;
  return insert_feature(stream, statement, "db_execute_insert_feature", feature_id);
}

int32_t db_init_insert_row_feature(DB_STREAM *stream)
{
  DB_FEATURE_WRITE &w = stream->feature_write;
  w.row_insert_prepared = 0;
  if (int32_t status = init_writes(stream, &w.row_insert); status != 0)
    return status;
  w.row_insert_prepared = 1;
  return 0;
}

int32_t db_bind_insert_update_row_feature(DB_STREAM *stream, int32_t column, void *shape,
                                          int32_t bind_fid)
{
  DB_FEATURE_WRITE &w = stream->feature_write;
  if (!w.row_insert_prepared)
    return -66;
  w.locators.row_id_count = 0;
  return db_bind_feature_shape(stream, &w.row_insert, column, shape, bind_fid,
                               "db_bind_insert_update_feature");
}

int32_t db_execute_insert_row_feature(DB_STREAM *stream, int32_t *feature_id)
{
  DB_FEATURE_WRITE &w = stream->feature_write;
  *feature_id = 0;
  if (!w.row_insert_prepared)
    return -66;
  return insert_feature(stream, &w.row_insert, "db_execute_insert_row_feature", feature_id);
}
