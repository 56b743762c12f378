// The peer of the client library's fuzz targets and seed writers: a fuzz
// input arrives as what a peer sent on a socket and then shut, and a seed
// is what a writer of the library put on a socket.
#ifndef VLM_FUZZ_CLIENT_PEER_H
#define VLM_FUZZ_CLIENT_PEER_H

#include "vlm_channel.h"
#include "vlm_socket_transport.h"
#include "vlm_xdr_transport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vlm_fuzz
{

// Inputs up to this size fit a socket's buffer: nobody reads while they go in.
constexpr size_t kMaxPeerBytes = 32768;

// The bytes as what a peer sent on a socket that it then shut; reader()
// is the receiving end.
class PeerBytes
{
public:
  PeerBytes(const uint8_t *data, size_t size)
  {
    if (size > kMaxPeerBytes || socketpair(AF_UNIX, SOCK_STREAM, 0, ends_) != 0) {
      ends_[0] = ends_[1] = -1;
      return;
    }
    if (size > 0 && write(ends_[1], data, size) != static_cast<ssize_t>(size)) {
      close(ends_[0]);
      ends_[0] = -1;
    }
    shutdown(ends_[1], SHUT_WR);
  }
  ~PeerBytes()
  {
    for (int fd : ends_)
      if (fd >= 0)
        close(fd);
  }
  PeerBytes(const PeerBytes &) = delete;
  PeerBytes &operator=(const PeerBytes &) = delete;

  bool ready() const
  {
    return ends_[0] >= 0;
  }
  // The receiving descriptor, and its address for the transports that copy it.
  int reader() const
  {
    return ends_[0];
  }
  const int *reader_cell() const
  {
    return &ends_[0];
  }
  // The sending end, for replies the reader makes; shut for writing.
  int writer() const
  {
    return ends_[1];
  }

private:
  int ends_[2] = {-1, -1};
};

// Everything `send` writes on the descriptor it is given (drained while it
// writes, so any size goes through).
inline std::vector<uint8_t> sent_bytes(const std::function<void(int *descriptor)> &send)
{
  std::vector<uint8_t> bytes;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return bytes;
  std::thread drain([&] {
    uint8_t chunk[4096];
    for (ssize_t got; (got = read(ends[1], chunk, sizeof chunk)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + got);
  });
  send(&ends[0]);
  shutdown(ends[0], SHUT_WR);
  drain.join();
  close(ends[0]);
  close(ends[1]);
  return bytes;
}

// What a native (SO_) writer sends.
inline std::vector<uint8_t> native_bytes(const std::function<void(SO_IO *)> &write)
{
  return sent_bytes([&](int *descriptor) {
    SO_IO *io = SO_create(descriptor, SO_SEND_SIZE, SO_RECEIVE_SIZE, nullptr);
    if (io == nullptr)
      return;
    write(io);
    SO_destroy(io);
  });
}

// What an XDR writer sends.
inline std::vector<uint8_t> xdr_bytes(const std::function<void(XDR *)> &write)
{
  return sent_bytes([&](int *descriptor) {
    XDR *xdrs = XDR_create(descriptor, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    if (xdrs == nullptr)
      return;
    write(xdrs);
    XDR_destroy(xdrs, 1);
  });
}

// What a channel writer of `kind` (socket or XDR) sends to a peer of
// `release`, on a 3.0 channel when vlm30 is set.
inline std::vector<uint8_t> channel_bytes(CH_KIND kind, int32_t release, int32_t vlm30,
                                          const std::function<void(CHANLSYS *)> &write)
{
  return sent_bytes([&](int *descriptor) {
    CHANLSYS *channel = CH_create(kind, vlm30, descriptor, nullptr);
    if (channel == nullptr)
      return;
    CH_set_release(channel, release);
    write(channel);
    CH_flush(channel);
    CH_destroy(channel);
  });
}

} // namespace vlm_fuzz

#endif
