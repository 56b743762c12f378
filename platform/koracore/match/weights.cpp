// Rule weights, 100 x log2 of the probability ratios, and the proximity
// score of two texts.
#include "kora.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr double kHundredOverLn2 = 144.2695040888954;

int32_t weight(double ratio)
{
  return static_cast<int32_t>(std::trunc(std::log(ratio) * kHundredOverLn2 + 0.5));
}

char upper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

extern "C" {

int32_t KORA_weight_agreement(double m, double u)
{
  return weight(m / u);
}

int32_t KORA_weight_disagreement(double m, double u)
{
  return weight((1.0 - m) / (1.0 - u));
}

// 900 times the Jaro similarity, with a matching window of 2, 3 or 4
// positions by the longer length and case folded.
int32_t KORA_proximity(const char *a, const char *b)
{
  if (a == nullptr || b == nullptr)
    return 0;
  const std::size_t la = std::strlen(a);
  const std::size_t lb = std::strlen(b);
  if (la == lb && std::memcmp(a, b, la) == 0)
    return 900;
  const std::size_t longer = la > lb ? la : lb;
  const std::size_t window = longer <= 10 ? 2 : longer <= 15 ? 3 : 4;
  std::vector<char> matched_a;
  std::vector<char> matched_b;
  try {
    matched_a.assign(la, 0);
    matched_b.assign(lb, 0);
  } catch (const std::bad_alloc &) {
    return 0;
  }
  int32_t common = 0;
  for (std::size_t i = 0; i < la; ++i) {
    const std::size_t from = i > window ? i - window : 0;
    const std::size_t to = i + window < lb ? i + window : lb;
    for (std::size_t j = from; j < to; ++j) {
      if (matched_b[j] == 0 && upper(a[i]) == upper(b[j])) {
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
    if (matched_a[i] == 0)
      continue;
    while (matched_b[j] == 0)
      ++j;
    if (upper(a[i]) != upper(b[j]))
      ++transposed;
    ++j;
  }
  const float c = static_cast<float>(common);
  const float t = static_cast<float>(transposed);
  const double score = 300.0 * c / static_cast<double>(la) + 300.0 * c / static_cast<double>(lb) +
                       300.0 * (c - t / 2.0f) / c;
  return static_cast<int32_t>(score);
}

} // extern "C"
