/* Empty requests (a command code, then the worker's status) to a fake
   worker over a native socket pair: through the request road of a
   connection (handle check and lock, error record cleared, VLS_srvr_command,
   status, VLS_connection_return) against bare CH_write_command and
   CH_read_long on the same channel, in alternating rounds of the same run.
   Usage: vlmconnection-bench [requests]. */
#include "test_connection.h"
#include "vlm_channel_values.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr CH_COMMAND_CODE kCode = 259; // any code: the fake answers by script
constexpr int kRounds = 10;

bool bare_request(CHANLSYS *channel)
{
  int32_t status = -1;
  return CH_write_command(channel, kCode) == 0 && CH_read_long(channel, &status) == 0 &&
         status == 0;
}

template <typename Request> double timed(int64_t count, Request request, bool *ok)
{
  const auto start = Clock::now();
  for (int64_t i = 0; i < count; ++i)
    if (!request()) {
      *ok = false;
      break;
    }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
  const int64_t requests = argc > 1 ? std::atoll(argv[1]) : 1000000;
  if (requests < kRounds) {
    std::fprintf(stderr, "usage: %s [requests >= %d]\n", argv[0], kRounds);
    return 2;
  }
  fake::Step step = fake::request(static_cast<int32_t>(kCode), {}, {fake::Long(0)});
  step.repeat = static_cast<int32_t>(2 * requests);
  fake::Options options;
  options.tap = false; // the bare link, as a client has it
  TestConnection connection(CH_KIND_SOCKET, {step}, options);

  bool ok = true;
  double bare = 0;
  double road = 0;
  const int64_t per_round = requests / kRounds;
  for (int round = 0; round < kRounds && ok; ++round) {
    const int64_t count = round == kRounds - 1 ? requests - per_round * (kRounds - 1) : per_round;
    bare += timed(
        count, [&] { return bare_request(connection->channel); }, &ok);
    road += timed(
        count, [&] { return road_request(connection.get(), kCode) == 0; }, &ok);
  }
  const auto failures = connection.worker->failures();
  if (!ok || !failures.empty()) {
    std::fprintf(stderr, "the exchange failed: %s\n",
                 failures.empty() ? "a request did not succeed" : failures[0].c_str());
    return 1;
  }
  std::printf("%lld empty requests to a fake worker over a native socket pair\n",
              static_cast<long long>(requests));
  std::printf("  bare command and status:  %8.3f s  %10.0f requests/s\n", bare, requests / bare);
  std::printf("  connection request road:  %8.3f s  %10.0f requests/s\n", road, requests / road);
  std::printf("  ratio road / bare:        %8.3f\n", road / bare);
  return 0;
}
