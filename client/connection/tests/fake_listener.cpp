// The fake listener.
#include "fake_listener.h"

#include "vlm_password.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fake
{

namespace
{

constexpr int kAcceptMilliseconds = 10000;

bool write_all(int descriptor, const void *bytes, size_t count)
{
  return send(descriptor, bytes, count, MSG_NOSIGNAL) == static_cast<ssize_t>(count);
}

bool write_word(int descriptor, uint32_t value)
{
  const uint32_t word = htonl(value);
  return write_all(descriptor, &word, sizeof word);
}

int listen_loopback(uint16_t *port)
{
  const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (descriptor < 0 || bind(descriptor, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
      listen(descriptor, 4) != 0 ||
      getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length) != 0)
    std::abort();
  *port = ntohs(address.sin_port);
  return descriptor;
}

int listen_unix(const std::string &path)
{
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (descriptor < 0 ||
      bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      listen(descriptor, 4) != 0)
    std::abort();
  return descriptor;
}

} // namespace

bool read_exactly(int descriptor, void *bytes, size_t count)
{
  auto *at = static_cast<char *>(bytes);
  while (count > 0) {
    const ssize_t got = read(descriptor, at, count);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    at += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

FakeListener::FakeListener(ListenerScript script, std::string socket_folder)
    : script_(std::move(script)), folder_(std::move(socket_folder))
{
  listening_ = listen_loopback(&port_);
  thread_ = std::thread([this] { run(); });
}

FakeListener::~FakeListener()
{
  shutdown(listening_, SHUT_RDWR);
  thread_.join();
  close(listening_);
  worker_.reset();
}

bool FakeListener::wait_until_done()
{
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; });
}

std::vector<Login> FakeListener::logins()
{
  std::lock_guard lock(mutex_);
  return logins_;
}

std::string FakeListener::password()
{
  std::lock_guard lock(mutex_);
  if (logins_.size() < 2)
    return "";
  const std::string &scrambled = logins_.back().password;
  std::string plain(scrambled.size() + 1, '\0');
  uint32_t stamp = 0;
  const int32_t length =
      VLS_string_unpack(scrambled.c_str(), script_.first.release, plain.data(), &stamp);
  return length < 0 ? "" : plain.c_str();
}

bool FakeListener::kept_socket_closed()
{
  std::lock_guard lock(mutex_);
  return kept_closed_;
}

std::vector<std::string> FakeListener::failures()
{
  std::lock_guard lock(mutex_);
  return failures_;
}

FakeWorker *FakeListener::worker()
{
  std::lock_guard lock(mutex_);
  return worker_.get();
}

void FakeListener::fail(std::string message)
{
  std::lock_guard lock(mutex_);
  failures_.push_back(std::move(message));
}

int FakeListener::accept_client(int listening)
{
  pollfd incoming{listening, POLLIN, 0};
  if (poll(&incoming, 1, kAcceptMilliseconds) != 1 || (incoming.revents & POLLIN) == 0)
    return -1;
  return accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}

bool FakeListener::read_login(int descriptor)
{
  uint32_t length = 0;
  if (!read_exactly(descriptor, &length, sizeof length)) {
    fail("no login request");
    return false;
  }
  length = ntohl(length);
  if (length > VLS_LISTENER_REQUEST_SIZE) {
    fail("login request of " + std::to_string(length) + " bytes");
    return false;
  }
  std::string body(length, '\0');
  if (!read_exactly(descriptor, body.data(), length)) {
    fail("short login request");
    return false;
  }
  XDR xdrs;
  xdrmem_create(&xdrs, body.data(), length, XDR_DECODE);
  req4io request{};
  const bool decoded = xdr_req4io(&xdrs, &request) != 0;
  xdr_destroy(&xdrs);
  if (decoded) {
    Login login;
    login.kind = request.kind;
    login.sysname = request.sysname;
    login.nodename = request.nodename;
    login.database = request.database;
    login.user = request.user_info.user;
    login.password = request.user_info.password;
    login.release = request.release;
    std::lock_guard lock(mutex_);
    logins_.push_back(std::move(login));
  } else {
    fail("login request does not decode");
  }
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_req4io), reinterpret_cast<char *>(&request));
  return decoded;
}

bool FakeListener::answer(int descriptor, const ListenerAnswer &reply)
{
  open_res wire{};
  wire.status = reply.status;
  wire.server_pid = reply.server_pid;
  wire.release = reply.release;
  wire.port = reply.port;
  wire.mode = reply.mode;
  wire.xdr = reply.xdr;
  wire.error = reply.error;
  wire.ext_error = reply.ext_error;
  std::strncpy(wire.message1, reply.message1.c_str(), sizeof wire.message1 - 1);
  std::strncpy(wire.message2, reply.message2.c_str(), sizeof wire.message2 - 1);
  char body[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool encoded = xdr_open_res(&xdrs, &wire) != 0;
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  if (!encoded || !write_word(descriptor, size) || !write_all(descriptor, body, size)) {
    fail("answer not sent");
    return false;
  }
  return true;
}

// Mode 3: the worker reads the key of the answer before anything else.
bool FakeListener::take_key(int link, const std::string &key)
{
  std::string sent(key.size(), '\0');
  return read_exactly(link, sent.data(), sent.size()) && sent == key;
}

void FakeListener::run()
{
  int client = accept_client(listening_);
  if (client >= 0 && script_.refuse_first) {
    if (read_login(client))
      write_word(client, 1); // the length that says: not understood
    close(client);
    client = accept_client(listening_);
  }
  if (client < 0) {
    fail("no client came");
  } else if (read_login(client) && answer(client, script_.first) && script_.first.status == 0 &&
             read_login(client)) {
    ListenerAnswer second = script_.second;
    Options options = script_.worker_options;
    if (script_.refuse_first)
      options.vlm30 = 1;
    const CH_KIND kind = second.xdr != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
    int link = -1;
    int waiting = -1;
    if (second.status == 0 && second.mode == VLS_HUB_MODE_UNIX_SOCKET)
      waiting = listen_unix(folder_ + "/s." +
                            std::to_string(static_cast<uint32_t>(second.server_pid)) + ".comm");
    if (second.status == 0 && second.mode == VLS_HUB_MODE_TCP) {
      uint16_t port = 0;
      waiting = listen_loopback(&port);
      second.port = port;
    }
    if (answer(client, second) && second.status == 0) {
      if (second.mode == VLS_HUB_MODE_SAME_SOCKET) {
        link = client;
        client = -1;
      } else if (waiting >= 0) {
        link = accept_client(waiting);
        if (link < 0)
          fail("the client did not reach the worker");
        else if (second.mode == VLS_HUB_MODE_TCP && !take_key(link, second.message2))
          fail("the client did not send the answer's key first");
      } else if (second.mode == VLS_HUB_MODE_SHARED_MEM) {
        pollfd end{client, POLLIN, 0};
        char byte = 0;
        const bool closed = poll(&end, 1, kAcceptMilliseconds) == 1 && read(client, &byte, 1) == 0;
        std::lock_guard lock(mutex_);
        kept_closed_ = closed;
      }
    }
    if (waiting >= 0)
      close(waiting);
    if (link >= 0) {
      auto worker = std::make_unique<FakeWorker>(link, kind, script_.worker, options);
      std::lock_guard lock(mutex_);
      worker_ = std::move(worker);
    }
  }
  if (client >= 0)
    close(client);
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

} // namespace fake
