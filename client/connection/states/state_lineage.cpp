// Lineage blocks of state records.
#include "connection/states/state_lineage.h"
#include "records/var_integers.h"
#include "vlm_compressed_feature.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// The position of the first id and the end of the block, from its count.
// The count is read from at most the longest varLONG form.
bool bounds(const unsigned char *block, const unsigned char **ids, const unsigned char **end)
{
  int32_t bytes = 0;
  *ids = varint::decode32(block, block + VLS_VARLONG_MAX_SIZE, &bytes);
  if (*ids == nullptr || bytes < 0)
    return false;
  *end = *ids + bytes;
  return true;
}

} // namespace

std::vector<int32_t> lineage::decode(const unsigned char *block, int32_t length)
{
  std::vector<int32_t> ids;
  const unsigned char *at = nullptr;
  const unsigned char *end = nullptr;
  if (block == nullptr || length <= 0 || !bounds(block, &at, &end))
    return ids;
  // Each id takes a byte at least, so the block bounds the count.
  ids.reserve(static_cast<size_t>(std::min<int64_t>(length, end - at)));
  while (static_cast<int32_t>(ids.size()) < length && at < end) {
    int32_t id = 0;
    at = varint::decode32(at, end, &id);
    if (at == nullptr)
      break;
    ids.push_back(id);
  }
  return ids;
}

unsigned char *lineage::copy(const unsigned char *block)
{
  const unsigned char *ids = nullptr;
  const unsigned char *end = nullptr;
  if (!bounds(block, &ids, &end))
    return nullptr;
  const size_t size = static_cast<size_t>(end - block);
  auto *copied = static_cast<unsigned char *>(std::malloc(size));
  if (copied != nullptr)
    std::memcpy(copied, block, size);
  return copied;
}
