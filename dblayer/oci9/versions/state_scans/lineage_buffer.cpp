#include <cstdlib>

#include "versions/state_scans/lineage_source.h"
#include "vlm_compressed_feature.h"

int32_t db_make_lineage_buffer(const int32_t *ids, int32_t count, unsigned char **lineage)
{
  *lineage = nullptr;
  const int32_t bytes = VLS_size_varLONG_array(ids, count);
  const int32_t total = bytes + VLS_size_varLONG_array(&bytes, 1);
  auto *buffer = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(total)));
  if (!buffer)
    return -12;
  unsigned char *next = VLS_encode_varLONG(bytes, buffer);
  for (int32_t i = 0; i < count; ++i)
    next = VLS_encode_varLONG(ids[i], next);
  *lineage = buffer;
  return 0;
}

namespace
{

// Walks one varLONG from `at`; false when it does not end before `end`.
bool skip_varlong(const unsigned char *bytes, int32_t end, int32_t *at)
{
  while (*at < end && (bytes[*at] & 0x80))
    ++*at;
  if (*at >= end)
    return false;
  ++*at;
  return true;
}

} // namespace

bool db_lineage_block_fits(const unsigned char *lineage, int32_t available, int32_t count)
{
  int32_t at = 0;
  if (count < 0 || !skip_varlong(lineage, available, &at))
    return false;
  int32_t length = 0;
  VLS_decode_varLONG(lineage, &length);
  if (length < 0 || length > available - at)
    return false;
  const int32_t end = at + length;
  for (int32_t i = 0; i < count; ++i) {
    if (!skip_varlong(lineage, end, &at))
      return false;
  }
  return true;
}
