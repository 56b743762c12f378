// Connections that a worker makes for the server-side plug-ins it hosts:
// an in-memory channel that the worker joins to its own end.
#include "vlm_channel_values.h"
#include "vlm_direct_connect.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;

VL_ERROR_CODE make(VL_CONNECTION *connection, const VL_RELEASE *release, int32_t max_blob_size)
{
  connection->server_pid = getpid();
  connection->use_xdr = 0;
  connection->channel = CH_create(CH_KIND_MEMORY, 0, nullptr, nullptr);
  if (connection->channel == nullptr)
    return no_memory;
  connection->release.major = release->major;
  connection->release.minor = release->minor;
  connection->release.bug = release->bug;
  connection->release.release = release->release;
  connection->max_blob_size = max_blob_size;
  CH_set_release(connection->channel, release->release);
  CH_set_client_or_server(connection->channel, 1);
  if (const VL_ERROR_CODE status = VLS_connection_once_init(); status != 0)
    return status;
  return VLS_connection_list_add(connection);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_ssa_connection_create(VL_CONNECTION **handle, VL_ERROR *error,
                                                   const VL_RELEASE *release, int32_t max_blob_size)
{
  if (error == nullptr)
    return invalid_pointer;
  std::memset(error, 0, sizeof *error);
  if (handle == nullptr || release == nullptr) {
    error->vlm_error = invalid_pointer;
    return invalid_pointer;
  }
  auto *connection = static_cast<VL_CONNECTION *>(std::calloc(1, sizeof(VL_CONNECTION)));
  *handle = connection;
  if (connection == nullptr) {
    error->vlm_error = no_memory;
    return no_memory;
  }
  VLS_connection_init(connection);
  const VL_ERROR_CODE status = make(connection, release, max_blob_size);
  if (status != 0) {
    VLS_connection_destroy(connection);
    *handle = nullptr;
    error->vlm_error = status;
  }
  return status;
}
