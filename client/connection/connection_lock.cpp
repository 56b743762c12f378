// The handle check and lock every request takes, and changing a
// connection's concurrency policy.
#include "vlm_connection.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE not_started = -5;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE bad_handle = -92;
constexpr VL_ERROR_CODE locked_to_other_thread = -110;
constexpr VL_ERROR_CODE used_by_other_thread = -111;

void destroy_policy_lock(VL_CONNECTION *connection)
{
  if (connection->thread_lock != nullptr)
    VLS_ThreadLock_Destroy(connection->thread_lock);
  if (connection->mutex != nullptr)
    VLS_Mutex_Destroy(connection->mutex);
  connection->thread_lock = nullptr;
  connection->mutex = nullptr;
  connection->concurrency = VL_UNPROTECTED_POLICY;
}

// Policy 1: the owner thread passes, another living thread is refused. A
// connection whose owner has ended (or that has no owner) is unprotected
// from then on. Tested under the set-concurrency mutex, so that no thread
// reads the owner lock while another releases it.
VL_ERROR_CODE test_owner_thread(VL_CONNECTION *connection)
{
  if (const VL_ERROR_CODE status = VLS_Mutex_Lock(VLS_Set_concurrency_mutex); status != 0)
    return status;
  if (connection->concurrency != VL_ONE_THREAD_POLICY) { // changed meanwhile
    VLS_Mutex_UnLock(VLS_Set_concurrency_mutex);
    return VLS_concurrency_lock(connection);
  }
  const int32_t owner = VLS_ThreadLock_Test(connection->thread_lock);
  if (owner < 0)
    destroy_policy_lock(connection);
  VLS_Mutex_UnLock(VLS_Set_concurrency_mutex);
  return owner == 1 ? locked_to_other_thread : 0;
}

// Policies 2 and 3 let the holding thread in again, counting its holds.
VL_ERROR_CODE create_policy_lock(VL_CONNECTION *connection, VL_CONCURRENCY_POLICY policy)
{
  switch (policy) {
  case VL_ONE_THREAD_POLICY:
    return VLS_ThreadLock_Create(&connection->thread_lock);
  case VL_TRYLOCK_POLICY:
    return VLS_Mutex_Create(VLS_MUTEX_TRYLOCK | VLS_MUTEX_RECURSIVE, 0, &connection->mutex);
  case VL_LOCK_POLICY:
    return VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &connection->mutex);
  default:
    return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_concurrency_lock(VL_CONNECTION *connection)
{
  switch (connection->concurrency) {
  case VL_ONE_THREAD_POLICY:
    return test_owner_thread(connection);
  case VL_TRYLOCK_POLICY: {
    const VL_ERROR_CODE status = VLS_Mutex_TryLock(connection->mutex);
    return status == VLS_MUTEX_BUSY ? used_by_other_thread : status;
  }
  case VL_LOCK_POLICY:
    return VLS_Mutex_Lock(connection->mutex);
  default:
    return 0;
  }
}

extern "C" void VLS_concurrency_unlock(VL_CONNECTION *connection)
{
  if (connection->concurrency == VL_TRYLOCK_POLICY || connection->concurrency == VL_LOCK_POLICY)
    VLS_Mutex_UnLock(connection->mutex);
}

extern "C" VL_ERROR_CODE VLS_connection_ok(VL_CONNECTION *connection)
{
  if (connection == nullptr)
    return bad_handle;
  if (VLS_any_connections() == not_started)
    return not_started;
  if (std::memcmp(connection->tag, "Yow", sizeof connection->tag) != 0)
    return bad_handle;
  return VLS_concurrency_lock(connection);
}

extern "C" VL_ERROR_CODE VL_connection_set_concurrency_API(VL_CONNECTION *handle,
                                                           VL_CONCURRENCY_POLICY policy)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (policy < VL_UNPROTECTED_POLICY || policy > VL_LOCK_POLICY)
    return VLS_connection_return(handle, invalid_value, 1);
  if (policy == handle->concurrency)
    return VLS_connection_return(handle, 0, 1);
  if (const VL_ERROR_CODE status = VLS_Mutex_Lock(VLS_Set_concurrency_mutex); status != 0)
    return VLS_connection_return(handle, status, 1);
  VLS_concurrency_unlock(handle);
  destroy_policy_lock(handle);
  const VL_ERROR_CODE created = create_policy_lock(handle, policy);
  if (created == 0)
    handle->concurrency = policy;
  VLS_Mutex_UnLock(VLS_Set_concurrency_mutex);
  return created;
}
