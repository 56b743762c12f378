#include "core/session_env_mutex.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<VLS_MUTEX *> env_mutex{nullptr};
std::mutex creation;

}  // namespace

VLS_MUTEX *db_oci_env_mutex() { return env_mutex.load(); }

int32_t db_oci_env_mutex_create() {
  std::lock_guard<std::mutex> guard(creation);
  if (env_mutex.load()) return 0;
  VLS_MUTEX *mutex = nullptr;
  int32_t status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &mutex);
  if (status == 0) env_mutex.store(mutex);
  return status;
}
