// Reading command codes and writing statuses to the client.
#include <cerrno>
#include <cstdio>

#include "main/svr_loop.h"
#include "vlm_channel_values.h"

extern "C" {

int SV_get_command(Server_Connection *conn, int32_t *code)
{
  CH_COMMAND_CODE value = 0;
  if (!conn->channel || CH_read_command(conn->channel, &value) != 0)
    return -1;
  *code = static_cast<int32_t>(value);
  return 0;
}

int clntret(CHANLSYS *channel, VL_ERROR_CODE status)
{
  errno = 0;
  if (CH_write_long(channel, status) == 0)
    return 0;
  if (errno == ECONNRESET || errno == ECONNABORTED || errno == ENETRESET || errno == EPIPE)
    SV_exit(2);
  std::fputs("Error writing return code to client\n", stderr);
  return -10;
}

} // extern "C"
