// A scripted fake worker: the far end of a client's channel, served on a
// thread of its own. See README.md in this folder.
#ifndef VLM_CONNECTION_TESTS_FAKE_WORKER_H
#define VLM_CONNECTION_TESTS_FAKE_WORKER_H

#include "vlm_channel.h"
#include "vlm_release.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake
{

// How a value travels: the channel operation that writes and reads it.
enum class Kind {
  Long,
  ULong,
  Short,
  Int64,
  Float,
  Double,
  String,
  Password,
  DynamicString,
  Block
};

// One value the worker reads (and checks) or writes.
struct Value {
  Kind kind = Kind::Long;
  int64_t integer = 0; // Long, ULong, Short, Int64
  double real = 0;     // Float, Double
  std::string bytes;   // String, Password, DynamicString, Block
  bool null = false;   // a DynamicString sent or read as NULL
  bool any = false;    // read without checking
  int32_t length = 0;  // bytes of a Block read with any
  bool operator==(const Value &other) const;
};
std::string describe(const Value &value);

Value Long(int32_t value);
Value ULong(uint32_t value);
Value Short(int16_t value);
Value Int64(int64_t value);
Value Float(float value);
Value Double(double value);
Value String(std::string text);
Value Password(std::string text);
Value DynamicString(std::string text);
Value NullString();
Value Block(std::string bytes);
// Read and kept without checking (a Block of `length` bytes).
Value Any(Kind kind, int32_t length = 0);

// Reads or writes what the values cannot describe (a record, a row
// buffer). 0 to go on; anything else fails the step.
using Hook = std::function<int(CHANLSYS *)>;

// What the worker does after reading a step's request.
enum class End {
  Answer, // writes the answer and flushes
  Stall,  // waits until release_stall(), then answers
  Close,  // closes its end without answering
};

inline constexpr int32_t kNoCode = -1;

// One request and its answer.
struct Step {
  int32_t code = kNoCode;   // command code read first; kNoCode reads none
  std::vector<Value> reads; // then these, each checked unless `any`
  Hook read_more;           // then this
  std::vector<Value> answer;
  Hook answer_more; // written after `answer`
  End end = End::Answer;
  int32_t repeat = 1; // served this many times in a row
};
using Script = std::vector<Step>;

// The usual step: a command, the values it carries, the answer.
Step request(int32_t code, std::vector<Value> reads = {}, std::vector<Value> answer = {},
             End end = End::Answer);

// A request as the worker saw it.
struct Request {
  int32_t code = kNoCode;
  std::vector<Value> values; // as read, `any` ones included
  std::string raw;           // the bytes the client sent (tapped socket kinds)
};

// The start of a connection as a worker of `release` sends it: the
// release record, the largest blob, the pool size (not to an old-protocol
// client), then, for releases above 81199, request 218 with 89003.
Script startup(const VL_RELEASE &release, int32_t max_blob_size = 1 << 20, int32_t pool_size = 8,
               bool old_protocol = false);
// A release record numbered `number` with `description`.
VL_RELEASE release_of(int32_t number, const char *description = "Oracle 9i fake worker");

struct Options {
  int32_t release = VL_CURRENT_RELEASE; // the peer release on the worker's channel
  int32_t vlm30 = 0;                    // 3.0 wire forms
  bool tap = true; // socket kinds: keep each request's raw bytes (a relay in between)
};

// Serves `script` on a thread of its own, then serves on: a Shutdown
// request (23) or the client's end of the link ends it quietly, any other
// request is a failure and closes the link.
class FakeWorker
{
public:
  // Over a new pair: a socket pair for kinds 0 and 1, two linked
  // in-process channels for kind 2; take the client's side with
  // client_socket() or client_channel().
  FakeWorker(CH_KIND kind, Script script, Options options = {});
  // On the client-facing socket `descriptor`, which it takes over.
  FakeWorker(int descriptor, CH_KIND kind, Script script, Options options = {});
  // On a new in-process end linked to `client_channel` (kind 2), which
  // stays the caller's: a worker that a direct connection started.
  FakeWorker(CHANLSYS *client_channel, Script script, Options options = {});
  // Ends the link and joins. Free a client over an in-process pair first.
  ~FakeWorker();
  FakeWorker(const FakeWorker &) = delete;
  FakeWorker &operator=(const FakeWorker &) = delete;

  CH_KIND kind() const
  {
    return kind_;
  }
  // The client's socket of a pair (the caller closes it); -1 for kind 2.
  int client_socket();
  // The client's channel of an in-process pair (the caller destroys it).
  CHANLSYS *client_channel();

  // Waits until the worker has reached a Stall step (up to 10 s): true
  // when it has.
  bool wait_for_stall();
  void release_stall();
  // Waits until the worker has stopped serving (up to 10 s).
  bool wait_until_done();

  // What was served so far.
  std::vector<Request> requests();
  int count(int32_t code);
  // Failures: unexpected codes or values, short reads, failed writes,
  // unscripted requests. Empty when the client did what the script says.
  std::vector<std::string> failures();
  // The steps of the script that were not served.
  int steps_left();

private:
  struct Tap;
  void serve();
  bool serve_step(const Step &step, size_t index);
  bool read_value(Value expected, size_t index, Request *request);
  bool write_value(const Value &value, size_t index);
  void fail(std::string message);
  void close_worker_end();
  void start(Options options);

  CH_KIND kind_;
  Script script_;
  CHANLSYS *channel_ = nullptr;        // the worker's end
  CHANLSYS *client_channel_ = nullptr; // kind 2, until taken
  CHANLSYS *linked_channel_ = nullptr; // kind 2: the client's end served
  int worker_socket_ = -1;             // the worker channel's descriptor
  int client_socket_ = -1;             // the client's end of a pair, until taken
  std::unique_ptr<Tap> tap_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Request> requests_;
  std::map<int32_t, int> counts_;
  std::vector<std::string> failures_;
  size_t steps_served_ = 0;
  bool stalled_ = false;
  bool stall_released_ = false;
  bool ready_ = false;
  bool done_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace fake

#endif
