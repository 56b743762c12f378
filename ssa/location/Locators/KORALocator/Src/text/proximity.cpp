// The proximity score of two texts and the process-wide threshold.
#include "korageo_routines.h"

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
  const std::size_t longer = la > lb ? la : lb;
  const std::size_t window = longer <= 10 ? 2 : longer <= 15 ? 3 : 4;
  char matched_a[kMaxCompared + 1] = {};
  char matched_b[kMaxCompared + 1] = {};
  int32_t common = 0;
  for (std::size_t i = 0; i < la; ++i) {
    const std::size_t from = i > window ? i - window : 0;
    const std::size_t to = i + window < lb ? i + window : lb;
    for (std::size_t j = from; j < to; ++j) {
      if (!matched_b[j] && TOUPPER(a[i]) == TOUPPER(b[j])) {
        matched_a[i] = 1;
        matched_b[j] = 1;
        ++common;
        break;
      }
    }
  }
  if (common == 0)
    return 0;
  int32_t transposed = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < la; ++i) {
    if (!matched_a[i])
      continue;
    while (!matched_b[j])
      ++j;
    if (TOUPPER(a[i]) != TOUPPER(b[j]))
      ++transposed;
    ++j;
  }
  const float c = static_cast<float>(common);
  const float t = static_cast<float>(transposed);
  const double score = 300.0 * c / static_cast<double>(la) + 300.0 * c / static_cast<double>(lb) +
                       300.0 * (c - t / 2.0f) / c;
  return static_cast<int32_t>(score);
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
