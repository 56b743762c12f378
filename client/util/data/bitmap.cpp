// Growable bit sets over 32-bit words, least significant bit first.
#include "vlm_bitmap.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr uint32_t all_ones = 0xFFFFFFFFu;

int32_t words_for(int32_t bits)
{
  return static_cast<int32_t>((static_cast<int64_t>(bits) + 31) / 32);
}

uint32_t mask_of(int32_t bit)
{
  return 1u << (bit % 32);
}

bool in_range(const VLS_Bitmap *bitmap, int32_t bit)
{
  return bit >= 0 && bit < bitmap->bits;
}

// The lowest bit at or above `from` (0..31) of `word` that equals `value`,
// or -1.
int32_t lowest_match(uint32_t word, int32_t from, int32_t value)
{
  const uint32_t candidates = (value != 0 ? word : ~word) & (all_ones << from);
  return candidates == 0 ? -1 : __builtin_ctz(candidates);
}

} // namespace

extern "C" VLS_Bitmap *VLS_Bitmap_Create(int32_t bits, int32_t value)
{
  if (bits < 1)
    return nullptr;
  auto *bitmap = static_cast<VLS_Bitmap *>(malloc(sizeof(VLS_Bitmap)));
  if (bitmap == nullptr)
    return nullptr;
  bitmap->bits = bits;
  bitmap->words = words_for(bits);
  bitmap->data = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * bitmap->words));
  if (bitmap->data == nullptr) {
    free(bitmap);
    return nullptr;
  }
  VLS_Bitmap_Clear(bitmap, value);
  return bitmap;
}

extern "C" void VLS_Bitmap_Destroy(VLS_Bitmap *bitmap)
{
  if (bitmap == nullptr)
    return;
  free(bitmap->data);
  free(bitmap);
}

extern "C" void VLS_Bitmap_Clear(VLS_Bitmap *bitmap, int32_t value)
{
  memset(bitmap->data, value != 0 ? 0xFF : 0, sizeof(uint32_t) * bitmap->words);
}

extern "C" uint32_t VLS_Bitmap_Test(const VLS_Bitmap *bitmap, int32_t bit, VLS_ERROR_LOG *log)
{
  if (!in_range(bitmap, bit)) {
    VLS_print_vlmerr(log, 0, "Bitmap range exceeded: testing bit %d out of %d\n", bit,
                     bitmap->bits);
    return 0;
  }
  return bitmap->data[bit / 32] & mask_of(bit);
}

extern "C" int32_t VLS_Bitmap_Set(VLS_Bitmap *bitmap, int32_t bit, int32_t value)
{
  if (!in_range(bitmap, bit))
    return -1;
  if (value != 0)
    bitmap->data[bit / 32] |= mask_of(bit);
  else
    bitmap->data[bit / 32] &= ~mask_of(bit);
  return 0;
}

extern "C" int32_t VLS_Bitmap_MaxBits(const VLS_Bitmap *bitmap)
{
  return bitmap->bits;
}

extern "C" int32_t VLS_Bitmap_Scan(const VLS_Bitmap *bitmap, int32_t start, int32_t value)
{
  if (!in_range(bitmap, start))
    return -1;
  const uint32_t skip = value != 0 ? 0 : all_ones;
  int32_t word = start / 32;
  int32_t from = start % 32;
  while (word < bitmap->words) {
    if (bitmap->data[word] != skip) {
      const int32_t found = lowest_match(bitmap->data[word], from, value);
      if (found >= 0) {
        const int32_t bit = word * 32 + found;
        return bit < bitmap->bits ? bit : -1;
      }
    }
    ++word;
    from = 0;
  }
  return -1;
}

extern "C" VL_ERROR_CODE VLS_Bitmap_ReSize(VLS_Bitmap *bitmap, int32_t bits, int32_t fill)
{
  if (bits == 0) {
    VLS_Bitmap_Destroy(bitmap);
    return VL_SUCCESS;
  }
  if (bits < 0)
    return -66;
  if (bits == bitmap->bits)
    return VL_SUCCESS;
  const int32_t words = words_for(bits);
  if (words != bitmap->words) {
    auto *data = static_cast<uint32_t *>(realloc(bitmap->data, sizeof(uint32_t) * words));
    if (data == nullptr)
      return -13;
    bitmap->data = data;
  }
  const int32_t old_bits = bitmap->bits;
  const int32_t old_words = bitmap->words;
  bitmap->bits = bits;
  bitmap->words = words;
  if (bits > old_bits) {
    const int32_t spare_end = old_words * 32 < bits ? old_words * 32 : bits;
    for (int32_t bit = old_bits; bit < spare_end; ++bit)
      VLS_Bitmap_Set(bitmap, bit, fill);
    for (int32_t word = old_words; word < words; ++word)
      bitmap->data[word] = fill != 0 ? all_ones : 0;
  }
  return VL_SUCCESS;
}
