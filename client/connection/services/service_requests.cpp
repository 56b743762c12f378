// Pieces the connection information and service requests share.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_info.h"
#include "vlm_request.h"

#include <cstring>
#include <vector>

namespace services
{

VL_ERROR_CODE read_text(CHANLSYS *channel, char *field, size_t size)
{
  std::vector<char> text(CH_STRING_BUFFER_SIZE, '\0');
  if (CH_read_string(channel, text.data()) != 0)
    return network_error;
  const size_t length = strnlen(text.data(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
  return 0;
}

VL_ERROR_CODE read_name(CHANLSYS *channel, char *name)
{
  return read_text(channel, name, VL_NAME_SIZE);
}

void copy_name(char *name, const char *text)
{
  const size_t length = strnlen(text, VL_NAME_SIZE - 1);
  std::memcpy(name, text, length);
  name[length] = '\0';
}

VL_ERROR_CODE status_request(VL_CONNECTION *connection, int32_t code)
{
  VL_ERROR_CODE status = VLS_srvr_command(connection->channel, code);
  if (status == 0 && CH_read_long(connection->channel, &status) != 0)
    status = network_error;
  return VLS_connection_return(connection, status, 1);
}

} // namespace services
