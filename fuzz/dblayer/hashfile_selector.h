// The leading byte of fuzz_vlmdbora_hashfile, shared with its seed writer:
// bits 0-1 pick the caller's key and record lengths, bit 2 asks for
// duplicate keys.
#ifndef VLM_FUZZ_DBLAYER_HASHFILE_SELECTOR_H
#define VLM_FUZZ_DBLAYER_HASHFILE_SELECTOR_H

#include "runtime/hashfile.h"

#include <cstdint>

namespace vlm_fuzz
{

struct HashFileShape {
  int32_t key_length;
  int32_t record_length;
  int32_t flags;
};

// The code-page layer's 4-byte keys and 6-byte records first.
inline HashFileShape hash_file_shape(uint8_t selector)
{
  constexpr int32_t kLengths[4][2] = {{4, 6}, {4, 64}, {1, 1}, {8, 16}};
  const int32_t *lengths = kLengths[selector & 3];
  return {lengths[0], lengths[1], (selector & 4) != 0 ? HT_DUPLICATES : 0};
}

// The header's first bytes hold the table's own path; the fuzz input is
// the file from there on.
constexpr int32_t kHashFilePathField = 128;

} // namespace vlm_fuzz

#endif
