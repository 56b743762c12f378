// Rule weights, 100 x log2 of the probability ratios, and the proximity
// score of two texts.
#include "kora.h"
#include "kora_jaro.h"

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
  std::vector<char> matched_a;
  std::vector<char> matched_b;
  try {
    matched_a.assign(la, 0);
    matched_b.assign(lb, 0);
  } catch (const std::bad_alloc &) {
    return 0;
  }
  return kora_jaro_score(a, la, b, lb, matched_a.data(), matched_b.data(), upper);
}

} // extern "C"
