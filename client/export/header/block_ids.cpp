// Directions of the handle's stream and the block ids of a header.
#include "export/header/header_access.h"

#include "export/volumes/vlx_volume.h"

namespace vlmx_header
{

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  if (handle == nullptr || VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) != 0)
    return nullptr;
  return stream;
}

VL_ERROR_CODE check_block_version(const VL_VLMXINFO *handle)
{
  if (handle->image.version >= 810 || handle->image.version_major == 3)
    return 0;
  return -66;
}

VL_ERROR_CODE check_direction(VL_VLMXINFO *handle, bool encode)
{
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr)
    return -1;
  return (encode ? XDRBUF_is_encode(stream) : XDRBUF_is_decode(stream)) ? 0 : -1;
}

} // namespace vlmx_header

extern "C" int32_t VLS_vlmxfile_XDR_is_encode(VL_VLMXINFO *handle)
{
  return vlmx_header::check_direction(handle, true) == 0;
}

extern "C" int32_t VLS_vlmxfile_XDR_is_decode(VL_VLMXINFO *handle)
{
  return vlmx_header::check_direction(handle, false) == 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_wr_hdr_block_ID(VL_VLMXINFO *handle, int32_t id)
{
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  if ((id & VLX_BLOCK_ID_MASK) == 0)
    return -66;
  return VLXVOL_write_long(handle->volinfo, id);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_rd_hdr_block_ID(VL_VLMXINFO *handle, int32_t *id)
{
  if (id == nullptr)
    return -65;
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  return VLXVOL_read_long(handle->volinfo, id);
}
