// A fake listener on a loopback port: it decodes the client's logins,
// answers them and serves a fake worker on the link its answer names.
// See README.md in this folder.
#ifndef VLM_CONNECTION_TESTS_FAKE_LISTENER_H
#define VLM_CONNECTION_TESTS_FAKE_LISTENER_H

#include "fake_worker.h"
#include "vlm_listener.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake
{

// Reads `count` bytes from a socket, retrying after signals; false at the
// end of input or on an error. Both fake listeners read requests with it.
bool read_exactly(int descriptor, void *bytes, size_t count);

// One login request as the listener decoded it.
struct Login {
  int32_t kind = 0;
  std::string sysname, nodename, database, user;
  std::string password; // as sent: the connection id, then scrambled
  int32_t release = 0;
};

// One answer (open_res).
struct ListenerAnswer {
  int32_t status = 0;
  int32_t server_pid = 4242;            // mode 2: the worker's socket is s.<pid>.comm
  int32_t release = VL_CURRENT_RELEASE; // first answer: scrambles the password
  int32_t port = 0;                     // mode 3: set by the listener
  int32_t mode = VLS_HUB_MODE_SAME_SOCKET;
  int32_t xdr = 0; // the worker link's channel kind
  int32_t error = 0;
  int32_t ext_error = 0;
  std::string message1; // first answer: the character-set variable, "^5 word" may follow
  std::string message2; // success in mode 3: the key the client sends the worker first
};

struct ListenerScript {
  bool refuse_first = false; // answers the first login with XDR length 1 and closes
  ListenerAnswer first;      // answers the first request
  ListenerAnswer second;     // answers the second; the worker link follows when its status is 0
  Script worker;             // served on the worker link (modes 1 to 3)
  Options worker_options;    // vlm30 is set for an old-protocol client
};

class FakeListener
{
public:
  // Listens on 127.0.0.1; mode 2 puts the worker's socket in `socket_folder`.
  explicit FakeListener(ListenerScript script, std::string socket_folder = "");
  ~FakeListener();
  FakeListener(const FakeListener &) = delete;
  FakeListener &operator=(const FakeListener &) = delete;

  // The port number: the service name that finds this listener.
  std::string service() const
  {
    return std::to_string(port_);
  }
  // Waits (up to 10 s) until the exchange is over: the worker link handed
  // to the worker, a refusal answered, or, in mode 4, the client's end of
  // the listener socket closed.
  bool wait_until_done();

  std::vector<Login> logins();
  // The second login's password unscrambled with the first answer's release.
  std::string password();
  // Mode 4: the client closed the listener socket it kept.
  bool kept_socket_closed();
  std::vector<std::string> failures();
  // The worker, once the link is up (else null).
  FakeWorker *worker();

private:
  void run();
  int accept_client(int listening);
  bool read_login(int descriptor);
  bool answer(int descriptor, const ListenerAnswer &reply);
  static bool take_key(int link, const std::string &key);
  void fail(std::string message);

  ListenerScript script_;
  std::string folder_;
  int listening_ = -1;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Login> logins_;
  std::vector<std::string> failures_;
  std::unique_ptr<FakeWorker> worker_;
  bool done_ = false;
  bool kept_closed_ = false;
  std::thread thread_;
};

} // namespace fake

#endif
