// The stub worker library: installed as lib/libvlmworker.so under a test
// home folder, it plays a worker that a direct connection starts on a
// thread. The test configures it through the functions below (looked up
// with dlsym in the same loaded copy the client uses).
#ifndef VLM_CONNECTION_TESTS_STUB_WORKER_STUB_WORKER_H
#define VLM_CONNECTION_TESTS_STUB_WORKER_STUB_WORKER_H

#include "vlm_channel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stub
{

// How the stub answers the start values.
enum class Answer {
  Success,   // serve(): 0, three integers, the user name, then requests
  DbmsError, // -51, the DBMS code, both messages
  Nothing,   // no answer: waits until its FIFO ends
  Truncated, // 0 and one integer, then its FIFO ends
};

struct Plan {
  Answer answer = Answer::Success;
  std::string user = "U_FROM_WORKER";
  int32_t dbms_code = 0;
  std::string message1, message2;
  // Links a fake worker to the client's in-memory channel, calls `answer`
  // (the answer of 0 on the FIFO; false when it failed) and serves until
  // Shutdown.
  std::function<void(CHANLSYS *client_channel, const std::function<bool()> &answer)> serve;
};

// What the stub saw.
struct Seen {
  bool started = false;
  bool ended = false;
  std::vector<std::string> argv;
  std::string working_folder; // when the entry started
  std::string password;       // unscrambled
  int32_t client_kind = 0;
  std::string home;
  int32_t client_pid = 0;
  std::string product;
  int32_t read_only_status = -1;
  std::string system_name, node_name;
  bool start_values_read = false;
};

using ConfigureFunction = void (*)(const Plan &plan);
using SeenFunction = void (*)(Seen *out);
inline constexpr const char *kConfigure = "stub_worker_configure";
inline constexpr const char *kSeen = "stub_worker_seen";

} // namespace stub

#endif
