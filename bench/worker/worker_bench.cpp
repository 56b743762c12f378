/* GetServerTime (a 4-byte request, a 4-byte answer) to a worker process
   serving its request loop over a Unix socket, native and XDR, against the
   same 4-byte request and answer echoed by a thread over a Unix socket pair,
   in alternating rounds of the same run. Prints each time and the ratio of
   each worker kind to the echo (the target is 2 or less).
   Usage: vlmworker-bench [round trips]. */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "main/svr_loop.h"
#include "vlm_channel_values.h"

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 10;
constexpr CH_COMMAND_CODE kGetServerTime = 43;

// A worker process serving one end of a socket pair.
struct Worker {
  pid_t pid = -1;
  int client = -1;
  CHANLSYS *channel = nullptr;

  explicit Worker(CH_KIND kind)
  {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
      return;
    pid = fork();
    if (pid == 0) {
      close(pair[0]);
      Server_Connection *conn = SV_connection_create();
      conn->own_process = 1;
      conn->socket = pair[1];
      conn->channel = CH_create(kind, 0, &pair[1], nullptr);
      SV_request_loop(conn);
      _exit(99);
    }
    close(pair[1]);
    client = pair[0];
    channel = CH_create(kind, 0, &client, nullptr);
  }
  ~Worker()
  {
    if (channel) {
      CH_write_command(channel, SV_COMMAND_SHUTDOWN);
      CH_flush(channel);
      CH_destroy(channel);
    }
    if (client >= 0)
      close(client);
    if (pid > 0)
      waitpid(pid, nullptr, 0);
  }
  bool round_trip()
  {
    int32_t seconds = 0;
    return CH_write_command(channel, kGetServerTime) == 0 && CH_read_long(channel, &seconds) == 0 &&
           seconds > 0;
  }
};

// The baseline: a thread that answers every 4 bytes with 4 bytes.
struct Echo {
  int ends[2] = {-1, -1};
  std::thread thread;
  Echo()
  {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
      return;
    thread = std::thread([this] {
      char word[4];
      while (read(ends[1], word, 4) == 4 && write(ends[1], word, 4) == 4) {
      }
    });
  }
  ~Echo()
  {
    shutdown(ends[0], SHUT_WR);
    if (thread.joinable())
      thread.join();
    close(ends[0]);
    close(ends[1]);
  }
  bool round_trip()
  {
    char word[4] = {0, 0, 0, 43};
    return write(ends[0], word, 4) == 4 && read(ends[0], word, 4) == 4;
  }
};

template <typename Link> double timed(int64_t count, Link &link, bool *ok)
{
  const auto start = Clock::now();
  for (int64_t i = 0; i < count && *ok; ++i)
    *ok = link.round_trip();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
  const int64_t trips = argc > 1 ? std::atoll(argv[1]) : 100000;
  if (trips < kRounds) {
    std::fprintf(stderr, "usage: %s [round trips >= %d]\n", argv[0], kRounds);
    return 2;
  }
  Echo echo;
  Worker native(CH_KIND_SOCKET);
  Worker xdr(CH_KIND_XDR);
  if (native.pid <= 0 || xdr.pid <= 0 || !native.channel || !xdr.channel) {
    std::fputs("cannot start the workers\n", stderr);
    return 1;
  }
  bool ok = true;
  double bare = 0, served_native = 0, served_xdr = 0;
  const int64_t per_round = trips / kRounds;
  for (int round = 0; round < kRounds && ok; ++round) {
    const int64_t count = round == kRounds - 1 ? trips - per_round * (kRounds - 1) : per_round;
    bare += timed(count, echo, &ok);
    served_native += timed(count, native, &ok);
    served_xdr += timed(count, xdr, &ok);
  }
  if (!ok) {
    std::fputs("a round trip failed\n", stderr);
    return 1;
  }
  std::printf("round trips: %lld\n", static_cast<long long>(trips));
  std::printf("echo thread:     %8.3f s\n", bare);
  std::printf("worker, native:  %8.3f s  ratio %.2f (target 2)\n", served_native,
              served_native / bare);
  std::printf("worker, XDR:     %8.3f s  ratio %.2f (target 2)\n", served_xdr, served_xdr / bare);
  return 0;
}
