// A connected pair of stream sockets for transport tests.
#ifndef VLM_TRANSPORT_TESTS_SOCKET_PAIR_H
#define VLM_TRANSPORT_TESTS_SOCKET_PAIR_H

#include <gtest/gtest.h>

#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

struct SocketPair {
  int near = -1; // the end under test
  int far = -1;  // the peer

  SocketPair()
  {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    near = fds[0];
    far = fds[1];
  }
  ~SocketPair()
  {
    close_far();
    if (near >= 0)
      close(near);
  }
  void close_far()
  {
    if (far >= 0)
      close(far);
    far = -1;
  }
  static int waiting(int fd)
  {
    int bytes = 0;
    EXPECT_EQ(ioctl(fd, FIONREAD, &bytes), 0);
    return bytes;
  }
  // Bytes that have arrived at the peer and not been read.
  int at_far() const
  {
    return waiting(far);
  }
  // Bytes that the peer sent and the end under test has not read.
  int at_near() const
  {
    return waiting(near);
  }
  void send_from_far(const std::string &bytes) const
  {
    ASSERT_EQ(write(far, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string receive_at_far(size_t count) const
  {
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
      ssize_t r = read(far, bytes.data() + got, count - got);
      if (r <= 0)
        break;
      got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    return bytes;
  }
};

// `count` bytes of a recognisable pattern.
inline std::string pattern(size_t count, int seed = 0)
{
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
  return bytes;
}

#endif
