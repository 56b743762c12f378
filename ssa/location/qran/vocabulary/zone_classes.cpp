#include "qran_vocabulary.h"

#include <cstring>

namespace
{

constexpr const char *kZoneClasses[] = {
    "C1", "C2", "C3", "C5", "C6", "C7", "C8", "C9", "E1", "E2", "E6", "U1",
    "U2", "U4", "U6", "U8", "U9", "D1", "D2", "D3", "D4", "D5", "D6", "T1",
    "T5", "Z1", "Z3", "Z5", "Z6", "Z7", "M2", "X1", "X2", "X3", "X4", "X6",
};
constexpr int32_t kZoneClassCount = 36;
static_assert(sizeof kZoneClasses / sizeof kZoneClasses[0] == kZoneClassCount);

} // namespace

extern "C" {

int32_t GetZoneCC(const char *text)
{
  if (text == nullptr || strnlen(text, 2) < 2)
    return kZoneClassCount;
  for (int32_t i = 0; i < kZoneClassCount; ++i)
    if (std::strncmp(kZoneClasses[i], text, 2) == 0)
      return i;
  return kZoneClassCount;
}

const char *GetZoneCCString(int32_t index)
{
  return index >= 0 && index < kZoneClassCount ? kZoneClasses[index] : "XX";
}

} // extern "C"
