// SELECT on an owner's log-file catalogue and on the id tables of the
// connection's open log files, granted and revoked.
#include <strings.h>

#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "vlm_dblog.h"
#include "vlm_dbtables.h"

namespace
{

using Change = int32_t (*)(DB_INSTANCE *, const char *table, const char *grantee);

int32_t grant(DB_INSTANCE *instance, const char *table, const char *grantee)
{
  return DB_table_grant_access(instance, table, DB_PRIVILEGE_SELECT, 0, grantee);
}

int32_t revoke(DB_INSTANCE *instance, const char *table, const char *grantee)
{
  return DB_table_revoke_access(instance, table, DB_PRIVILEGE_SELECT, grantee);
}

int32_t change_access(DB_INSTANCE *instance, const char *owner, const char *grantee, Change change)
{
  DB_instance_clear_xerr(instance);
  if (!owner || !grantee)
    return -66;
  if (strcasecmp(owner, instance->user_name) != 0 &&
      std::strcmp(instance->user_name, DB_SYSTEM_OWNER) != 0) {
    return -44;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, table);
  int32_t status = change(instance, table, grantee);
  if (status != 0 && status != -62)
    return status;
  std::snprintf(table, sizeof table, "%.*s.vlm_logfile_lid_gen", DB_OWNER_NAME_SIZE - 1, owner);
  status = change(instance, table, grantee);
  if (status != 0 && status != -62)
    return status;

  // The id tables of the open log files: each standalone table, the
  // session table once and the shared table once.
  bool session_done = false, shared_done = false;
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (!d->open || d->closed || d->loginfo.pool_id > 0)
      continue;
    const int32_t flags = d->loginfo.flags;
    if (flags & DB_LOG_STANDALONE_TABLE) {
      db_make_logfile_data_table_name(instance, &d->loginfo, instance->user_name, table);
    } else if (flags & DB_LOG_SESSION_TABLE) {
      if (session_done)
        continue;
      session_done = true;
      db_make_logfile_data_table_name(instance, &d->loginfo, instance->user_name, table);
    } else {
      if (shared_done)
        continue;
      shared_done = true;
      db_make_logfile_data_table_name(instance, nullptr, instance->user_name, table);
    }
    status = change(instance, table, grantee);
    if (status != 0)
      return status;
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_grant_access(DB_INSTANCE *instance, const char *owner,
                                             const char *grantee)
{
  return change_access(instance, owner, grantee, grant);
}

extern "C" VL_ERROR_CODE DB_log_revoke_access(DB_INSTANCE *instance, const char *owner,
                                              const char *grantee)
{
  return change_access(instance, owner, grantee, revoke);
}
