// How the time of some work grows with its size, for tests that guard
// against work that should follow its size but grows with its square.
// A ratio of two times from the same run holds on a loaded or slow
// machine, where a bound in seconds does not.
#ifndef VLM_TESTS_SUPPORT_GROWTH_H
#define VLM_TESTS_SUPPORT_GROWTH_H

#include <algorithm>
#include <chrono>
#include <functional>

// The best of three times of run(size).
inline double vlm_best_seconds(const std::function<void(int)> &run, int size)
{
  double best = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run(size);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = round == 0 ? took.count() : std::min(best, took.count());
  }
  return best;
}

// The time of run(size * factor) over the time of run(size): near factor
// when the work follows its size, near factor squared when it grows with
// its square. With a factor of 8, a bound of 24 leaves room for a loaded
// machine on both sides.
inline double vlm_growth_ratio(const std::function<void(int)> &run, int size, int factor)
{
  const double small = vlm_best_seconds(run, size);
  const double large = vlm_best_seconds(run, size * factor);
  return large / std::max(small, 1e-6);
}

#endif
