// Reading states one by one and by list, the id list text and the access
// rules of states and versions.
#include "streams/versions/state_reads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/server_connection.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/list_conditions.h"
#include "streams/versions/state_cache.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/states.h"
#include "vlm_dbversions.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kStateNotFound = -172;
constexpr VL_ERROR_CODE kInvalidStateId = -181;
constexpr int32_t kScanFirst = 1;
constexpr int32_t kScanNext = 2;
constexpr int32_t kScanClose = 3;
constexpr VL_ERROR_CODE kScanEnd = -4;

// The first STATES row of the condition (the condition is built from a
// number, never from outside text); -4 when none.
VL_ERROR_CODE first_state_where(Server_Connection *conn, const char *condition,
                                int32_t with_lineage, VL_STATEINFO *state)
{
  VL_STATEINFO row{};
  VL_ERROR_CODE status = DB_state_scan(conn->dbms, kScanFirst, condition, with_lineage, &row);
  if (status == 0)
    status = sv_state_copy(&row, with_lineage, state);
  if (status != kScanEnd)
    DB_state_scan(conn->dbms, kScanClose, nullptr, 0, &row);
  return status;
}

bool is_current_user(Server_Connection *conn, const char *owner)
{
  char user[SV_NAME_SIZE] = "";
  if (DB_instance_get_current_user(conn->dbms, user) != 0)
    return false;
  return strcasecmp(user, owner) == 0 || DB_instance_user_is_vlm_admin(conn->dbms, user);
}

} // namespace

extern "C" {

VL_ERROR_CODE sv_dbms_failure(Server_Connection *conn, VL_ERROR_CODE status)
{
  conn->error = DB_instance_get_xerr(conn->dbms);
  return sv_dbms_status(status);
}

VL_ERROR_CODE state_with_tlm_get(Server_Connection *conn, int32_t state_id, int32_t with_lineage,
                                 VL_STATEINFO *state, uint32_t *time)
{
  *state = VL_STATEINFO{};
  if (state_cache_lookup(conn, state_id, with_lineage, state, time))
    return 0;
  char condition[48];
  std::snprintf(condition, sizeof condition, "state_id = %d", state_id);
  VL_ERROR_CODE status = first_state_where(conn, condition, with_lineage, state);
  if (status == kScanEnd)
    return kStateNotFound;
  if (status != 0)
    return sv_dbms_failure(conn, status);
  if (time)
    return sv_lineage_time(conn, state->lineage_name, time);
  return 0;
}

VL_ERROR_CODE state_get(Server_Connection *conn, int32_t state_id, int32_t with_lineage,
                        VL_STATEINFO *state)
{
  return state_with_tlm_get(conn, state_id, with_lineage, state, nullptr);
}

VL_ERROR_CODE sv_state_has_children(Server_Connection *conn, int32_t state_id)
{
  char condition[48];
  std::snprintf(condition, sizeof condition, "parent_state_id = %d", state_id);
  VL_STATEINFO child{};
  const VL_ERROR_CODE status = first_state_where(conn, condition, 0, &child);
  if (status == 0)
    return 1;
  return status == kScanEnd ? 0 : sv_dbms_failure(conn, status);
}

VL_ERROR_CODE state_get_list(Server_Connection *conn, const char *where, VL_STATEINFO **list,
                             int32_t *count)
{
  *list = nullptr;
  *count = 0;
  char *condition = nullptr;
  if (const VL_ERROR_CODE status = sv_list_condition(where, SV_STATES_COLUMNS, &condition);
      status != 0)
    return status;
  VL_STATEINFO row{};
  VL_ERROR_CODE status = DB_state_scan(conn->dbms, kScanFirst, condition, 1, &row);
  for (; status == 0; status = DB_state_scan(conn->dbms, kScanNext, condition, 1, &row)) {
    auto *grown = static_cast<VL_STATEINFO *>(
        std::realloc(*list, sizeof(VL_STATEINFO) * static_cast<size_t>(*count + 1)));
    if (grown)
      *list = grown;
    if (!grown || sv_state_copy(&row, 1, &(*list)[*count]) != 0) {
      DB_state_scan(conn->dbms, kScanClose, nullptr, 0, &row);
      status = kNoMemory;
      break;
    }
    ++*count;
  }
  std::free(condition);
  if (status == kScanEnd)
    return 0;
  if (status != kNoMemory)
    status = sv_dbms_failure(conn, status);
  state_free_list(*count, *list);
  *list = nullptr;
  *count = 0;
  return status;
}

void state_free_list(int32_t count, VL_STATEINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i)
    std::free(list[i].lineage);
  std::free(list);
}

VL_ERROR_CODE state_id_list_text(const int32_t *ids, int32_t count, char **text)
{
  *text = nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] < 0)
      return kInvalidStateId;
  std::string joined;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0)
      joined += ',';
    joined += std::to_string(ids[i]);
  }
  *text = strdup(joined.c_str());
  return *text ? 0 : kNoMemory;
}

int32_t state_user_has_access(Server_Connection *conn, const VL_STATEINFO *state, int32_t mode)
{
  if (mode == SV_STATE_READ)
    return 1;
  return mode == SV_STATE_WRITE && is_current_user(conn, state->owner) ? 1 : 0;
}

int32_t version_user_has_access(Server_Connection *conn, const VL_VERSIONINFO *version,
                                int32_t mode)
{
  constexpr uint32_t kPublic = 1, kProtected = 2;
  if (mode != SV_VERSION_CHANGE && mode != SV_VERSION_CHANGE_STATE && mode != SV_VERSION_READ)
    return 0;
  if (mode == SV_VERSION_READ && (version->access & (kPublic | kProtected)))
    return 1;
  if (mode == SV_VERSION_CHANGE_STATE && (version->access & kPublic))
    return 1;
  return is_current_user(conn, version->owner) ? 1 : 0;
}

} // extern "C"
