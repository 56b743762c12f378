/* The ids of a log file (1,000,000 by default) read native and XDR from a
   fake worker that answers 1000 ids an exchange: through
   VL_log_get_id_list against the same exchanges of request 158 made with
   CH_write_command, CH_write_long, CH_read_long and CH_read_fid_array
   directly on the same channel, in alternating rounds of the same run.
   The worker answers both sides with the same bytes.
   Usage: vlmlogids-bench [ids]. */
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 4;
constexpr VL_LOG kLog = 7;
constexpr int32_t kPerExchange = VL_LOG_IDS_PER_EXCHANGE;

// `exchanges` answers of a full batch of ids each.
fake::Step batches(const std::vector<int32_t> &ids, int32_t exchanges)
{
  fake::Step step = fake::request(LogGetIdList, {fake::Long(kLog), fake::Any(fake::Kind::Long)},
                                  {fake::Long(0), fake::Long(kPerExchange)});
  step.answer_more = [&ids](CHANLSYS *channel) {
    return CH_write_fid_array(channel, ids.data(), kPerExchange);
  };
  step.repeat = exchanges;
  return step;
}

// The same exchanges made directly; the ids read, or -1.
int64_t direct(CHANLSYS *channel, int32_t wanted, int32_t *ids)
{
  int32_t filled = 0;
  while (filled < wanted) {
    int32_t status = 0;
    int32_t count = 0;
    if (CH_write_command(channel, LogGetIdList) != 0 || CH_write_long(channel, kLog) != 0 ||
        CH_write_long(channel, wanted - filled) != 0 || CH_read_long(channel, &status) != 0 ||
        status != 0 || CH_read_long(channel, &count) != 0 || count <= 0 ||
        count > wanted - filled || CH_read_fid_array(channel, ids + filled, count) != 0)
      return -1;
    filled += count;
  }
  return filled;
}

bool run(CH_KIND kind, int32_t wanted)
{
  const int32_t exchanges = wanted / kPerExchange;
  std::vector<int32_t> sent(kPerExchange);
  std::iota(sent.begin(), sent.end(), 1);
  fake::Script script;
  for (int round = 0; round < kRounds; ++round) {
    script.push_back(batches(sent, exchanges));
    script.push_back(batches(sent, exchanges));
  }
  fake::Options options;
  options.tap = false;
  TestConnection c(kind, script, options);
  std::vector<int32_t> ids(static_cast<size_t>(wanted));
  double api_seconds = 0;
  double direct_seconds = 0;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    auto start = Clock::now();
    int32_t got = 0;
    ok = VL_log_get_id_list(c.get(), kLog, wanted, &got, ids.data()) == 0 && got == wanted;
    api_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    ok = ok && direct(c->channel, wanted, ids.data()) == wanted;
    direct_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const std::vector<std::string> failures = c.worker->failures();
  if (!ok || !failures.empty()) {
    std::fprintf(stderr, "%s: the rounds failed %s\n", kind == CH_KIND_XDR ? "xdr" : "native",
                 failures.empty() ? "" : failures[0].c_str());
    return false;
  }
  std::printf("%-6s %9d ids (%d an exchange) x %d: VL_log_get_id_list %.3f s, direct %.3f s, "
              "ratio %.2f\n",
              kind == CH_KIND_XDR ? "xdr" : "native", wanted, kPerExchange, kRounds, api_seconds,
              direct_seconds, api_seconds / direct_seconds);
  return true;
}

} // namespace

int main(int argc, char **argv)
{
  const long long wanted = argc > 1 ? std::atoll(argv[1]) : 1000000;
  if (wanted < kPerExchange || wanted % kPerExchange != 0 || wanted > INT32_MAX) {
    std::fprintf(stderr, "usage: %s [ids, a multiple of %d]\n", argv[0], kPerExchange);
    return 2;
  }
  const bool native = run(CH_KIND_SOCKET, static_cast<int32_t>(wanted));
  const bool xdr = run(CH_KIND_XDR, static_cast<int32_t>(wanted));
  return native && xdr ? 0 : 1;
}
