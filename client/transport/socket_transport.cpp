// Native socket transport: one transfer buffer holds the receive area and,
// behind it, the send area. Writes gather in the send area and reads are
// served from the receive area, which reads ahead; blocks larger than an
// empty area move directly between the caller's memory and the socket.
#include "vlm_fdio.h"
#include "vlm_files.h"
#include "vlm_socket_transport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

struct SO_IO {
  int descriptor;
  char *block;
  int block_size;

  // Unread bytes lie between read_position and fill_position; both return
  // to receive_base whenever they meet.
  char *receive_base;
  int receive_size;
  char *read_position;
  char *fill_position;

  // Pending bytes lie between send_base and send_end.
  char *send_base;
  int send_size;
  char *send_end;

  VLS_ERROR_LOG *log;

  int pending() const
  {
    return static_cast<int>(send_end - send_base);
  }
  int unread() const
  {
    return static_cast<int>(fill_position - read_position);
  }
  int room() const
  {
    return receive_size - static_cast<int>(fill_position - receive_base);
  }
  // Sent bytes (a password among them) do not linger in the send area.
  void forget_sent()
  {
    memset(send_base, 0, static_cast<size_t>(pending()));
    send_end = send_base;
  }
  void empty_receive_area()
  {
    read_position = fill_position = receive_base;
  }
  // Moves `count` unread bytes to `destination`.
  void take_unread(char *destination, int count)
  {
    memcpy(destination, read_position, static_cast<size_t>(count));
    read_position += count;
    if (read_position == fill_position)
      empty_receive_area();
  }
};

namespace
{

int round_up_to_8(int size)
{
  return (size + 7) & ~7;
}

} // namespace

extern "C" SO_IO *SO_create(const int *descriptor, int send_size, int receive_size,
                            VLS_ERROR_LOG *log)
{
  if (descriptor == nullptr || send_size < 0 || receive_size < 0)
    return nullptr;
  auto *io = new (std::nothrow) SO_IO{};
  if (io == nullptr)
    return nullptr;
  io->descriptor = *descriptor;
  io->log = log;
  io->block_size = round_up_to_8(send_size) + round_up_to_8(receive_size);
  if (io->block_size > 0) {
    io->block = static_cast<char *>(VLS_buffer_alloc(io->block_size));
    if (io->block == nullptr) {
      delete io;
      return nullptr;
    }
  }
  io->receive_base = io->block;
  io->receive_size = receive_size;
  io->empty_receive_area();
  io->send_base = io->block + round_up_to_8(receive_size);
  io->send_size = send_size;
  io->send_end = io->send_base;
  return io;
}

extern "C" void SO_destroy(SO_IO *io)
{
  if (io == nullptr)
    return;
  if (io->pending() > 0)
    SO_flush(io);
  if (io->block != nullptr)
    VLS_buffer_free(io->block, io->block_size);
  delete io;
}

extern "C" int SO_flush(SO_IO *io)
{
  const int pending = io->pending();
  if (pending == 0)
    return 0;
  if (CH_writen(io->descriptor, io->send_base, pending) != pending)
    return -1;
  io->forget_sent();
  return 0;
}

extern "C" int SO_writen(SO_IO *io, const void *bytes, int count)
{
  if (count < 1)
    return 0;
  const char *rest = static_cast<const char *>(bytes);
  int remaining = count;
  while (remaining > 0) {
    const int free_space = io->send_size - io->pending();
    int step = remaining;
    if (remaining <= free_space) {
      memcpy(io->send_end, rest, static_cast<size_t>(remaining));
      io->send_end += remaining;
    } else if (io->pending() > 0 && remaining - free_space > io->send_size) {
      // Filling the area would send it, then the rest straight from the
      // caller's memory: both go in one gathered write instead.
      iovec parts[2] = {{io->send_base, static_cast<size_t>(io->pending())},
                        {const_cast<char *>(rest), static_cast<size_t>(remaining)}};
      if (CH_writevn(io->descriptor, parts, 2) != 0)
        return -1;
      io->forget_sent();
      return count;
    } else if (io->pending() > 0) {
      step = free_space;
      memcpy(io->send_end, rest, static_cast<size_t>(step));
      io->send_end += step;
    } else if (CH_writen(io->descriptor, rest, remaining) != remaining) {
      return -1;
    }
    rest += step;
    remaining -= step;
    if (io->send_size > 0 && io->pending() >= io->send_size && SO_flush(io) != 0)
      return -1;
  }
  return count;
}

extern "C" int SO_readn(SO_IO *io, void *destination, int count)
{
  if (count < 1)
    return 0;
  if (io->pending() > 0)
    SO_flush(io); // the request must be out before its reply is awaited
  char *out = static_cast<char *>(destination);
  int remaining = count;
  while (remaining > io->unread()) {
    const int need = remaining - io->unread();
    const int room = io->room();
    if (need <= room) {
      const int got = SO_read_at_least(io->descriptor, io->fill_position, need, room, io->log);
      if (got < need)
        return -1;
      io->fill_position += got;
    } else if (io->unread() > 0) {
      const int unread = io->unread();
      io->take_unread(out, unread);
      out += unread;
      remaining -= unread;
    } else {
      return SO_read_at_least(io->descriptor, out, remaining, remaining, io->log) == remaining
                 ? count
                 : -1;
    }
  }
  io->take_unread(out, remaining);
  return count;
}

extern "C" int SO_data_waiting(SO_IO *io)
{
  pollfd entry{io->descriptor, POLLIN, 0};
  int result = 0;
  do
    result = poll(&entry, 1, 0);
  while (result < 0 && errno == EINTR);
  if (result > 0 && (entry.revents & POLLNVAL) != 0)
    return -1;
  return result;
}

extern "C" int SO_read_at_least(int descriptor, void *destination, int minimum, int maximum,
                                VLS_ERROR_LOG *log)
{
  if (maximum < 1)
    return 0;
  char *bytes = static_cast<char *>(destination);
  int total = 0;
  ssize_t result = 0;
  while (total < minimum && total < maximum) {
    result = read(descriptor, bytes + total, static_cast<size_t>(maximum - total));
    if (result > 0) {
      total += static_cast<int>(result);
      continue;
    }
    if (result == 0)
      return total;
    const int error = errno;
    if (error == EINTR)
      continue;
    if (error == EPIPE || error == ECONNRESET)
      return -1;
    VLS_print_vlmerr(log, 0,
                     "SO_read_at_least: fdes = %d, addr = %p, min = %d, max = %d, wanted = %d, "
                     "read = %d, result = %d, errno = %d\n",
                     descriptor, static_cast<void *>(bytes + total), minimum, maximum,
                     minimum - total, total, static_cast<int>(result), error);
    errno = error;
    perror("READ");
    return -1;
  }
  return total;
}
