// The FIFO pairs of the worker start, initialisation and end.
#include "runtime/server_cache/lock_file.h"
#include "runtime/subprograms/subprogram_state.h"
#include "vlm_files.h"

#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

mode_t Old_Mode = 0;

using namespace subprograms;

namespace
{

constexpr int32_t failed = -1;

// Forms `folder`/`name` into `path`; false when it does not fit.
bool form_path(char *path, const char *folder, const char *kind, const char *service, int pair)
{
  char name[SUBPROGRAMS_PATH_SIZE];
  const int length = std::snprintf(name, sizeof name, "vlm_%s_FIFO_%s_%d", kind, service, pair);
  if (length < 0 || static_cast<size_t>(length) >= sizeof name ||
      std::strlen(folder) + 1 + static_cast<size_t>(length) >= SUBPROGRAMS_PATH_SIZE)
    return false;
  std::strcpy(path, folder);
  VLS_pathcat(path, name);
  return true;
}

// A FIFO of this user, mode 0600 whatever the file-creation mask, made
// after an old file of the name is gone. The FIFO is checked without
// following a link.
bool make_fifo(const char *path)
{
  unlink(path);
  if (mkfifo(path, 0600) != 0 || chmod(path, 0600) != 0)
    return false;
  struct stat made {
  };
  return lstat(path, &made) == 0 && S_ISFIFO(made.st_mode) && made.st_uid == geteuid() &&
         (made.st_mode & 07777) == 0600;
}

void remove_pairs(const State &s, int through)
{
  for (int pair = 0; pair <= through; ++pair) {
    unlink(s.to_server[pair]);
    unlink(s.to_client[pair]);
  }
}

// SIGUSR1 and SIGCHLD are taken only by the reaping thread; a thread that
// does not block them hands them on to it.
void install_forwarding()
{
  struct sigaction action {
  };
  action.sa_handler = forward_to_reaper;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  sigaction(SIGCHLD, &action, nullptr);
}

} // namespace

extern "C" int32_t SubPrograms_Initialize(const char *folder, const char *service,
                                          SubPrograms_DeathCallback on_death)
{
  State &s = state();
  if (folder == nullptr || service == nullptr)
    return failed;
  for (int pair = 0; pair < 2; ++pair)
    if (!form_path(s.to_server[pair], folder, "client_to_server", service, pair) ||
        !form_path(s.to_client[pair], folder, "server_to_client", service, pair))
      return failed;
  {
    std::lock_guard lock(s.mutex);
    s.on_death = on_death;
    s.service = service;
  }
  install_forwarding();
  const sigset_t signals = reaping_signals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  {
    // Initialising again keeps the mask of the first initialisation.
    std::lock_guard lock(s.mutex);
    if (!s.initialised)
      s.saved_mask = previous;
  }
  if (!start_reaping_thread(s))
    return failed;
  Old_Mode = umask(0);
  umask(Old_Mode);
  for (int pair = 0; pair < 2; ++pair) {
    if (!make_fifo(s.to_server[pair]) || !make_fifo(s.to_client[pair])) {
      remove_pairs(s, pair);
      return failed;
    }
  }
  std::lock_guard lock(s.mutex);
  s.initialised = true;
  return 0;
}

extern "C" void SubPrograms_End(void)
{
  State &s = state();
  sigset_t saved;
  std::string service;
  bool from_callback = false;
  {
    std::unique_lock lock(s.mutex, std::defer_lock);
    // Inside the death callback the reaping thread holds the mutex.
    from_callback = s.in_callback && s.reaper.load() == static_cast<pid_t>(syscall(SYS_gettid));
    if (!from_callback)
      lock.lock();
    if (!s.initialised)
      return;
    s.initialised = false;
    saved = s.saved_mask;
    service = s.service;
  }
  remove_pairs(s, 1);
  // The workers are gone with the service: so is the lock file they shared.
  sm_service_lock_file_remove(service.c_str());
  if (!from_callback)
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  stop_reaping_thread(s, from_callback);
}
