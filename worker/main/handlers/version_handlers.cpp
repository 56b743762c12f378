// Handlers of the state and version requests. A state that comes back
// carries its lineage, freed once the state is sent; a lineage that
// arrives with a request is freed before the operation.
#include <cstdlib>

#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/version_operations.h"
#include "vlm_channel_records.h"

namespace
{

// A qualified version name: owner (31), '.', name (63) and the end.
constexpr size_t kVersionNameField = 97;

SV_VERSION_OPERATIONS &ops()
{
  return SV_version_operations;
}

void free_lineage(VL_STATEINFO &state)
{
  std::free(state.lineage);
  state.lineage = nullptr;
  state.lineage_length = 0;
}

// Requests of one state id and nothing back but the status.
template <VL_ERROR_CODE (*SV_VERSION_OPERATIONS::*Op)(Server_Connection *, int32_t)>
int state_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  return sv::answer(conn, (ops().*Op)(conn, id));
}

// The state after a status of 0; its lineage freed in every case.
int answer_state(Server_Connection *conn, VL_ERROR_CODE status, VL_STATEINFO &state)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_state, state);
  free_lineage(state);
  return reply.result();
}

int state_compress_tree_request(Server_Connection *conn)
{
  return sv::answer(conn, ops().state_compress_tree(conn));
}

// 108 and 254: the new edit state goes back without its lineage.
int state_make_request(Server_Connection *conn, bool new_edit)
{
  sv::Request request(conn);
  int32_t parent = 0;
  VL_STATEINFO state{};
  request.long_value(parent).record(CH_read_state, state);
  free_lineage(state);
  if (!request.ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = new_edit ? ops().state_new_edit(conn, &state, parent)
                                        : ops().state_create(conn, &state, parent);
  if (new_edit)
    free_lineage(state);
  return answer_state(conn, status, state);
}

int state_create_request(Server_Connection *conn)
{
  return state_make_request(conn, false);
}

int state_new_edit_request(Server_Connection *conn)
{
  return state_make_request(conn, true);
}

int state_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().state_remove(conn, id, 1));
}

int state_delete_range_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t lowest = 0, highest = 0;
  if (!request.long_value(lowest).long_value(highest).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().state_delete_range(conn, lowest, highest));
}

int state_trim_tree_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t lowest = 0, highest = 0;
  if (!request.long_value(lowest).long_value(highest).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().state_trim_tree(conn, lowest, highest, 1));
}

int state_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0, type = 0;
  if (!request.long_value(id).long_value(type).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().state_lock(conn, id, type));
}

int state_merge_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t parent = 0, changes = 0;
  if (!request.long_value(parent).long_value(changes).ok())
    return request.answer_refusal();
  VL_STATEINFO merged{};
  const VL_ERROR_CODE status = ops().state_merge(conn, parent, changes, &merged);
  return answer_state(conn, status, merged);
}

// A negative id n asks for state ~n without its own flag.
int state_get_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  const int32_t flag = id < 0 ? 0 : 1;
  VL_STATEINFO state{};
  const VL_ERROR_CODE status = ops().state_get(conn, id < 0 ? ~id : id, flag, &state);
  return answer_state(conn, status, state);
}

int state_get_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::DynamicText where = sv::no_text();
  if (!request.dynamic_string(where).ok())
    return request.answer_refusal();
  VL_STATEINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().state_get_list(conn, where.get(), &list, &count);
  where.reset();
  const int result = sv::answer_list(conn, status, CH_write_state_list, list, count);
  ops().state_free_list(count, list);
  return result;
}

int answer_version(Server_Connection *conn, VL_ERROR_CODE status, const VL_VERSIONINFO &version)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_version, version);
  return reply.result();
}

int version_alter_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_VERSIONINFO version{};
  if (!request.record(CH_read_version, version).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().version_alter(conn, &version));
}

int version_change_state_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_VERSIONINFO version{};
  int32_t state = 0;
  if (!request.record(CH_read_version, version).long_value(state).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().version_alter_state(conn, &version, state));
}

int version_create_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_VERSIONINFO version{};
  int16_t unique = 0;
  if (!request.record(CH_read_version, version).short_value(unique).ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = ops().version_create(conn, &version, unique);
  return answer_version(conn, status, version);
}

// Requests of one version name and nothing back but the status.
template <VL_ERROR_CODE (*SV_VERSION_OPERATIONS::*Op)(Server_Connection *, const char *)>
int version_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[kVersionNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  return sv::answer(conn, (ops().*Op)(conn, name));
}

int version_rename_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char old_name[kVersionNameField] = "", new_name[kVersionNameField] = "";
  if (!request.string(old_name, sizeof old_name).string(new_name, sizeof new_name).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().version_alter_name(conn, old_name, new_name));
}

int version_get_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[kVersionNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  VL_VERSIONINFO version{};
  const VL_ERROR_CODE status = ops().version_get(conn, name, &version);
  return answer_version(conn, status, version);
}

int version_get_by_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  VL_VERSIONINFO version{};
  const VL_ERROR_CODE status = ops().version_get_by_id(conn, id, &version);
  return answer_version(conn, status, version);
}

int version_get_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::DynamicText where = sv::no_text();
  if (!request.dynamic_string(where).ok())
    return request.answer_refusal();
  VL_VERSIONINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().version_get_list(conn, where.get(), &list, &count);
  where.reset();
  const int result = sv::answer_list(conn, status, CH_write_version_list, list, count);
  ops().version_free_list(count, list);
  return result;
}

int version_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[kVersionNameField] = "";
  int16_t mode = 0;
  if (!request.string(name, sizeof name).short_value(mode).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().version_lock(conn, name, mode));
}

int version_get_locks_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[kVersionNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  VL_VERSION_LOCK *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().version_get_locks(conn, name, &list, &count);
  const int result = sv::answer_list(conn, status, CH_write_vl_version_lock_list, list, count);
  ops().version_free_lock_list(count, list);
  return result;
}

const SV_HANDLER_ENTRY entries[] = {
    {99, version_alter_request},
    {100, version_change_state_request},
    {101, version_create_request},
    {102, version_name_request<&SV_VERSION_OPERATIONS::version_remove>},
    {103, version_rename_request},
    {104, version_get_request},
    {105, version_get_list_request},
    {106, state_id_request<&SV_VERSION_OPERATIONS::state_close>},
    {107, state_compress_tree_request},
    {108, state_create_request},
    {109, state_delete_request},
    {110, state_delete_range_request},
    {111, state_lock_request},
    {112, state_merge_request},
    {113, state_id_request<&SV_VERSION_OPERATIONS::state_open>},
    {114, state_trim_tree_request},
    {115, state_id_request<&SV_VERSION_OPERATIONS::state_unlock>},
    {116, state_get_request},
    {117, state_get_list_request},
    {199, version_lock_request},
    {200, version_name_request<&SV_VERSION_OPERATIONS::version_unlock>},
    {201, version_get_locks_request},
    {202, version_get_by_id_request},
    {254, state_new_edit_request},
};
const SV_HandlerGroup group(entries);

} // namespace
