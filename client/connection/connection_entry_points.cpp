// The public connection operations, each passing the call to its
// implementation.
#include "vlm_connection_api.h"

extern "C" {

VL_ERROR_CODE VL_connection_create(const char *server, const char *instance, const char *database,
                                   const char *username, const char *password, VL_ERROR *error,
                                   VL_CONNECTION **handle)
{
  return VL_connection_create_API(server, instance, database, username, password, error, handle);
}

void VL_connection_free(VL_CONNECTION *handle)
{
  VL_connection_free_API(handle);
}

VL_ERROR_CODE VL_connection_set_concurrency(VL_CONNECTION *handle, VL_CONCURRENCY_POLICY policy)
{
  return VL_connection_set_concurrency_API(handle, policy);
}

VL_ERROR_CODE VL_connection_get_ext_error(VL_CONNECTION *handle, VL_ERROR *err)
{
  return VL_connection_get_ext_error_API(handle, err);
}

VL_ERROR_CODE VL_stream_get_ext_error(VL_STREAM *stream, VL_ERROR *err)
{
  return VL_stream_get_ext_error_API(stream, err);
}

VL_ERROR_CODE VL_error_get_string(VL_ERROR_CODE error_code, char *error_string)
{
  return VL_error_get_string_API(error_code, error_string);
}

VL_ERROR_CODE VL_connection_get_error_string(VL_CONNECTION *handle, VL_ERROR_CODE error_code,
                                             char *error_string)
{
  return VL_connection_get_error_string_API(handle, error_code, error_string);
}

VL_ERROR_CODE VL_connection_get_release(VL_CONNECTION *handle, VL_RELEASE *release)
{
  return VL_connection_get_release_API(handle, release);
}
}
