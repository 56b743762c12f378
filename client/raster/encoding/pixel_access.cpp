// One pixel of a pixel part read or written as a double.
#include "vlm_pixel_codec.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

template <typename T> T element(const void *pixels, int32_t index)
{
  T value;
  std::memcpy(&value, static_cast<const unsigned char *>(pixels) + sizeof(T) * index, sizeof(T));
  return value;
}

template <typename T> void put_element(void *pixels, int32_t index, T value)
{
  std::memcpy(static_cast<unsigned char *>(pixels) + sizeof(T) * index, &value, sizeof(T));
}

// Rounded half away from zero and clamped to [low, high]; NaN gives 0.
double round_clamped(double value, double low, double high)
{
  if (std::isnan(value))
    return 0;
  if (value >= 0)
    return value + 0.5 >= high ? high : std::trunc(value + 0.5);
  if (low >= 0)
    return 0;
  return value - 0.5 <= low ? low : std::trunc(value - 0.5);
}

template <typename T> T to_integer(double value)
{
  return static_cast<T>(round_clamped(value, static_cast<double>(std::numeric_limits<T>::min()),
                                      static_cast<double>(std::numeric_limits<T>::max())));
}

// Nearest float; values beyond the largest float round to it or to an
// infinity as IEEE rounding does.
float to_float(double value)
{
  constexpr double kOverflow = 0x1.ffffffp+127; // halfway past FLT_MAX
  if (value >= kOverflow)
    return std::numeric_limits<float>::infinity();
  if (value <= -kOverflow)
    return -std::numeric_limits<float>::infinity();
  if (value > FLT_MAX)
    return FLT_MAX;
  if (value < -FLT_MAX)
    return -FLT_MAX;
  return static_cast<float>(value);
}

unsigned char *byte_of(void *pixels, int32_t index, int32_t per_byte)
{
  return static_cast<unsigned char *>(pixels) + index / per_byte;
}

} // namespace

extern "C" int32_t VLS_pixel_type_is_valid(int32_t pixel_type)
{
  switch (pixel_type) {
  case VLS_PIXEL_TYPE_1BIT:
  case VLS_PIXEL_TYPE_4BIT:
  case VLS_PIXEL_TYPE_UCHAR:
  case VLS_PIXEL_TYPE_CHAR:
  case VLS_PIXEL_TYPE_USHORT:
  case VLS_PIXEL_TYPE_SHORT:
  case VLS_PIXEL_TYPE_ULONG:
  case VLS_PIXEL_TYPE_LONG:
  case VLS_PIXEL_TYPE_FLOAT:
  case VLS_PIXEL_TYPE_DOUBLE:
    return 1;
  default:
    return 0;
  }
}

extern "C" void VLS_pixel_read_1bit(const void *pixels, int32_t index, double *value)
{
  const unsigned char byte = static_cast<const unsigned char *>(pixels)[index / 8];
  *value = (byte & (0x80 >> (index % 8))) != 0 ? 1.0 : 0.0;
}

extern "C" void VLS_pixel_read_4bit(const void *pixels, int32_t index, double *value)
{
  const unsigned char byte = static_cast<const unsigned char *>(pixels)[index / 2];
  *value = index % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

extern "C" void VLS_pixel_read_char(const void *pixels, int32_t index, double *value)
{
  *value = element<int8_t>(pixels, index);
}

extern "C" void VLS_pixel_read_uchar(const void *pixels, int32_t index, double *value)
{
  *value = element<uint8_t>(pixels, index);
}

extern "C" void VLS_pixel_read_short(const void *pixels, int32_t index, double *value)
{
  *value = element<int16_t>(pixels, index);
}

extern "C" void VLS_pixel_read_ushort(const void *pixels, int32_t index, double *value)
{
  *value = element<uint16_t>(pixels, index);
}

extern "C" void VLS_pixel_read_long(const void *pixels, int32_t index, double *value)
{
  *value = element<int32_t>(pixels, index);
}

extern "C" void VLS_pixel_read_ulong(const void *pixels, int32_t index, double *value)
{
  *value = element<uint32_t>(pixels, index);
}

extern "C" void VLS_pixel_read_float(const void *pixels, int32_t index, double *value)
{
  *value = element<float>(pixels, index);
}

extern "C" void VLS_pixel_read_double(const void *pixels, int32_t index, double *value)
{
  *value = element<double>(pixels, index);
}

extern "C" void VLS_pixel_write_1bit(void *pixels, int32_t index, double value)
{
  unsigned char *byte = byte_of(pixels, index, 8);
  const auto bit = static_cast<unsigned char>(0x80 >> (index % 8));
  const bool set = !std::isnan(value) && value >= 0 && value + 0.5 >= 1.0;
  *byte = static_cast<unsigned char>(set ? *byte | bit : *byte & ~bit);
}

extern "C" void VLS_pixel_write_4bit(void *pixels, int32_t index, double value)
{
  unsigned char *byte = byte_of(pixels, index, 2);
  const auto nibble = static_cast<unsigned char>(round_clamped(value, 0, 15));
  *byte = static_cast<unsigned char>(index % 2 == 0 ? (*byte & 0x0F) | nibble << 4
                                                    : (*byte & 0xF0) | nibble);
}

extern "C" void VLS_pixel_write_char(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<int8_t>(value));
}

extern "C" void VLS_pixel_write_uchar(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<uint8_t>(value));
}

extern "C" void VLS_pixel_write_short(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<int16_t>(value));
}

extern "C" void VLS_pixel_write_ushort(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<uint16_t>(value));
}

extern "C" void VLS_pixel_write_long(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<int32_t>(value));
}

extern "C" void VLS_pixel_write_ulong(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_integer<uint32_t>(value));
}

extern "C" void VLS_pixel_write_float(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, to_float(value));
}

extern "C" void VLS_pixel_write_double(void *pixels, int32_t index, double value)
{
  put_element(pixels, index, value);
}
