// Handlers of the DBMS's identity, vocabulary and users, the databases, the
// time-of-last-modification check and the server test.
#include "main/handlers/connection_operations.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "vlm_channel_values.h"
#include "vlm_dbms.h"

namespace
{

int database_list_request(Server_Connection *conn)
{
  int32_t count = 0;
  char **names = nullptr;
  const VL_ERROR_CODE status = SV_connection_operations.database_list(conn, &count, &names);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    for (int32_t i = 0; i < count; ++i)
      reply.dynamic_string(names[i]);
  }
  SV_connection_operations.database_free_list(count, names);
  return reply.result();
}

int database_use_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char database[sv::kNameField];
  if (!request.string(database, sizeof database).ok())
    return request.answer_refusal();
  return sv::answer(conn, SV_connection_operations.database_use(conn, database));
}

int dbms_info_request(Server_Connection *conn)
{
  int32_t id = 0;
  int32_t properties = 0;
  const VL_ERROR_CODE status = SV_connection_operations.get_dbms_info(&id, &properties);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.long_value(id).long_value(properties);
  return reply.result();
}

// A list of names: status, count and names whatever the status; a name
// that cannot be written ends the reply with a second status -10.
int name_list_reply(Server_Connection *conn, VL_ERROR_CODE (*get)(int32_t *, char ***))
{
  int32_t count = 0;
  char **names = nullptr;
  const VL_ERROR_CODE status = get(&count, &names);
  sv::Reply reply(conn);
  reply.status_long(status).long_value(count);
  for (int32_t i = 0; i < count && reply.ok(); ++i) {
    reply.string(names[i]);
    if (!reply.ok())
      CH_write_long(conn->channel, sv::kNetworkError);
  }
  DB_dbms_free_name_list(count, names);
  return reply.result();
}

int dbms_functions_request(Server_Connection *conn)
{
  return name_list_reply(conn, DB_dbms_get_function_name);
}

int dbms_reserved_words_request(Server_Connection *conn)
{
  return name_list_reply(conn, DB_dbms_get_reserved_keyword_list);
}

// Status, rules and separators whatever the status.
int qualify_rules_request(Server_Connection *conn)
{
  int32_t rules = 0;
  char separators[4] = "";
  const VL_ERROR_CODE status = DB_dbms_get_qualify_rules(&rules, separators);
  sv::Reply reply(conn);
  reply.status_long(status).long_value(rules).string(separators);
  return reply.result();
}

// No status: the user's name alone.
int user_name_request(Server_Connection *conn)
{
  char name[CH_STRING_BUFFER_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, name);
  sv::Reply reply(conn);
  reply.string(name);
  return reply.result();
}

int admin_name_request(Server_Connection *conn)
{
  char name[CH_STRING_BUFFER_SIZE] = "";
  DB_instance_get_admin_user(conn->dbms, name);
  sv::Reply reply(conn);
  reply.string(name);
  return reply.result();
}

int tlm_check_reply(Server_Connection *conn, VL_ERROR_CODE (*change)(SM_SERVER *))
{
  const VL_ERROR_CODE status = change(conn->sm_server);
  if (status != 0)
    conn->error = DB_instance_get_xerr(conn->dbms);
  return sv::answer(conn, status);
}

int disable_tlm_check_request(Server_Connection *conn)
{
  return tlm_check_reply(conn, SM_disable_tlm_check);
}

int enable_tlm_check_request(Server_Connection *conn)
{
  return tlm_check_reply(conn, SM_enable_tlm_check);
}

int server_test_request(Server_Connection *conn)
{
  return sv::answer(conn, DB_instance_test_server(conn->dbms));
}

const SV_HANDLER_ENTRY entries[] = {
    {28, database_list_request},      {29, database_use_request},
    {125, dbms_info_request},         {167, dbms_functions_request},
    {180, qualify_rules_request},     {203, dbms_reserved_words_request},
    {212, user_name_request},         {213, admin_name_request},
    {252, disable_tlm_check_request}, {253, enable_tlm_check_request},
    {259, server_test_request},
};
const SV_HandlerGroup group(entries);

} // namespace
