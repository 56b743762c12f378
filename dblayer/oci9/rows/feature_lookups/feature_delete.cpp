// Deletes one feature of a layer with its grid index rows.
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/feature_lookups/feature_lookups.h"

namespace
{

int32_t prepare_delete(DB_STREAM *stream, DB_SDA *statement, const char *table, const char *key)
{
  if (!db_is_plain_object_name(table))
    return -66;
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE " + key + " = :fid";
  statement->binds_requested = 1;
  return db_stream_prepare_stmt(stream, statement, sql.c_str());
}

int32_t prepare_both(DB_STREAM *stream, int32_t layer_id, DB_SDA *feature, DB_SDA *index)
{
  DB_INSTANCE *instance = stream->instance;
  db_sda_init(instance, feature);
  db_sda_init(instance, index);
  char feature_table[DB_QUALIFIED_NAME_SIZE];
  char index_table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature_table);
  db_make_spix_table_name(instance, layer_id, index_table);
  if (int32_t status = prepare_delete(stream, feature, feature_table, "fid"); status != 0)
    return status;
  if (int32_t status = prepare_delete(stream, index, index_table, "sp_fid"); status != 0) {
    db_sda_free(feature);
    return status;
  }
  return 0;
}

// Runs one of the deletes: 0, -22 on no data, else -51 with the error
// recorded on the connection or the stream.
int32_t run_delete(DB_STREAM *stream, DB_SDA *statement, int32_t *feature_id, bool on_stream)
{
  int32_t status = db_sda_bind_by_name(statement, ":fid", feature_id, sizeof *feature_id, SQLT_INT,
                                       nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT);
  if (status == 0)
    return 0;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  if (error.code == 1403)
    return -22;
  if (on_stream) {
    db_stream_err(stream, error);
  } else {
    dberr(stream->instance, error);
  }
  return -51;
}

} // namespace

int32_t S_delete_feature_by_fid(DB_STREAM *stream, int32_t layer_id, const int32_t *feature_id,
                                int32_t prepare, DB_SDA *feature_statement,
                                DB_SDA *spatial_index_statement)
{
  if (prepare) {
    if (int32_t status = prepare_both(stream, layer_id, feature_statement, spatial_index_statement);
        status != 0) {
      return status;
    }
  }
  auto *id = const_cast<int32_t *>(feature_id);
  int32_t status = run_delete(stream, feature_statement, id, false);
  if (status == 0)
    status = run_delete(stream, spatial_index_statement, id, true);
  if (status != 0 && prepare) {
    db_sda_free(feature_statement);
    db_sda_free(spatial_index_statement);
  }
  return status;
}
