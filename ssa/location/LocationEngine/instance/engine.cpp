// The engine's start and end, its locks, thread ids, and the instances
// registered per thread.
#include "instance/instance_record.h"

#include "le_com.h"
#include "le_locator.h"
#include "le_shape.h"
#include "vlm_mutex.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

struct ThreadNode {
  LE_THREAD_ID thread;
  LE_INSTANCE *instance;
};

VLS_MUTEX *g_LETreadListMutex = nullptr;
VLS_MUTEX *g_LEMasterMutex = nullptr;
// Newest first; made with the first instance and deleted with the last, so
// that no static destructor takes it away from an instance that a plug-in
// ends while the process exits.
std::vector<ThreadNode> *g_LEThreadList = nullptr;

// Runs `work` under the thread-list mutex: its result, or the mutex status.
template <typename Work> int32_t with_thread_list(Work work)
{
  const int32_t locked = VLS_Mutex_Lock(g_LETreadListMutex);
  if (locked != 0)
    return locked;
  const int32_t status = work();
  VLS_Mutex_UnLock(g_LETreadListMutex);
  return status;
}

int32_t register_instance(LE_INSTANCE *instance)
{
  return with_thread_list([instance]() -> int32_t {
    try {
      if (g_LEThreadList == nullptr)
        g_LEThreadList = new std::vector<ThreadNode>();
      for (const ThreadNode &node : *g_LEThreadList)
        if (node.instance == instance)
          return 0;
      g_LEThreadList->insert(g_LEThreadList->begin(), {_LE_get_thread_id(nullptr), instance});
    } catch (const std::bad_alloc &) {
      return -12;
    }
    return 0;
  });
}

void unregister_instance(LE_INSTANCE *instance)
{
  with_thread_list([instance]() -> int32_t {
    if (g_LEThreadList == nullptr)
      return 0;
    std::erase_if(*g_LEThreadList,
                  [instance](const ThreadNode &node) { return node.instance == instance; });
    if (g_LEThreadList->empty()) {
      delete g_LEThreadList;
      g_LEThreadList = nullptr;
    }
    return 0;
  });
}

void destroy_mutex(VLS_MUTEX *&mutex, int32_t &first_failure)
{
  const int32_t status = VLS_Mutex_Destroy(mutex);
  if (first_failure == 0)
    first_failure = status;
  mutex = nullptr;
}

} // namespace

extern "C" int32_t LE_init(void)
{
  int32_t status = VLS_Mutex_Create(0, 0, &g_LETreadListMutex);
  if (status == 0)
    status = VLS_Mutex_Create(0, 0, &g_LEMasterMutex);
  if (status == 0)
    status = CO_init();
  return status;
}

extern "C" int32_t LE_done(void)
{
  int32_t status = 0;
  destroy_mutex(g_LETreadListMutex, status);
  destroy_mutex(g_LEMasterMutex, status);
  const int32_t loader = CO_done();
  return status != 0 ? status : loader;
}

extern "C" int32_t LE_get_master_lock(void)
{
  return VLS_Mutex_Lock(g_LEMasterMutex);
}

extern "C" int32_t LE_release_master_lock(void)
{
  return VLS_Mutex_UnLock(g_LEMasterMutex);
}

extern "C" LE_THREAD_ID _LE_get_thread_id(void * /*ignored*/)
{
  return static_cast<LE_THREAD_ID>(pthread_self());
}

extern "C" int32_t LE_get_thread_id(LE_THREAD_ID *out)
{
  if (out == nullptr)
    return -1;
  *out = _LE_get_thread_id(nullptr);
  return 0;
}

extern "C" int32_t _LE_threads_equal(LE_THREAD_ID a, LE_THREAD_ID b)
{
  return pthread_equal(static_cast<pthread_t>(a), static_cast<pthread_t>(b)) != 0 ? 1 : 0;
}

extern "C" int32_t LE_instance_init(LE_INSTANCE **out)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  auto *instance = new (std::nothrow) LE_INSTANCE{};
  if (instance == nullptr)
    return -12;
  memcpy(instance->tag, LE_INSTANCE_TAG, sizeof instance->tag);
  instance->property_package = &g_DEFAULTPropertyPackage;
  instance->attributes = le_new_attribute_list();
  if (instance->attributes == nullptr) {
    delete instance;
    return -12;
  }
  const int32_t status = register_instance(instance);
  if (status != 0) {
    ListDelete(instance->attributes);
    delete instance;
    return status;
  }
  // Without the client library the shape and coordinate-reference
  // packages stay unset and their handles answer LE_PACKAGE_NOT_CONNECTED.
  LE_instance_set_package_shape_basic_VLM(instance);
  LE_instance_set_package_coordref_VLM(instance);
  *out = instance;
  return 0;
}

extern "C" int32_t LE_instance_done(LE_INSTANCE *instance)
{
  if (instance == nullptr)
    return -65;
  _LE_free_all_locators(instance);
  ListDelete(instance->attributes);
  unregister_instance(instance);
  delete instance;
  return 0;
}

extern "C" int32_t LE_find_active_instance(LE_INSTANCE **out)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  const LE_THREAD_ID self = _LE_get_thread_id(nullptr);
  const int32_t status = with_thread_list([out, self]() -> int32_t {
    if (g_LEThreadList == nullptr)
      return -1;
    for (const ThreadNode &node : *g_LEThreadList) {
      if (_LE_threads_equal(node.thread, self)) {
        *out = node.instance;
        return 0;
      }
    }
    return -1;
  });
  return status == 0 ? 0 : -1;
}
