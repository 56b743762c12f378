// Two connected channels of one kind, and a round trip through them: the
// writer runs on its own thread (an in-process write waits for its reader)
// and flushes; the reader runs on the calling thread.
#ifndef VLM_CHANNEL_TESTS_CHANNEL_PAIR_H
#define VLM_CHANNEL_TESTS_CHANNEL_PAIR_H

#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_intercept.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

struct ChannelPair {
  int sockets[2] = {-1, -1};
  CHANLSYS *writer = nullptr;
  CHANLSYS *reader = nullptr;

  explicit ChannelPair(CH_KIND kind, int32_t release = 0, int32_t vlm30 = 0)
  {
    if (kind == CH_KIND_SOCKET || kind == CH_KIND_XDR) {
      EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
      writer = CH_create(kind, vlm30, &sockets[0], nullptr);
      reader = CH_create(kind, vlm30, &sockets[1], nullptr);
    } else {
      writer = CH_create(kind, vlm30, nullptr, nullptr);
      reader = CH_create(kind, vlm30, nullptr, nullptr);
      CH_CMEM_readjust_chanlsys(reader, writer); // the reading thread serves
    }
    EXPECT_NE(writer, nullptr);
    EXPECT_NE(reader, nullptr);
    CH_set_release(writer, release);
    CH_set_release(reader, release);
  }
  ~ChannelPair()
  {
    CH_destroy(writer);
    CH_destroy(reader);
    for (int fd : sockets)
      if (fd >= 0)
        close(fd);
  }
  ChannelPair(const ChannelPair &) = delete;
  ChannelPair &operator=(const ChannelPair &) = delete;

  // Runs `write` on a thread of its own, then flushes, while `read` runs
  // here. The writer's status is returned through `write_status`.
  void round_trip(const std::function<int(CHANLSYS *)> &write,
                  const std::function<void(CHANLSYS *)> &read, int *write_status = nullptr)
  {
    int status = 0;
    std::thread sender([&] {
      status = write(writer);
      if (status == 0)
        status = CH_flush(writer);
      if (status != 0 && sockets[0] >= 0)
        shutdown(sockets[0], SHUT_WR); // the reader sees the end instead of waiting
    });
    read(reader);
    sender.join();
    if (write_status != nullptr)
      *write_status = status;
    else
      EXPECT_EQ(status, 0);
  }
};

// The three kinds that can carry values in this process.
inline constexpr CH_KIND kCarryingKinds[] = {CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY};

inline const char *kind_name(CH_KIND kind)
{
  switch (kind) {
  case CH_KIND_SOCKET:
    return "native";
  case CH_KIND_XDR:
    return "xdr";
  case CH_KIND_MEMORY:
    return "memory";
  default:
    return "other";
  }
}

// A value as a peer may send it: `count` segments each holding `piece`,
// an empty last segment and the end; 0 or the failure.
inline int write_short_segments(CHANLSYS *channel, const std::string &piece, int32_t count)
{
  const auto size = static_cast<int32_t>(piece.size());
  for (int32_t i = 0; i < count; ++i)
    if (CH_write_blob_seg(channel, piece.data(), size, 0) != 0)
      return -1;
  if (CH_write_blob_seg(channel, piece.data(), 0, 1) != 0)
    return -1;
  return CH_write_blob_end(channel, count * size, 1);
}

// An in-memory intercept log attached to a channel.
struct MemoryLog {
  char *text = nullptr;
  size_t size = 0;
  FILE *stream = nullptr;
  CHANLSYS *channel;

  MemoryLog(CHANLSYS *on, uint16_t flags) : channel(on)
  {
    stream = open_memstream(&text, &size);
    channel->intercept = stream;
    channel->intercept_flags = flags;
  }
  std::string contents()
  {
    fflush(stream);
    return std::string(text, size);
  }
  ~MemoryLog()
  {
    channel->intercept = nullptr;
    channel->intercept_flags = 0;
    fclose(stream);
    free(text);
  }
};

#endif
