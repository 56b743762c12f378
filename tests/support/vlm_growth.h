// How the time of some work grows with its size, for tests that guard
// against work that should follow its size but grows with its square.
// A ratio of two CPU times from the same run holds on a loaded or slow
// machine, where a bound in seconds does not.
#ifndef VLM_TESTS_SUPPORT_GROWTH_H
#define VLM_TESTS_SUPPORT_GROWTH_H

#include <time.h>

#include <algorithm>
#include <functional>

// The process's CPU seconds so far, every thread's: unlike the wall clock,
// they do not grow while other processes hold the cores.
inline double vlm_process_cpu_seconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The best of five CPU times of run(size).
inline double vlm_best_seconds(const std::function<void(int)> &run, int size)
{
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    const double start = vlm_process_cpu_seconds();
    run(size);
    const double took = vlm_process_cpu_seconds() - start;
    best = round == 0 ? took : std::min(best, took);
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
