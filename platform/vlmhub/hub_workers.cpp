#include "hub_workers.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "hub_log.h"
#include "vlm_subprograms.h"

namespace
{

std::mutex mutex;
std::set<pid_t> running;
// Workers reaped before their start was recorded, with their wait status.
std::map<pid_t, int32_t> ended_early;

void log_end(pid_t pid, int32_t status)
{
  if (WIFEXITED(status))
    hub_log("Worker " + std::to_string(pid) + " ended with status " +
            std::to_string(WEXITSTATUS(status)) + ".");
  else if (WIFSIGNALED(status))
    hub_log("Worker " + std::to_string(pid) + " ended by signal " +
            std::to_string(WTERMSIG(status)) + ".");
}

} // namespace

void hub_worker_started(pid_t pid)
{
  int32_t status = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto early = ended_early.find(pid);
    if (early == ended_early.end()) {
      running.insert(pid);
      return;
    }
    status = early->second;
    ended_early.erase(early);
  }
  log_end(pid, status);
}

void hub_worker_ended(int32_t pid, int32_t status)
{
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (running.erase(pid) == 0) {
      ended_early[pid] = status;
      return;
    }
  }
  log_end(pid, status);
}

int32_t hub_worker_count()
{
  std::lock_guard<std::mutex> lock(mutex);
  return static_cast<int32_t>(running.size());
}

bool hub_worker_running(pid_t pid)
{
  std::lock_guard<std::mutex> lock(mutex);
  return running.count(pid) != 0;
}

void hub_stop_workers()
{
  std::lock_guard<std::mutex> lock(mutex);
  for (pid_t pid : running)
    SubPrograms_StopProgram(pid);
}

void hub_end_workers(int32_t seconds)
{
  hub_stop_workers();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (hub_worker_count() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::lock_guard<std::mutex> lock(mutex);
  for (pid_t pid : running)
    SubPrograms_TerminateProgram(pid);
}
