// Opening and closing a worker's server cache, and the listener's master
// record.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "core/dbms/dbms_session.h"
#include "core/instance.h"
#include "runtime/server_cache/lock_file.h"
#include "runtime/server_cache/server_record.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_dblocks.h"
#include "vlm_dbregistry.h"
#include "vlm_smserver.h"

namespace
{

constexpr const char *kPurgeFailed =
    "ERROR in clearing lock and process tables.\nError: %d\nDBMS error code: %d\n%s\n%s\n";

// The built-in package test, once per instance.
int32_t check_privileges(SM_SERVER *server)
{
  DB_INSTANCE *instance = server->instance;
  if (instance->privileges_tested)
    return 0;
  char package[DB_BUILTIN_PACKAGE_NAME_SIZE] = {};
  const int32_t status = DBS_system_privileges_check(instance, package);
  switch (status) {
  case 0:
    instance->privileges_tested = 1;
    return 0;
  case -403:
    VLS_print_vlmerr(server->log, 0,
                     "Execute privilege for required Oracle builtin package %s must be directly "
                     "granted for the VLM DBA user, granting them a ROLE with execute access is "
                     "insufficient.\n",
                     package);
    return -25;
  case -404:
    VLS_print_vlmerr(server->log, 0,
                     "No execute privilege for required Oracle builtin package %s.\n", package);
    return -404;
  case -51:
    sm_log_failure(server,
                   "ERROR in testing builtin package execute privileges.\nError: %d\nDBMS error "
                   "code: %d\n%s\n%s\n",
                   status);
    return -51;
  default:
    VLS_print_vlmerr(server->log, 0,
                     "ERROR in testing builtin package execute privileges.\nError: %d\n", status);
    return status;
  }
}

int32_t open_server(SM_SERVER *server, const char *service)
{
  if (int32_t status = check_privileges(server); status != 0)
    return status;
  if (int32_t status = DBS_lock_and_process_tables_purge(server->instance); status != 0) {
    sm_log_failure(server, kPurgeFailed, status);
    return status;
  }
  const int32_t id = DBS_vlm_id_get(server->instance);
  if (id < 0) {
    sm_log_failure(
        server, "ERROR in ontaining connection id.\nError: %d\nDBMS error code: %d\n%s\n%s\n", id);
    return id;
  }
  server->vlm_id = id;
  db_set_vlm_id(server->instance, id);
  if (server->direct_connect)
    return 0;
  return sm_lock_file_open(server, service);
}

void close_lock_file(SM_SERVER *server)
{
  if (server->lock_fd >= 0)
    close(server->lock_fd);
  server->lock_fd = -1;
}

} // namespace

bool sm_no_flagging()
{
  return std::getenv("VLMNOFLAGGING") != nullptr;
}

void sm_log_failure(SM_SERVER *server, const char *format, int32_t status)
{
  const VL_ERROR error = DB_instance_get_xerr(server->instance);
  VLS_print_vlmerr(server->log, 0, format, status, error.ext_error, error.err_msg1, error.err_msg2);
}

// Whether the registration may still hand out row ids: a range of one
// that is gone, or whose row ids the system no longer keeps, would stay in
// its pipe for ever. A look-up that fails keeps the range offered.
static bool takes_rowids(SM_SERVER *server, int32_t registration_id)
{
  VL_REGINFO registration{};
  const VL_ERROR_CODE status =
      DBS_registration_get_by_id(server->instance, registration_id, &registration);
  return status == 0 ? (registration.flags & DB_REG_SYSTEM_ROWIDS) != 0 : status != -220;
}

void sm_registration_cache_release(SM_SERVER *server)
{
  for (const SmCachedRegistration &cached : server->registrations) {
    if (cached.range_count > 0 && takes_rowids(server, cached.registration.reg_id)) {
      DBS_registration_return_rowid_range(server->instance, cached.registration.reg_id,
                                          cached.range_start, cached.range_count);
    }
  }
  server->registrations.clear();
}

extern "C" {

VL_ERROR_CODE SM_server_open(DB_INSTANCE *instance, const char *service, int32_t,
                             int32_t direct_connect, int32_t no_locking, int32_t refresh_interval,
                             int32_t, SM_SERVER **server, VLS_ERROR_LOG *log)
{
  *server = nullptr;
  auto *record = new (std::nothrow) SM_SERVER;
  if (!record)
    return -12;
  record->instance = instance;
  record->process_id = static_cast<int32_t>(getpid());
  record->last_pinfo_write = std::time(nullptr);
  record->log = log;
  record->direct_connect = direct_connect;
  record->no_locking = no_locking;
  record->refresh_interval = refresh_interval;
  std::memset(record->changed, 0xff, sizeof record->changed);
  if (const VL_SERVERINFO *config = instance->server_info; config && config->Procstats >= -1)
    record->pinfo_interval = config->Procstats;
  if (int32_t status = open_server(record, service); status != 0) {
    close_lock_file(record);
    delete record;
    return status;
  }
  *server = record;
  return 0;
}

VL_ERROR_CODE SM_local_server_open(void)
{
  return -83;
}

VL_ERROR_CODE SM_server_close(SM_SERVER *server)
{
  if (!server)
    return 0;
  sm_registration_cache_release(server);
  server->lineages.clear();
  sm_lock_scans_end(server);
  server->locks.tables.clear();
  DBS_all_locks_delete_user(server->instance, server->vlm_id);
  server->locks.layers.clear();
  server->locks.states.clear();
  if (server->pinfo_interval >= 0) {
    server->last_pinfo_write = 0;
    server->pinfo_interval = 0;
    SM_pinfo_update(server, &server->own_row);
  }
  DBS_cleanup_for_disconnect(server->instance);
  close_lock_file(server);
  delete server;
  return 0;
}

VL_ERROR_CODE SM_master_create(DB_INSTANCE *instance, const char *service, int32_t, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, SM_SERVER **master, VLS_ERROR_LOG *log)
{
  *master = nullptr;
  auto *record = new (std::nothrow) SM_SERVER;
  if (!record)
    return -12;
  record->instance = instance;
  record->process_id = static_cast<int32_t>(getpid());
  record->last_pinfo_write = std::time(nullptr);
  record->log = log;
  int32_t status = DBS_shared_tables_purge_unused(instance);
  if (status != 0) {
    sm_log_failure(
        record, "Error %d in purge unused shared entries.\nDBMS error code: %d\n%s\n%s\n", status);
  } else if (status = DBS_lock_and_process_tables_purge(instance); status != 0) {
    sm_log_failure(record, kPurgeFailed, status);
  } else {
    // Opened close-on-exec: the workers the listener starts open their own.
    status = sm_lock_file_open(record, service);
  }
  if (status != 0) {
    delete record;
    return status;
  }
  *master = record;
  return 0;
}

VL_ERROR_CODE SM_master_destroy(SM_SERVER *master)
{
  if (!master)
    return 0;
  DBS_shared_tables_purge_unused(master->instance);
  if (master->lock_fd >= 0) {
    close_lock_file(master);
    sm_lock_file_remove(master->lock_file);
  }
  delete master;
  return 0;
}

} // extern "C"
