// Freeing a connection: telling the worker to shut down, taking the
// record off the list and releasing everything it owns.
#include "vlm_connection_api.h"
#include "vlm_request.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

void free_strings(char **array, int32_t count)
{
  if (array == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(array[i]);
  std::free(array);
}

void free_terminated_strings(char **array)
{
  if (array == nullptr)
    return;
  for (char **entry = array; *entry != nullptr; ++entry)
    std::free(*entry);
  std::free(array);
}

} // namespace

extern "C" void VLS_connection_destroy(VL_CONNECTION *connection)
{
  if (connection == nullptr || std::memcmp(connection->tag, "Yow", sizeof connection->tag) != 0)
    return;
  std::memcpy(connection->tag, "!!!", sizeof connection->tag);
  VLS_destroy_streams(connection->streams);
  VLS_pool_buffer_free_all(connection); // buffers kept after their streams went
  CH_destroy(connection->channel);
  connection->channel = nullptr;
  if (connection->socket != 0) {
    shutdown(connection->socket, SHUT_RDWR);
    close(connection->socket);
    connection->socket = 0;
  }
  if (connection->thread_lock != nullptr)
    VLS_ThreadLock_Destroy(connection->thread_lock);
  if (connection->mutex != nullptr)
    VLS_Mutex_Destroy(connection->mutex);

  VL_layer_free_info_list(connection->num_layers, connection->layers);
  free_strings(connection->sql_functions, connection->num_sql_functions);
  free_strings(connection->keywords, connection->num_keywords);
  free_strings(connection->options, connection->num_options);
  free_terminated_strings(connection->shape_attr_names);
  explicit_bzero(connection->password, sizeof connection->password);
  std::free(connection);
}

extern "C" void VL_connection_free_API(VL_CONNECTION *handle)
{
  if (VLS_connection_ok(handle) != 0)
    return;
  const pthread_t worker_thread = handle->server_thread;
  const bool join_worker = handle->server_thread_joinable == 1;
  if (handle->channel != nullptr)
    VLS_flush_all_streams(handle, 0, 1); // what the worker says changes nothing now
  if (handle->channel != nullptr && VLS_srvr_command(handle->channel, Shutdown) == 0)
    CH_flush(handle->channel); // nothing is read back; a failure changes nothing
  VLS_connection_list_remove(handle);
  VLS_concurrency_unlock(handle);
  VLS_connection_destroy(handle);
  if (join_worker)
    pthread_join(worker_thread, nullptr);
}
