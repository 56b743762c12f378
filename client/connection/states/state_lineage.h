// The lineage block of a state record: a varLONG byte count, then one
// varLONG state id per ancestor, oldest first.
#ifndef VLM_CONNECTION_STATES_STATE_LINEAGE_H
#define VLM_CONNECTION_STATES_STATE_LINEAGE_H

#include "vlm_error.h"

#include <cstdint>
#include <vector>

namespace lineage
{

inline constexpr VL_ERROR_CODE empty = -172;
inline constexpr VL_ERROR_CODE missing = -399;

// At most `length` ids of a block, oldest first; decoding stops at the
// end of the block (and at a value that does not end inside it).
std::vector<int32_t> decode(const unsigned char *block, int32_t length);
// A heap copy of the block (its count and the bytes it announces), or
// nullptr when memory runs out.
unsigned char *copy(const unsigned char *block);

} // namespace lineage

#endif
