// Row ids added to and removed from a log file through its descriptor's
// buffer, a batch of 100 per statement execution, and the distinct ids
// read back in pages.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kDeleteKeyed =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ FORALL indx IN:start .. "
    ":end DELETE FROM %s WHERE logfile_data_id = :lf_data_id(indx)  AND vlm_row_id = "
    ":vlm_row_id(indx); COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr const char *kDeletePlain =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ FORALL indx IN:start .. "
    ":end DELETE FROM %s WHERE vlm_row_id = :vlm_row_id(indx); COMMIT; EXCEPTION WHEN OTHERS "
    "THEN ROLLBACK; RAISE; END; ";

// The checks an add and a delete share; the descriptor or a status.
int32_t writer_of(DB_INSTANCE *instance, VL_LOG id, const int32_t *ids, int32_t count,
                  DB_LOGFILE_DESC **d)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!ids || count < 0)
    return -66;
  if (id < 1)
    return -45;
  *d = db_log_find_descriptor(instance, id);
  if (!*d)
    return -45;
  if ((*d)->mode == DB_LOG_OPEN_READ)
    return -44;
  if (!(*d)->statement_ready)
    return -45;
  return 0;
}

// The descriptor's id table. A table not made for log files is refused
// (a temporary id table is its caller's own, used as named).
int32_t id_table_of(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, char *table)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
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

int32_t prepare_delete(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  if (int32_t status = id_table_of(instance, d, table); status != 0)
    return status;
  const bool keyed = db_log_has_data_id_column(d->loginfo);
  const std::string sql = db_log_statement(keyed ? kDeleteKeyed : kDeletePlain, table);
  db_sda_free(&d->delete_statement);
  db_sda_init(instance, &d->delete_statement);
  d->delete_statement.binds_requested = keyed ? 4 : 3;
  if (db_sda_prepare_stmt(&d->delete_statement, sql.c_str()) != 0) {
    dberr(instance, db_sda_oci_error(&d->delete_statement));
    db_sda_free(&d->delete_statement);
    d->last_status = -51;
    return -51;
  }
  d->delete_ready = 1;
  return 0;
}

// The arrays of the batched delete hold the whole buffer. They are made
// once per batch, at full size, and freed only by the flush that runs the
// batch (or by the close): rebinding after a chunk never leaves the
// statement pointing at released memory.
int32_t bind_deletes(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  DB_LOG_DELETE_BINDS &b = d->delete_binds;
  if (!b.row_ids) {
    b.lengths = static_cast<uint16_t *>(std::calloc(DB_LOG_BATCH_SIZE, sizeof(uint16_t)));
    b.return_codes = static_cast<uint16_t *>(std::calloc(DB_LOG_BATCH_SIZE, sizeof(uint16_t)));
    b.indicators = static_cast<int16_t *>(std::calloc(DB_LOG_BATCH_SIZE, sizeof(int16_t)));
    b.row_ids = static_cast<int32_t *>(std::calloc(DB_LOG_BATCH_SIZE, sizeof(int32_t)));
    b.data_ids = static_cast<int32_t *>(std::calloc(DB_LOG_BATCH_SIZE, sizeof(int32_t)));
    if (!b.lengths || !b.return_codes || !b.indicators || !b.row_ids || !b.data_ids) {
      db_log_free_delete_binds(d);
      return -12;
    }
  }
  for (int32_t i = 0; i < d->buffered; ++i) {
    b.lengths[i] = sizeof(int32_t);
    b.return_codes[i] = 0;
    b.indicators[i] = 0;
    b.row_ids[i] = d->ids[i];
    b.data_ids[i] = d->loginfo.logfile_data_id;
  }
  b.count = static_cast<uint32_t>(d->buffered);
  b.start = 1;
  b.end = d->buffered;

  DB_SDA *sda = &d->delete_statement;
  int32_t status = 0;
  if (db_log_has_data_id_column(d->loginfo)) {
    status = db_sda_bind_array_by_name(sda, ":lf_data_id", b.data_ids, sizeof(int32_t), SQLT_INT,
                                       b.indicators, b.lengths, DB_LOG_BATCH_SIZE, &b.count,
                                       sizeof(int32_t), b.return_codes);
  }
  if (status == 0) {
    status = db_sda_bind_array_by_name(sda, ":vlm_row_id", b.row_ids, sizeof(int32_t), SQLT_INT,
                                       b.indicators, b.lengths, DB_LOG_BATCH_SIZE, &b.count,
                                       sizeof(int32_t), b.return_codes);
  }
  if (status == 0)
    status =
        db_sda_bind_by_name(sda, ":start", &b.start, sizeof b.start, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":end", &b.end, sizeof b.end, SQLT_INT, nullptr, nullptr);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(sda));
    d->last_status = -51;
    return -51;
  }
  return 0;
}

// The select of a reader, its id column defined into the buffer.
int32_t prepare_read(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  if (int32_t status = id_table_of(instance, d, table); status != 0)
    return status;
  std::string sql = db_log_statement("SELECT DISTINCT vlm_row_id FROM %s ", table);
  if (db_log_has_data_id_column(d->loginfo))
    sql += " WHERE logfile_data_id = " + std::to_string(d->loginfo.logfile_data_id);
  db_sda_free(&d->statement);
  db_sda_init(instance, &d->statement);
  d->statement.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&d->statement, sql.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(&d->statement));
    db_sda_free(&d->statement);
    return status;
  }
  if (db_sda_define_by_pos(&d->statement, 1, d->ids, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                           nullptr) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&d->statement);
    db_sda_free(&d->statement);
    dberr(instance, error);
    return -51;
  }
  d->statement_ready = 1;
  d->total = 0;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_add_id_list(DB_INSTANCE *instance, VL_LOG descriptor,
                                            const int32_t *ids, int32_t count)
{
  DB_LOGFILE_DESC *d = nullptr;
  if (int32_t status = writer_of(instance, descriptor, ids, count, &d); status != 0)
    return status;
  if (count == 0)
    return 0;
  if (int32_t status = db_log_flush_deletes(instance, d); status != 0)
    return status;
  int32_t next = 0;
  while (next < count) {
    int32_t *row_ids = nullptr, *data_ids = nullptr;
    if (int32_t status = db_log_add_arrays(instance, d, &row_ids, &data_ids); status != 0)
      return status;
    const int32_t chunk_end = next + std::min(DB_LOG_BATCH_SIZE - d->buffered, count - next);
    for (; next < chunk_end; ++next) {
      if (ids[next] < 1)
        continue;
      row_ids[d->buffered] = ids[next];
      if (data_ids)
        data_ids[d->buffered] = d->loginfo.logfile_data_id;
      ++d->buffered;
      ++d->total;
    }
    if (d->buffered >= DB_LOG_BATCH_SIZE) {
      if (int32_t status = db_log_flush_adds(instance, d); status != 0)
        return status;
    }
  }
  d->last_status = 0;
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_delete_id_list(DB_INSTANCE *instance, VL_LOG descriptor,
                                               const int32_t *ids, int32_t count)
{
  DB_LOGFILE_DESC *d = nullptr;
  if (int32_t status = writer_of(instance, descriptor, ids, count, &d); status != 0)
    return status;
  if (count == 0)
    return 0;
  if (int32_t status = db_log_flush_adds(instance, d); status != 0)
    return status;
  if (!d->delete_ready) {
    if (int32_t status = prepare_delete(instance, d); status != 0)
      return status;
  }
  int32_t next = 0;
  while (next < count) {
    const int32_t chunk_end = next + std::min(DB_LOG_BATCH_SIZE - d->buffered, count - next);
    for (; next < chunk_end; ++next) {
      if (ids[next] < 1)
        continue;
      d->ids[d->buffered++] = ids[next];
      ++d->total;
      d->holds_deletes = 1;
    }
    if (d->buffered > 0) {
      if (int32_t status = bind_deletes(instance, d); status != 0)
        return status;
    }
    if (d->buffered >= DB_LOG_BATCH_SIZE) {
      if (int32_t status = db_log_flush_deletes(instance, d); status != 0)
        return status;
    }
  }
  d->last_status = 0;
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_get_id_list(DB_INSTANCE *instance, VL_LOG descriptor,
                                            int32_t maximum, int32_t *ids, int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!ids || !count || maximum < 1)
    return -66;
  if (descriptor == 0)
    return -45;
  *count = 0;
  DB_LOGFILE_DESC *d = db_log_find_descriptor(instance, descriptor);
  if (!d)
    return -45;
  if (d->mode != DB_LOG_OPEN_READ)
    return -44;
  if (d->last_status != 0)
    return d->last_status;
  if (!d->statement_ready) {
    if (int32_t status = prepare_read(instance, d); status != 0)
      return status;
  }
  int32_t status = 0;
  while (status == 0) {
    const int32_t page = std::min(maximum - *count, DB_LOG_BATCH_SIZE);
    if (page < 1)
      break;
    const bool first = d->total == 0;
    const int32_t before = first ? 0 : d->statement.rows_processed;
    const int32_t result =
        first ? db_sda_execute_and_fetch(&d->statement, page) : db_sda_fetch(&d->statement, page);
    int32_t got = 0;
    if (result == 0 || result == 1403) {
      got = d->statement.rows_processed - before;
      if (result == 1403) {
        db_sda_free(&d->statement);
        d->statement_ready = 0;
        status = -4;
      }
    } else {
      const DB_ORA_ERROR error = db_sda_oci_error(&d->statement);
      db_sda_free(&d->statement);
      dberr(instance, error);
      d->statement_ready = 0;
      d->last_status = -51;
      return -51;
    }
    for (int32_t i = 0; i < got; ++i)
      ids[*count + i] = d->ids[i];
    *count += got;
    d->total += got;
    d->buffered = got;
  }
  d->last_status = status;
  return status;
}
