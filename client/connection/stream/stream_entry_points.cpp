// The public stream operations, each passing the call to its
// implementation.
#include "vlm_stream_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_create(VL_CONNECTION *handle, VL_STREAM **stream)
{
  return VL_stream_create_API(handle, stream);
}

VL_ERROR_CODE VL_stream_free(VL_STREAM *stream)
{
  return VL_stream_free_API(stream);
}

VL_ERROR_CODE VL_stream_close(VL_STREAM *stream, int32_t reset)
{
  return VL_stream_close_API(stream, reset);
}

VL_ERROR_CODE VL_stream_get_connection(VL_STREAM *stream, VL_CONNECTION **stream_handle)
{
  return VL_stream_get_connection_API(stream, stream_handle);
}

VL_ERROR_CODE VL_stream_in_progress(VL_STREAM *stream, int32_t *in_progress)
{
  return VL_stream_in_progress_API(stream, in_progress);
}

VL_ERROR_CODE VL_connection_set_stream_spec(VL_CONNECTION *handle, const VL_STREAM_SPEC *spec)
{
  return VL_connection_set_stream_spec_API(handle, spec);
}

VL_ERROR_CODE VL_connection_get_stream_spec(VL_CONNECTION *handle, VL_STREAM_SPEC *spec)
{
  return VL_connection_get_stream_spec_API(handle, spec);
}
}
