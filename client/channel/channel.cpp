// The channel record: creation with its transport and intercept log,
// destruction, and the operations on the channel as a whole.
#include "vlm_channel.h"

#include "vlm_intercept.h"
#include "vlm_xdr_transport.h"

#include <cstdlib>
#include <sys/socket.h>

namespace
{

const char *kind_line(CH_KIND kind)
{
  switch (kind) {
  case CH_KIND_SOCKET:
    return "\tCommunication type SOCKET";
  case CH_KIND_XDR:
    return "\tCommunication type XDR";
  case CH_KIND_MEMORY:
    return "\tCommunication type COORDINATED MEMORY";
  case CH_KIND_SHARED:
    return "\tCommunication type SHARED MEMORY";
  default:
    return "\tCommunication type UNKNOWN";
  }
}

// Creates the transport of the channel's kind; false when it cannot.
bool create_transport(CHANLSYS *channel)
{
  switch (channel->kind) {
  case CH_KIND_SOCKET:
    channel->so_io =
        SO_create(&channel->descriptor, SO_SEND_SIZE, SO_RECEIVE_SIZE, channel->error_log);
    return channel->so_io != nullptr;
  case CH_KIND_XDR:
    channel->xdr_io =
        XDR_create(&channel->descriptor, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    return channel->xdr_io != nullptr;
  case CH_KIND_MEMORY:
    channel->cmem_io = CMEM_create(channel->error_log);
    return channel->cmem_io != nullptr;
  default: // shared memory is attached later; unknown kinds get nothing
    return true;
  }
}

void open_intercept(CHANLSYS *channel)
{
  char path[VLS_INTERCEPT_PATH_SIZE];
  if (INTERCEPT_open_io(&channel->intercept, &channel->intercept_flags, path, channel->error_log) !=
      0) {
    VLS_print_vlmerr(channel->error_log, 0,
                     "ERROR OPENING INTERCEPT FILE %s. ABORT INTERCEPTION !\n", path);
    channel->intercept = nullptr;
    channel->intercept_flags = 0;
    return;
  }
  if (channel->intercept == nullptr)
    return;
  INTERCEPT_putstr(channel->intercept, "Additional Information:", nullptr);
  INTERCEPT_putstr(channel->intercept, kind_line(channel->kind), nullptr);
  INTERCEPT_putstr(channel->intercept,
                   "--------------------------------------------------------------------------",
                   nullptr);
  INTERCEPT_putstr(channel->intercept, " ", nullptr);
}

// Frees the transport of the channel's kind, sending what it holds back.
void destroy_transport(CHANLSYS *channel)
{
  switch (channel->kind) {
  case CH_KIND_SOCKET:
    SO_destroy(channel->so_io);
    channel->so_io = nullptr;
    break;
  case CH_KIND_XDR:
    XDR_destroy(channel->xdr_io, 1);
    channel->xdr_io = nullptr;
    break;
  case CH_KIND_MEMORY:
    CMEM_destroy(channel->cmem_io);
    channel->cmem_io = nullptr;
    break;
  case CH_KIND_SHARED:
    if (channel->shm_io != nullptr)
      SHM_destroy(channel->shm_io);
    channel->shm_io = nullptr;
    break;
  default:
    break;
  }
}

} // namespace

extern "C" CHANLSYS *CH_create(CH_KIND kind, int32_t vlm30, const int *descriptor,
                               VLS_ERROR_LOG *error_log)
{
  if ((kind == CH_KIND_SOCKET || kind == CH_KIND_XDR) && descriptor == nullptr)
    return nullptr;
  auto *channel = static_cast<CHANLSYS *>(std::calloc(1, sizeof(CHANLSYS)));
  if (channel == nullptr)
    return nullptr;
  channel->kind = kind;
  channel->descriptor = descriptor != nullptr ? *descriptor : -1;
  channel->error_log = error_log;
  if (!create_transport(channel)) {
    std::free(channel);
    return nullptr;
  }
  channel->vlm30 = vlm30;
  channel->release = 0;
  channel->client_or_server = 1;
  open_intercept(channel);
  return channel;
}

extern "C" void CH_destroy(CHANLSYS *channel)
{
  if (channel == nullptr)
    return;
  destroy_transport(channel);
  INTERCEPT_close_io(&channel->intercept);
  std::free(channel);
}

extern "C" void CH_break(CHANLSYS *channel)
{
  if (channel == nullptr)
    return;
  if (channel->kind == CH_KIND_SOCKET || channel->kind == CH_KIND_XDR)
    shutdown(channel->descriptor, SHUT_RDWR);
  destroy_transport(channel);
  channel->kind = CH_KIND_BROKEN;
}

extern "C" void CH_CMEM_readjust_chanlsys(CHANLSYS *served, CHANLSYS *other)
{
  if (served == nullptr || other == nullptr || served->cmem_io == nullptr ||
      other->cmem_io == nullptr)
    return;
  CMEM_readjust_chanlsys(served->cmem_io, other->cmem_io);
}

extern "C" int CH_reset_shared_chanl_io(SHM_IO *io, CHANLSYS *channel, int32_t)
{
  if (io == nullptr || channel == nullptr)
    return -1;
  channel->shm_io = io;
  return SHM_alloc_process_handle() == 0 ? 0 : -1;
}

extern "C" int CH_flush(CHANLSYS *channel)
{
  switch (channel->kind) {
  case CH_KIND_SOCKET:
    return SO_flush(channel->so_io);
  case CH_KIND_XDR:
    return XDR_flush(channel->xdr_io);
  case CH_KIND_MEMORY:
    return CMEM_flush(channel->cmem_io);
  case CH_KIND_SHARED:
    return 0;
  default:
    return -1;
  }
}

extern "C" int CH_data_waiting(CHANLSYS *channel)
{
  switch (channel->kind) {
  case CH_KIND_SOCKET:
    return SO_data_waiting(channel->so_io);
  case CH_KIND_XDR:
    return XDR_data_waiting(channel->xdr_io);
  case CH_KIND_MEMORY:
    return CMEM_data_waiting(channel->cmem_io);
  case CH_KIND_SHARED:
    return SHM_data_waiting(channel->shm_io); // 0 while no transport is attached
  default:
    return -1;
  }
}

extern "C" void CH_set_release(CHANLSYS *channel, int32_t release)
{
  channel->release = release;
}

extern "C" int CH_get_release(const CHANLSYS *channel, int32_t *release)
{
  if (release != nullptr)
    *release = channel->release;
  return 0;
}

extern "C" void CH_set_client_or_server(CHANLSYS *channel, int32_t flag)
{
  channel->client_or_server = flag;
}

extern "C" int CH_get_client_or_server(const CHANLSYS *channel, int32_t *flag)
{
  if (flag != nullptr)
    *flag = channel->client_or_server;
  return 0;
}

extern "C" int CH_is_xdr_type(const CHANLSYS *channel)
{
  return channel != nullptr && channel->kind == CH_KIND_XDR ? 1 : 0;
}
