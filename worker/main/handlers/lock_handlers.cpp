// Handlers of the row-lock and object-lock requests.
#include <vector>

#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/request_ids.h"
#include "main/handlers/table_operations.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

SV_TABLE_OPERATIONS &ops()
{
  return SV_table_operations;
}

// 160 adds and 161 removes: the failing row id follows a status other
// than 0.
int row_lock_change_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t count = 0, state_id = 0;
  std::vector<int32_t> ids;
  request.string(table, sizeof table).long_value(count);
  sv::read_ids(conn, request, ids, count);
  int32_t failing = 0;
  VL_ERROR_CODE status = request.long_value(state_id).status();
  // A refused request answers like a failed one, so that the client's
  // read of the failing row stays in step.
  if (status == sv::kNetworkError)
    return request.answer_refusal();
  if (status == 0)
    status = conn->command == 160
                 ? ops().row_lock_add(conn, table, count, ids.data(), state_id, &failing)
                 : ops().row_lock_remove(conn, table, count, ids.data(), state_id, &failing);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0)
    reply.long_value(failing);
  return reply.result();
}

// 162 lists every user's locks with the holders, 163 one user's ids.
int row_lock_get_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", user[sv::kUserField] = "";
  const bool by_user = conn->command == 163;
  request.string(table, sizeof table);
  if (by_user)
    request.string(user, sizeof user);
  if (!request.ok())
    return request.answer_refusal();
  int32_t count = 0;
  int32_t *ids = nullptr;
  char **users = nullptr;
  const VL_ERROR_CODE status = ops().row_lock_get_by_user(conn, table, user, &count, &ids, &users);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0 && reply.ok()) {
      reply.custom([&](CHANLSYS *channel) { return CH_write_fid_array(channel, ids, count); });
      for (int32_t i = 0; !by_user && i < count; ++i)
        reply.dynamic_string(users ? users[i] : nullptr);
      if (!reply.ok())
        clntret(conn->channel, sv::kNetworkError);
    }
  }
  ops().row_lock_free_list(count, ids, users);
  return reply.result();
}

int objectlock_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_OBJECTLOCKINFO lock{};
  int16_t mode = 0;
  if (!request.record(CH_read_object_lock, lock).short_value(mode).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().objectlock_lock(conn, &lock, mode));
}

int objectlock_unlock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_OBJECTLOCKINFO lock{};
  if (!request.record(CH_read_object_lock, lock).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().objectlock_unlock(conn, &lock, 0));
}

int objectlock_get_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_OBJECTLOCKINFO example{};
  if (!request.record(CH_read_object_lock, example).ok())
    return request.answer_refusal();
  VL_OBJECTLOCKINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().objectlock_get_list(conn, &example, &list, &count);
  const int result = sv::answer_list(conn, status, CH_write_object_lock_list, list, count);
  ops().objectlock_free_list(count, list);
  return result;
}

const SV_HANDLER_ENTRY entries[] = {
    {160, row_lock_change_request},     {161, row_lock_change_request},
    {162, row_lock_get_request},        {163, row_lock_get_request},
    {196, objectlock_lock_request},     {197, objectlock_unlock_request},
    {198, objectlock_get_list_request},
};
const SV_HandlerGroup group(entries);

} // namespace
