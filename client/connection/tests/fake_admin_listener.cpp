// The fake administrative listener.
#include "fake_admin_listener.h"
#include "fake_listener.h"

#include "vlm_listener.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake
{

namespace
{

constexpr int kWaitMilliseconds = 10000;

// The administrative request: framed req4io, then the bare code.
bool read_request(int descriptor, AdminSeen &seen)
{
  uint32_t length = 0;
  if (!read_exactly(descriptor, &length, sizeof length))
    return false;
  length = ntohl(length);
  if (length > VLS_LISTENER_REQUEST_SIZE)
    return false;
  std::string body(length, '\0');
  if (!read_exactly(descriptor, body.data(), length))
    return false;
  XDR xdrs;
  xdrmem_create(&xdrs, body.data(), length, XDR_DECODE);
  req4io request{};
  const bool decoded = xdr_req4io(&xdrs, &request) != 0;
  xdr_destroy(&xdrs);
  seen.kind = request.kind;
  seen.release = request.release;
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_req4io), reinterpret_cast<char *>(&request));
  uint32_t code = 0;
  if (!decoded || !read_exactly(descriptor, &code, sizeof code))
    return false;
  seen.code = static_cast<int32_t>(ntohl(code));
  return true;
}

// Ends the answer (a client waiting for more sees the end) and waits until
// the client closes its end, so that nothing it still sends is cut off by a
// reset.
void wait_for_close(int descriptor)
{
  shutdown(descriptor, SHUT_WR);
  char byte = 0;
  pollfd end{descriptor, POLLIN, 0};
  while (poll(&end, 1, kWaitMilliseconds) == 1 && read(descriptor, &byte, 1) > 0) {
  }
}

} // namespace

bool write_long(XDR *stream, int32_t value)
{
  return XDR_write_long(stream, value) == 0;
}

bool write_dynamic_string(XDR *stream, const char *text)
{
  return XDR_write_dynamic_string(stream, text) == 0;
}

bool write_config(XDR *stream, ConfigForm form, const VL_INSTANCE_CONFIG &config)
{
  switch (form) {
  case ConfigForm::current:
    return XDR_write_vl_instance_config(stream, &config) == 0;
  case ConfigForm::release_83:
    return XDR_write_vl_instance_config_83(stream, &config) == 0;
  case ConfigForm::release_801:
    return XDR_write_vl_instance_config_801(stream, &config) == 0;
  case ConfigForm::release_30:
    break;
  }
  VL_INSTANCE_CONFIG copy = config;
  return XDR_prepare_write(stream) == 0 && xdr_VL_INSTANCE_CONFIG_30(stream, &copy) != 0;
}

bool read_long(XDR *stream, AdminSeen &seen)
{
  int32_t value = 0;
  if (XDR_read_long(stream, &value) != 0)
    return false;
  seen.longs.push_back(value);
  return true;
}

bool read_dynamic_string(XDR *stream, AdminSeen &seen)
{
  char *text = nullptr;
  if (XDR_read_dynamic_string(stream, &text) != 0)
    return false;
  seen.strings.push_back(text != nullptr ? text : "");
  std::free(text);
  return true;
}

FakeAdminListener::FakeAdminListener(std::vector<AdminSession> sessions)
    : sessions_(std::move(sessions))
{
  listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
      listen(listening_, 8) != 0 ||
      getsockname(listening_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
    std::abort();
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

FakeAdminListener::~FakeAdminListener()
{
  shutdown(listening_, SHUT_RDWR);
  thread_.join();
  close(listening_);
}

int32_t FakeAdminListener::accepted()
{
  std::lock_guard lock(mutex_);
  return accepted_;
}

std::vector<AdminSeen> FakeAdminListener::seen()
{
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds),
                    [this] { return seen_.size() >= static_cast<size_t>(accepted_); });
  return seen_;
}

std::vector<std::string> FakeAdminListener::failures()
{
  std::lock_guard lock(mutex_);
  return failures_;
}

void FakeAdminListener::fail(std::string message)
{
  std::lock_guard lock(mutex_);
  failures_.push_back(std::move(message));
}

bool FakeAdminListener::serve_one(int descriptor, const AdminSession &session)
{
  AdminSeen seen;
  bool served = read_request(descriptor, seen);
  if (!served)
    fail("no administrative request");
  else if (seen.code != session.code)
    fail("command " + std::to_string(seen.code) + ", expected " + std::to_string(session.code));
  XDR *stream =
      served ? XDR_create(&descriptor, XDR_ADMIN_RECEIVE_SIZE, XDR_ADMIN_SEND_SIZE) : nullptr;
  if (stream != nullptr && session.handshake) {
    char *answer = nullptr;
    served = XDR_write_string(stream, session.handshake->c_str()) == 0 &&
             XDR_read_dynamic_string(stream, &answer) == 0;
    if (served)
      seen.handshake_answer = answer != nullptr ? answer : "";
    std::free(answer);
    if (!served)
      fail("handshake not answered");
  }
  if (stream != nullptr && served && session.serve && !session.serve(stream, seen)) {
    served = false;
    fail("session of command " + std::to_string(session.code) + " failed");
  }
  if (stream != nullptr) {
    XDR_flush(stream);
    XDR_destroy(stream, 0);
  }
  {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(seen));
  }
  changed_.notify_all();
  return served;
}

void FakeAdminListener::run()
{
  for (size_t next = 0;; ++next) {
    pollfd incoming{listening_, POLLIN, 0};
    if (poll(&incoming, 1, kWaitMilliseconds) != 1 || (incoming.revents & POLLIN) == 0)
      return;
    const int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      return;
    {
      std::lock_guard lock(mutex_);
      ++accepted_;
    }
    if (next < sessions_.size())
      serve_one(client, sessions_[next]);
    else {
      fail("unscripted connection");
      std::lock_guard lock(mutex_);
      seen_.emplace_back();
    }
    wait_for_close(client);
    close(client);
  }
}

} // namespace fake
