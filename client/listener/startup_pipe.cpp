// Start-up FIFOs between a client and the worker it runs on a thread.
#include "vlm_fdio.h"
#include "vlm_startup_pipe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool copy_path(char *target, const std::string &path)
{
  if (path.size() >= LO_STRING_SIZE)
    return false;
  memcpy(target, path.c_str(), path.size() + 1);
  return true;
}

template <typename Value> int32_t read_value(int descriptor, Value *value)
{
  if (value == nullptr)
    return -1;
  return CH_readn(descriptor, value, sizeof(Value)) == static_cast<int>(sizeof(Value)) ? 0 : -1;
}

template <typename Value> int32_t write_value(int descriptor, Value value)
{
  return CH_writen(descriptor, &value, sizeof(Value)) == static_cast<int>(sizeof(Value)) ? 0 : -1;
}

// Reads and drops `count` bytes.
bool skip_bytes(int descriptor, int32_t count)
{
  char scrap[256];
  while (count > 0) {
    const int step = count < static_cast<int32_t>(sizeof scrap) ? count : sizeof scrap;
    if (CH_readn(descriptor, scrap, step) != step)
      return false;
    count -= step;
  }
  return true;
}

} // namespace

extern "C" int32_t LO_create_pipes(const char *connection_id, LO_PIPE_PAIR *pair)
{
  if (connection_id == nullptr || pair == nullptr)
    return -1;
  *pair = LO_PIPE_PAIR{};
  pair->client_to_server_fd = pair->server_to_client_fd = -1;
  std::string pattern = "/tmp/vlm_startup_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    return -1; // mkdtemp makes the folder with mode 0700
  const std::string to_server = pattern + "/vlm_client_to_server_FIFO_" + connection_id;
  const std::string to_client = pattern + "/vlm_server_to_client_FIFO_" + connection_id;
  if (!copy_path(pair->folder, pattern) || !copy_path(pair->client_to_server, to_server) ||
      !copy_path(pair->server_to_client, to_client) || mkfifo(to_server.c_str(), 0600) != 0 ||
      mkfifo(to_client.c_str(), 0600) != 0 ||
      (pair->client_to_server_fd = open(to_server.c_str(), O_RDWR | O_CLOEXEC)) < 0 ||
      (pair->server_to_client_fd = open(to_client.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
    const int error = errno;
    LO_remove_pipes(pair);
    unlink(to_server.c_str());
    unlink(to_client.c_str());
    rmdir(pattern.c_str());
    errno = error;
    return -1;
  }
  return 0;
}

extern "C" int32_t LO_remove_pipes(LO_PIPE_PAIR *pair)
{
  if (pair == nullptr)
    return -1;
  int32_t result = 0;
  for (int *fd : {&pair->client_to_server_fd, &pair->server_to_client_fd}) {
    if (*fd >= 0 && close(*fd) != 0)
      result = -1;
    *fd = -1;
  }
  for (char *path : {pair->client_to_server, pair->server_to_client, pair->folder}) {
    if (*path == '\0')
      continue;
    if ((path == pair->folder ? rmdir(path) : unlink(path)) != 0 && errno != ENOENT)
      result = -1;
    *path = '\0';
  }
  return result;
}

extern "C" int32_t LO_open_client(const char *write_path, const char *read_path,
                                  int *write_descriptor, int *read_descriptor)
{
  if (write_path == nullptr || read_path == nullptr || write_descriptor == nullptr ||
      read_descriptor == nullptr)
    return -1;
  const int reader = open(read_path, O_RDONLY | O_CLOEXEC);
  if (reader < 0)
    return -1;
  const int writer = open(write_path, O_WRONLY | O_CLOEXEC);
  if (writer < 0) {
    close(reader);
    return -1;
  }
  *read_descriptor = reader;
  *write_descriptor = writer;
  return 0;
}

extern "C" int32_t LO_open_server(void)
{
  return 0;
}

extern "C" int32_t LO_wait_for_client(int descriptor, pid_t pid, int32_t seconds)
{
  // poll takes any descriptor number; a wait cut short by a signal goes on
  // for the time that is left.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 0);
  for (;;) {
    const int64_t left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wanted{descriptor, POLLIN, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX)));
    if (ready > 0)
      return (wanted.revents & POLLNVAL) != 0 ? 0 : 1;
    if (ready == 0)
      return 0;
    if (errno != EINTR || kill(pid, 0) != 0)
      return 0;
  }
}

extern "C" int32_t LO_read_long(int descriptor, int32_t *value)
{
  return read_value(descriptor, value);
}

extern "C" int32_t LO_write_long(int descriptor, int32_t value)
{
  return write_value(descriptor, value);
}

extern "C" int32_t LO_read_short(int descriptor, int16_t *value)
{
  return read_value(descriptor, value);
}

extern "C" int32_t LO_write_short(int descriptor, int16_t value)
{
  return write_value(descriptor, value);
}

extern "C" int32_t LO_read_string(int descriptor, char *buffer)
{
  int32_t length = 0;
  if (buffer == nullptr || read_value(descriptor, &length) != 0 || length < 0)
    return -1;
  if (length > LO_STRING_SIZE) {
    skip_bytes(descriptor, length);
    return -1;
  }
  if (length == 0) {
    buffer[0] = '\0';
    return 0;
  }
  if (CH_readn(descriptor, buffer, length) != length)
    return -1;
  buffer[length - 1] = '\0'; // the sender's NUL, whatever arrived
  return 0;
}

extern "C" int32_t LO_write_string(int descriptor, const char *text)
{
  const size_t size = text != nullptr ? strlen(text) : 0;
  if (size >= INT32_MAX)
    return -1;
  const int32_t length = size > 0 ? static_cast<int32_t>(size + 1) : 0;
  if (write_value(descriptor, length) != 0)
    return -1;
  return length == 0 || CH_writen(descriptor, text, length) == length ? 0 : -1;
}

extern "C" int32_t LO_close(int descriptor)
{
  return close(descriptor);
}

extern "C" int32_t LO_disconnect(int descriptor)
{
  while (LO_wait_for_client(descriptor, getpid(), 0) == 1) {
    char byte;
    if (read(descriptor, &byte, 1) != 1)
      break; // the peer is gone: nothing more will come
  }
  return close(descriptor);
}
