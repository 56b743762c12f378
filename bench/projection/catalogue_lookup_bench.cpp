/* Times kp_factory_code on predefined projected systems without a user file:
   the system of 32760 (WGS 84 UTM zone 60S, late in the UTM runs) and of
   103943 (the last Wisconsin county system that builds, at the end of the
   codes), each reported as a ratio to one kp_factory_projcs call for the
   same code in the same run. The first lookup, which makes the index of
   names, is reported on its own. */
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kp_catalogue.h"

namespace
{

constexpr int kCalls = 200;
constexpr int kRounds = 5;

double seconds_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/* Seconds per call of `call`, the best of a few rounds. */
template <typename Call> double per_call(Call call)
{
  double best = 0.0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
      call();
    const double each = seconds_since(start) / kCalls;
    best = round == 0 ? each : std::min(best, each);
  }
  return best;
}

} // namespace

int main()
{
  int status = 0;
  bool first = true;
  for (const int32_t code : {32760, 103943}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    if (pcs == nullptr) {
      std::printf("%d: no system\n", code);
      status = 1;
      continue;
    }
    if (first) {
      const auto start = std::chrono::steady_clock::now();
      const int32_t found = kp_factory_code(pcs);
      std::printf("first lookup (makes the index): %.1f ms, code %d\n", seconds_since(start) * 1e3,
                  found);
      first = false;
    }
    int32_t found = 0;
    const double build = per_call([code] { kp_projcs_del(kp_factory_projcs(code)); });
    const double lookup = per_call([pcs, &found] { found = kp_factory_code(pcs); });
    std::printf("%d: kp_factory_projcs %.1f us, kp_factory_code %.1f us (code %d), ratio %.2f "
                "(target at most 20)\n",
                code, build * 1e6, lookup * 1e6, found, lookup / build);
    if (found != code)
      status = 1;
    kp_projcs_del(pcs);
  }
  return status;
}
