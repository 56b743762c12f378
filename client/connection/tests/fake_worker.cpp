// The scripted fake worker and the tap that keeps the bytes the client
// sends.
#include "fake_worker.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_socket_transport.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake
{

namespace
{

constexpr auto kWaitLimit = std::chrono::seconds(10);
constexpr int32_t kShutdown = 23;
constexpr int32_t kTellClientRelease = 218;
constexpr int32_t kClientRelease = 89003;
constexpr int32_t kLastReleaseWithoutClientRelease = 81199;

const char *kind_name(Kind kind)
{
  static const char *const names[] = {"long",   "ulong",  "short",    "int64",          "float",
                                      "double", "string", "password", "dynamic string", "block"};
  return names[static_cast<int>(kind)];
}

Value integer_value(Kind kind, int64_t integer)
{
  Value value;
  value.kind = kind;
  value.integer = integer;
  return value;
}

Value real_value(Kind kind, double real)
{
  Value value;
  value.kind = kind;
  value.real = real;
  return value;
}

Value text_value(Kind kind, std::string bytes)
{
  Value value;
  value.kind = kind;
  value.bytes = std::move(bytes);
  return value;
}

void shut(int descriptor)
{
  if (descriptor >= 0)
    shutdown(descriptor, SHUT_RDWR);
}

void close_descriptor(int *descriptor)
{
  if (*descriptor >= 0)
    close(*descriptor);
  *descriptor = -1;
}

bool send_all(int descriptor, const char *bytes, size_t size)
{
  while (size > 0) {
    const ssize_t sent = send(descriptor, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

} // namespace

bool Value::operator==(const Value &other) const
{
  return kind == other.kind && integer == other.integer && real == other.real &&
         bytes == other.bytes && null == other.null;
}

std::string describe(const Value &value)
{
  std::string text = kind_name(value.kind);
  text += " ";
  switch (value.kind) {
  case Kind::Float:
  case Kind::Double:
    return text + std::to_string(value.real);
  case Kind::String:
  case Kind::Password:
  case Kind::DynamicString:
  case Kind::Block:
    return value.null ? text + "NULL" : text + "\"" + value.bytes + "\"";
  default:
    return text + std::to_string(value.integer);
  }
}

Value Long(int32_t value)
{
  return integer_value(Kind::Long, value);
}
Value ULong(uint32_t value)
{
  return integer_value(Kind::ULong, value);
}
Value Short(int16_t value)
{
  return integer_value(Kind::Short, value);
}
Value Int64(int64_t value)
{
  return integer_value(Kind::Int64, value);
}
Value Float(float value)
{
  return real_value(Kind::Float, value);
}
Value Double(double value)
{
  return real_value(Kind::Double, value);
}
Value String(std::string text)
{
  return text_value(Kind::String, std::move(text));
}
Value Password(std::string text)
{
  return text_value(Kind::Password, std::move(text));
}
Value DynamicString(std::string text)
{
  return text_value(Kind::DynamicString, std::move(text));
}
Value Block(std::string bytes)
{
  return text_value(Kind::Block, std::move(bytes));
}

Value NullString()
{
  Value value = text_value(Kind::DynamicString, "");
  value.null = true;
  return value;
}

Value Any(Kind kind, int32_t length)
{
  Value value;
  value.kind = kind;
  value.any = true;
  value.length = length;
  return value;
}

Step request(int32_t code, std::vector<Value> reads, std::vector<Value> answer, End end)
{
  Step step;
  step.code = code;
  step.reads = std::move(reads);
  step.answer = std::move(answer);
  step.end = end;
  return step;
}

VL_RELEASE release_of(int32_t number, const char *description)
{
  VL_RELEASE release{};
  release.major = number / 10000;
  release.minor = number / 1000 % 10;
  release.bug = number % 1000;
  std::snprintf(release.desc, sizeof release.desc, "%s", description);
  release.release = number;
  return release;
}

Script startup(const VL_RELEASE &release, int32_t max_blob_size, int32_t pool_size,
               bool old_protocol)
{
  Script script;
  Step record;
  record.answer_more = [release](CHANLSYS *channel) {
    return CH_write_release_83(channel, &release);
  };
  script.push_back(record);
  Step sizes;
  sizes.answer.push_back(Long(max_blob_size));
  if (!old_protocol)
    sizes.answer.push_back(Long(pool_size));
  script.push_back(sizes);
  if (release.release > kLastReleaseWithoutClientRelease) {
    script.push_back(request(kTellClientRelease, {Long(kClientRelease)}));
  }
  return script;
}

// A relay between the client's socket and the worker's channel that keeps
// every byte the client sends. The worker's reads never run ahead of what
// it consumes (a native channel reads unbuffered; an XDR channel gets one
// record fragment per message and reads a message only when it needs it),
// so the bytes forwarded and not yet read tell where each request ends.
struct FakeWorker::Tap {
  int client_side;
  int relay_side;
  int worker_side;
  bool fragments;
  std::mutex mutex;
  int64_t forwarded = 0; // bytes handed to the worker's socket
  int64_t cut = 0;       // end of the last request taken
  std::string capture;
  std::thread up;
  std::thread down;

  Tap(int client, int relay, int worker, bool xdr)
      : client_side(client), relay_side(relay), worker_side(worker), fragments(xdr)
  {
    up = std::thread([this] { relay_up(); });
    down = std::thread([this] { relay_down(); });
  }
  ~Tap()
  {
    shut(client_side);
    shut(relay_side);
    up.join();
    down.join();
    close(client_side);
    close(relay_side);
  }

  // Sends one piece to the worker's socket, counting what went under the
  // lock in the same step, so that consumed() never sees a half count.
  bool forward(const char *bytes, size_t size)
  {
    while (size > 0) {
      {
        std::lock_guard lock(mutex);
        const ssize_t sent = send(relay_side, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
          forwarded += sent;
          bytes += sent;
          size -= static_cast<size_t>(sent);
          continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
          return false;
      }
      pollfd room{relay_side, POLLOUT, 0};
      poll(&room, 1, 100);
    }
    return true;
  }

  void relay_up()
  {
    std::string pending; // XDR: bytes of an incomplete fragment
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(client_side, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        break;
      {
        std::lock_guard lock(mutex);
        capture.append(buffer, static_cast<size_t>(got));
      }
      if (!fragments) {
        if (!forward(buffer, static_cast<size_t>(got)))
          break;
        continue;
      }
      pending.append(buffer, static_cast<size_t>(got));
      bool ok = true;
      while (ok && pending.size() >= 4) {
        const auto *mark = reinterpret_cast<const unsigned char *>(pending.data());
        const size_t length = (static_cast<size_t>(mark[0] & 0x7F) << 24) |
                              (static_cast<size_t>(mark[1]) << 16) |
                              (static_cast<size_t>(mark[2]) << 8) | mark[3];
        if (pending.size() < 4 + length)
          break;
        ok = forward(pending.data(), 4 + length);
        pending.erase(0, 4 + length);
      }
      if (!ok)
        break;
    }
    shutdown(relay_side, SHUT_WR);
  }

  void relay_down()
  {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(relay_side, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0 || !send_all(client_side, buffer, static_cast<size_t>(got)))
        break;
    }
    // The worker's end closed, or the client's: the other side sees it.
    shut(client_side);
    shut(relay_side);
  }

  // The bytes of the request the worker has just read.
  std::string take_request()
  {
    std::lock_guard lock(mutex);
    int pending = 0;
    ioctl(worker_side, FIONREAD, &pending);
    const int64_t consumed = forwarded - pending;
    std::string bytes =
        capture.substr(static_cast<size_t>(cut), static_cast<size_t>(consumed - cut));
    cut = consumed;
    return bytes;
  }
};

FakeWorker::FakeWorker(CH_KIND kind, Script script, Options options)
    : kind_(kind), script_(std::move(script))
{
  if (kind == CH_KIND_MEMORY) {
    channel_ = CH_create(kind, options.vlm30, nullptr, nullptr);
    client_channel_ = CH_create(kind, options.vlm30, nullptr, nullptr);
    linked_channel_ = client_channel_;
  } else {
    int pair[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
      std::abort();
    client_socket_ = pair[0];
    worker_socket_ = pair[1];
  }
  start(options);
}

FakeWorker::FakeWorker(CHANLSYS *client_channel, Script script, Options options)
    : kind_(CH_KIND_MEMORY), script_(std::move(script)), linked_channel_(client_channel)
{
  channel_ = CH_create(kind_, options.vlm30, nullptr, nullptr);
  start(options);
}

FakeWorker::FakeWorker(int descriptor, CH_KIND kind, Script script, Options options)
    : kind_(kind), script_(std::move(script)), worker_socket_(descriptor)
{
  start(options);
}

void FakeWorker::start(Options options)
{
  if (kind_ != CH_KIND_MEMORY) {
    if (options.tap) {
      const bool xdr = kind_ == CH_KIND_XDR;
      int inner[2] = {-1, -1};
      if (socketpair(AF_UNIX, (xdr ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0, inner) != 0)
        std::abort();
      tap_ = std::make_unique<Tap>(worker_socket_, inner[0], inner[1], xdr);
      worker_socket_ = inner[1];
    }
    channel_ = CH_create(kind_, options.vlm30, &worker_socket_, nullptr);
    if (channel_ != nullptr && tap_ && kind_ == CH_KIND_SOCKET) {
      SO_destroy(channel_->so_io);
      channel_->so_io = SO_create(&channel_->descriptor, SO_SEND_SIZE, 0, nullptr);
    }
  }
  if (channel_ == nullptr)
    std::abort();
  CH_set_release(channel_, options.release);
  CH_set_client_or_server(channel_, 0);
  thread_ = std::thread([this] { serve(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_; });
}

FakeWorker::~FakeWorker()
{
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    shut(worker_socket_);
    if (tap_)
      shut(tap_->client_side);
  }
  changed_.notify_all();
  thread_.join();
  tap_.reset();
  CH_destroy(channel_);
  CH_destroy(client_channel_);
  close_descriptor(&worker_socket_);
  close_descriptor(&client_socket_);
}

int FakeWorker::client_socket()
{
  const int descriptor = client_socket_;
  client_socket_ = -1;
  return descriptor;
}

CHANLSYS *FakeWorker::client_channel()
{
  CHANLSYS *channel = client_channel_;
  client_channel_ = nullptr;
  return channel;
}

bool FakeWorker::wait_for_stall()
{
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kWaitLimit, [this] { return stalled_ || done_; }) && stalled_;
}

void FakeWorker::release_stall()
{
  {
    std::lock_guard lock(mutex_);
    stall_released_ = true;
  }
  changed_.notify_all();
}

bool FakeWorker::wait_until_done()
{
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kWaitLimit, [this] { return done_; });
}

std::vector<Request> FakeWorker::requests()
{
  std::lock_guard lock(mutex_);
  return requests_;
}

int FakeWorker::count(int32_t code)
{
  std::lock_guard lock(mutex_);
  const auto found = counts_.find(code);
  return found == counts_.end() ? 0 : found->second;
}

std::vector<std::string> FakeWorker::failures()
{
  std::lock_guard lock(mutex_);
  return failures_;
}

int FakeWorker::steps_left()
{
  std::lock_guard lock(mutex_);
  return static_cast<int>(script_.size() - steps_served_);
}

void FakeWorker::fail(std::string message)
{
  std::lock_guard lock(mutex_);
  if (!stopping_)
    failures_.push_back(std::move(message));
}

void FakeWorker::close_worker_end()
{
  if (kind_ == CH_KIND_MEMORY) {
    CH_destroy(channel_);
    channel_ = nullptr;
    return;
  }
  std::lock_guard lock(mutex_);
  shut(worker_socket_);
}

bool FakeWorker::read_value(Value expected, size_t index, Request *request)
{
  Value got = expected;
  got.any = false;
  int status = 0;
  switch (expected.kind) {
  case Kind::Long: {
    int32_t v = 0;
    status = CH_read_long(channel_, &v);
    got.integer = v;
    break;
  }
  case Kind::ULong: {
    uint32_t v = 0;
    status = CH_read_ulong(channel_, &v);
    got.integer = v;
    break;
  }
  case Kind::Short: {
    int16_t v = 0;
    status = CH_read_short(channel_, &v);
    got.integer = v;
    break;
  }
  case Kind::Int64: {
    int64_t v = 0;
    status = CH_read_int64(channel_, &v);
    got.integer = v;
    break;
  }
  case Kind::Float: {
    float v = 0;
    status = CH_read_float(channel_, &v);
    got.real = v;
    break;
  }
  case Kind::Double:
    status = CH_read_lfloat(channel_, &got.real);
    break;
  case Kind::String:
  case Kind::Password: {
    std::string text(CH_STRING_BUFFER_SIZE, '\0');
    status = expected.kind == Kind::String ? CH_read_string(channel_, text.data())
                                           : CH_read_password(channel_, text.data());
    got.bytes = text.c_str();
    break;
  }
  case Kind::DynamicString: {
    char *text = nullptr;
    status = CH_read_dynamic_string(channel_, &text);
    got.null = text == nullptr;
    got.bytes = text != nullptr ? text : "";
    std::free(text);
    break;
  }
  case Kind::Block: {
    const auto length =
        static_cast<int32_t>(expected.any ? expected.length : expected.bytes.size());
    got.bytes.assign(static_cast<size_t>(length), '\0');
    status = CH_read_block(channel_, got.bytes.data(), length);
    break;
  }
  }
  if (status != 0) {
    fail("step " + std::to_string(index) + ": reading a " + kind_name(expected.kind) + " failed (" +
         std::to_string(status) + ")");
    return false;
  }
  if (!expected.any && !(got == expected))
    fail("step " + std::to_string(index) + ": read " + describe(got) + ", expected " +
         describe(expected));
  request->values.push_back(got);
  return true;
}

bool FakeWorker::write_value(const Value &value, size_t index)
{
  int status = 0;
  switch (value.kind) {
  case Kind::Long:
    status = CH_write_long(channel_, static_cast<int32_t>(value.integer));
    break;
  case Kind::ULong:
    status = CH_write_ulong(channel_, static_cast<uint32_t>(value.integer));
    break;
  case Kind::Short:
    status = CH_write_short(channel_, static_cast<int16_t>(value.integer));
    break;
  case Kind::Int64:
    status = CH_write_int64(channel_, value.integer);
    break;
  case Kind::Float:
    status = CH_write_float(channel_, static_cast<float>(value.real));
    break;
  case Kind::Double:
    status = CH_write_lfloat(channel_, value.real);
    break;
  case Kind::String:
    status = CH_write_string(channel_, value.bytes.c_str());
    break;
  case Kind::Password:
    status = CH_write_password(channel_, value.bytes.c_str());
    break;
  case Kind::DynamicString:
    status = CH_write_dynamic_string(channel_, value.null ? nullptr : value.bytes.c_str());
    break;
  case Kind::Block:
    status = CH_write_block(channel_, value.bytes.data(), static_cast<int32_t>(value.bytes.size()));
    break;
  }
  if (status != 0)
    fail("step " + std::to_string(index) + ": writing " + describe(value) + " failed (" +
         std::to_string(status) + ")");
  return status == 0;
}

bool FakeWorker::serve_step(const Step &step, size_t index)
{
  const std::string where = "step " + std::to_string(index);
  Request request;
  request.code = step.code;
  if (step.code != kNoCode) {
    CH_COMMAND_CODE code = 0;
    if (CH_read_command(channel_, &code) != 0) {
      fail(where + ": the link ended before command " + std::to_string(step.code));
      return false;
    }
    request.code = static_cast<int32_t>(code);
    {
      std::lock_guard lock(mutex_);
      ++counts_[request.code];
    }
    if (request.code != step.code) {
      fail(where + ": command " + std::to_string(code) + " instead of " +
           std::to_string(step.code));
      return false;
    }
  }
  for (const Value &value : step.reads)
    if (!read_value(value, index, &request))
      return false;
  if (step.read_more && step.read_more(channel_) != 0) {
    fail(where + ": the read hook failed");
    return false;
  }
  if (tap_)
    request.raw = tap_->take_request();
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }

  if (step.end == End::Close)
    return false;
  if (step.end == End::Stall) {
    std::unique_lock lock(mutex_);
    stalled_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return stall_released_ || stopping_; });
    stalled_ = false;
    stall_released_ = false;
  }
  for (const Value &value : step.answer)
    if (!write_value(value, index))
      return false;
  if (step.answer_more && step.answer_more(channel_) != 0) {
    fail(where + ": the answer hook failed");
    return false;
  }
  if (CH_flush(channel_) != 0) {
    fail(where + ": the answer could not be sent");
    return false;
  }
  return true;
}

void FakeWorker::serve()
{
  if (kind_ == CH_KIND_MEMORY)
    CH_CMEM_readjust_chanlsys(channel_, linked_channel_);
  {
    std::lock_guard lock(mutex_);
    ready_ = true;
  }
  changed_.notify_all();

  bool going = true;
  for (size_t index = 0; going && index < script_.size(); ++index) {
    for (int32_t round = 0; going && round < script_[index].repeat; ++round)
      going = serve_step(script_[index], index);
    if (going) {
      std::lock_guard lock(mutex_);
      ++steps_served_;
    }
  }
  while (going) {
    CH_COMMAND_CODE code = 0;
    if (CH_read_command(channel_, &code) != 0)
      break;
    const auto value = static_cast<int32_t>(code);
    std::lock_guard lock(mutex_);
    ++counts_[value];
    Request request;
    request.code = value;
    if (tap_)
      request.raw = tap_->take_request();
    requests_.push_back(std::move(request));
    if (value != kShutdown && !stopping_)
      failures_.push_back("unscripted request " + std::to_string(value));
    going = false;
  }
  close_worker_end();
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

} // namespace fake
