// Shape-type letters of a layer's flags, the release 2.1 entity form,
// geometry type codes and the shape errors of an invalid feature.
#include "export/helpers/vlmx_helpers.h"

#include <cstring>
#include <iterator>

namespace
{

struct Letter {
  char letter;
  int32_t flag;
};

// Encoding order; the storage letters after them are only decoded.
constexpr Letter kLetters[] = {
    {'n', 0x1},       {'p', 0x2},       {'s', 0x4},       {'l', 0x8},      {'a', 0x10},
    {'A', 0x200000},  {'c', 0x400000},  {'3', 0x10000},   {'+', 0x40000},  {'M', 0x80000},
    {'B', 0x1000000}, {'W', 0x2000000}, {'Q', 0x4000000}, {'S', 0x8000000}};
constexpr size_t kEncodedLetters = 10;

constexpr Letter kLetters21[] = {{'p', 0x1},  {'s', 0x2},     {'l', 0x4},
                                 {'r', 0x8},  {'P', 0x10},    {'D', 0x20},
                                 {'C', 0x40}, {'3', 0x10000}, {'N', 0x20000}};

constexpr int32_t kPoint = 0x2, kSimpleLine = 0x4, kLine = 0x8, kArea = 0x10;
constexpr int32_t kMultipart = 0x40000;

template <size_t N> void encode(const Letter (&letters)[N], size_t used, int32_t flags, char *text)
{
  char *at = text;
  for (size_t i = 0; i < used; ++i)
    if ((flags & letters[i].flag) != 0)
      *at++ = letters[i].letter;
  *at = '\0';
}

} // namespace

extern "C" int32_t VLS_decode_entity_mask(const char *text)
{
  if (text == nullptr)
    return 0;
  int32_t flags = 0;
  for (const char *at = text; *at != '\0'; ++at) {
    const Letter *found = nullptr;
    for (const Letter &letter : kLetters)
      if (letter.letter == *at)
        found = &letter;
    if (found == nullptr)
      return 0;
    flags |= found->flag;
  }
  return flags;
}

extern "C" void VLS_encode_emask(int32_t flags, char *text)
{
  encode(kLetters, kEncodedLetters, flags, text);
}

extern "C" void VLS_encode21_emask(int32_t mask, char *text)
{
  if ((mask & 0x20000) != 0)
    mask &= 0x20000 | 0x10000 | 0x8 | 0x4;
  encode(kLetters21, std::size(kLetters21), mask, text);
}

extern "C" const char *VLS_decode21_entity_str(int32_t code)
{
  static constexpr const char *kNames[] = {"Point        ", "Spaghetti    ", "Line String  ",
                                           "Ring         ", "Polygon      ", "Donut Polygon",
                                           "Point Cluster"};
  if (code < 1 || code > 7)
    return "Unknown Type";
  return kNames[code - 1];
}

extern "C" VL_ERROR_CODE VLS_eflags_to_geo_type(int32_t flags, int32_t *code)
{
  if (code == nullptr)
    return -65;
  bool points = (flags & kPoint) != 0;
  bool lines = (flags & (kLine | kSimpleLine)) != 0;
  bool areas = (flags & kArea) != 0;
  bool multipart = (flags & kMultipart) != 0;
  if (points && !lines && !areas)
    *code = multipart ? 28 : 20;
  else if (lines && !points && !areas)
    *code = multipart ? 29 : 22;
  else if (areas && !points && !lines)
    *code = multipart ? 30 : 24;
  else
    *code = 31;
  return 0;
}

extern "C" int32_t VLS_invalid_feature(VL_ERROR_CODE status)
{
  return status == -27 || status == -82 || (status >= -155 && status <= -147) ? 1 : 0;
}
