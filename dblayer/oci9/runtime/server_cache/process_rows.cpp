// The connection's process row through the server cache, the lock between
// processes, and the id setters that have nothing to do.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "runtime/server_cache/server_record.h"
#include "vlm_dblocks.h"
#include "vlm_dbprocess.h"
#include "vlm_dbtable_info.h"
#include "vlm_smpinfo_lookup.h"
#include "vlm_smserver.h"

namespace
{

int32_t lock_whole_file(int fd, short type, int command)
{
  struct flock lock {
  };
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return fcntl(fd, command, &lock) == 0 ? 0 : -1;
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_pinfo_look_up(SM_SERVER *server, int32_t vlm_id, pinfo_record_t **found)
{
  pinfo_record_t *row = vlm_id == server->vlm_id ? &server->own_row : &server->scratch_row;
  const VL_ERROR_CODE status = DBS_pinfo_get(server->instance, vlm_id, row);
  *found = status == 0 ? row : nullptr;
  return status;
}

pinfo_record_t *SM_pinfo_find(SM_SERVER *server, int32_t vlm_id)
{
  pinfo_record_t *row = nullptr;
  SM_pinfo_look_up(server, vlm_id, &row);
  return row;
}

pinfo_record_t *SM_pinfo_find_by_server(SM_SERVER *server, int32_t server_id)
{
  return DBS_pinfo_get_by_server(server->instance, server_id, &server->scratch_row) == 0
             ? &server->scratch_row
             : nullptr;
}

VL_ERROR_CODE SM_pinfo_scan(SM_SERVER *server, int32_t mode, pinfo_record_t *row)
{
  return DBS_pinfo_scan(server->instance, mode, row, &server->pinfo_scan);
}

VL_ERROR_CODE SM_pinfo_add(SM_SERVER *server, int32_t vlm_id, const char *sysname,
                           const char *nodename, int32_t xdr_needed, int32_t direct_connect)
{
  return DBS_pinfo_add(server->instance, vlm_id, static_cast<int32_t>(getpid()), direct_connect,
                       sysname, nodename, xdr_needed);
}

VL_ERROR_CODE SM_pinfo_delete(SM_SERVER *server, int32_t vlm_id)
{
  return DBS_pinfo_delete(server->instance, vlm_id);
}

VL_ERROR_CODE SM_pinfo_update(SM_SERVER *server, const pinfo_record_t *row)
{
  if (server->pinfo_interval == -1)
    return 0;
  const time_t now = std::time(nullptr);
  if (now - server->last_pinfo_write < server->pinfo_interval)
    return 0;
  server->last_pinfo_write = now;
  return DBS_pinfo_update(server->instance, row);
}

VL_ERROR_CODE SM_delete_all_locks(SM_SERVER *server)
{
  return DBS_all_locks_delete_user(server->instance, server->vlm_id);
}

VL_ERROR_CODE SM_convert(DB_INSTANCE *instance, int32_t global, VL_RELEASE release)
{
  return DBS_upgrade(instance, global, release);
}

int32_t SM_shared_mutex_lock(SM_SERVER *server)
{
  if (server->lock_fd < 0)
    return 0;
  return lock_whole_file(server->lock_fd, F_WRLCK, F_SETLKW);
}

int32_t SM_shared_mutex_unlock(SM_SERVER *server)
{
  if (server->lock_fd < 0)
    return 0;
  if (lock_whole_file(server->lock_fd, F_UNLCK, F_SETLK) != 0) {
    std::perror("file_unlock");
    return -1;
  }
  return 0;
}

VL_ERROR_CODE SM_next_state_id_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_next_metadata_id_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_next_locator_id_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_next_version_id_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_available_layer_ids_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_available_rastercolumn_ids_set(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_return_layer_id(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_return_rastercolumn_id(SM_SERVER *, int32_t)
{
  return 0;
}
VL_ERROR_CODE SM_return_registration_id(SM_SERVER *, int32_t)
{
  return 0;
}

} // extern "C"
