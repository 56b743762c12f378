// A band's metadata block, and the length word every band block begins
// with.
#include "raster/blocks/block_allocation.h"
#include "raster/blocks/block_bytes.h"
#include "vlm_raster_blocks.h"

using namespace band_block;

namespace
{

constexpr int64_t kHead = 5; // length and the byte 0

} // namespace

extern "C" VL_ERROR_CODE VLS_rasterband_metadata_serialize(const void *data, int32_t data_length,
                                                           void **block, int32_t *length)
{
  if (data == nullptr || block == nullptr || length == nullptr)
    return -65;
  if (data_length < 0) {
    *block = nullptr;
    *length = 0;
    return -66;
  }
  const int64_t size = kHead + data_length;
  if (VL_ERROR_CODE rc = allocate(size, block, length); rc != 0)
    return rc;
  Writer out(static_cast<unsigned char *>(*block));
  out.u32(static_cast<uint32_t>(size));
  out.byte(0);
  out.bytes(data, data_length);
  *length = static_cast<int32_t>(size);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterband_metadata_data(const void *block, int32_t length,
                                                      const void **data, int32_t *data_length)
{
  if (block == nullptr || data == nullptr || data_length == nullptr)
    return -65;
  Reader in(block, length);
  uint32_t stated = 0;
  if (!in.u32(&stated) || stated != static_cast<uint32_t>(length) || length < kHead)
    return -1;
  *data = static_cast<const unsigned char *>(block) + kHead;
  *data_length = length - static_cast<int32_t>(kHead);
  return 0;
}

extern "C" uint32_t VLS_rasterband_get_serialized_length(const void *block)
{
  if (block == nullptr)
    return 0;
  uint32_t stated = 0;
  Reader(block, kLengthWord).u32(&stated);
  return stated;
}
