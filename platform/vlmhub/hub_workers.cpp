#include "hub_workers.h"

#include <mutex>
#include <set>

#include "vlm_subprograms.h"

namespace
{

std::mutex mutex;
std::set<pid_t> running;

} // namespace

void hub_worker_started(pid_t pid)
{
  std::lock_guard<std::mutex> lock(mutex);
  running.insert(pid);
}

void hub_worker_ended(int32_t pid, int32_t)
{
  std::lock_guard<std::mutex> lock(mutex);
  running.erase(pid);
}

void hub_stop_workers()
{
  std::lock_guard<std::mutex> lock(mutex);
  for (pid_t pid : running)
    SubPrograms_StopProgram(pid);
}
