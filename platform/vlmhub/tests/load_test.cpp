// The load of bench/load for thirty seconds: connections through the
// listener at once, each on tables and states of its own. No request
// fails or waits, and afterwards no worker, database session or pipe is
// left, with the listener's and the workers' memory flat. Six connections
// a core (twelve on two cores, at most 48), so that the sanitized programs
// fit a small machine; requests that change the schema (tables,
// registrations, layers, states) may take up to five seconds there, every
// other one at most one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <thread>

#include "hub_fixture.h"
#include "leftovers.h"
#include "load_run.h"
#include "processes.h"

namespace load_test
{
namespace
{

using namespace hub_test;

constexpr double kSeconds = 30;
constexpr int64_t kFlatKb = 16 * 1024;
const std::set<std::string> kSchemaChanges = {
    "table create", "table delete", "registration alter", "layer create",
    "layer delete", "state create", "state delete"};

// The sanitizers keep little of the freed memory, so that the workers'
// resident memory follows what they hold.
Hub &load_hub()
{
  static Hub hub("", {"ASAN_OPTIONS=quarantine_size_mb=8"});
  return hub;
}

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(HubLoad, ConnectionsAtOnceLeaveNothingBehind)
{
  Hub &hub = load_hub();
  ASSERT_GT(hub.pid, 0);
  load::LoadSettings settings;
  settings.server = "localhost";
  settings.service = hub.service;
  settings.user = DB_TEST_USER;
  settings.password = worker_test::login_password();
  settings.connections =
      static_cast<int32_t>(std::min(48u, 6 * std::max(1u, std::thread::hardware_concurrency())));
  settings.seconds = kSeconds;
  settings.listener_pid = hub.pid;

  const load::LoadFigures figures = load::run_load(settings);
  const load::Leftovers left = load::leftovers(hub.pid, lower(DB_TEST_USER), 30);
  const int64_t listener_after = load::resident_kb(hub.pid);

  EXPECT_EQ(figures.connected, settings.connections);
  EXPECT_GT(figures.cycles, settings.connections);
  std::string samples;
  for (const std::string &sample : figures.failure_samples)
    samples += "\n" + sample;
  EXPECT_EQ(figures.failures, 0) << samples;
  double slowest_change = 0, slowest_other = 0;
  for (const auto &[kind, seconds] : figures.slowest_by_kind) {
    EXPECT_LE(seconds, kSchemaChanges.count(kind) ? 5.0 : 1.0) << kind;
    double &slowest = kSchemaChanges.count(kind) ? slowest_change : slowest_other;
    slowest = std::max(slowest, seconds);
  }
  EXPECT_EQ(left.workers, 0);
  EXPECT_EQ(left.sessions, 0);
  EXPECT_EQ(left.pipes, 0);
  EXPECT_LE(listener_after - figures.listener_kb_early, kFlatKb);
  EXPECT_LE(figures.worker_kb_late - figures.worker_kb_early, kFlatKb);
  std::printf("%d connections, %.1f requests/s, 99th percentile %.1f ms, slowest schema change "
              "%.0f ms, slowest other request %.0f ms; listener %lld -> %lld kB, largest worker "
              "%lld -> %lld kB\n",
              settings.connections, static_cast<double>(figures.requests) / figures.seconds,
              figures.p99 * 1000, slowest_change * 1000, slowest_other * 1000,
              static_cast<long long>(figures.listener_kb_early),
              static_cast<long long>(listener_after),
              static_cast<long long>(figures.worker_kb_early),
              static_cast<long long>(figures.worker_kb_late));
}

} // namespace
} // namespace load_test
