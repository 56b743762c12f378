// Stopping, killing and probing workers, and a worker's own stop handling.
#include "runtime/subprograms/subprogram_state.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <pthread.h>
#include <unistd.h>

namespace
{

constexpr int32_t not_signalled = -3;

std::atomic<SubPrograms_StopCallback> stop_callback{nullptr};

void on_stop_signal(int)
{
  if (const SubPrograms_StopCallback callback = stop_callback.load())
    callback();
  // Only async-signal-safe calls here: exit handlers could wait on a lock the
  // interrupted code holds.
  _exit(0);
}

} // namespace

extern "C" int32_t SubPrograms_StopProgram(int32_t pid)
{
  if (kill(pid, SIGTERM) != 0)
    return not_signalled;
  kill(pid, SIGTERM);
  return 0;
}

extern "C" int32_t SubPrograms_TerminateProgram(int32_t pid)
{
  return kill(pid, SIGKILL) == 0 ? 0 : not_signalled;
}

extern "C" int32_t SubPrograms_ProgramAlive(int32_t pid)
{
  return kill(pid, 0) == 0 ? 1 : 0;
}

extern "C" void SubPrograms_OnStop(SubPrograms_StopCallback on_stop)
{
  stop_callback = on_stop;
  struct sigaction action {
  };
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction interrupt {
  };
  // A process started with interrupts ignored keeps ignoring them.
  if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
    sigaction(SIGINT, &action, nullptr);
}

extern "C" void SubPrograms_StopHandling(int32_t allow)
{
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigprocmask(allow != 0 ? SIG_UNBLOCK : SIG_BLOCK, &terminate, nullptr);
}

extern "C" void SubPrograms_ThreadExit(int32_t value)
{
  pthread_exit(reinterpret_cast<void *>(static_cast<intptr_t>(value)));
}
