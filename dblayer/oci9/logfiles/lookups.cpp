// Look-ups of log files by name, data id, owner and registered table: the
// connection's open log files first, then the owner's catalogue.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "vlm_dblog.h"

namespace
{

using Found = DbLogRecords;

// A catalogue that does not exist holds no log files.
int32_t none_without_catalogue(DB_INSTANCE *instance, int32_t status)
{
  if (status == -37) {
    DB_instance_clear_xerr(instance);
    return 0;
  }
  return status;
}

int32_t first_of(Found &found, VL_LOGINFO *loginfo)
{
  if (found.count == 0)
    return -43;
  *loginfo = found.loginfos[0];
  return 0;
}

// The owner given (upper case, cut to an owner's length) or the current user.
void owner_or_user(DB_INSTANCE *instance, const char *owner, char *out)
{
  std::snprintf(out, DB_OWNER_NAME_SIZE, "%.*s", DB_OWNER_NAME_SIZE - 1,
                owner && owner[0] ? owner : instance->user_name);
  UPPERCASE(instance, out, DB_OWNER_NAME_SIZE);
}

// Hands a look-up's records to the caller.
void hand_over(Found &found, VL_LOGINFO **loginfos, int32_t *count)
{
  *loginfos = found.loginfos;
  *count = found.count;
  found.loginfos = nullptr;
  found.count = 0;
}

} // namespace

int32_t db_log_find_open(DB_INSTANCE *instance, const char *logfile, const char *owner,
                         int32_t registration_id, int32_t data_id, VL_LOGINFO **loginfos,
                         int32_t *count)
{
  char database[DB_OWNER_NAME_SIZE], wanted_owner[DB_OWNER_NAME_SIZE],
      wanted_name[DB_TABLE_NAME_SIZE];
  if (logfile) {
    if (int32_t status =
            db_log_split_name(instance, logfile, nullptr, database, wanted_owner, wanted_name);
        status != 0) {
      return status;
    }
  }
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->closed)
      continue;
    char d_database[DB_OWNER_NAME_SIZE], d_owner[DB_OWNER_NAME_SIZE], d_name[DB_TABLE_NAME_SIZE];
    if (int32_t status = db_log_split_name(instance, d->loginfo.logfile_name, nullptr, d_database,
                                           d_owner, d_name);
        status != 0) {
      return status;
    }
    bool match = false;
    if (logfile) {
      match = std::strcmp(d_database, database) == 0 && std::strcmp(d_owner, wanted_owner) == 0 &&
              std::strcmp(d_name, wanted_name) == 0;
    } else if (owner) {
      match = std::strcmp(d_owner, owner) == 0;
    } else if (registration_id >= 1) {
      match = d->loginfo.registration_id == registration_id;
    } else if (data_id >= 1) {
      match = d->loginfo.logfile_data_id == data_id;
    }
    if (match) {
      if (int32_t status = db_log_append_record(loginfos, count, d->loginfo); status != 0)
        return status;
    }
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_get_by_name(DB_INSTANCE *instance, const char *name,
                                            VL_LOGINFO *loginfo)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!name || !name[0] || !loginfo)
    return -66;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], plain[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, name, nullptr, database, owner, plain) != 0)
    return -66;
  Found found;
  if (int32_t status =
          db_log_find_open(instance, name, nullptr, 0, 0, &found.loginfos, &found.count);
      status != 0) {
    return status;
  }
  if (found.count == 0) {
    // Another owner's catalogue: the name is bound, never pasted into the text.
    const int32_t status =
        std::strcmp(owner, instance->user_name) == 0
            ? db_log_select_by_name(instance, owner, plain, &found.loginfos, &found.count)
            : db_log_select_logfiles(instance, owner, "logfile_name = :log_name", plain, 0,
                                     &found.loginfos, &found.count);
    if (int32_t failure = none_without_catalogue(instance, status); failure != 0)
      return failure;
  }
  return first_of(found, loginfo);
}

int32_t db_log_get_by_data_id(DB_INSTANCE *instance, int32_t data_id, VL_LOGINFO *loginfo)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (data_id < 1 || !loginfo)
    return -66;
  Found found;
  if (int32_t status =
          db_log_find_open(instance, nullptr, nullptr, 0, data_id, &found.loginfos, &found.count);
      status != 0) {
    return status;
  }
  if (found.count == 0) {
    char where[64];
    std::snprintf(where, sizeof where, "logfile_data_id = %d", data_id);
    const int32_t status =
        db_log_select_logfiles(instance, nullptr, where, nullptr, 0, &found.loginfos, &found.count);
    if (int32_t failure = none_without_catalogue(instance, status); failure != 0)
      return failure;
  }
  return first_of(found, loginfo);
}

extern "C" VL_ERROR_CODE DB_log_get_by_owner(DB_INSTANCE *instance, const char *owner,
                                             VL_LOGINFO **loginfos, int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!loginfos || !count)
    return -66;
  *loginfos = nullptr;
  *count = 0;
  char wanted[DB_OWNER_NAME_SIZE];
  owner_or_user(instance, owner, wanted);
  Found found;
  int32_t status =
      none_without_catalogue(instance, db_log_select_logfiles(instance, wanted, nullptr, nullptr, 0,
                                                              &found.loginfos, &found.count));
  if (status == 0)
    status = db_log_find_open(instance, nullptr, wanted, 0, 0, &found.loginfos, &found.count);
  if (status == 0)
    hand_over(found, loginfos, count);
  return status;
}

extern "C" VL_ERROR_CODE DB_log_get_by_table(DB_INSTANCE *instance, const char *owner,
                                             const char *table, VL_LOGINFO **loginfos,
                                             int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!table || !table[0] || !loginfos || !count)
    return -66;
  *loginfos = nullptr;
  *count = 0;
  char wanted[DB_OWNER_NAME_SIZE];
  owner_or_user(instance, owner, wanted);
  VL_REGINFO registration{};
  const DB_INSTANCE_INIT &init = instance->init;
  if (!init.registration_find_by_name)
    return -220;
  if (int32_t status = init.registration_find_by_name(init.server_context, table, &registration);
      status != 0) {
    return status;
  }
  char where[64];
  std::snprintf(where, sizeof where, "(registration_id = %d)", registration.reg_id);
  Found found;
  int32_t status =
      none_without_catalogue(instance, db_log_select_logfiles(instance, wanted, where, nullptr, 0,
                                                              &found.loginfos, &found.count));
  if (status == 0) {
    status = db_log_find_open(instance, nullptr, nullptr, registration.reg_id, 0, &found.loginfos,
                              &found.count);
  }
  if (status == 0)
    hand_over(found, loginfos, count);
  return status;
}
