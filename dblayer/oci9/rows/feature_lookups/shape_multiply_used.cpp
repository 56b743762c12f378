// Whether a feature is referenced by more than one row of a versioned
// table's base and adds tables.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/feature_lookups/feature_lookups.h"
#include "vlm_errlog.h"

namespace
{

int32_t prepare_count(DB_STREAM *stream, const char *table, const char *adds_table,
                      const char *row_id_column, const char *spatial_column, DB_SDA *statement)
{
  const bool sdo = stream->layer && (stream->layer->eflags & DB_LAYER_STORAGE_SDO);
  const char *key = sdo ? row_id_column : spatial_column;
  if (!db_is_plain_object_name(table) || !db_is_plain_object_name(adds_table) ||
      !db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(key, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  const std::string sql = std::string("SELECT COUNT(*) FROM (SELECT ") + row_id_column +
                          ",0 FROM " + table + " WHERE " + key +
                          " = :feature_id UNION ALL SELECT " + row_id_column +
                          ",VLM_STATE_ID FROM " + adds_table + " WHERE " + key + " = :feature_id2)";
  db_sda_init(stream->instance, statement);
  statement->binds_requested = 2;
  statement->defines_requested = 1;
  return db_stream_prepare_stmt(stream, statement, sql.c_str());
}

} // namespace

int32_t S_is_shape_multiply_used(DB_STREAM *stream, const char *table, const char *adds_table,
                                 const char *row_id_column, const char *spatial_column,
                                 const int32_t *feature_id, int32_t prepare, DB_SDA *statement,
                                 int32_t *multiply_used)
{
  if (prepare) {
    if (int32_t status =
            prepare_count(stream, table, adds_table, row_id_column, spatial_column, statement);
        status != 0) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "S_is_shape_multiply_used() OCI oparse error (%d).\n", status);
      db_sda_free(statement);
      return status;
    }
  }
  int32_t count = 0;
  *multiply_used = 0;
  auto *id = const_cast<int32_t *>(feature_id);
  int32_t status =
      db_sda_bind_by_name(statement, ":feature_id", id, sizeof *id, SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status =
        db_sda_bind_by_name(statement, ":feature_id2", id, sizeof *id, SQLT_INT, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 1, &count, sizeof count, SQLT_INT, nullptr, nullptr,
                                  nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(statement, 1);
  if (status == 1403)
    return -22;
  if (status != 0) {
    db_stream_err(stream, db_sda_oci_error(statement));
    if (prepare)
      db_sda_free(statement);
    return -51;
  }
  if (count < 1)
    return -22;
  *multiply_used = count > 1 ? 1 : 0;
  return 0;
}
