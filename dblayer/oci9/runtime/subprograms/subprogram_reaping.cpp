// The reaping thread: it takes SIGCHLD and SIGUSR1 with sigwait, reaps the
// ended children and reports each to the death callback.
#include "runtime/subprograms/subprogram_state.h"

#include <cerrno>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace subprograms
{

State &state()
{
  // Never destroyed: the detached reaping thread may still be leaving its
  // loop while the process runs its exit handlers.
  static State &instance = *new State;
  return instance;
}

sigset_t reaping_signals()
{
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGCHLD);
  return signals;
}

void reap_children(State &s)
{
  for (;;) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid == 0)
      return;
    if (pid < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    s.in_callback = true;
    if (s.on_death != nullptr)
      s.on_death(static_cast<int32_t>(pid), static_cast<int32_t>(status));
    s.in_callback = false;
  }
}

void wake_reaper(const State &s)
{
  const pid_t reaper = s.reaper.load();
  if (reaper != 0)
    syscall(SYS_tgkill, getpid(), reaper, SIGUSR1);
}

void forward_to_reaper(int)
{
  const int saved = errno;
  wake_reaper(state());
  errno = saved;
}

namespace
{

void *reaping_loop(void *)
{
  State &s = state();
  const sigset_t signals = reaping_signals();
  {
    std::lock_guard lock(s.mutex);
    s.reaper = static_cast<pid_t>(syscall(SYS_gettid));
  }
  s.changed.notify_all();
  for (;;) {
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int taken = 0;
    sigwait(&signals, &taken);
    std::unique_lock lock(s.mutex);
    if (s.reaping == Reaping::ending) {
      s.reaper = 0;
      s.thread_running = false;
      s.changed.notify_all();
      break;
    }
    if (s.reaping == Reaping::reaping)
      reap_children(s);
  }
  return nullptr;
}

} // namespace

bool start_reaping_thread(State &s)
{
  std::unique_lock lock(s.mutex);
  // A thread asked to end may not have left its loop yet.
  s.changed.wait(lock, [&] { return !s.thread_running || s.reaping != Reaping::ending; });
  s.reaping = Reaping::reaping;
  if (s.thread_running)
    return true;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, reaping_loop, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  s.thread_running = started;
  if (started)
    s.changed.wait(lock, [&] { return s.reaper.load() != 0; });
  return started;
}

void stop_reaping_thread(State &s, bool from_callback)
{
  if (from_callback) {
    s.reaping = Reaping::ending; // the reaping thread holds the mutex
  } else {
    std::lock_guard lock(s.mutex);
    s.reaping = Reaping::ending;
  }
  wake_reaper(s);
}

} // namespace subprograms

using namespace subprograms;

extern "C" void SubPrograms_DeathHandling(int32_t enable)
{
  State &s = state();
  std::lock_guard lock(s.mutex);
  if (enable != 0 && s.reaping == Reaping::suspended)
    reap_children(s);
  if (s.reaping != Reaping::ending)
    s.reaping = enable != 0 ? Reaping::reaping : Reaping::suspended;
}

extern "C" int32_t SubPrograms_SaveDeathHandling(void)
{
  State &s = state();
  const sigset_t signals = reaping_signals();
  sigset_t previous;
  int32_t result = pthread_sigmask(SIG_BLOCK, &signals, &previous);
  std::lock_guard lock(s.mutex);
  if (result == 0)
    s.saved_mask = previous;
  if (s.initialised)
    wake_reaper(s);
  return result;
}
