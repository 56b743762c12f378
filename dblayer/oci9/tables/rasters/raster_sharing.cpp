// Whether a raster id is held by more than one row of a versioned table's
// base and adds tables, and how many rows of a registered table hold one.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/sql_string.h"
#include "core/stream/stream.h"
#include "tables/raster_columns.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNoData = 1403;

int32_t prepare(DB_STREAM *stream, const char *business_table, const char *adds_table,
                const char *row_id_column, const char *raster_column, DB_SDA *statement)
{
  if (!db_is_plain_object_name(business_table) || !db_is_plain_object_name(adds_table) ||
      !db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(raster_column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  SQLstring sql = db_SQLstring_growable();
  int32_t status = db_SQLstring_addline(
      &sql, "SELECT ", row_id_column, ", 0 as VLM_STATE_ID ", "FROM ", business_table, " ",
      "WHERE ", raster_column, " = :base_raster_id UNION ALL SELECT ", row_id_column, ", ",
      "VLM_STATE_ID", " ", "FROM ", adds_table, " ", "WHERE ", raster_column,
      " = :adds_raster_id", nullptr);
  if (status == 0) {
    db_sda_init(stream->instance, statement);
    statement->binds_requested = 2;
    statement->defines_requested = 2;
    status = db_stream_prepare_stmt(stream, statement, sql.text);
  }
  std::free(sql.text);
  return status;
}

} // namespace

int32_t db_is_raster_multiply_used(DB_STREAM *stream, const char *business_table,
                                   const char *adds_table, const char *row_id_column,
                                   const char *raster_column, int32_t raster_id, int32_t prepare_it,
                                   DB_SDA *statement, int32_t *used)
{
  *used = 0;
  if (prepare_it) {
    if (int32_t status = prepare(stream, business_table, adds_table, row_id_column,
                                 raster_column, statement);
        status != 0) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "db_is_raster_multiply_used() parse error (%d).\n", status);
      return status;
    }
  }
  int32_t bound_id = raster_id, row_id = 0, state_id = 0;
  if (db_sda_bind_by_name(statement, ":base_raster_id", &bound_id, sizeof bound_id, SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(statement, ":adds_raster_id", &bound_id, sizeof bound_id, SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(statement, 1, &row_id, sizeof row_id, SQLT_INT, nullptr, nullptr,
                           nullptr) != 0 ||
      db_sda_define_by_pos(statement, 2, &state_id, sizeof state_id, SQLT_INT, nullptr, nullptr,
                           nullptr) != 0) {
    db_stream_err(stream, db_sda_oci_error(statement));
    db_sda_free(statement);
    return -51;
  }
  int32_t status = db_sda_execute_and_fetch(statement, 1);
  if (status == 0)
    status = db_sda_fetch(statement, 1);
  if (status != 0 && status != kNoData) {
    db_stream_err(stream, db_sda_oci_error(statement));
    return -51;
  }
  *used = status == 0 ? 1 : 0;
  return 0;
}

int32_t DB_raster_rows_holding(DB_STREAM *stream, const VL_REGINFO *registration,
                               const char *raster_column, int32_t raster_id,
                               const char *row_id_column, int32_t except_row_id, int32_t *holding)
{
  *holding = 0;
  const std::string table = std::string(registration->owner) + "." + registration->table_name;
  const bool except = row_id_column != nullptr;
  if (!db_is_plain_object_name(table.c_str()) ||
      !db_is_plain_identifier(raster_column, DB_COLUMN_NAME_SIZE) ||
      (except && !db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE)))
    return -66;
  const std::string key = except ? row_id_column : "1";
  std::string sql = "SELECT count(*) FROM (SELECT " + key + " AS held_by FROM " + table +
                    " WHERE " + raster_column + " = :raster_id";
  if (registration->flags & VL_REG_MULTIVERSION) {
    char adds[DB_QUALIFIED_NAME_SIZE] = "";
    db_make_adds_table_name(registration->reg_id, registration->owner, adds);
    sql +=
        " UNION ALL SELECT " + key + " FROM " + adds + " WHERE " + raster_column + " = :raster_id";
  }
  sql += ") holders";
  if (except)
    sql += " WHERE held_by <> :row_id";
  DB_SDA statement;
  db_sda_init(stream->instance, &statement);
  statement.binds_requested = except ? 2 : 1;
  statement.defines_requested = 1;
  if (int32_t status = db_stream_prepare_stmt(stream, &statement, sql.c_str()); status != 0)
    return status;
  int32_t id = raster_id, row_id = except_row_id, count = 0;
  if (db_sda_bind_by_name(&statement, ":raster_id", &id, sizeof id, SQLT_INT, nullptr, nullptr) !=
          0 ||
      (except && db_sda_bind_by_name(&statement, ":row_id", &row_id, sizeof row_id, SQLT_INT,
                                     nullptr, nullptr) != 0) ||
      db_sda_define_by_pos(&statement, 1, &count, sizeof count, SQLT_INT, nullptr, nullptr,
                           nullptr) != 0 ||
      db_sda_execute_and_fetch(&statement, 1) != 0) {
    db_stream_err(stream, db_sda_oci_error(&statement));
    db_sda_free(&statement);
    return -51;
  }
  db_sda_free(&statement);
  *holding = count;
  return 0;
}
