// Byte swapping of grid values and the library's quiet NaN.
#include "kpproj.h"

#include <algorithm>
#include <cstring>

extern "C" void kp_swap4_int(void *words, int32_t count)
{
  auto *bytes = static_cast<unsigned char *>(words);
  for (int32_t i = 0; i < count; ++i)
    std::reverse(bytes + 4 * i, bytes + 4 * i + 4);
}

extern "C" void kp_swap8_dbl(void *values, int32_t count)
{
  auto *bytes = static_cast<unsigned char *>(values);
  for (int32_t i = 0; i < count; ++i)
    std::reverse(bytes + 8 * i, bytes + 8 * i + 8);
}

extern "C" void kp_double_nan(double *out)
{
  // High half 0x7FF80000, low half 1, in the host's byte order.
  const uint64_t bits = 0x7FF8000000000001ull;
  std::memcpy(out, &bits, sizeof *out);
}
