// Variant names and the storage letter of a layer keyword.
#include "export/header/vlmx_header.h"

#include <iterator>

namespace
{

constexpr const char *kInvalidVariant = "Invalid_variant_code";
constexpr const char *kVariantNames[] = {
    "", "Development", "In_House", "Spatial_Index_Order", "Exchange", "", "", "", "", "", "Final"};

} // namespace

extern "C" const char *VLS_vlmxfile_decode_variant(int32_t code)
{
  if (code < 0 || code >= static_cast<int32_t>(std::size(kVariantNames)) ||
      kVariantNames[code][0] == '\0')
    return kInvalidVariant;
  return kVariantNames[code];
}

extern "C" int32_t VLS_vlmxfile_variant_is_valid(int32_t code)
{
  return VLS_vlmxfile_decode_variant(code) != kInvalidVariant;
}

extern "C" int32_t VLS_vlmxfile_storage_flag(const char *keyword)
{
  if (keyword == nullptr)
    return 0;
  while (*keyword == ' ' || *keyword == '\t')
    ++keyword;
  switch (*keyword) {
  case 'B':
    return 0x1000000;
  case 'N':
    return static_cast<int32_t>(0x80000000u);
  case 'Q':
    return 0x4000000;
  case 'S':
    return 0x8000000;
  case 'W':
    return 0x2000000;
  default:
    return 0;
  }
}
