// The instance's users, statistics, locks and variables as the listener
// lists them, and their frees.
#include "connection/instance/hub_exchange.h"
#include "connection/instance/instance_target.h"
#include "connection/record_list_block.h"
#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_objectlock_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_values.h"

#include <cstdlib>
#include <cstring>

using namespace instance_admin;

namespace
{

// Opens the exchange of a list and reads the count. 0 with *count above 0;
// 0 with *count 0 for an empty list or a negative count (the listener's
// status, in *status); otherwise the failure.
VL_ERROR_CODE open_list(HubExchange &exchange, const char *server, const char *instance,
                        int32_t code, bool handshake, int32_t *count, VL_ERROR_CODE *status)
{
  *count = 0;
  *status = 0;
  Target target;
  if (const VL_ERROR_CODE parsed = resolve(instance, false, &target); parsed != 0)
    return parsed;
  const VL_ERROR_CODE opened = handshake
                                   ? exchange.open_with_handshake(server, target.service, code)
                                   : exchange.open(server, target.service, code);
  if (opened != 0)
    return opened;
  int32_t announced = 0;
  if (XDR_read_long(exchange.stream(), &announced) != 0)
    return other_form;
  if (announced < 0)
    *status = announced;
  else
    *count = announced;
  return 0;
}

template <typename T>
VL_ERROR_CODE read_records(const char *server, const char *instance, int32_t code, bool handshake,
                           int (*read_one)(XDR *, T *), T **list, int32_t *count)
{
  if (server == nullptr || list == nullptr || count == nullptr)
    return invalid_pointer;
  *list = nullptr;
  *count = 0;
  HubExchange exchange;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE opened =
          open_list(exchange, server, instance, code, handshake, &announced, &status);
      opened != 0 || announced == 0)
    return opened != 0 ? opened : status;
  auto *records = static_cast<T *>(std::calloc(static_cast<size_t>(announced), sizeof(T)));
  // Without room the records are still read, so that the whole answer is
  // taken.
  for (int32_t i = 0; i < announced; ++i) {
    T scratch{};
    if (read_one(exchange.stream(), records != nullptr ? &records[i] : &scratch) != 0) {
      std::free(records);
      return network_error;
    }
  }
  if (records == nullptr)
    return client_memory;
  *list = records;
  *count = announced;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_instance_get_users_API(const char *server, const char *instance,
                                                   VL_INSTANCE_USER **user_list_addr,
                                                   int32_t *user_count_addr)
{
  return read_records(server, instance, VLS_HUB_USERS, true, XDR_read_vl_instance_user,
                      user_list_addr, user_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_statistics_API(const char *server, const char *instance,
                                                        VL_INSTANCE_STATS **stats_list_addr,
                                                        int32_t *stats_count_addr)
{
  return read_records(server, instance, VLS_HUB_STATISTICS, false, XDR_read_vl_instance_stats,
                      stats_list_addr, stats_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_locks_API(const char *server, const char *instance,
                                                   VL_INSTANCE_LOCK **lock_list_addr,
                                                   int32_t *lock_count_addr)
{
  return read_records(server, instance, VLS_HUB_LOCKS, false, XDR_read_vl_instance_lock,
                      lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_state_locks_API(const char *server, const char *instance,
                                                         VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                                         int32_t *lock_count_addr)
{
  return read_records(server, instance, VLS_HUB_STATE_LOCKS, false, XDR_read_vl_instance_state_lock,
                      lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_table_locks_API(const char *server, const char *instance,
                                                         VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                                         int32_t *lock_count_addr)
{
  return read_records(server, instance, VLS_HUB_TABLE_LOCKS, false, XDR_read_vl_instance_table_lock,
                      lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE
VL_instance_get_version_locks_API(const char *server, const char *instance,
                                  VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                  int32_t *lock_count_addr)
{
  return read_records(server, instance, VLS_HUB_VERSION_LOCKS, false,
                      XDR_read_vl_instance_version_lock, lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_variables_API(const char *server, const char *instance,
                                                       char ***variables, int32_t *var_count_addr)
{
  if (server == nullptr || variables == nullptr || var_count_addr == nullptr)
    return invalid_pointer;
  *variables = nullptr;
  *var_count_addr = 0;
  HubExchange exchange;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE opened =
          open_list(exchange, server, instance, VLS_HUB_VARIABLES, true, &announced, &status);
      opened != 0 || announced == 0)
    return opened != 0 ? opened : status;
  auto **strings =
      static_cast<char **>(std::calloc(static_cast<size_t>(announced) + 1, sizeof(char *)));
  for (int32_t i = 0; i < announced; ++i) {
    char *scratch = nullptr;
    char **cell = strings != nullptr ? &strings[i] : &scratch;
    if (XDR_read_dynamic_string(exchange.stream(), cell) != 0) {
      VL_instance_free_variables_API(strings, i);
      return network_error;
    }
    std::free(scratch);
  }
  if (strings == nullptr)
    return client_memory;
  *variables = strings;
  *var_count_addr = announced;
  return 0;
}

extern "C" VL_ERROR_CODE VL_instance_get_objectlocks_API(const char *server, const char *instance,
                                                         VL_OBJECTLOCKINFO ***lock_list_addr,
                                                         int32_t *lock_count_addr)
{
  if (server == nullptr || lock_list_addr == nullptr || lock_count_addr == nullptr)
    return invalid_pointer;
  *lock_list_addr = nullptr;
  *lock_count_addr = 0;
  HubExchange exchange;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE opened =
          open_list(exchange, server, instance, VLS_HUB_OBJECT_LOCKS, false, &announced, &status);
      opened != 0 || announced == 0)
    return opened != 0 ? opened : status;
  VL_OBJECTLOCKINFO **block =
      record_list::allocate<VL_OBJECTLOCKINFO>(announced, VLS_initialize_objectlockinfo);
  if (block == nullptr)
    return client_memory;
  int32_t received = announced;
  const int read = XDR_read_object_lock_list(exchange.stream(), &received,
                                             record_list::records(block, announced));
  if (read != 0 || received != announced) {
    record_list::release(block, announced);
    return read == -999 ? client_memory : network_error;
  }
  for (int32_t i = 0; i < announced; ++i)
    std::memcpy(block[i]->tag, "ObL", 4);
  *lock_list_addr = block;
  *lock_count_addr = announced;
  return 0;
}

extern "C" void VL_instance_free_users_API(VL_INSTANCE_USER *user_list, int32_t user_count)
{
  if (user_count >= 0)
    std::free(user_list);
}

extern "C" void VL_instance_free_statistics_API(VL_INSTANCE_STATS *stats_list, int32_t stats_count)
{
  if (stats_count >= 0)
    std::free(stats_list);
}

extern "C" void VL_instance_free_locks_API(VL_INSTANCE_LOCK *lock_list, int32_t lock_count)
{
  if (lock_count >= 0)
    std::free(lock_list);
}

extern "C" void VL_instance_free_state_locks_API(VL_INSTANCE_STATE_LOCK *lock_list,
                                                 int32_t lock_count)
{
  if (lock_count >= 0)
    std::free(lock_list);
}

extern "C" void VL_instance_free_table_locks_API(VL_INSTANCE_TABLE_LOCK *lock_list,
                                                 int32_t lock_count)
{
  if (lock_count >= 0)
    std::free(lock_list);
}

extern "C" void VL_instance_free_version_locks_API(VL_INSTANCE_VERSION_LOCK *lock_list,
                                                   int32_t lock_count)
{
  if (lock_count >= 0)
    std::free(lock_list);
}

extern "C" void VL_instance_free_variables_API(char **variables, int32_t var_count)
{
  if (variables == nullptr || var_count < 0)
    return;
  for (int32_t i = 0; i < var_count && variables[i] != nullptr; ++i)
    std::free(variables[i]);
  std::free(variables);
}
