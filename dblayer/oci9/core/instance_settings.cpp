// The server configuration handed to a connection at start-up.
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

extern "C" VL_ERROR_CODE DB_instance_init(DB_INSTANCE **handle, const VL_SERVERINFO *info)
{
  if (handle == nullptr || *handle == nullptr || info == nullptr)
    return -65;
  DB_INSTANCE *instance = *handle;
  instance->server_info = info;

  instance->init.autocommit_interval = info->Auto_commit_freq;
  if (info->Auto_commit_freq != 0) {
    if (VL_ERROR_CODE status = DB_trans_set_autocommit(instance, info->Auto_commit_freq);
        status != 0) {
      return status;
    }
  }
  instance->init.state_caching = info->State_caching;
  // A server cache that is not shared between processes (it never is)
  // leaves the instance lock undone.
  if (SM_shared_info(nullptr, SM_INFO_FIXED_29) == 2)
    instance->init.lock_skip = 1;
  if (int32_t status = db_instance_make_part(instance, DB_PART_LAYERS_CACHE); status != 0)
    return status;

  DB_LOGFILE_STATE &logfiles = instance->logfiles;
  logfiles.max_standalone_tables = info->Max_standalone_logs;
  logfiles.session_tables_allowed = info->Allow_session_logfile;
  logfiles.hold_pool_tables = info->Hold_log_pool_tables;
  logfiles.pool_size = info->Logfile_pool_size;

  if (instance->dbms_release < DB_RELEASE_10_1)
    instance->detect_8x_null_shape = info->Detect8XNullShape;
  return 0;
}
