// The size of a compressed feature buffer as its header gives it: the
// short forms most buffers have (a length below 8192, flag bytes below
// 64) read inline, every other header by VLS_get_compressed_buffer_size.
#ifndef VLM_RECORDS_COMPRESSED_HEADER_H
#define VLM_RECORDS_COMPRESSED_HEADER_H

#include "vlm_compressed_feature.h"

#include <cstdint>

namespace compressedheader
{

inline int32_t buffer_size(const VL_SHAPE *shape)
{
  const unsigned char *b = shape->compressed;
  if (b && shape->compressed_capacity >= VLS_COMP_HEADER_SIZE && (b[5] | b[6]) < 0x40) {
    int32_t length = -1;
    if (b[0] < 0x40) // one byte: no continuation, no sign
      length = b[0];
    else if ((b[0] & 0xc0) == 0x80 && b[1] < 0x80) // two bytes, no sign
      length = (b[0] & 0x3f) | (b[1] << 6);
    if (length >= 0 && length <= shape->compressed_capacity - VLS_COMP_HEADER_SIZE)
      return VLS_COMP_HEADER_SIZE + length;
  }
  return VLS_get_compressed_buffer_size(shape);
}

} // namespace compressedheader

#endif
