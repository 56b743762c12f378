// The environment and the working folder under process-wide recursive
// mutexes, created once and held across fork so that neither process
// inherits them in the middle of an update.
#include "util/threads/mutex_fork.h"
#include "vlm_env.h"
#include "vlm_mutex.h"

#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace
{

pthread_once_t env_once = PTHREAD_ONCE_INIT;
VLS_MUTEX *env_mutex = nullptr;
VLS_MUTEX *chdir_mutex = nullptr;

// Lock order: environment first, then working folder; released in reverse.
void fork_prepare()
{
  VLS_Mutex_ForkPrepare(env_mutex);
  VLS_Mutex_ForkPrepare(chdir_mutex);
}

void fork_parent()
{
  VLS_Mutex_ForkParent(chdir_mutex);
  VLS_Mutex_ForkParent(env_mutex);
}

void fork_child()
{
  VLS_Mutex_ForkChild(env_mutex);
  VLS_Mutex_ForkChild(chdir_mutex);
}

void env_once_init()
{
  if (VL_ERROR_CODE status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &env_mutex); status != 0) {
    fprintf(stderr, "Unable to create getenv/putenv mutex, error = %d\n", status);
    exit(1);
  }
  if (VL_ERROR_CODE status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &chdir_mutex); status != 0) {
    fprintf(stderr, "Unable to create getcwd/chdir mutex, error = %d\n", status);
    exit(1);
  }
  pthread_atfork(fork_prepare, fork_parent, fork_child);
}

// Runs `call` under `mutex`; a failed lock or unlock replaces its result
// through `on_lock_failure`.
template <typename Call, typename OnFailure>
auto guarded(VLS_MUTEX *&mutex, Call call, OnFailure on_lock_failure)
{
  pthread_once(&env_once, env_once_init);
  if (VL_ERROR_CODE status = VLS_Mutex_Lock(mutex); status != 0)
    return on_lock_failure(status);
  auto result = call();
  if (VL_ERROR_CODE status = VLS_Mutex_UnLock(mutex); status != 0)
    return on_lock_failure(status);
  return result;
}

} // namespace

extern "C" int VLS_putenv(char *string)
{
  return guarded(
      env_mutex, [&] { return putenv(string) == 0 ? 0 : -1; },
      [](VL_ERROR_CODE status) { return static_cast<int>(status); });
}

extern "C" int VLS_setenv(const char *name, const char *value)
{
  return guarded(
      env_mutex, [&] { return setenv(name, value, 1) == 0 ? 0 : -1; },
      [](VL_ERROR_CODE status) { return static_cast<int>(status); });
}

extern "C" int VLS_unsetenv(const char *name)
{
  return guarded(
      env_mutex, [&] { return unsetenv(name) == 0 ? 0 : -1; },
      [](VL_ERROR_CODE status) { return static_cast<int>(status); });
}

extern "C" char *VLS_getenv(const char *name)
{
  return guarded(
      env_mutex, [&] { return getenv(name); },
      [](VL_ERROR_CODE) { return static_cast<char *>(nullptr); });
}

extern "C" VL_ERROR_CODE VLS_chdir(const char *path)
{
  return guarded(
      chdir_mutex, [&] { return chdir(path) == 0 ? VL_SUCCESS : VL_ERROR_CODE{-269}; },
      [](VL_ERROR_CODE status) { return status; });
}

extern "C" char *VLS_getcwd(char *buffer)
{
  return guarded(
      chdir_mutex, [&] { return getcwd(buffer, VLS_CWD_SIZE); },
      [](VL_ERROR_CODE) { return static_cast<char *>(nullptr); });
}
