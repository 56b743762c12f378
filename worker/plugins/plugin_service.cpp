// The service thread of a plug-in's in-process connection.
#include "plugins/plugin_service.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <future>

#include "main/svr_loop.h"
#include "streams/server_stream.h"
#include "vlm_connection.h"
#include "vlm_dbms.h"
#include "vlm_direct_connect.h"

namespace
{

constexpr VL_ERROR_CODE no_memory = -12;

struct ServiceStart {
  Server_Connection *service;
  Server_Connection *parent;
  CHANLSYS *plugin_channel;
  std::promise<void> serving;
};

// A copy of the parent that shares its instance, caches and catalogue,
// with a channel, streams, a buffer pool, errors, id bitmaps and application
// ids of its own.
Server_Connection *service_record(const SV_PLUGIN *plugin)
{
  auto *service = static_cast<Server_Connection *>(std::malloc(sizeof(Server_Connection)));
  if (service == nullptr)
    return nullptr;
  const Server_Connection *parent = plugin->ssa_parent;
  *service = *parent;
  service->channel = plugin->ssa_channel;
  service->wire_encoding = 0;
  service->stream_count = 0;
  service->next_stream_id = 1;
  service->streams = nullptr;
  service->buffer_pool = nullptr;
  service->peer_release = parent->server_release.release;
  service->error = VL_ERROR{};
  service->error_log = VLS_ERROR_LOG{};
  service->bitmaps = nullptr;
  service->bitmap_count = 0;
  service->bitmap_scratch = nullptr;
  service->bitmap_scratch_size = 0;
  service->application_ids = nullptr;
  service->application_id_count = 0;
  service->next = nullptr;
  return service;
}

void serve(Server_Connection *service, Server_Connection *parent)
{
  for (;;) {
    int32_t code = 0;
    if (SV_get_command(service, &code) != 0)
      return;
    if (code < 0 || code >= SV_COMMAND_COUNT) {
      VLS_print_vlmerr(&parent->error_log, 0,
                       "Unrecognized command code %d!  Probable client-server mismatch.\n", code);
      return;
    }
    if (parent->pinfo && parent->sm_server) {
      parent->pinfo->opcount++;
      SM_pinfo_update(parent->sm_server, parent->pinfo);
    }
    // Shutdown ends the thread only: nothing of the parent is closed.
    if (code != SV_COMMAND_SHUTDOWN) {
      service->command = code;
      com_func[code](service);
      CH_flush(service->channel);
    }
    std::fflush(stderr);
    std::fflush(stdout);
    if (code == SV_COMMAND_SHUTDOWN)
      return;
  }
}

void *ssa_service_thread(void *argument)
{
  auto *start = static_cast<ServiceStart *>(argument);
  Server_Connection *service = start->service;
  Server_Connection *parent = start->parent;
  // The link is made here: the plug-in's calls give up once this thread ends.
  CH_CMEM_readjust_chanlsys(service->channel, start->plugin_channel);
  start->serving.set_value();
  if (const VL_ERROR_CODE status = DB_initialize_new_thread(); status != 0) {
    VLS_print_vlmerr(&parent->error_log, 0, "Failed to initialize new SSA thread (%d).\n", status);
    return nullptr;
  }
  serve(service, parent);
  return nullptr;
}

} // namespace

extern "C" void SV_service_record_free(Server_Connection *service)
{
  if (service == nullptr)
    return;
  // Streams the plug-in opened on its own connection and left open, and
  // their buffers.
  free_server_streams(service);
  std::free(service->application_ids);
  std::free(service);
}

extern "C" VL_ERROR_CODE start_ssa_service_thread(SV_PLUGIN *plugin, CHANLSYS *plugin_channel)
{
  Server_Connection *service = service_record(plugin);
  if (service == nullptr)
    return -1;
  ServiceStart start{service, plugin->ssa_parent, plugin_channel, {}};
  std::future<void> serving = start.serving.get_future();
  pthread_t thread;
  if (pthread_create(&thread, nullptr, ssa_service_thread, &start) != 0) {
    SV_service_record_free(service);
    return -1;
  }
  serving.wait();
  plugin->ssa_service = service;
  // Freeing the plug-in's connection sends the shutdown and joins the thread.
  plugin->ssa_connection->server_thread = thread;
  plugin->ssa_connection->server_thread_joinable = 1;
  return 0;
}

extern "C" VL_ERROR_CODE ssa_connect_plugin(Server_Connection *conn, SV_PLUGIN *plugin,
                                            VL_ERROR *error)
{
  VL_CONNECTION *connection = nullptr;
  const VL_ERROR_CODE made =
      VLS_ssa_connection_create(&connection, error, &conn->server_release, conn->max_blob_size);
  if (made != 0)
    return made;
  plugin->ssa_connection = connection;
  CHANLSYS *plugin_channel = nullptr;
  VLS_connection_get_chanlsys(connection, &plugin_channel);
  CHANLSYS *own = CH_create(CH_KIND_MEMORY, 0, nullptr, &conn->error_log);
  if (own == nullptr)
    return no_memory;
  CH_set_release(own, conn->server_release.release);
  CH_set_client_or_server(own, 0);
  plugin->ssa_channel = own;
  plugin->ssa_parent = conn;
  return start_ssa_service_thread(plugin, plugin_channel);
}
