// The worker's list of databases, the names a connection keeps from it,
// and making a database current.
#include "connection/database/database_names.h"
#include "vlm_channel_values.h"
#include "vlm_database_api.h"
#include "vlm_dbms_names.h"
#include "vlm_layerinfo.h"
#include "vlm_request.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE out_of_memory = -13;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE no_memory = -999;
constexpr int32_t sqlserver_keeps_last_but_one = 90000;

void copy_name(char *target, const char *name)
{
  std::strncpy(target, name == nullptr ? "" : name, VL_CONNECTION_DATABASE_SIZE - 1);
  target[VL_CONNECTION_DATABASE_SIZE - 1] = '\0';
}

// The three names, taken from a fresh list when none are known.
void keep_names(VL_CONNECTION *connection, int32_t dbms, int32_t count, char **names)
{
  if (connection->database[0] != '\0')
    return;
  copy_name(connection->admin_database, names[count - 1]);
  copy_name(connection->database, names[0]);
  const int32_t fallback = dbms == VLS_DBMS_SQLSERVER ? count - 2 : count - 1;
  copy_name(connection->default_database, names[count == 1 ? 0 : fallback]);
}

} // namespace

VL_ERROR_CODE database::read_list(VL_CONNECTION *connection, int32_t dbms, int32_t *count,
                                  char ***names)
{
  if (count == nullptr || names == nullptr)
    return null_pointer;
  *count = 0;
  *names = nullptr;
  CHANLSYS *channel = connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, DatabaseList); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  int32_t listed = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  if (CH_read_long(channel, &listed) != 0)
    return network_error;
  if (listed <= 0)
    return 0;
  // The names are gathered as they come, so the peer's count alone does
  // not decide the memory taken.
  std::vector<char *> got;
  got.reserve(static_cast<size_t>(std::min(listed, 256)));
  auto drop = [&got] {
    for (char *name : got)
      std::free(name);
  };
  for (int32_t i = 0; i < listed; ++i) {
    char *name = nullptr;
    if (const VL_ERROR_CODE read = CH_read_dynamic_string(channel, &name); read != 0) {
      drop();
      return read == no_memory ? out_of_memory : read;
    }
    got.push_back(name);
  }
  auto *list = static_cast<char **>(std::calloc(got.size(), sizeof(char *)));
  if (list == nullptr) {
    drop();
    return out_of_memory;
  }
  std::copy(got.begin(), got.end(), list);
  keep_names(connection, dbms, listed, list);
  *count = listed;
  *names = list;
  return 0;
}

extern "C" VL_ERROR_CODE VL_database_list_API(VL_CONNECTION *handle, int32_t *num_databases,
                                              char ***databases)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  const int32_t dbms = VLS_dbms_id_of_release(&handle->release);
  const VL_ERROR_CODE status = database::read_list(handle, dbms, num_databases, databases);
  if (status == 0 && *num_databases > 1) {
    char **names = *databases;
    int32_t &count = *num_databases;
    if (dbms == VLS_DBMS_SQLSERVER && handle->release.release > sqlserver_keeps_last_but_one) {
      std::free(names[count - 2]);
      names[count - 2] = names[count - 1];
      names[--count] = nullptr;
    }
    if (count > 1 && names[0] != nullptr && names[count - 1] != nullptr &&
        std::strcmp(names[0], names[count - 1]) == 0) {
      std::free(names[count - 1]);
      names[--count] = nullptr;
    }
  }
  return VLS_connection_return(handle, status, 1);
}

extern "C" void VL_database_free_list_API(int32_t num_databases, char **databases)
{
  if (num_databases < 1 || databases == nullptr)
    return;
  for (int32_t i = 0; i < num_databases; ++i)
    std::free(databases[i]);
  std::free(databases);
}

extern "C" VL_ERROR_CODE VL_database_use_API(VL_CONNECTION *handle, const char *database)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (database == nullptr)
    return VLS_connection_return(handle, null_pointer, 1);
  CHANLSYS *channel = handle->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, DatabaseUse); status != 0)
    return VLS_connection_return(handle, status, 1);
  VL_ERROR_CODE status = 0;
  if (CH_write_string(channel, database) != 0 || CH_read_long(channel, &status) != 0)
    return VLS_connection_return(handle, network_error, 1);
  // The layers and names belonged to the database that was current.
  VL_layer_free_info_list(handle->num_layers, handle->layers);
  handle->layers = nullptr;
  handle->num_layers = 0;
  handle->layer_list_state = 0;
  handle->database[0] = '\0';
  return VLS_connection_return(handle, status, 1);
}
