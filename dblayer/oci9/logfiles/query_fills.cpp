// Log files filled straight from a query: one INSERT ... SELECT, run as an
// autonomous block, copies the ids the query selects into the id table.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/metadata/metadata_condition.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"
#include "logfiles/query_fills.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kBegin = "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ ";
constexpr const char *kEnd = "; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr uint32_t kStorageSdo = 0x08;

bool empty(const char *text)
{
  return !text || !*text;
}

// A writer's descriptor: -44, -45 or 0.
int32_t writer_of(DB_INSTANCE *instance, int32_t id, DB_LOGFILE_DESC **d)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (id < 1)
    return -45;
  *d = db_log_find_descriptor(instance, id);
  if (!*d)
    return -45;
  if ((*d)->mode == DB_LOG_OPEN_READ)
    return -44;
  return 0;
}

// The caller's text stays inside the block's one statement.
int32_t check_caller_text(DB_INSTANCE *instance, const char *text)
{
  if (empty(text) || db_metadata_condition_check(text) == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "Log-file fill refused: the query text is not one query.\n");
  return -66;
}

// The descriptor's id table, made only for tables of log files.
int32_t id_table_of(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, char *owner, char *table)
{
  char database[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (int32_t status =
          db_log_split_name(instance, d->loginfo.logfile_name, nullptr, database, owner, name);
      status != 0) {
    return status;
  }
  db_make_logfile_data_table_name(instance, &d->loginfo, owner, table);
  if (!(d->loginfo.flags & DB_LOG_TEMPORARY_TABLE) && !db_log_is_id_table_name(table)) {
    VLS_print_vlmerr(instance->log, 0, "Log-file id table %s skipped: not a table of log files.\n",
                     table);
    return -66;
  }
  return 0;
}

// The column of the queried rows that holds the ids, when the caller
// names none: for a layer, the row-id column of an SDO layer and the
// spatial column (the feature id) of any other; for a table, its row-id
// column.
int32_t default_id_column(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, std::string *column)
{
  const VL_LOGINFO &l = d->loginfo;
  if (l.flags & DB_LOG_LAYER_TARGET) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(
            instance, nullptr, l.table_name, l.spatial_column, l.registration.owner, &layer);
        status != 0) {
      return status;
    }
    const uint32_t storage = static_cast<uint32_t>(layer->eflags) >> 24;
    *column = storage == kStorageSdo ? l.registration.rowid_column : l.spatial_column;
    return 0;
  }
  *column = l.registration.rowid_column;
  return column->empty() ? -186 : 0;
}

int32_t record_failure(DB_INSTANCE *instance, DB_SDA *sda)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  db_sda_free(sda);
  dberr(instance, error);
  return -51;
}

} // namespace

int32_t db_log_add_user_ids_sql(DB_INSTANCE *instance, int32_t descriptor, const char *id_column,
                                const void *, const char *tables, const char *where, int32_t bound,
                                char **sql, int32_t *data_id)
{
  if (data_id)
    *data_id = -1;
  if (!sql)
    return -66;
  *sql = nullptr;
  DB_LOGFILE_DESC *d = nullptr;
  if (int32_t status = writer_of(instance, descriptor, &d); status != 0)
    return status;
  if (!d->statement_ready)
    return -45;
  if (check_caller_text(instance, tables) != 0 || check_caller_text(instance, where) != 0)
    return -66;
  char owner[DB_OWNER_NAME_SIZE], table[DB_QUALIFIED_NAME_SIZE];
  if (int32_t status = id_table_of(instance, d, owner, table); status != 0)
    return status;
  std::string column = empty(id_column) ? "" : id_column;
  if (column.empty()) {
    if (int32_t status = default_id_column(instance, d, &column); status != 0)
      return status;
  }
  const bool keyed = db_log_has_data_id_column(d->loginfo);
  const std::string data_id_text = std::to_string(d->loginfo.logfile_data_id);
  std::string text = kBegin;
  if (empty(tables)) {
    // The rows of the target table; a table without the data-id column
    // takes the ids alone.
    text += std::string(" INSERT INTO ") + table + " (" + (keyed ? "logfile_data_id, " : "") +
            "vlm_row_id) SELECT /*+ USE_CONCAT */ ";
    if (keyed)
      text += (bound ? std::string(":logfile_data_id") : data_id_text) + ", ";
    text += column + " FROM " + d->loginfo.table_name + " ";
  } else {
    text += std::string(" INSERT INTO ") + table + " (";
    if (keyed)
      text += " logfile_data_id,";
    text += " vlm_row_id) SELECT DISTINCT /*+ USE_CONCAT */";
    if (keyed)
      text += bound ? std::string(" :logfile_data_id,") : " " + data_id_text + ",";
    text += "  " + column + " FROM " + tables;
  }
  if (bound && keyed && data_id)
    *data_id = d->loginfo.logfile_data_id;
  if (!empty(where))
    text += std::string(" WHERE ") + where;
  text += kEnd;
  *sql = strdup(text.c_str());
  return *sql ? 0 : -12;
}

int32_t db_log_add_user_ids_by_query(DB_INSTANCE *instance, int32_t descriptor,
                                     const char *id_column, const void *unused, const char *tables,
                                     const char *where)
{
  char *sql = nullptr;
  int32_t status = db_log_add_user_ids_sql(instance, descriptor, id_column, unused, tables, where,
                                           0, &sql, nullptr);
  // A pending ":lf_data_id" belongs to this fill even when it fails.
  const bool pending = instance->lf_data_id_pending != 0;
  int32_t pending_value = instance->lf_data_id;
  instance->lf_data_id_pending = 0;
  if (status != 0)
    return status;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = pending ? 1 : 0;
  status = db_sda_prepare_stmt(&sda, sql);
  std::free(sql);
  if (status == 0 && pending) {
    status = db_sda_bind_by_name(&sda, ":lf_data_id", &pending_value, sizeof pending_value,
                                 SQLT_INT, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status < 0 || status == 1403)
    return record_failure(instance, &sda);
  instance->rows_processed = sda.rows_processed;
  db_sda_free(&sda);
  return 0;
}

int32_t db_log_add_user_ids_by_bound_query(DB_INSTANCE *instance, int32_t descriptor,
                                           const char *id_column, const void *unused,
                                           const char *tables, const char *where,
                                           int16_t bind_count, const char *const *bind_names,
                                           const int32_t *bind_values)
{
  if (bind_count < 0 || (bind_count > 0 && (!bind_names || !bind_values)))
    return -66;
  char *sql = nullptr;
  int32_t data_id = -1;
  if (int32_t status = db_log_add_user_ids_sql(instance, descriptor, id_column, unused, tables,
                                               where, 1, &sql, &data_id);
      status != 0) {
    return status;
  }
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = bind_count + (data_id != -1 ? 1 : 0);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  std::free(sql);
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  std::vector<int32_t> values(bind_values, bind_values + bind_count);
  for (int16_t k = 0; status == 0 && k < bind_count; ++k) {
    status = db_sda_bind_by_name(&sda, bind_names[k], &values[k], sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  }
  if (status == 0 && data_id != -1) {
    status = db_sda_bind_by_name(&sda, ":logfile_data_id", &data_id, sizeof data_id, SQLT_INT,
                                 nullptr, nullptr);
  }
  if (status != 0) {
    db_sda_free(&sda);
    return -51;
  }
  if (db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) < 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    VLS_print_vlmerr(instance->log, 0,
                     "db_log_add_user_ids_by_bound_query Execute error (%d).\nError when "
                     "inserting rows into logfile.\n",
                     error.code);
    if (error.code == 942)
      return -37;
    if (error.code == 1031)
      return -25;
    dberr(instance, error);
    return -51;
  }
  instance->rows_processed = sda.rows_processed;
  db_sda_free(&sda);
  return 0;
}

int32_t db_log_add_ids_by_complete_query(DB_INSTANCE *instance, int32_t descriptor,
                                         const char *select)
{
  DB_LOGFILE_DESC *d = nullptr;
  if (int32_t status = writer_of(instance, descriptor, &d); status != 0)
    return status;
  if (empty(select) || check_caller_text(instance, select) != 0)
    return -66;
  char owner[DB_OWNER_NAME_SIZE], table[DB_QUALIFIED_NAME_SIZE];
  if (int32_t status = id_table_of(instance, d, owner, table); status != 0)
    return status;
  std::string text = std::string(kBegin) + " INSERT INTO " + table + " (";
  if (db_log_has_data_id_column(d->loginfo))
    text += " logfile_data_id,";
  text += std::string(" vlm_row_id) ") + select + kEnd;
  return db_log_execute_sql(instance, text.c_str(), 0, DB_EXEC_DEFAULT);
}

extern "C" VL_ERROR_CODE DB_log_add_ids_by_query(DB_INSTANCE *instance, VL_LOG descriptor,
                                                 const char *, const char *tables,
                                                 const char *where)
{
  return db_log_add_user_ids_by_query(instance, descriptor, nullptr, nullptr, tables, where);
}
