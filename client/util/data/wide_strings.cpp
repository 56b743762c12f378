// Wide-string operations on 16-bit units, and the converter entry points
// that leave text unconverted.
#include "vlm_wstring.h"

namespace
{

bool is_high_surrogate(uint16_t unit)
{
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(uint16_t unit)
{
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void swap_units(uint16_t *text, int32_t units)
{
  for (int32_t i = 0; i < units; ++i)
    text[i] = static_cast<uint16_t>((text[i] << 8) | (text[i] >> 8));
}

} // namespace

extern "C" int32_t VLS_wstrlen(const uint16_t *text)
{
  int32_t length = 0;
  while (text[length] != 0)
    ++length;
  return length;
}

extern "C" uint16_t *VLS_wstrcpy(uint16_t *target, const uint16_t *source)
{
  int32_t i = 0;
  do
    target[i] = source[i];
  while (source[i++] != 0);
  return target;
}

extern "C" int32_t VLS_wstrcount(const uint16_t *text, int32_t units)
{
  if (text == nullptr || units == 0 || units < -1)
    return 0;
  const int32_t end = units == -1 ? VLS_wstrlen(text) : units;
  int32_t characters = 0;
  for (int32_t i = 0; i < end; ++i, ++characters)
    if (is_high_surrogate(text[i]) && i + 1 < end && is_low_surrogate(text[i + 1]))
      ++i;
  return characters;
}

extern "C" void VLS_wstr_to_storage(uint16_t *text, int32_t units)
{
  swap_units(text, units);
}

extern "C" void VLS_wstr_from_storage(uint16_t *text, int32_t units)
{
  swap_units(text, units);
}

extern "C" uint16_t *VLS_wstr_remove_trailing_blank(uint16_t *text)
{
  int32_t length = VLS_wstrlen(text);
  while (length > 1 && text[length - 1] == u' ')
    text[--length] = 0;
  return text;
}

extern "C" void *U_conv_open(const char * /*converter_name*/, int32_t *status)
{
  *status = 0;
  return nullptr;
}

extern "C" void U_conv_reset(void * /*converter*/) {}

extern "C" int32_t U_conv_fromWChars(void * /*converter*/, char * /*target*/, int32_t /*capacity*/,
                                     const uint16_t * /*source*/, int32_t /*length*/,
                                     int32_t *status)
{
  *status = 0;
  return 0;
}

extern "C" int32_t U_conv_toWChars(void * /*converter*/, uint16_t * /*target*/,
                                   int32_t /*capacity*/, const char * /*source*/,
                                   int32_t /*length*/, int32_t *status)
{
  *status = 0;
  return 0;
}

extern "C" char *U_aw_strcpy(char * /*target*/, const uint16_t * /*source*/)
{
  return nullptr;
}
