// The connections the listener serves, each on a thread of its own: at
// most a bound of them at once, each with a deadline after which its
// socket is shut down, so that a silent or slow peer ends its own
// connection and nobody else's.
#ifndef PLATFORM_VLMHUB_HUB_CLIENTS_H
#define PLATFORM_VLMHUB_HUB_CLIENTS_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

class HubClients;

// One accepted connection, as its thread sees it.
class HubClient
{
public:
  using Clock = std::chrono::steady_clock;

  int descriptor() const
  {
    return descriptor_;
  }
  bool unix_peer() const
  {
    return unix_peer_;
  }
  // The peer for the log: its IPv4 address, or "local process <pid> of uid
  // <uid>" on the Unix-domain socket.
  std::string peer_text() const;
  // The peer for counting failed logins: its address, or its user.
  std::string peer_key() const;
  // Unix-domain peers: the peer's process and user (0 and -1 otherwise).
  pid_t peer_pid() const
  {
    return peer_pid_;
  }
  uid_t peer_uid() const
  {
    return peer_uid_;
  }
  // TCP peers: the peer's address and the local address it reached.
  const std::string &peer_address() const
  {
    return peer_address_;
  }
  const std::string &local_address() const
  {
    return local_address_;
  }
  // Moves the time after which the socket is shut down.
  void set_deadline(Clock::time_point deadline);
  // The listener is ending: waits should give up.
  bool stopping() const;
  // The peer closed its end or the connection failed.
  bool hung_up() const;

private:
  friend class HubClients;
  HubClient(HubClients &owner, int descriptor, bool unix_peer, Clock::time_point deadline);

  HubClients &owner_;
  int descriptor_;
  bool unix_peer_;
  Clock::time_point deadline_; // guarded by the owner's mutex
  bool shut_down_ = false;
  bool done_ = false;
  pid_t peer_pid_ = 0;
  uid_t peer_uid_ = static_cast<uid_t>(-1);
  std::string peer_address_;
  std::string local_address_;
};

class HubClients
{
public:
  using Clock = HubClient::Clock;
  using Work = std::function<void(HubClient &)>;

  explicit HubClients(int32_t limit) : limit_(limit) {}
  ~HubClients();
  HubClients(const HubClients &) = delete;
  HubClients &operator=(const HubClients &) = delete;

  // Serves the accepted `descriptor` with `work` on a new thread, which
  // closes it at the end. False at the bound (the descriptor stays the
  // caller's).
  bool serve(int descriptor, bool unix_peer, Clock::time_point deadline, Work work);
  // Shuts down the sockets whose deadline has passed and joins the threads
  // that ended; the next deadline (at most a second away).
  Clock::time_point tend();
  // Every connection is shut down and its thread joined.
  void stop();
  bool stopping() const
  {
    return stopping_;
  }

private:
  friend class HubClient;
  struct Entry {
    HubClient client;
    std::thread thread;
  };
  void shut_down(HubClient &client);

  const int32_t limit_;
  std::mutex mutex_;
  std::list<Entry> entries_;
  std::atomic<bool> stopping_{false};
};

#endif
