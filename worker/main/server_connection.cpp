#include "main/server_connection.h"

#include <cstdlib>
#include <mutex>

namespace
{

std::mutex &list_mutex()
{
  static std::mutex mutex;
  return mutex;
}

} // namespace

extern "C" {

Server_Connection *Server_Connection_List_Head = nullptr;

Server_Connection *SV_connection_create(void)
{
  auto *conn = static_cast<Server_Connection *>(std::calloc(1, sizeof(Server_Connection)));
  if (!conn)
    return nullptr;
  conn->next_stream_id = 1;
  std::lock_guard<std::mutex> lock(list_mutex());
  conn->next = Server_Connection_List_Head;
  Server_Connection_List_Head = conn;
  return conn;
}

void SV_connection_free(Server_Connection *conn)
{
  if (!conn)
    return;
  {
    std::lock_guard<std::mutex> lock(list_mutex());
    for (Server_Connection **link = &Server_Connection_List_Head; *link; link = &(*link)->next) {
      if (*link == conn) {
        *link = conn->next;
        break;
      }
    }
  }
  std::free(conn->application_ids);
  std::free(conn);
}

} // extern "C"
