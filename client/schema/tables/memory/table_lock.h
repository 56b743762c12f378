// The concurrency policies the point table and the shape table share:
// the lock taken at the start of every operation, its release, and the
// change of policy.
#ifndef VLM_SCHEMA_TABLES_MEMORY_TABLE_LOCK_H
#define VLM_SCHEMA_TABLES_MEMORY_TABLE_LOCK_H

#include "vlm_connection.h"
#include "vlm_mutex.h"

#include <cstdint>

namespace vls::memory_tables
{

// The statuses a table reports when another thread holds it.
struct LockRefusals {
  int32_t other_thread; // policy 1
  int32_t busy;         // policy 2
};

// Destroys the lock object of the table's policy.
template <typename Table> void destroy_lock(Table *table)
{
  if (table->thread_lock != nullptr)
    VLS_ThreadLock_Destroy(table->thread_lock);
  if (table->mutex != nullptr)
    VLS_Mutex_Destroy(table->mutex);
  table->thread_lock = nullptr;
  table->mutex = nullptr;
}

// Takes the table under its policy: 0 or the refusal. The owner of policy
// 1 is asked whether it still runs (never probed by a thread id that may
// have been reused); a table whose owner has ended drops to policy 0.
template <typename Table> int32_t lock_table(Table *table, const LockRefusals &refusals)
{
  switch (table->concurrency) {
  case 1: {
    const int32_t owner = VLS_ThreadLock_Test(table->thread_lock);
    if (owner == 0)
      return 0;
    if (owner == 1)
      return refusals.other_thread;
    destroy_lock(table);
    table->concurrency = 0;
    return 0;
  }
  case 2: {
    const int32_t status = VLS_Mutex_TryLock(table->mutex);
    return status == VLS_MUTEX_BUSY ? refusals.busy : status;
  }
  case 3:
    return VLS_Mutex_Lock(table->mutex);
  default:
    return 0;
  }
}

template <typename Table> void unlock_table(Table *table)
{
  if (table->concurrency == 2 || table->concurrency == 3)
    VLS_Mutex_UnLock(table->mutex);
}

// Releases the table on every return of a scope after a successful lock.
template <typename Table> class TableGuard
{
public:
  explicit TableGuard(Table *table) : table_(table) {}
  ~TableGuard()
  {
    if (table_ != nullptr)
      unlock_table(table_);
  }
  void release()
  {
    if (table_ != nullptr)
      unlock_table(table_);
    table_ = nullptr;
  }
  TableGuard(const TableGuard &) = delete;
  TableGuard &operator=(const TableGuard &) = delete;

private:
  Table *table_;
};

// A new policy for a table that the caller has locked; the lock is
// released here. A table whose new lock object cannot be made stays
// usable under policy 0, and that status is returned.
template <typename Table> int32_t change_policy(Table *table, int32_t policy)
{
  if (policy < 0 || policy > 3) {
    unlock_table(table);
    return -66;
  }
  if (policy == table->concurrency) {
    unlock_table(table);
    return 0;
  }
  if (VLS_Mutex_Lock(VLS_Set_concurrency_mutex) == -1) {
    unlock_table(table);
    return -1;
  }
  unlock_table(table);
  destroy_lock(table);
  table->concurrency = 0;
  int32_t status = 0;
  if (policy == 1)
    status = VLS_ThreadLock_Create(&table->thread_lock);
  else if (policy == 2)
    status = VLS_Mutex_Create(VLS_MUTEX_TRYLOCK | VLS_MUTEX_RECURSIVE, 0, &table->mutex);
  else if (policy == 3)
    status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &table->mutex);
  VLS_Mutex_UnLock(VLS_Set_concurrency_mutex);
  if (status == 0)
    table->concurrency = policy;
  return status;
}

} // namespace vls::memory_tables

#endif
