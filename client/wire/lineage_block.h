/* The lineage block of a state, shared by its native and XDR forms: a
 * varLONG byte count, then that many bytes of state ids. */
#ifndef VLM_WIRE_LINEAGE_BLOCK_H
#define VLM_WIRE_LINEAGE_BLOCK_H

#include "records/var_integers.h"
#include "vlm_compressed_feature.h"
#include "vlm_table_records.h"

#include <cstdint>
#include <cstdlib>

namespace vlm::lineage
{

/* Bytes on the wire: the count plus the size of its varLONG; 0 without a
 * block, -1 for a negative count. */
inline int32_t wire_length(const VL_STATEINFO &state)
{
  if (!state.lineage)
    return 0;
  int32_t n = 0;
  VLS_decode_varLONG(state.lineage, &n);
  return n < 0 ? -1 : n + VLS_size_varLONG_array(&n, 1);
}

/* True when a received block of `length` bytes holds its count and the
 * bytes that the count announces. */
inline bool holds_its_count(const unsigned char *block, int32_t length)
{
  int32_t n = 0;
  const unsigned char *ids = varint::decode32(block, block + length, &n);
  return ids && n >= 0 && n <= block + length - ids;
}

/* Frees and clears the lineages of the first `count` states. */
inline void free_all(VL_STATEINFO *states, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    std::free(states[i].lineage);
    states[i].lineage = nullptr;
  }
}

} // namespace vlm::lineage

#endif
