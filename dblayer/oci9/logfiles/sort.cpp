// Duplicate ids of a log file moved out of it: of each id the row stored
// first stays, the others go to data id -1, which no log file has.
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/held.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kRemoveDuplicates =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ UPDATE %1$s LF1_ SET "
    "LF1_.logfile_data_id = :deleted_log WHERE LF1_.logfile_data_id = :lf_data_id1 AND "
    "LF1_.rowid > ( SELECT MIN(LF2_.rowid) FROM %1$s LF2_ WHERE LF2_.logfile_data_id = "
    ":lf_data_id2 AND LF2_.vlm_row_id = LF1_.vlm_row_id ); COMMIT; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";

int32_t remove_duplicates(DB_INSTANCE *instance, const char *table, int32_t data_id)
{
  if (!db_log_is_id_table_name(table)) {
    VLS_print_vlmerr(instance->log, 0, "Log-file id table %s skipped: not a table of log files.\n",
                     table);
    return -66;
  }
  const std::string sql = db_log_statement(kRemoveDuplicates, table);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 3;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  }
  int32_t deleted = -1, first = data_id, second = data_id;
  int32_t status = 0;
  for (auto [name, value] : {std::pair{":deleted_log", &deleted}, std::pair{":lf_data_id1", &first},
                             std::pair{":lf_data_id2", &second}}) {
    if (status == 0)
      status = db_sda_bind_by_name(&sda, name, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  db_sda_free(&sda);
  return status < 0 ? status : 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_sort(DB_INSTANCE *instance, const char *logfile, int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!logfile || !count)
    return -65;
  *count = 0;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, logfile, nullptr, database, owner, name) != 0)
    return -66;
  if (db_log_check_owner(instance, owner) != 0)
    return -44;
  VL_LOGINFO loginfo{};
  if (int32_t status = DB_log_get_by_name(instance, logfile, &loginfo); status != 0)
    return status;
  if (db_log_is_open(instance, logfile))
    return -253;
  if (db_log_has_data_id_column(loginfo)) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_data_table_name(instance, &loginfo, owner, table);
    if (int32_t status = remove_duplicates(instance, table, loginfo.logfile_data_id); status != 0)
      return status;
  }
  return DB_log_count(instance, &loginfo, count);
}
