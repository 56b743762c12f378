#include "hub_workers.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <sys/wait.h>

#include "vlm_subprograms.h"

namespace
{

std::mutex mutex;
std::set<pid_t> running;
int log_descriptor = -1;

} // namespace

void hub_workers_log_to(int descriptor)
{
  std::lock_guard<std::mutex> lock(mutex);
  log_descriptor = descriptor;
}

void hub_worker_started(pid_t pid)
{
  std::lock_guard<std::mutex> lock(mutex);
  running.insert(pid);
}

void hub_worker_ended(int32_t pid, int32_t status)
{
  std::lock_guard<std::mutex> lock(mutex);
  if (running.erase(pid) == 0 || log_descriptor < 0)
    return;
  if (WIFEXITED(status))
    dprintf(log_descriptor, "Worker %d ended with status %d.\n", pid, WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    dprintf(log_descriptor, "Worker %d ended by signal %d.\n", pid, WTERMSIG(status));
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
