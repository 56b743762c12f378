// The process-wide list of connections, the global mutexes made once per
// process with their fork handlers, and records made for trusted callers.
#include "util/threads/mutex_fork.h"
#include "vlm_connection.h"
#include "vlm_trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

VLS_MUTEX *VLS_Set_concurrency_mutex = nullptr;

namespace
{

constexpr VL_ERROR_CODE not_started = -5;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;

struct Node {
  VL_CONNECTION *connection;
  Node *next;
};

// Read without the lock by VLS_any_connections; changed under it.
std::atomic<Node *> list_head{nullptr};
std::atomic<VLS_MUTEX *> list_mutex{nullptr};

// Guards the one-time set-up so that a failed attempt can be repeated. Once
// it has succeeded `set_up` answers without the guard, so a child forked
// while another thread checks it never finds the guard held.
std::mutex setup_guard;
std::atomic<bool> set_up{false};

void before_fork()
{
  VLS_Mutex_ForkPrepare(list_mutex.load());
  VLS_Mutex_ForkPrepare(VLS_Set_concurrency_mutex);
  VLS_Mutex_ForkPrepare(VLS_Trc_data_mutex);
}

// Released in the reverse order of taking, as the environment locks are.
void after_fork_in_parent()
{
  VLS_Mutex_ForkParent(VLS_Trc_data_mutex);
  VLS_Mutex_ForkParent(VLS_Set_concurrency_mutex);
  VLS_Mutex_ForkParent(list_mutex.load());
}

void after_fork_in_child()
{
  VLS_Mutex_ForkChild(VLS_Trc_data_mutex);
  VLS_Mutex_ForkChild(VLS_Set_concurrency_mutex);
  VLS_Mutex_ForkChild(list_mutex.load());
}

// Holds the list mutex for one scope.
class ListLock
{
public:
  ListLock()
      : mutex_(list_mutex.load()), status_(mutex_ == nullptr ? not_started : VLS_Mutex_Lock(mutex_))
  {
  }
  ~ListLock()
  {
    if (status_ == 0)
      VLS_Mutex_UnLock(mutex_);
  }
  ListLock(const ListLock &) = delete;
  ListLock &operator=(const ListLock &) = delete;
  VL_ERROR_CODE status() const
  {
    return status_;
  }

private:
  VLS_MUTEX *mutex_;
  VL_ERROR_CODE status_;
};

} // namespace

extern "C" VL_ERROR_CODE VLS_connection_once_init(void)
{
  if (set_up.load(std::memory_order_acquire))
    return 0;
  std::lock_guard guard(setup_guard);
  if (set_up.load(std::memory_order_relaxed))
    return 0;
  VLS_MUTEX *list = nullptr;
  VLS_MUTEX *concurrency = nullptr;
  VL_ERROR_CODE status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &list);
  if (status != 0) {
    std::fprintf(stderr, "Unable to create connection mutex, error = %d\n", status);
    return status;
  }
  status = VLS_Mutex_Create(0, 0, &concurrency);
  if (status != 0) {
    std::fprintf(stderr, "Unable to create set concurrency mutex, error = %d\n", status);
    VLS_Mutex_Destroy(list);
    return status;
  }
  status = VLS_trace_init_data_mutex();
  if (status == 0 && pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) != 0)
    status = no_memory;
  if (status != 0) {
    std::fprintf(stderr, "Unable to create Trace data mutex, error = %d\n", status);
    VLS_Mutex_Destroy(concurrency);
    VLS_Mutex_Destroy(list);
    return status;
  }
  VLS_Set_concurrency_mutex = concurrency;
  list_mutex.store(list);
  set_up.store(true, std::memory_order_release);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_connection_list_add(VL_CONNECTION *connection)
{
  ListLock lock;
  if (lock.status() != 0)
    return lock.status();
  auto *node = new (std::nothrow) Node{connection, list_head.load()};
  if (node == nullptr)
    return no_memory;
  list_head.store(node);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_connection_list_remove(VL_CONNECTION *connection)
{
  if (list_mutex.load() == nullptr)
    return 0;
  ListLock lock;
  if (lock.status() != 0)
    return lock.status();
  Node *previous = nullptr;
  for (Node *node = list_head.load(); node != nullptr; previous = node, node = node->next) {
    if (node->connection != connection)
      continue;
    if (previous == nullptr)
      list_head.store(node->next);
    else
      previous->next = node->next;
    delete node;
    break;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_any_connections(void)
{
  if (list_head.load() != nullptr)
    return 0;
  if (list_mutex.load() == nullptr)
    return not_started;
  ListLock lock;
  if (lock.status() != 0)
    return lock.status();
  return list_head.load() != nullptr ? 0 : not_started;
}

extern "C" VL_CONNECTION *VLS_get_connection_by_chanl(const CHANLSYS *channel)
{
  if (channel == nullptr || list_head.load() == nullptr)
    return nullptr;
  ListLock lock;
  if (lock.status() != 0)
    return nullptr;
  for (Node *node = list_head.load(); node != nullptr; node = node->next)
    if (node->connection->channel == channel)
      return node->connection;
  return nullptr;
}

extern "C" VL_ERROR_CODE VLS_connection_get_chanlsys(VL_CONNECTION *connection, CHANLSYS **channel)
{
  if (connection == nullptr)
    return -1;
  if (channel == nullptr)
    return invalid_pointer;
  *channel = connection->channel;
  return 0;
}

extern "C" void VLS_connections_free_all(void)
{
  ListLock lock;
  if (lock.status() != 0)
    return;
  Node *node = list_head.exchange(nullptr);
  while (node != nullptr) {
    Node *next = node->next;
    VLS_connection_destroy(node->connection);
    delete node;
    node = next;
  }
}

extern "C" VL_ERROR_CODE VLS_connection_make(int32_t check, int32_t seed, VL_CONNECTION **cell)
{
  if (cell == nullptr)
    return invalid_pointer;
  *cell = nullptr;
  if (check != VLS_connection_check_word(seed, cell))
    return -1;
  auto *connection = static_cast<VL_CONNECTION *>(std::calloc(1, sizeof(VL_CONNECTION)));
  if (connection == nullptr)
    return no_memory;
  VLS_connection_init(connection);
  VL_ERROR_CODE status = VLS_connection_once_init();
  if (status == 0)
    status = VLS_connection_list_add(connection);
  if (status != 0) {
    VLS_connection_destroy(connection);
    return status;
  }
  *cell = connection;
  return 0;
}
