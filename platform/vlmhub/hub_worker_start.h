// Starting the worker of a login: a free FIFO pair, the worker program,
// its start parameters and its report, which becomes the listener's
// answer to the client.
#ifndef PLATFORM_VLMHUB_HUB_WORKER_START_H
#define PLATFORM_VLMHUB_HUB_WORKER_START_H

#include <chrono>
#include <cstdint>

#include "hub_clients.h"
#include "hub_places.h"
#include "hub_settings.h"
#include "vlm_listener.h"

// From a worker's start to its report, and to the listener's answer.
inline constexpr std::chrono::seconds hub_worker_report_time{60};
inline constexpr std::chrono::seconds hub_worker_answer_time{65};

// The two FIFO pairs of the service: a worker start holds one until the
// worker's report is read (or the worker is gone), so that no report
// reaches another login. Logins wait for a pair in the order they came,
// as long as their client waits.
class FifoPairs : public OrderedPlaces
{
public:
  FifoPairs() : OrderedPlaces(2) {}
};

// Starts the worker of the second login `login` of `client` and fills
// `answer` from its report: for a TCP client also the one-time key in
// message2, which the worker takes from the client before anything else.
// -10 in the answer when no worker could be started or reported in time.
void hub_start_worker(const HubSettings &settings, FifoPairs &pairs, const req4io &login,
                      HubClient &client, open_res &answer);

#endif
