// The process-wide state of the worker start: the FIFO paths, the
// callbacks, the reaping thread's state and the saved signal mask.
#ifndef VLM_DBLAYER_RUNTIME_SUBPROGRAMS_SUBPROGRAM_STATE_H
#define VLM_DBLAYER_RUNTIME_SUBPROGRAMS_SUBPROGRAM_STATE_H

#include "vlm_subprograms.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>

namespace subprograms
{

enum class Reaping { suspended = 1, reaping = 2, ending = 3 };

struct State {
  char to_server[2][SUBPROGRAMS_PATH_SIZE] = {};
  char to_client[2][SUBPROGRAMS_PATH_SIZE] = {};
  std::string service;
  SubPrograms_DeathCallback on_death = nullptr;
  std::mutex mutex; // guards what follows
  std::condition_variable changed;
  Reaping reaping = Reaping::reaping;
  bool thread_running = false;
  std::atomic<pid_t> reaper = 0; // the reaping thread's kernel id while it runs
  std::atomic<bool> in_callback = false; // read by SubPrograms_End without the mutex
  bool initialised = false;
  sigset_t saved_mask{};
};

State &state();

// SIGUSR1 and SIGCHLD.
sigset_t reaping_signals();
// Reaps every ended child without waiting and reports each; the caller
// holds the mutex or runs where the reaping thread cannot.
void reap_children(State &s);
// Wakes the reaping thread with SIGUSR1 (safe in a signal handler).
void wake_reaper(const State &s);
// The handler of SIGUSR1 and SIGCHLD for threads that do not block them:
// it hands the signal on to the reaping thread.
void forward_to_reaper(int);
// Starts the detached reaping thread unless one runs; false when it
// cannot be started.
bool start_reaping_thread(State &s);
// Asks the reaping thread to end and wakes it.
void stop_reaping_thread(State &s, bool from_callback);

} // namespace subprograms

#endif
