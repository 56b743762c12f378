// A fake listener that answers administrative commands: per accepted
// socket it reads the request and its command, runs the handshake when the
// session asks a name, and lets the session read and answer values over an
// XDR record stream. See README.md in this folder.
#ifndef VLM_CONNECTION_TESTS_FAKE_ADMIN_LISTENER_H
#define VLM_CONNECTION_TESTS_FAKE_ADMIN_LISTENER_H

#include "vlm_instance_records.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <rpc/xdr.h>
#include <string>
#include <thread>
#include <vector>

namespace fake
{

// What one session saw of the client.
struct AdminSeen {
  int32_t kind = 0;    // of the request: -1 for administration
  int32_t release = 0; // the request's release
  int32_t code = 0;
  std::optional<std::string> handshake_answer; // NULL answered: ""
  std::vector<int32_t> longs;                  // values the session read
  std::vector<std::string> strings;
};

// Reads and answers the values of one session; false when a value could
// not be read or written (reported as a failure).
using AdminServe = std::function<bool(XDR *stream, AdminSeen &seen)>;

struct AdminSession {
  int32_t code = 0;                     // the command expected
  std::optional<std::string> handshake; // the name asked for, if any
  AdminServe serve;                     // may be empty: nothing more
};

class FakeAdminListener
{
public:
  explicit FakeAdminListener(std::vector<AdminSession> sessions);
  ~FakeAdminListener();
  FakeAdminListener(const FakeAdminListener &) = delete;
  FakeAdminListener &operator=(const FakeAdminListener &) = delete;

  // The port number: the service name that finds this listener.
  std::string service() const
  {
    return std::to_string(port_);
  }
  // Sockets the client opened so far.
  int32_t accepted();
  // The sessions of those sockets, once each is over (waits up to 10 s).
  std::vector<AdminSeen> seen();
  std::vector<std::string> failures();

private:
  void run();
  bool serve_one(int descriptor, const AdminSession &session);
  void fail(std::string message);

  std::vector<AdminSession> sessions_;
  int listening_ = -1;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  int32_t accepted_ = 0;
  std::vector<AdminSeen> seen_;
  std::vector<std::string> failures_;
  std::thread thread_;
};

// Answers of a session, written with the library's own XDR writers.
bool write_long(XDR *stream, int32_t value);
bool write_dynamic_string(XDR *stream, const char *text);
// The configuration in the form a listener of that release speaks.
enum class ConfigForm { current, release_83, release_801, release_30 };
bool write_config(XDR *stream, ConfigForm form, const VL_INSTANCE_CONFIG &config);
// Reads a value into seen.longs or seen.strings.
bool read_long(XDR *stream, AdminSeen &seen);
bool read_dynamic_string(XDR *stream, AdminSeen &seen);

} // namespace fake

#endif
