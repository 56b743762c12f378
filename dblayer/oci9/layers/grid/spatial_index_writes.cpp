#include "layers/grid/spatial_index_writes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr int32_t kColumns = 6;

std::string index_table(DB_STREAM *stream)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_spix_table_name(stream->instance, stream->layer->layer_id, name);
  return name;
}

// Records a failed statement on the instance and the stream and logs it.
int32_t failed(DB_STREAM *stream, DB_SDA *statement, const char *format)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, format, error.code);
  dberr(stream->instance, error);
  db_stream_err(stream, error);
  return -51;
}

} // namespace

std::string db_make_insert_spix_sql(const char *table)
{
  return std::string("INSERT INTO ") + table +
         " (sp_fid, gx, gy, eminx, eminy, emaxx, emaxy) VALUES ( :fid, :gx, :gy, :eminx, :eminy, "
         ":emaxx, :emaxy )";
}

std::string db_make_delete_spix_array_sql(const char *table, int32_t n)
{
  std::string sql = std::string("DELETE FROM ") + table + " WHERE sp_fid in (:fid0";
  for (int32_t i = 1; i < n; ++i)
    sql += ", :fid" + std::to_string(i);
  return sql + ")";
}

int32_t db_stream_spix_buffer_alloc(DB_STREAM *stream)
{
  DB_SPIX_BUFFER &buffer = stream->spix;
  int32_t capacity = std::max(stream->spec.max_array_size, 1);
  if (stream->attribute_query &&
      (stream->query_plan == DB_PLAN_JSFA || stream->query_plan == DB_PLAN_INDEX_ATTRIBUTES) &&
      stream->buffered_rows[0] > 0) {
    capacity = stream->buffered_rows[0];
  }
  if (!buffer.block || buffer.capacity != capacity) {
    const auto rows = static_cast<std::size_t>(capacity);
    auto *block = static_cast<uint8_t *>(
        std::calloc(rows, sizeof(int32_t) + kColumns * DB_VARNUM_SLOT_SIZE));
    if (!block)
      return -12;
    std::free(buffer.block);
    buffer.block = block;
    buffer.fids = reinterpret_cast<int32_t *>(block);
    for (int32_t k = 0; k < kColumns; ++k) {
      buffer.varnums[k] =
          block + rows * sizeof(int32_t) + static_cast<std::size_t>(k) * rows * DB_VARNUM_SLOT_SIZE;
    }
    buffer.binds_done = 0;
  }
  buffer.capacity = capacity;
  buffer.row_count = 0;
  return 0;
}

void db_stream_spix_buffer_free(DB_STREAM *stream)
{
  std::free(stream->spix.block);
  stream->spix = DB_SPIX_BUFFER{};
}

int32_t db_init_insert_spix(DB_STREAM *stream)
{
  if (!stream->layer)
    return -66;
  if (int32_t status = db_stream_spix_buffer_alloc(stream); status != 0)
    return status;
  DB_SDA *statement = &stream->spatial_index_write;
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->binds_requested = 7;
  stream->spix.binds_done = 0;
  const std::string sql = db_make_insert_spix_sql(index_table(stream).c_str());
  const int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str());
  stream->extent.xmin = stream->extent.ymin = DB_EXTENT_XY_START;
  stream->extent.xmax = stream->extent.ymax = 0;
  return status;
}

int32_t db_bind_insert_update_spix(DB_STREAM *stream)
{
  DB_SPIX_BUFFER &buffer = stream->spix;
  DB_SDA *statement = &stream->spatial_index_write;
  if (buffer.binds_done)
    db_sda_reset_bind_by_name_index(statement);
  static constexpr const char *kNames[kColumns] = {":gx",    ":gy",    ":eminx",
                                                   ":eminy", ":emaxx", ":emaxy"};
  int32_t status =
      db_sda_bind_by_name(statement, ":fid", buffer.fids, sizeof(int32_t), SQLT_INT, nullptr,
                          nullptr);
  for (int32_t k = 0; k < kColumns && status == 0; ++k) {
    status = db_sda_bind_by_name(statement, kNames[k], buffer.varnums[k], DB_VARNUM_SLOT_SIZE,
                                 SQLT_VNU, nullptr, nullptr);
  }
  if (status != 0) {
    const int32_t result = failed(stream, statement, "S_bind_spix_record Bind Error (%d)\n");
    db_sda_free(statement);
    return result;
  }
  buffer.binds_done = 1;
  return 0;
}

int32_t db_gen_feature_spix_records(DB_STREAM *stream, int32_t fid, const int64_t envelope[4])
{
  int64_t sizes[DB_GRID_LEVELS] = {};
  if (int32_t status =
          db_grid_sizes_to_system(stream->layer->grid_sizes, stream->layer->coordref, sizes);
      status != 0) {
    return status;
  }
  std::vector<DB_SPIX_ROW> rows;
  if (int32_t status = db_grid_feature_rows(sizes, fid, envelope, &rows); status != 0)
    return status;
  DB_SPIX_BUFFER &buffer = stream->spix;
  for (const DB_SPIX_ROW &row : rows) {
    const auto at = static_cast<std::size_t>(buffer.row_count);
    buffer.fids[at] = fid;
    const int64_t values[kColumns] = {row.gx, row.gy, row.eminx, row.eminy, row.emaxx, row.emaxy};
    for (int32_t k = 0; k < kColumns; ++k)
      db_int64_to_varnumber(values[k], buffer.varnums[k] + at * DB_VARNUM_SLOT_SIZE);
    if (++buffer.row_count == buffer.capacity) {
      if (int32_t status = db_execute_insert_spix(stream); status != 0)
        return status;
    }
  }
  return 0;
}

int32_t db_execute_insert_spix(DB_STREAM *stream)
{
  DB_SPIX_BUFFER &buffer = stream->spix;
  if (buffer.row_count <= 0)
    return 0;
  DB_SDA *statement = &stream->spatial_index_write;
  if (db_sda_execute_stmt(statement, buffer.row_count, DB_EXEC_DEFAULT) != 0) {
    DB_trans_user_rollback(stream->instance);
    const int32_t status = failed(stream, statement, "db_execute_insert_spix Execute Error (%d)\n");
    db_sda_free(statement);
    buffer.binds_done = 0;
    return status;
  }
  buffer.row_count = 0;
  return 0;
}

int32_t db_init_delete_spix_array(DB_STREAM *stream, int32_t first, int32_t n, int32_t *fids)
{
  if (n < 1 || !stream->layer)
    return -66;
  DB_SDA *statement = &stream->spatial_index_delete;
  DB_SPIX_BUFFER &buffer = stream->spix;
  // A later batch larger than the statement's binds gets a new statement.
  if (first || n > buffer.delete_binds) {
    db_sda_free(statement);
    db_sda_init(stream->instance, statement);
    statement->binds_requested = n;
    buffer.delete_binds = n;
  }
  const std::string sql = db_make_delete_spix_array_sql(index_table(stream).c_str(), n);
  if (int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str()); status != 0) {
    db_sda_free(statement);
    buffer.delete_binds = 0;
    return status;
  }
  for (int32_t i = 0; i < n; ++i) {
    const std::string name = ":fid" + std::to_string(i);
    if (db_sda_bind_by_name(statement, name.c_str(), &fids[i], sizeof(int32_t), SQLT_INT, nullptr,
                            nullptr) != 0) {
      const int32_t status =
          failed(stream, statement, "db_init_delete_spix_array: OCI Bind Error (%d)\n");
      db_sda_free(statement);
      buffer.delete_binds = 0;
      return status;
    }
  }
  return 0;
}

int32_t db_execute_delete_spix_array(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->spatial_index_delete;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0)
    return failed(stream, statement, "db_execute_delete_spix_array: OCI Execute Error (%d)\n");
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_SPATIAL_INDEX, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_spix_buffer_free(stream);
                        }});

} // namespace
