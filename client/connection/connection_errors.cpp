// Reading errors back: the extended error records of connections and
// streams, status texts (local or in the worker's language), and the
// worker's release.
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_request.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE no_localized_messages = -1011;

// A text of the worker, cut to the field it goes into.
bool read_text(CHANLSYS *channel, char *field, size_t size)
{
  char text[CH_STRING_BUFFER_SIZE];
  if (CH_read_string(channel, text) != 0)
    return false;
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
  return true;
}

// Asks for the worker's own error record (the command is already written
// with its argument). Code 0 means the worker has none: `own` is copied.
// 0, or -10 with *err zeroed again.
VL_ERROR_CODE read_worker_error(CHANLSYS *channel, const VL_ERROR &own, VL_ERROR *err)
{
  int32_t code = 0;
  bool read = CH_read_long(channel, &code) == 0;
  if (read && code == 0) {
    *err = own;
  } else if (read) {
    err->vlm_error = code;
    read = CH_read_long(channel, &err->ext_error) == 0 &&
           read_text(channel, err->err_msg1, sizeof err->err_msg1) &&
           read_text(channel, err->err_msg2, sizeof err->err_msg2);
  }
  if (!read) {
    std::memset(err, 0, sizeof *err);
    return network_error;
  }
  if (err->err_msg1[0] == '\0')
    return VL_error_get_string_API(err->vlm_error, err->err_msg1);
  return 0;
}

bool has_text(VL_ERROR_CODE code)
{
  return VLS_error_text(code) != nullptr;
}

} // namespace

extern "C" VL_ERROR_CODE VL_error_get_string_API(VL_ERROR_CODE error_code, char *error_string)
{
  if (error_string == nullptr)
    return invalid_pointer;
  const char *text = VLS_error_text(error_code);
  if (text == nullptr)
    return invalid_value;
  std::memcpy(error_string, text, std::strlen(text) + 1);
  return 0;
}

extern "C" VL_ERROR_CODE VL_connection_get_ext_error_API(VL_CONNECTION *handle, VL_ERROR *err)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (err == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  std::memset(err, 0, sizeof *err);
  if (handle->error.vlm_error == 0)
    return VLS_connection_return(handle, 0, 1);
  VL_ERROR_CODE status = VLS_srvr_command(handle->channel, GetConnectionError);
  if (status == 0)
    status = read_worker_error(handle->channel, handle->error, err);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_get_ext_error_API(VL_STREAM *stream, VL_ERROR *err)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  if (err == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  std::memset(err, 0, sizeof *err);
  if (stream->last_error.vlm_error == 0)
    return VLS_stream_return(stream, 0, 1);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, GetstreamError);
  if (status == 0)
    status = CH_write_long(channel, stream->server_stream_id) == 0
                 ? read_worker_error(channel, stream->last_error, err)
                 : network_error;
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_error_string_API(VL_CONNECTION *handle,
                                                            VL_ERROR_CODE error_code,
                                                            char *error_string)
{
  if (VLS_clntgetlang() == nullptr)
    return VL_error_get_string_API(error_code, error_string);
  if (error_string == nullptr)
    return invalid_pointer;
  if (!has_text(error_code))
    return invalid_value;
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VL_ERROR_CODE status = VLS_srvr_command(handle->channel, GetConnectionErrorString);
  if (status == 0 && (CH_write_long(handle->channel, error_code) != 0 ||
                      CH_read_long(handle->channel, &status) != 0))
    status = network_error;
  if (status == no_localized_messages)
    VL_error_get_string_API(error_code, error_string);
  else if (status == 0 && !read_text(handle->channel, error_string, VL_ERROR_MSG1_SIZE))
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_release_API(VL_CONNECTION *handle, VL_RELEASE *release)
{
  if (release == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  *release = handle->release;
  return VLS_connection_return(handle, 0, 1);
}
