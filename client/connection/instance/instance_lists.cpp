// The instance's users, statistics, locks and variables as the listener
// lists them, and their frees.
#include "connection/instance/hub_exchange.h"
#include "connection/instance/instance_target.h"
#include "connection/instance/listener_answers.h"
#include "connection/record_list_block.h"
#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_objectlock_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace instance_admin;

namespace instance_admin
{

VL_ERROR_CODE read_count(XDR *stream, int32_t *count, VL_ERROR_CODE *status)
{
  *count = 0;
  *status = 0;
  int32_t announced = 0;
  if (XDR_read_long(stream, &announced) != 0)
    return other_form;
  if (announced < 0)
    *status = announced;
  else
    *count = announced;
  return 0;
}

namespace
{

// Frees the first `count` strings, whatever they hold, and the array.
void free_strings(char **strings, int32_t count)
{
  for (int32_t i = 0; strings != nullptr && i < count; ++i)
    std::free(strings[i]);
  std::free(strings);
}

} // namespace

VL_ERROR_CODE read_variables(XDR *stream, char ***variables, int32_t *count)
{
  *variables = nullptr;
  *count = 0;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE read = read_count(stream, &announced, &status);
      read != 0 || announced == 0)
    return read != 0 ? read : status;
  // The array grows with the strings that came and always ends in NULL.
  char **strings = nullptr;
  int32_t room = 0;
  bool held = true;
  for (int32_t i = 0; i < announced; ++i) {
    if (held && i == room) {
      const int32_t next = grown_room(room, announced);
      auto **grown = static_cast<char **>(
          std::realloc(strings, (static_cast<size_t>(next) + 1) * sizeof(char *)));
      if (grown == nullptr) {
        free_strings(strings, i);
        strings = nullptr;
        held = false;
      } else {
        strings = grown;
        std::fill(strings + room, strings + next + 1, nullptr);
        room = next;
      }
    }
    char *scratch = nullptr;
    char **cell = held ? &strings[i] : &scratch;
    if (XDR_read_dynamic_string(stream, cell) != 0) {
      free_strings(strings, held ? i + 1 : 0);
      return network_error;
    }
    std::free(scratch);
    // A NULL string is held as an empty one: the free of the list stops at
    // the first NULL and would leave the strings after it.
    if (held && strings[i] == nullptr &&
        (strings[i] = static_cast<char *>(std::calloc(1, 1))) == nullptr) {
      free_strings(strings, i);
      strings = nullptr;
      held = false;
    }
  }
  if (!held)
    return client_memory;
  *variables = strings;
  *count = announced;
  return 0;
}

VL_ERROR_CODE read_object_locks(XDR *stream, VL_OBJECTLOCKINFO ***list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE read = read_count(stream, &announced, &status);
      read != 0 || announced == 0)
    return read != 0 ? read : status;
  if (announced > XDR_MAX_LOCK_LIST)
    return network_error;
  VL_OBJECTLOCKINFO **block =
      record_list::allocate<VL_OBJECTLOCKINFO>(announced, VLS_initialize_objectlockinfo);
  if (block == nullptr)
    return client_memory;
  int32_t received = announced;
  const int read =
      XDR_read_object_lock_list(stream, &received, record_list::records(block, announced));
  if (read != 0 || received != announced) {
    record_list::release(block, announced);
    return read == -999 ? client_memory : network_error;
  }
  for (int32_t i = 0; i < announced; ++i)
    std::memcpy(block[i]->tag, "ObL", 4);
  *list = block;
  *count = announced;
  return 0;
}

} // namespace instance_admin

namespace
{

// Opens the exchange of a list command; 0 or the failure.
VL_ERROR_CODE open_list(HubExchange &exchange, const char *server, const char *instance,
                        int32_t code, bool handshake)
{
  Target target;
  if (const VL_ERROR_CODE parsed = resolve(instance, false, &target); parsed != 0)
    return parsed;
  return handshake ? exchange.open_with_handshake(server, target.service, code)
                   : exchange.open(server, target.service, code);
}

template <typename List, typename Read>
VL_ERROR_CODE list_command(const char *server, const char *instance, int32_t code, bool handshake,
                           Read read, List *list, int32_t *count)
{
  if (server == nullptr || list == nullptr || count == nullptr)
    return invalid_pointer;
  *list = nullptr;
  *count = 0;
  HubExchange exchange;
  if (const VL_ERROR_CODE opened = open_list(exchange, server, instance, code, handshake);
      opened != 0)
    return opened;
  return read(exchange.stream(), list, count);
}

template <typename T>
VL_ERROR_CODE read_records(const char *server, const char *instance, int32_t code, bool handshake,
                           int (*read_one)(XDR *, T *), T **list, int32_t *count)
{
  return list_command(
      server, instance, code, handshake,
      [read_one](XDR *stream, T **records, int32_t *received) {
        return read_record_list(stream, read_one, records, received);
      },
      list, count);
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
  return list_command(server, instance, VLS_HUB_VARIABLES, true, read_variables, variables,
                      var_count_addr);
}

extern "C" VL_ERROR_CODE VL_instance_get_objectlocks_API(const char *server, const char *instance,
                                                         VL_OBJECTLOCKINFO ***lock_list_addr,
                                                         int32_t *lock_count_addr)
{
  return list_command(server, instance, VLS_HUB_OBJECT_LOCKS, false, read_object_locks,
                      lock_list_addr, lock_count_addr);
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
