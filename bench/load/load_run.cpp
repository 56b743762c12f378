#include "load_run.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "load_session.h"
#include "processes.h"

namespace load
{

namespace
{

// The largest resident memory of the listener's workers.
int64_t largest_worker_kb(int32_t listener)
{
  int64_t largest = 0;
  if (listener > 0) {
    for (pid_t worker : children_of(listener))
      largest = std::max(largest, resident_kb(worker));
  }
  return largest;
}

LoadFigures sum_up(const std::vector<Record> &records, double seconds)
{
  LoadFigures figures;
  std::vector<float> all;
  for (const Record &record : records) {
    figures.connected += record.connected ? 1 : 0;
    figures.failures += record.failures;
    figures.cycles += record.cycles;
    figures.slowest_connect = std::max(figures.slowest_connect, record.connect_seconds);
    all.insert(all.end(), record.seconds.begin(), record.seconds.end());
    for (const auto &[kind, seconds] : record.slowest) {
      double &slowest = figures.slowest_by_kind[kind];
      slowest = std::max(slowest, seconds);
    }
    for (const auto &[kind, count] : record.over_a_second)
      figures.over_a_second_by_kind[kind] += count;
    for (const std::string &sample : record.failure_samples) {
      if (figures.failure_samples.size() < 10)
        figures.failure_samples.push_back(sample);
    }
  }
  figures.seconds = seconds;
  figures.requests = static_cast<int64_t>(all.size());
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    figures.median = all[all.size() / 2];
    figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    figures.slowest = all.back();
    figures.over_a_second = all.end() - std::upper_bound(all.begin(), all.end(), 1.0f);
  }
  return figures;
}

} // namespace

LoadFigures run_load(const LoadSettings &settings)
{
  std::vector<Record> records(static_cast<std::size_t>(settings.connections));
  const Clock::time_point start = Clock::now();
  const auto after = [&](double seconds) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  };
  const Clock::time_point deadline = after(settings.seconds);
  std::counting_semaphore<> logins(std::max(1, settings.logins_at_once));
  std::vector<std::thread> threads;
  for (int32_t k = 0; k < settings.connections; ++k) {
    threads.emplace_back([&, k] {
      std::this_thread::sleep_until(after(settings.ramp_seconds * k));
      LoadSession session(settings, k, records[static_cast<std::size_t>(k)]);
      session.run(deadline, logins);
    });
  }
  int64_t early = 0, late = 0, listener_early = 0;
  // Early: every connection has worked through a few cycles; late: just
  // before the end.
  std::this_thread::sleep_until(after(std::max(settings.ramp_seconds * settings.connections + 5, settings.seconds * 0.3)));
  early = largest_worker_kb(settings.listener_pid);
  listener_early = settings.listener_pid > 0 ? resident_kb(settings.listener_pid) : 0;
  std::this_thread::sleep_until(after(settings.seconds * 0.97));
  late = largest_worker_kb(settings.listener_pid);
  for (std::thread &thread : threads)
    thread.join();
  LoadFigures figures =
      sum_up(records, std::chrono::duration<double>(Clock::now() - start).count());
  figures.worker_kb_early = early;
  figures.worker_kb_late = late;
  figures.listener_kb_early = listener_early;
  return figures;
}

} // namespace load
