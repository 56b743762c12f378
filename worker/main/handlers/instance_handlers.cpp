// Handlers of the application ids, the DBTUNE file, the server
// configuration and the instance's lists and status.
#include <cstdlib>
#include <cstring>

#include "main/handlers/connection_operations.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "vlm_channel_records.h"

namespace
{

// Most application ids a connection may set: the count sizes the array.
constexpr int32_t kMostApplicationIds = 65536;

int application_ids_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t count = 0;
  request.count(count, kMostApplicationIds);
  int32_t *ids = nullptr;
  if (request.ok() && count > 0) {
    ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * static_cast<size_t>(count)));
    if (ids)
      request.ids_into(ids, count);
    else
      request.drop_ids(count);
  }
  if (!request.ok()) {
    std::free(ids);
    return request.answer_refusal();
  }
  const VL_ERROR_CODE status = SV_connection_operations.application_ids_set(conn, ids, count);
  if (status != 0)
    std::free(ids);
  return sv::answer(conn, status);
}

int import_dbtune_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char file[SV_PATH_SIZE];
  request.string(file, sizeof file).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  SV_DBTUNE_ERROR error{};
  const VL_ERROR_CODE status = SV_connection_operations.import_dbtune(conn, file, &error);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0)
    reply.string(error.keyword).string(error.parameter_name).string(error.config_string);
  return reply.result();
}

int export_dbtune_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char file[SV_PATH_SIZE];
  if (!request.string(file, sizeof file).ok())
    return request.answer_refusal();
  return sv::answer(conn, SV_connection_operations.export_dbtune(conn, file));
}

int server_config_info_request(Server_Connection *conn)
{
  VL_SERVERINFO info{};
  const VL_ERROR_CODE status = SV_connection_operations.server_config_get_info(conn, &info);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_serverInfo, info);
  return reply.result();
}

int server_config_alter_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_SERVERINFO info{};
  request.record(CH_read_serverInfo, info).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  SV_CONFIG_ERROR error{};
  const VL_ERROR_CODE status = SV_connection_operations.server_config_alter(conn, &info, &error);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0) {
    if (!error.message[0])
      std::strcpy(error.message, "Numeric type data");
    reply.string(error.parameter_name).string(error.message).long_value(error.code);
  }
  return reply.result();
}

// One of the instance's lists: status; count and list after 0; the list
// freed in every case.
template <typename T>
int instance_list_reply(Server_Connection *conn,
                        VL_ERROR_CODE (*get)(Server_Connection *, T **, int32_t *),
                        VL_ERROR_CODE (*write)(CHANLSYS *, const T *, int32_t))
{
  T *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = get(conn, &list, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0)
      reply.list(write, static_cast<const T *>(list), count);
  }
  SV_connection_operations.instance_list_free(list);
  return reply.result();
}

int layer_locks_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_layer_locks,
                             CH_write_vl_instance_layer_lock_list);
}

int object_locks_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_objectlocks,
                             CH_write_object_lock_list);
}

int state_locks_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_state_locks,
                             CH_write_vl_instance_state_lock_list);
}

int table_locks_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_table_locks,
                             CH_write_vl_instance_table_lock_list);
}

int user_statistics_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_stats_locks,
                             CH_write_vl_instance_statistics_lock_list);
}

int users_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_users,
                             CH_write_vl_instance_user_list);
}

int version_locks_request(Server_Connection *conn)
{
  return instance_list_reply(conn, SV_connection_operations.get_all_version_locks,
                             CH_write_vl_instance_version_lock_list);
}

int instance_status_request(Server_Connection *conn)
{
  VL_INSTANCE_STATUS status_record{};
  const VL_ERROR_CODE status = SV_connection_operations.get_status(conn, &status_record);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_vl_instance_status, status_record);
  return reply.result();
}

int instance_control_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t option = 0;
  request.long_value(option).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, SV_connection_operations.alter_instance_status(conn, option));
}

const SV_HANDLER_ENTRY entries[] = {
    {194, application_ids_request},
    {215, import_dbtune_request},
    {216, export_dbtune_request},
    {232, server_config_info_request},
    {233, server_config_alter_request},
    {236, layer_locks_request},
    {237, object_locks_request},
    {238, state_locks_request},
    {239, table_locks_request},
    {240, user_statistics_request},
    {241, users_request},
    {242, version_locks_request},
    {243, instance_status_request},
    {244, instance_control_request},
};
const SV_HandlerGroup group(entries);

} // namespace
