// Preparing a new connection record.
#include "vlm_connection.h"

#include <cstring>

extern "C" void VLS_connection_init(VL_CONNECTION *connection)
{
  std::memcpy(connection->tag, "Yow", sizeof connection->tag);
  connection->num_options = 0;
  connection->options = nullptr;
  connection->worker_library = nullptr;
  connection->admin_database[0] = '\0';
  connection->database[0] = '\0';
  connection->default_database[0] = '\0';
}
