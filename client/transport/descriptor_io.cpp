// Exact-count transfer loops over a descriptor.
#include "vlm_fdio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// write() for descriptors that are not sockets; send() without SIGPIPE for
// sockets, so that a vanished peer is an EPIPE result and not a signal.
ssize_t write_some(int descriptor, const char *bytes, size_t count)
{
  ssize_t result = send(descriptor, bytes, count, MSG_NOSIGNAL);
  if (result < 0 && errno == ENOTSOCK)
    result = write(descriptor, bytes, count);
  return result;
}

// sendmsg() without SIGPIPE for sockets, writev() for other descriptors.
ssize_t gather_some(int descriptor, iovec *parts, int count)
{
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = static_cast<size_t>(count);
  ssize_t result = sendmsg(descriptor, &message, MSG_NOSIGNAL);
  if (result < 0 && errno == ENOTSOCK)
    result = writev(descriptor, parts, count);
  return result;
}

ssize_t read_some(int descriptor, char *bytes, size_t count)
{
  return read(descriptor, bytes, count);
}

template <typename Byte, typename Transfer>
int transfer_all(int descriptor, Byte *buffer, int count, Transfer transfer, const char *verb,
                 const char *label)
{
  if (count == 0)
    return 0;
  if (count < 0 || buffer == nullptr) {
    errno = EINVAL;
    return -1;
  }
  Byte *position = buffer;
  int remaining = count;
  ssize_t result = 0;
  while (remaining > 0) {
    result = transfer(descriptor, position, static_cast<size_t>(remaining));
    if (result > 0) {
      position += result;
      remaining -= static_cast<int>(result);
    } else if (result == 0) {
      return count - remaining;
    } else if (errno != EINTR) {
      break;
    }
  }
  if (remaining == 0)
    return count;

  const int error = errno;
  if (error == EPIPE || error == ECONNRESET)
    return -1;
  fprintf(stderr, "fdes = %d, addr = %p, bytes = %d\n", descriptor,
          static_cast<const void *>(position), count);
  fprintf(stderr, "remaining %d, %s %d, errno = %d\n", remaining, verb, static_cast<int>(result),
          error);
  errno = error;
  perror(label);
  return -1;
}

} // namespace

extern "C" int CH_readn(int descriptor, void *buffer, int count)
{
  return transfer_all(descriptor, static_cast<char *>(buffer), count, read_some, "read", "READ");
}

extern "C" int CH_writen(int descriptor, const void *buffer, int count)
{
  return transfer_all(descriptor, static_cast<const char *>(buffer), count, write_some, "wrote",
                      "WRITE");
}

extern "C" int CH_writevn(int descriptor, iovec *parts, int count)
{
  int next = 0;
  while (next < count && parts[next].iov_len == 0)
    ++next;
  while (next < count) {
    const ssize_t result = gather_some(descriptor, parts + next, std::min(count - next, IOV_MAX));
    if (result < 0 && errno == EINTR)
      continue;
    if (result <= 0) {
      const int error = errno;
      if (result < 0 && error != EPIPE && error != ECONNRESET) {
        fprintf(stderr, "fdes = %d, parts = %d, wrote %d, errno = %d\n", descriptor, count - next,
                static_cast<int>(result), error);
        errno = error;
        perror("WRITE");
      }
      return -1;
    }
    auto done = static_cast<size_t>(result);
    for (; next < count && done >= parts[next].iov_len; ++next)
      done -= parts[next].iov_len;
    if (done > 0) {
      parts[next].iov_base = static_cast<char *>(parts[next].iov_base) + done;
      parts[next].iov_len -= done;
    }
  }
  return 0;
}
