// Copies and children of lineage blocks.
#include "streams/versions/lineage_data.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "vlm_compressed_feature.h"

namespace
{
constexpr VL_ERROR_CODE kNoMemory = -12;
}

extern "C" {

int32_t sv_lineage_block_size(const unsigned char *lineage)
{
  if (!lineage)
    return 0;
  int32_t length = 0;
  const unsigned char *ids = VLS_decode_varLONG(lineage, &length);
  return static_cast<int32_t>(ids - lineage) + length;
}

VL_ERROR_CODE sv_lineage_copy(const unsigned char *lineage, unsigned char **copy)
{
  *copy = nullptr;
  if (!lineage)
    return 0;
  const int32_t size = sv_lineage_block_size(lineage);
  *copy = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(size)));
  if (!*copy)
    return kNoMemory;
  std::memcpy(*copy, lineage, static_cast<size_t>(size));
  return 0;
}

VL_ERROR_CODE sv_lineage_child(const VL_STATEINFO *parent, unsigned char **lineage)
{
  *lineage = nullptr;
  int32_t ids_length = 0;
  const unsigned char *ids = parent->lineage;
  if (ids)
    ids = VLS_decode_varLONG(ids, &ids_length);
  const int32_t own = VLS_size_varLONG_array(&parent->id, 1);
  const int32_t length = ids_length + own;
  const int32_t prefix = VLS_size_varLONG_array(&length, 1);
  auto *block = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(prefix + length)));
  if (!block)
    return kNoMemory;
  unsigned char *at = VLS_encode_varLONG(length, block);
  if (ids_length > 0)
    std::memcpy(at, ids, static_cast<size_t>(ids_length));
  VLS_encode_varLONG(parent->id, at + ids_length);
  *lineage = block;
  return 0;
}

VL_ERROR_CODE sv_state_copy(const VL_STATEINFO *source, int32_t with_lineage, VL_STATEINFO *target)
{
  *target = *source;
  target->lineage = nullptr;
  if (!with_lineage)
    return 0;
  return sv_lineage_copy(source->lineage, &target->lineage);
}

} // extern "C"
