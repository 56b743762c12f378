// Versions: reads under the read rule, changes under automatic version
// and state locks, client version locks, and the DEFAULT version's state
// kept in the server cache.
#include "streams/versions/versions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "main/server_connection.h"
#include "schema/definitions/versioned_definitions.h"
#include "streams/versions/list_conditions.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "streams/versions/version_names.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversions.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr VL_ERROR_CODE kVersionNotFound = -126;
constexpr VL_ERROR_CODE kInvalidVersionName = -171;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr int32_t kScanStart = 1, kScanNext = 2;
constexpr VL_ERROR_CODE kScanEnd = -4;
constexpr int32_t kVersionObject = 1;
constexpr int32_t kVersionApplication = 999;
constexpr int16_t kAutomaticExclusive = 2;

object_lock_t version_lock_record(Server_Connection *conn, int32_t version_id)
{
  object_lock_t lock{};
  lock.vlm_id = conn->vlm_id;
  lock.object_id = version_id;
  lock.object_type = kVersionObject;
  lock.application_id = kVersionApplication;
  return lock;
}

VL_ERROR_CODE take_version_lock(Server_Connection *conn, int32_t version_id, int16_t mode)
{
  const object_lock_t lock = version_lock_record(conn, version_id);
  return sv_dbms_status(SM_object_lock_add(conn->sm_server, &lock, mode));
}

VL_ERROR_CODE release_version_lock(Server_Connection *conn, int32_t version_id, int32_t automatic)
{
  const object_lock_t lock = version_lock_record(conn, version_id);
  return sv_dbms_status(SM_object_lock_delete(conn->sm_server, &lock, automatic));
}

// The stored version of owner and name, without the read rule.
VL_ERROR_CODE read_version(Server_Connection *conn, const char *owner, const char *name,
                           VL_VERSIONINFO *version)
{
  const VL_ERROR_CODE status = DB_version_get_by_name(conn->dbms, owner, name, version);
  return status == 0 ? 0 : sv_dbms_failure(conn, status);
}

// The stored version a client's record names (its owner, else the
// current user).
VL_ERROR_CODE read_named_by_record(Server_Connection *conn, const VL_VERSIONINFO &record,
                                   VL_VERSIONINFO *version)
{
  char qualified[SV_VERSION_OWNER_SIZE + SV_VERSION_NAME_SIZE + 1];
  if (record.owner[0])
    std::snprintf(qualified, sizeof qualified, "%.31s.%.63s", record.owner, record.name);
  else
    std::snprintf(qualified, sizeof qualified, "%.63s", record.name);
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, qualified, owner, name); status != 0)
    return status;
  return read_version(conn, owner, name, version);
}


struct LockListing {
  Server_Connection *conn;
  VL_VERSION_LOCK *list;
  int32_t count;
  int32_t capacity;
};

int32_t list_version_lock(void *context, const object_lock_t *row)
{
  auto &listing = *static_cast<LockListing *>(context);
  if (listing.count == listing.capacity) {
    auto *grown = static_cast<VL_VERSION_LOCK *>(
        std::realloc(listing.list, sizeof(VL_VERSION_LOCK) * static_cast<size_t>(listing.count + 1)));
    if (!grown)
      return kNoMemory;
    listing.list = grown;
    ++listing.capacity;
  }
  const pinfo_record_t *process = SM_pinfo_find(listing.conn->sm_server, row->vlm_id);
  if (!process)
    return 0;
  VL_VERSION_LOCK &entry = listing.list[listing.count++];
  entry = VL_VERSION_LOCK{};
  std::snprintf(entry.username, sizeof entry.username, "%s", process->owner);
  entry.lock_type = row->lock_type;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE version_note_default_state(Server_Connection *conn, const char *owner,
                                         const char *name, int32_t state_id)
{
  if (!sv_version_is_default(conn, owner, name))
    return 0;
  VL_ERROR_CODE status = sv_dbms_status(SM_default_state_id_set(conn->sm_server, state_id));
  // The stamp of every lineage goes out at once: held open, it would keep
  // every other connection's stamp of a lineage waiting.
  if (status == 0)
    status = DB_trans_updt_commit(conn->dbms);
  return status;
}

VL_ERROR_CODE version_get(Server_Connection *conn, const char *qualified, VL_VERSIONINFO *version)
{
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, qualified, owner, name); status != 0)
    return status;
  if (const VL_ERROR_CODE status = read_version(conn, owner, name, version); status != 0)
    return status;
  return version_user_has_access(conn, version, SV_VERSION_READ) ? 0 : kVersionNotFound;
}

VL_ERROR_CODE version_get_by_id(Server_Connection *conn, int32_t id, VL_VERSIONINFO *version)
{
  if (const VL_ERROR_CODE status = DB_version_get_by_id(conn->dbms, id, version); status != 0)
    return sv_dbms_failure(conn, status);
  return version_user_has_access(conn, version, SV_VERSION_READ) ? 0 : kVersionNotFound;
}

VL_ERROR_CODE version_get_list(Server_Connection *conn, const char *where, VL_VERSIONINFO **list,
                               int32_t *count)
{
  *list = nullptr;
  *count = 0;
  char *condition = nullptr;
  if (const VL_ERROR_CODE status = sv_list_condition(where, SV_VERSIONS_COLUMNS, &condition);
      status != 0)
    return status;
  std::vector<VL_VERSIONINFO> readable;
  VL_VERSIONINFO version{};
  VL_ERROR_CODE status = DB_version_scan(conn->dbms, kScanStart, condition, &version);
  std::free(condition);
  for (; status == 0; status = DB_version_scan(conn->dbms, kScanNext, nullptr, &version)) {
    if (version_user_has_access(conn, &version, SV_VERSION_READ))
      readable.push_back(version);
  }
  if (status != kScanEnd)
    return sv_dbms_failure(conn, status);
  if (readable.empty())
    return 0;
  *list = static_cast<VL_VERSIONINFO *>(std::malloc(readable.size() * sizeof(VL_VERSIONINFO)));
  if (!*list)
    return kNoMemory;
  std::memcpy(*list, readable.data(), readable.size() * sizeof(VL_VERSIONINFO));
  *count = static_cast<int32_t>(readable.size());
  return 0;
}

void version_free_list(int32_t, VL_VERSIONINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE version_alter(Server_Connection *conn, VL_VERSIONINFO *record)
{
  if (conn->read_only)
    return conn->read_only_status;
  if (const VL_ERROR_CODE status = take_version_lock(conn, record->version_id, kAutomaticExclusive);
      status != 0)
    return status;
  VL_VERSIONINFO stored{};
  VL_ERROR_CODE status = read_named_by_record(conn, *record, &stored);
  if (status == 0 && !version_user_has_access(conn, &stored, SV_VERSION_CHANGE))
    status = kNoPermission;
  if (status == 0) {
    stored.access = record->access;
    std::memcpy(stored.description, record->description, sizeof stored.description);
    status = Hub_Version_Update_Def(conn, &stored);
  }
  release_version_lock(conn, record->version_id, 1);
  return status;
}

VL_ERROR_CODE version_alter_state(Server_Connection *conn, VL_VERSIONINFO *record,
                                  int32_t state_id)
{
  if (conn->read_only)
    return conn->read_only_status;
  if (const VL_ERROR_CODE status = sv_state_auto_lock(conn, state_id, 4); status != 0)
    return status;
  VL_STATEINFO state{};
  VL_VERSIONINFO stored{};
  VL_ERROR_CODE status = state_get(conn, state_id, 0, &state);
  if (status == 0)
    status = read_named_by_record(conn, *record, &stored);
  if (status == 0 && !version_user_has_access(conn, &stored, SV_VERSION_CHANGE_STATE))
    status = kNoPermission;
  if (status == 0)
    status = Hub_Version_Change_State(conn, record, state_id);
  sv_state_auto_unlock(conn, state_id);
  if (status != 0)
    return status;
  return version_note_default_state(conn, stored.owner, stored.name, state_id);
}

VL_ERROR_CODE version_create(Server_Connection *conn, VL_VERSIONINFO *record, int32_t name_rule)
{
  if (conn->read_only)
    return conn->read_only_status;
  if (record->parent_name[0]) {
    VL_VERSIONINFO parent{};
    VL_VERSIONINFO named{};
    std::memcpy(named.owner, record->parent_owner, sizeof named.owner);
    std::memcpy(named.name, record->parent_name, sizeof named.name);
    if (const VL_ERROR_CODE status = read_named_by_record(conn, named, &parent); status != 0)
      return status;
    if (!version_user_has_access(conn, &parent, SV_VERSION_READ))
      return kVersionNotFound;
    record->parent_version_id = parent.version_id;
  }
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, record->name, owner, name); status != 0)
    return status;
  if (const VL_ERROR_CODE status = sv_state_auto_lock(conn, record->state_id, 4); status != 0)
    return status;
  VL_STATEINFO state{};
  VL_ERROR_CODE status = state_get(conn, record->state_id, 0, &state);
  if (status == 0) {
    char user[SV_NAME_SIZE] = "";
    DB_instance_get_current_user(conn->dbms, user);
    std::snprintf(record->owner, sizeof record->owner, "%s", user);
    std::snprintf(record->name, sizeof record->name, "%s", name);
    record->version_id =
        static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_VERSION_ID));
    status = Hub_Version_Insert_Def(conn, record, name_rule, record->name);
  }
  sv_state_auto_unlock(conn, record->state_id);
  if (status != 0)
    return status;
  if ((status = read_version(conn, record->owner, record->name, record)) != 0)
    return status;
  return version_note_default_state(conn, record->owner, record->name, record->state_id);
}

VL_ERROR_CODE version_remove(Server_Connection *conn, const char *qualified)
{
  if (conn->read_only)
    return conn->read_only_status;
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, qualified, owner, name); status != 0)
    return status;
  VL_VERSIONINFO stored{};
  if (const VL_ERROR_CODE status = read_version(conn, owner, name, &stored); status != 0)
    return status;
  if (!version_user_has_access(conn, &stored, SV_VERSION_CHANGE))
    return kNoPermission;
  if (const VL_ERROR_CODE status = take_version_lock(conn, stored.version_id, kAutomaticExclusive);
      status != 0)
    return status;
  const VL_ERROR_CODE status = Hub_Version_Delete_Def(conn, stored.owner, stored.name);
  release_version_lock(conn, stored.version_id, 1);
  release_version_lock(conn, stored.version_id, 0);
  if (status != 0)
    return status;
  return version_note_default_state(conn, stored.owner, stored.name, 0);
}

VL_ERROR_CODE version_alter_name(Server_Connection *conn, const char *old_name,
                                 const char *new_name)
{
  if (conn->read_only)
    return conn->read_only_status;
  const int32_t old_check = sv_version_name_check(old_name);
  if (old_check == SV_VERSION_NAME_TOO_LONG)
    return kInvalidVersionName;
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, old_name, owner, name); status != 0)
    return status;
  VL_VERSIONINFO stored{};
  if (const VL_ERROR_CODE status = read_version(conn, owner, name, &stored); status != 0)
    return status;
  if (!version_user_has_access(conn, &stored, SV_VERSION_CHANGE))
    return kNoPermission;
  const int32_t new_check = sv_version_name_check(new_name);
  if (new_check == SV_VERSION_NAME_TOO_LONG)
    return kInvalidVersionName;
  char new_owner[SV_VERSION_OWNER_SIZE], renamed[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, new_name, new_owner, renamed);
      status != 0)
    return status;
  if (std::strchr(new_name, '.') && std::strcmp(new_owner, stored.owner) != 0)
    return kInvalidVersionName;
  if (const VL_ERROR_CODE status = take_version_lock(conn, stored.version_id, kAutomaticExclusive);
      status != 0)
    return status;
  const VL_ERROR_CODE status = Hub_Version_Rename(conn, stored.owner, stored.name, renamed);
  release_version_lock(conn, stored.version_id, 1);
  if (status != 0)
    return status;
  if (const VL_ERROR_CODE noted = version_note_default_state(conn, stored.owner, renamed, stored.state_id);
      noted != 0)
    return noted;
  return sv_version_is_default(conn, stored.owner, stored.name)
             ? version_note_default_state(conn, stored.owner, stored.name, 0)
             : 0;
}

VL_ERROR_CODE version_lock(Server_Connection *conn, const char *qualified, int32_t mode)
{
  if (conn->read_only)
    return mode == 1 || mode == 2 ? conn->read_only_status : 0;
  VL_VERSIONINFO version{};
  if (const VL_ERROR_CODE status = version_get(conn, qualified, &version); status != 0)
    return status;
  return take_version_lock(conn, version.version_id, static_cast<int16_t>(mode));
}

VL_ERROR_CODE version_unlock(Server_Connection *conn, const char *qualified)
{
  if (conn->read_only)
    return 0;
  char owner[SV_VERSION_OWNER_SIZE], name[SV_VERSION_NAME_SIZE];
  if (const VL_ERROR_CODE status = sv_version_parse(conn, qualified, owner, name); status != 0)
    return status;
  VL_VERSIONINFO version{};
  if (const VL_ERROR_CODE status = read_version(conn, owner, name, &version); status != 0)
    return status;
  return release_version_lock(conn, version.version_id, 0);
}

VL_ERROR_CODE version_get_locks(Server_Connection *conn, const char *qualified,
                                VL_VERSION_LOCK **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  VL_VERSIONINFO version{};
  if (const VL_ERROR_CODE status = version_get(conn, qualified, &version); status != 0)
    return status;
  const auto capacity =
      static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_OBJECT_LOCK_COUNT));
  if (capacity <= 0)
    return 0;
  LockListing listing{conn, nullptr, 0, 0};
  listing.list = static_cast<VL_VERSION_LOCK *>(
      std::calloc(static_cast<size_t>(capacity), sizeof(VL_VERSION_LOCK)));
  if (!listing.list)
    return kNoMemory;
  listing.capacity = capacity;
  const object_lock_t example = version_lock_record(conn, version.version_id);
  const VL_ERROR_CODE status = SM_object_locks_find_by_example(conn->sm_server, &example, 0,
                                                               list_version_lock, &listing);
  if (status != 0) {
    std::free(listing.list);
    return sv_dbms_status(status);
  }
  *list = listing.list;
  *count = listing.count;
  return 0;
}

void version_free_lock_list(int32_t, VL_VERSION_LOCK *list)
{
  std::free(list);
}

} // extern "C"
