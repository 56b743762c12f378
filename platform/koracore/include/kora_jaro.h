// The Jaro similarity of two texts as the proximity scores take it: 900
// for equal texts, a matching window of 2, 3 or 4 positions by the longer
// length, characters compared through the caller's case folding.
#pragma once

#include <stddef.h>
#include <stdint.h>

// 900 times the similarity of a[0..la) and b[0..lb); `matched_a` and
// `matched_b` are la and lb zeroed flags the matching marks.
template <typename Fold>
int32_t kora_jaro_score(const char *a, size_t la, const char *b, size_t lb, char *matched_a,
                        char *matched_b, Fold fold)
{
  const size_t longer = la > lb ? la : lb;
  const size_t window = longer <= 10 ? 2 : longer <= 15 ? 3 : 4;
  int32_t common = 0;
  for (size_t i = 0; i < la; ++i) {
    const size_t from = i > window ? i - window : 0;
    const size_t to = i + window < lb ? i + window : lb;
    for (size_t j = from; j < to; ++j) {
      if (matched_b[j] == 0 && fold(a[i]) == fold(b[j])) {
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
  size_t j = 0;
  for (size_t i = 0; i < la; ++i) {
    if (matched_a[i] == 0)
      continue;
    while (matched_b[j] == 0)
      ++j;
    if (fold(a[i]) != fold(b[j]))
      ++transposed;
    ++j;
  }
  const float c = static_cast<float>(common);
  const float t = static_cast<float>(transposed);
  const double score = 300.0 * c / static_cast<double>(la) + 300.0 * c / static_cast<double>(lb) +
                       300.0 * (c - t / 2.0f) / c;
  return static_cast<int32_t>(score);
}
