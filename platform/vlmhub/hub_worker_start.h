// Starting the worker of a login: a free FIFO pair, the worker program,
// its start parameters and its report, which becomes the listener's
// answer to the client.
#ifndef PLATFORM_VLMHUB_HUB_WORKER_START_H
#define PLATFORM_VLMHUB_HUB_WORKER_START_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>

#include "hub_clients.h"
#include "hub_settings.h"
#include "vlm_listener.h"

// The two FIFO pairs of the service: a worker start holds one until the
// worker's report is read (or the worker is gone), so that no report
// reaches another login.
class FifoPairs
{
public:
  // A free pair, or -1 when none comes free by the deadline or the
  // listener ends.
  int32_t take(std::chrono::steady_clock::time_point deadline, const HubClient &client);
  void give_back(int32_t pair);

private:
  std::mutex mutex_;
  std::condition_variable freed_;
  bool busy_[2] = {false, false};
};

// Starts the worker of the second login `login` of `client` and fills
// `answer` from its report: for a TCP client also the one-time key in
// message2, which the worker takes from the client before anything else.
// -10 in the answer when no worker could be started or reported in time.
void hub_start_worker(const HubSettings &settings, FifoPairs &pairs, const req4io &login,
                      const HubClient &client, open_res &answer);

#endif
