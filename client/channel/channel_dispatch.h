// How a channel operation reaches its transport: one call per kind, the
// transport operation picked by overloading on the handle's type, and the
// intercept log written before a write and after a successful read.
#ifndef VLM_CHANNEL_CHANNEL_DISPATCH_H
#define VLM_CHANNEL_CHANNEL_DISPATCH_H

#include "vlm_channel.h"
#include "vlm_intercept.h"

#include <type_traits>
#include <utility>

namespace vlm::channel
{

// Calls `call` with the transport handle of the channel's kind; -1 for a
// kind outside 0 to 3.
template <class Call> int on_transport(CHANLSYS *channel, Call &&call)
{
  switch (channel->kind) {
  case CH_KIND_SOCKET:
    return call(channel->so_io);
  case CH_KIND_XDR:
    return call(channel->xdr_io);
  case CH_KIND_MEMORY:
    return call(channel->cmem_io);
  case CH_KIND_SHARED:
    return call(channel->shm_io);
  default:
    return -1;
  }
}

template <class Io> constexpr bool is_xdr = std::is_same_v<Io, XDR *>;

// A write logs its value first, whatever the transfer then does.
template <class Log> void log_write(CHANLSYS *channel, Log &&log)
{
  if (channel->intercept != nullptr && (channel->intercept_flags & VLS_INTERCEPT_WRITE))
    log(channel->intercept, VLS_INTERCEPT_DIR_WRITE);
}

// A read logs what it received only when it succeeded.
template <class Log> int log_read(CHANLSYS *channel, int status, Log &&log)
{
  if (status == 0 && channel->intercept != nullptr &&
      (channel->intercept_flags & VLS_INTERCEPT_READ))
    log(channel->intercept, VLS_INTERCEPT_DIR_READ);
  return status;
}

// Peer release tests: release 0 (not yet known) gets the older form.
inline bool peer_at_most(const CHANLSYS *channel, int32_t release)
{
  return channel->release <= release;
}

// The forms of the records whose older peers need them.
inline bool older_83(const CHANLSYS *channel)
{
  return peer_at_most(channel, CH_RELEASE_FORM_83);
}
inline bool older_82(const CHANLSYS *channel)
{
  return peer_at_most(channel, CH_RELEASE_FORM_82);
}
inline bool older_811(const CHANLSYS *channel)
{
  return peer_at_most(channel, CH_RELEASE_FORM_811);
}
inline bool older_config(const CHANLSYS *channel)
{
  return peer_at_most(channel, CH_RELEASE_FORM_TECHPRV);
}

} // namespace vlm::channel

// Overloads NAME(handle, ...) over the NAME operations of the native
// transports (socket, in-process and shared memory).
#define VLS_CHANNEL_FORWARD_NATIVE(NAME)                                                           \
  namespace vlm::channel::transport                                                                \
  {                                                                                                \
  template <class... A> int NAME(SO_IO *io, A &&...a)                                              \
  {                                                                                                \
    return SO_##NAME(io, std::forward<A>(a)...);                                                   \
  }                                                                                                \
  template <class... A> int NAME(CMEM_IO *io, A &&...a)                                            \
  {                                                                                                \
    return CMEM_##NAME(io, std::forward<A>(a)...);                                                 \
  }                                                                                                \
  template <class... A> int NAME(SHM_IO *io, A &&...a)                                             \
  {                                                                                                \
    return SHM_##NAME(io, std::forward<A>(a)...);                                                  \
  }                                                                                                \
  }

// The same over all four transports.
#define VLS_CHANNEL_FORWARD(NAME)                                                                  \
  VLS_CHANNEL_FORWARD_NATIVE(NAME)                                                                 \
  namespace vlm::channel::transport                                                                \
  {                                                                                                \
  template <class... A> int NAME(XDR *io, A &&...a)                                                \
  {                                                                                                \
    return XDR_##NAME(io, std::forward<A>(a)...);                                                  \
  }                                                                                                \
  }

#endif
