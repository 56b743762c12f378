#include "rows/state_updates/ordered_ids.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "rows/deletes/deletes.h"
#include "vlm_dblog.h"
#include "vlm_dbnames.h"

namespace
{
constexpr int32_t kTemporaryLogFlags = VL_LOG_TABLE_TARGET | VL_LOG_DELETE_MODE;
constexpr int32_t kOpenCreateOrClear = 1;
} // namespace

int32_t db_make_id_in_list(const char *column, const int32_t *ids, int32_t count, char **where)
{
  *where = nullptr;
  if (count < 1 || !ids)
    return -66;
  const std::string text = db_id_batch_clause(column, ids, count);
  *where = static_cast<char *>(std::malloc(text.size() + 1));
  if (!*where)
    return -12;
  std::memcpy(*where, text.c_str(), text.size() + 1);
  return 0;
}

int32_t db_log_ids_in_temporary_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                        const int32_t *ids, int32_t count, VL_LOGINFO *log)
{
  if (int32_t status = DB_log_make_name(instance, log->logfile_name); status != 0)
    return status;
  DB_table_make_name(registration->owner, registration->table_name, log->table_name);
  log->registration_id = registration->reg_id;
  log->flags = kTemporaryLogFlags;
  log->registration = *registration;
  VL_LOG descriptor = 0;
  if (int32_t status = DB_log_open(instance, log, kOpenCreateOrClear, &descriptor); status != 0)
    return status;
  if (int32_t status = DB_log_add_id_list(instance, descriptor, ids, count); status != 0) {
    DB_log_close(instance, descriptor);
    DB_log_delete(instance, log->logfile_name);
    return status;
  }
  if (int32_t status = DB_log_close(instance, descriptor); status != 0) {
    DB_log_delete(instance, log->logfile_name);
    return status;
  }
  return 0;
}
