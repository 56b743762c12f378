// Rows by UUID: the values go into a temporary table, an outer join against
// the business table gives each value's row id (null when absent), and the
// ids are added to a new log file.
#include "logfiles/rows_by_uuid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/instance/logfile_descriptor.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_dblog.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr int32_t kFetchedUuidSize = 40;
constexpr int32_t kReleaseAnsiJoins = 10;
constexpr int32_t kMultiversioned = 8;
constexpr int32_t kLogFlags = VL_LOG_TABLE_TARGET | VL_LOG_DELETE_MODE;

int32_t statement_failure(DB_INSTANCE *instance, DB_SDA *sda)
{
  dberr(instance, db_sda_oci_error(sda));
  db_sda_free(sda);
  return -51;
}

int32_t fill_temporary_table(DB_INSTANCE *instance, const char *temporary, const char *uuids,
                             int32_t count)
{
  if (count == 0)
    return 0;
  const std::string sql = std::string("INSERT INTO ") + temporary + " VALUES (:uuid)";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0) {
    status =
        db_sda_bind_array_by_name(&sda, ":uuid", const_cast<char *>(uuids), DB_UUID_STRIDE,
                                  SQLT_STR, nullptr, nullptr, 0, nullptr, DB_UUID_STRIDE, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_stmt(&sda, count, DB_EXEC_DEFAULT);
  if (status != 0)
    return statement_failure(instance, &sda);
  db_sda_free(&sda);
  return 0;
}

// The outer join of the values with the business table (with a
// multiversioned table's adds table, `adds` not empty).
std::string join_sql(int32_t release, const char *rowid, const char *uuid, const char *temporary,
                     const char *business, const std::string &adds)
{
  char sql[1024];
  const bool ansi = release >= kReleaseAnsiJoins;
  if (adds.empty()) {
    std::snprintf(sql, sizeof sql,
                  ansi ? "SELECT b.%s, t.%s FROM %s t LEFT OUTER JOIN %s b ON t.%s = b.%s"
                       : "SELECT b.%s, t.%s FROM %s t, %s b WHERE t.%s = b.%s(+)",
                  rowid, uuid, temporary, business, uuid, uuid);
  } else {
    std::snprintf(sql, sizeof sql,
                  ansi ? "SELECT U_.%s, t.%s FROM %s t LEFT OUTER JOIN (SELECT b.%s, b.%s  FROM "
                         "%s b  UNION  SELECT a.%s, a.%s  FROM %s a) U_ ON t.%s = U_.%s "
                       : "SELECT U_.%s, t.%s FROM %s t, (SELECT b.%s, b.%s  FROM %s b  UNION  "
                         "SELECT a.%s, a.%s  FROM %s a) U_ WHERE t.%s = U_.%s(+) ",
                  rowid, uuid, temporary, rowid, uuid, business, rowid, uuid, adds.c_str(), uuid,
                  uuid);
  }
  return sql;
}

struct JoinRows {
  int32_t ids[kBatch];
  int16_t id_nulls[kBatch];
  char uuids[kBatch][kFetchedUuidSize];
};

void mark_not_found(const char *fetched, const char *uuids, int32_t count, uint32_t *not_found)
{
  for (int32_t i = 0; i < count; ++i) {
    if (std::strncmp(fetched, uuids + static_cast<size_t>(i) * DB_UUID_STRIDE, DB_UUID_LENGTH) ==
        0) {
      not_found[i / 32] |= 1u << (i % 32);
      return;
    }
  }
}

int32_t log_join(DB_INSTANCE *instance, const std::string &sql, VL_LOG log, const char *uuids,
                 int32_t count, uint32_t *not_found)
{
  std::unique_ptr<JoinRows> rows(new (std::nothrow) JoinRows{});
  if (!rows)
    return -12;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 2;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0) {
    status = db_sda_define_array_by_pos(&sda, 1, rows->ids, sizeof(int32_t), SQLT_INT,
                                        rows->id_nulls, nullptr, sizeof(int32_t), nullptr);
  }
  if (status == 0) {
    status = db_sda_define_array_by_pos(&sda, 2, rows->uuids, kFetchedUuidSize, SQLT_AFC, nullptr,
                                        nullptr, kFetchedUuidSize, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatch);
  int32_t seen = 0;
  while (status == 0 || status == 1403) {
    const int32_t processed = db_sda_get_rpc(&sda);
    const int32_t fetched = processed - seen;
    seen = processed;
    for (int32_t i = 0; i < fetched; ++i) {
      if (rows->id_nulls[i] == -1) {
        mark_not_found(rows->uuids[i], uuids, count, not_found);
        rows->ids[i] = -1;
      }
    }
    if (fetched > 0) {
      if (int32_t added = DB_log_add_id_list(instance, log, rows->ids, fetched); added != 0) {
        db_sda_free(&sda);
        return added;
      }
    }
    if (status == 1403) {
      db_sda_free(&sda);
      return 0;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  return statement_failure(instance, &sda);
}

bool plain_names(const VL_REGINFO *registration, const char *uuid_column)
{
  return db_is_plain_identifier(uuid_column, DB_COLUMN_NAME_SIZE) &&
         db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE) &&
         db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE);
}

int32_t release_of(DB_STREAM *stream)
{
  DB_INSTANCE *instance = stream->instance;
  if (instance->dbms_release == 0) {
    int32_t code = 0;
    if (int32_t status = db_get_dbms_release(instance, &code); status != 0)
      return status;
    instance->dbms_release = code;
  }
  return 0;
}

} // namespace

int32_t DB_stream_query_rowid_by_uuid(DB_STREAM *stream, const VL_REGINFO *registration,
                                      const char *, const char *uuid_column, const char *uuids,
                                      int32_t count, uint32_t *not_found, VL_LOGINFO *loginfo)
{
  if (!stream || !registration || !uuid_column || !uuids || count < 0 || !not_found || !loginfo)
    return -66;
  DB_INSTANCE *instance = stream->instance;
  db_clear_vlm_error(instance);
  if (!plain_names(registration, uuid_column)) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_stream_query_rowid_by_uuid: table or column name refused.\n");
    return -66;
  }
  std::memset(not_found, 0, sizeof(uint32_t) * static_cast<size_t>((count + 31) / 32));

  char temporary[16];
  std::snprintf(temporary, sizeof temporary, "t%d", registration->reg_id);
  char business[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, business);

  std::memset(loginfo, 0, sizeof *loginfo);
  std::memcpy(loginfo->tag, "LoG", 4);
  if (int32_t status = DB_log_make_name(instance, loginfo->logfile_name); status != 0)
    return status;
  std::snprintf(loginfo->table_name, sizeof loginfo->table_name, "%s", business);
  loginfo->registration_id = registration->reg_id;
  loginfo->flags = kLogFlags;
  loginfo->registration = *registration;
  std::string adds;
  if (registration->flags & kMultiversioned) {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration->reg_id, registration->owner, name);
    adds = name;
  }

  char create[256];
  std::snprintf(create, sizeof create, "CREATE GLOBAL TEMPORARY TABLE %s (%s CHAR(%d))", temporary,
                uuid_column, DB_UUID_LENGTH);
  if (int32_t status = db_execute_ddlsql(instance, create, 1, DB_EXEC_DEFAULT); status != 0)
    return status;

  VL_LOG log = 0;
  int32_t status = fill_temporary_table(instance, temporary, uuids, count);
  if (status == 0)
    status = DB_log_open(instance, loginfo, DB_LOG_OPEN_NEW, &log);
  if (status == 0)
    status = release_of(stream);
  if (status == 0) {
    status = log_join(instance,
                      join_sql(instance->dbms_release, registration->rowid_column, uuid_column,
                               temporary, business, adds),
                      log, uuids, count, not_found);
  }

  if (int32_t dropped = DB_table_drop(instance, temporary); dropped != 0) {
    VLS_print_vlmerr(
        instance->log, 0,
        "DB_stream_query_rowid_by_uuid: WARNING: Could not drop temporary table %s, rc = %d.\n\n",
        temporary, dropped);
  }
  if (log != 0) {
    if (int32_t closed = DB_log_close(instance, log); closed != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_stream_query_rowid_by_uuid: ERROR: Could not close logfile %s, rc = "
                       "%d. Deleting logfile.\n\n",
                       loginfo->logfile_name, closed);
      DB_log_delete(instance, loginfo->logfile_name);
      status = closed;
    }
  }
  return status;
}

int32_t db_get_uuid(VL_UUIDGENERATOR *generator, int32_t count, int32_t *made, char *text)
{
  if (count < 1 || !made || !text)
    return -66;
  std::unique_ptr<VL_UUID[]> list(new (std::nothrow) VL_UUID[static_cast<size_t>(count)]);
  if (!list)
    return -13;
  *made = 0;
  const int32_t status = VLS_UUID_generate(generator, count, list.get(), made);
  if (status == -999)
    return -13;
  if (status != 0)
    return status;
  return VLS_UUID_to_string(&list[0], text);
}
