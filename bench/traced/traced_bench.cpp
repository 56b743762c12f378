/* VL_stream_in_progress with tracing off (10,000,000 calls by default)
   against VL_stream_in_progress_API called directly on the same stream, in
   alternating rounds of the same run: the totals and the median ratio of
   the rounds. The call takes the connection's lock and reads the stream's
   state, so the ratio shows what the test of the trace mode costs on a
   short call.
   Usage: vlmtraced-bench [calls]. */
#include "stream_steps.h"
#include "test_connection.h"
#include "vlm_stream_api.h"
#include "vlm_trace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 40;

template <typename Call> double timed(long long calls, Call call, bool *ok)
{
  const auto start = Clock::now();
  for (long long i = 0; i < calls; ++i)
    *ok = call() == 0 && *ok;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
  const long long calls = argc > 1 ? std::atoll(argv[1]) : 10000000;
  if (calls < kRounds) {
    std::fprintf(stderr, "usage: %s [calls, at least %d]\n", argv[0], kRounds);
    return 2;
  }
  if (VLS_trace_mode() != 0) {
    std::fprintf(stderr, "tracing is on: the traced path would be measured\n");
    return 1;
  }
  fake::Options options;
  options.tap = false;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(3)}, options);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create_API(c.get(), &stream) != 0) {
    std::fprintf(stderr, "no stream\n");
    return 1;
  }
  int32_t in_progress = 0;
  const long long per_round = calls / kRounds;
  double traced = 0;
  double plain = 0;
  std::vector<double> ratios;
  bool ok = true;
  for (int round = 0; round < kRounds; ++round) {
    const double t = timed(
        per_round, [&] { return VL_stream_in_progress(stream, &in_progress); }, &ok);
    const double p = timed(
        per_round, [&] { return VL_stream_in_progress_API(stream, &in_progress); }, &ok);
    traced += t;
    plain += p;
    ratios.push_back(t / p);
  }
  if (!ok) {
    std::fprintf(stderr, "a call failed\n");
    return 1;
  }
  // The median of the rounds' ratios: each pair of rounds runs back to
  // back, so other work on the machine disturbs both sides of most pairs
  // alike.
  std::sort(ratios.begin(), ratios.end());
  const double median = (ratios[kRounds / 2 - 1] + ratios[kRounds / 2]) / 2;
  std::printf("%lld calls of VL_stream_in_progress in %d rounds, tracing off: traced %.3f s, "
              "implementation %.3f s, ratio %.3f; median ratio of the rounds %.3f\n",
              per_round * kRounds, kRounds, traced, plain, traced / plain, median);
  return 0;
}
