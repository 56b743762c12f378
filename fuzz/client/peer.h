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

// The peer settings of a channel input (one byte): bits 0-1 the channel
// kind, bits 2-4 the peer release, bit 5 the 3.0 protocol, bit 6 the
// reading side is a worker (else a client).
inline constexpr int32_t kPeerReleases[8] = {0,     81199, 81200, 88999,
                                             89000, 89001, 89002, 91003};

struct PeerSettings {
  CH_KIND kind;
  int32_t release;
  int32_t vlm30;
  int32_t client;
};

inline PeerSettings peer_settings(uint8_t byte)
{
  return {static_cast<CH_KIND>(byte & 3), kPeerReleases[byte >> 2 & 7], (byte >> 5) & 1,
          (byte & 0x40) != 0 ? 0 : 1};
}

inline uint8_t peer_settings_byte(CH_KIND kind, int release_index, int32_t vlm30)
{
  return static_cast<uint8_t>(kind | release_index << 2 | vlm30 << 5);
}

// Runs `read` on a channel of the settings' kind whose peer sent `data`:
// on a socket that the peer then shut; handed over as one piece by an
// in-process peer that then ends; or left in the data
// area of a shared-memory transport, which this system cannot
// synchronise (its reads fail).
inline void read_from_peer(const PeerSettings &settings, const uint8_t *data, size_t size,
                           const std::function<void(CHANLSYS *)> &read)
{
  auto prepared = [&](CHANLSYS *channel) {
    if (channel == nullptr)
      return false;
    CH_set_release(channel, settings.release);
    CH_set_client_or_server(channel, settings.client);
    return true;
  };
  switch (settings.kind) {
  case CH_KIND_SOCKET:
  case CH_KIND_XDR: {
    PeerBytes peer(data, size);
    if (!peer.ready())
      return;
    CHANLSYS *channel = CH_create(settings.kind, settings.vlm30, peer.reader_cell(), nullptr);
    if (prepared(channel))
      read(channel);
    CH_destroy(channel);
    return;
  }
  case CH_KIND_MEMORY: {
    CHANLSYS *reader = CH_create(CH_KIND_MEMORY, settings.vlm30, nullptr, nullptr);
    CHANLSYS *writer = CH_create(CH_KIND_MEMORY, settings.vlm30, nullptr, nullptr);
    if (!prepared(reader) || writer == nullptr) {
      CH_destroy(reader);
      CH_destroy(writer);
      return;
    }
    CH_CMEM_readjust_chanlsys(reader, writer); // the reading thread serves
    std::thread peer([&] {
      CMEM_writen(writer->cmem_io, data, static_cast<int>(size));
      CH_destroy(writer); // a reader that wants more gives up at once
    });
    read(reader);
    // What the reader left of the piece (a read beyond the piece takes the
    // rest of it).
    char rest[4096];
    while (CMEM_data_waiting(reader->cmem_io) == 1)
      CMEM_readn(reader->cmem_io, rest, sizeof rest);
    peer.join();
    CH_destroy(reader);
    return;
  }
  default: {
    CHANLSYS *channel = CH_create(CH_KIND_SHARED, settings.vlm30, nullptr, nullptr);
    SHM_IO *shared = nullptr;
    SHM_client_init(&shared); // allocates the record; no segment can be set up
    std::vector<char> area(data, data + size);
    int32_t posted = static_cast<int32_t>(size);
    if (shared != nullptr) {
      shared->shared_data = area.data();
      shared->shared_count = &posted;
    }
    if (prepared(channel) && CH_reset_shared_chanl_io(shared, channel, 0) == 0)
      read(channel);
    else
      SHM_destroy(shared);
    CH_destroy(channel);
    return;
  }
  }
}

} // namespace vlm_fuzz

#endif
