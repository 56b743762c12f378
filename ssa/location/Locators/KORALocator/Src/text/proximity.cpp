// The proximity score of two texts and the process-wide threshold.
#include "korageo_routines.h"

#include "kora_jaro.h"
#include "le_instance.h"
#include "le_text.h"

#include <cstring>

namespace
{

// The longest text compared; longer ones are compared on their start.
constexpr std::size_t kMaxCompared = 255;

int32_t g_threshold = 900;

} // namespace

extern "C" {

int32_t PROX_Compare(const char *a, const char *b)
{
  if (a == nullptr || b == nullptr)
    return 0;
  std::size_t la = std::strlen(a);
  std::size_t lb = std::strlen(b);
  if (la == lb && std::memcmp(a, b, la) == 0)
    return 900;
  if (la > kMaxCompared || lb > kMaxCompared) {
    _Error("String size\n");
    la = la > kMaxCompared ? kMaxCompared : la;
    lb = lb > kMaxCompared ? kMaxCompared : lb;
  }
  char matched_a[kMaxCompared + 1] = {};
  char matched_b[kMaxCompared + 1] = {};
  return kora_jaro_score(a, la, b, lb, matched_a, matched_b, [](char c) { return TOUPPER(c); });
}

int32_t PROX_OCRCompare(const char *a, const char *b)
{
  return PROX_Compare(a, b);
}

int32_t PROX_SetMaxCompareWeight(int32_t sensitivity)
{
  const int64_t threshold = 450 + static_cast<int64_t>(sensitivity) * 450 / 100;
  g_threshold = threshold > 900 ? 900 : threshold < 450 ? 450 : static_cast<int32_t>(threshold);
  return g_threshold;
}

int32_t _strprox(const char *a, const char *b, int32_t threshold)
{
  return PROX_Compare(a, b) < threshold ? 1 : 0;
}

int32_t strprox(const char *a, const char *b)
{
  return _strprox(a, b, g_threshold);
}

} // extern "C"
