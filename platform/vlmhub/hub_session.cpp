#include "hub_session.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "hub_log.h"
#include "vlm_fdio.h"
#include "vlm_listener.h"

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int32_t hub_release = 91003;
constexpr int32_t login_kind_native = 5;
constexpr int32_t login_kind_xdr = 0;
constexpr int32_t admin_kind = -1;
constexpr int32_t too_many_connections = -7;
constexpr int32_t bad_login = -9;
// How long a login waits for a place among the logins in progress before
// it is refused: long enough for a burst of clients, short against peers
// that hold their places.
constexpr auto login_place_wait = std::chrono::seconds(2);

bool read_exactly(int descriptor, void *bytes, size_t count)
{
  return CH_readn(descriptor, bytes, static_cast<int>(count)) == static_cast<int>(count);
}

bool write_word(int descriptor, uint32_t value)
{
  const uint32_t word = htonl(value);
  return send(descriptor, &word, sizeof word, MSG_NOSIGNAL) == sizeof word;
}

// A login request read whole and freed when done with.
struct Request {
  req4io body{};
  bool read = false;
  ~Request()
  {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_req4io), reinterpret_cast<char *>(&body));
  }
};

// A request: its length, then its XDR body; read stays false for anything
// that is not one.
void read_request(int descriptor, Request &request)
{
  uint32_t length = 0;
  if (!read_exactly(descriptor, &length, sizeof length))
    return;
  length = ntohl(length);
  if (length == 0 || length > VLS_LISTENER_REQUEST_SIZE)
    return;
  char body[VLS_LISTENER_REQUEST_SIZE];
  if (!read_exactly(descriptor, body, length))
    return;
  XDR xdrs;
  xdrmem_create(&xdrs, body, length, XDR_DECODE);
  request.read = xdr_req4io(&xdrs, &request.body) != 0;
  xdr_destroy(&xdrs);
}

bool send_answer(int descriptor, open_res &answer)
{
  char body[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool encoded = xdr_open_res(&xdrs, &answer) != 0;
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  const bool sent = encoded && write_word(descriptor, size) &&
                    send(descriptor, body, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
  explicit_bzero(body, sizeof body); // a TCP answer holds the worker's key
  return sent;
}

bool send_status(int descriptor, int32_t status)
{
  open_res answer{};
  answer.status = status;
  answer.error = status;
  return send_answer(descriptor, answer);
}

// Logins of this release only; a release-3020 (old-protocol) client gets
// the refusal marker.
bool login_accepted(const Request &request)
{
  return request.read &&
         (request.body.kind == login_kind_native || request.body.kind == login_kind_xdr) &&
         request.body.release != VLS_LISTENER_OLD_RELEASE;
}

bool is_admin_request(const Request &request)
{
  return request.read && request.body.kind == admin_kind &&
         request.body.release != VLS_LISTENER_REMOTE_RELEASE;
}

// One of the logins in progress, within the bound, held while the client
// sends its two requests; logins over the bound wait in line a short while.
class LoginSlot
{
public:
  LoginSlot(OrderedPlaces &logins, const HubClient &client) : logins_(logins)
  {
    const Clock::time_point until = Clock::now() + login_place_wait;
    place_ = logins_.take([&client, until] {
      return Clock::now() < until && !client.stopping() && !client.hung_up();
    });
  }
  ~LoginSlot()
  {
    give_back();
  }
  LoginSlot(const LoginSlot &) = delete;
  LoginSlot &operator=(const LoginSlot &) = delete;
  explicit operator bool() const
  {
    return place_ >= 0;
  }
  // The client's part is done: what follows waits in the worker starts' line.
  void give_back()
  {
    if (place_ >= 0)
      logins_.give_back(place_);
    place_ = -1;
  }

private:
  OrderedPlaces &logins_;
  int32_t place_ = -1;
};

// Waits for the peer's turn; false when the listener ends meanwhile.
bool wait_until(Clock::time_point turn, const HubClient &client)
{
  while (Clock::now() < turn) {
    if (client.stopping())
      return false;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(turn - Clock::now(), std::chrono::milliseconds(200)));
  }
  return true;
}

// "Login of user "<user>" from <peer>" for the log; never the password.
std::string login_text(const HubClient &client, const req4io &login)
{
  return "Login of user \"" + hub_log_quote(login.user_info.user) + "\" from " + client.peer_text();
}

void log_refusal(const HubClient &client, const req4io &login, int32_t status)
{
  hub_log(login_text(client, login) + " refused (" + std::to_string(status) + ").");
}

enum class Turn { ours, refused, stopping };

// Waits for the peer's turn after its failed logins and control commands,
// saying so in the log as `who` ("Login of user ... from <peer>").
Turn take_turn(HubContext &context, const HubClient &client, const std::string &who)
{
  const auto turn = context.throttle.turn(client.peer_key());
  if (!turn)
    return Turn::refused;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*turn - Clock::now());
  if (wait.count() > 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(wait.count()) / 1000);
    hub_log(who + " waits " + seconds + " s after failed logins.");
  }
  return wait_until(*turn, client) ? Turn::ours : Turn::stopping;
}

// The second login: the worker's start once the peer's turn has come, and
// the answer.
void finish_login(HubContext &context, HubClient &client, const req4io &login)
{
  const int fd = client.descriptor();
  switch (take_turn(context, client, login_text(client, login))) {
  case Turn::ours:
    break;
  case Turn::refused:
    log_refusal(client, login, too_many_connections);
    send_status(fd, too_many_connections);
    return;
  case Turn::stopping:
    return;
  }
  open_res answer{};
  hub_start_worker(context.settings, context.pairs, login, client, answer);
  if (answer.status == 0) {
    context.throttle.succeeded(client.peer_key());
  } else {
    if (answer.status == bad_login)
      context.throttle.failed(client.peer_key());
    log_refusal(client, login, answer.status);
  }
  send_answer(fd, answer);
  explicit_bzero(answer.message2, sizeof answer.message2);
}

void serve_login(HubContext &context, HubClient &client, const req4io &first_login)
{
  const int fd = client.descriptor();
  LoginSlot slot(context.logins, client);
  if (!slot) {
    log_refusal(client, first_login, too_many_connections);
    send_status(fd, too_many_connections);
    return;
  }
  open_res first{};
  first.release = hub_release;
  std::strcpy(first.message1, "NLS_LANG");
  Request second;
  if (!send_answer(fd, first))
    return;
  read_request(fd, second);
  if (!login_accepted(second)) {
    if (second.read)
      write_word(fd, 1);
    return;
  }
  // The client's part is done in time: what follows waits on the worker.
  slot.give_back();
  client.set_deadline(Clock::now() + hub_worker_answer_time);
  finish_login(context, client, second.body);
}

// An administrative request; a control command's password counts as a
// login: its failures are logged and slow the peer down.
void serve_admin(HubContext &context, HubClient &client, int32_t code)
{
  const std::string who = "Control command " + std::to_string(code) + " from " + client.peer_text();
  if (hub_admin_asks_password(code)) {
    const Turn turn = take_turn(context, client, who);
    if (turn == Turn::refused)
      hub_log(who + " refused (" + std::to_string(too_many_connections) + ").");
    if (turn != Turn::ours)
      return;
    // The wait does not count against the exchange's own time.
    client.set_deadline(Clock::now() + std::chrono::seconds(context.settings.login_timeout));
  }
  const HubPassword password =
      hub_serve_admin(context.admin, context.settings.home, client.descriptor(), code,
                      client.unix_peer() && client.peer_uid() == geteuid());
  if (password == HubPassword::accepted) {
    context.throttle.succeeded(client.peer_key());
  } else if (password == HubPassword::refused) {
    context.throttle.failed(client.peer_key());
    hub_log(who + " refused: wrong administrator password.");
  }
}

} // namespace

void hub_serve_client(HubContext &context, HubClient &client)
{
  const int fd = client.descriptor();
  Request first;
  read_request(fd, first);
  if (is_admin_request(first)) {
    int32_t code = 0;
    if (VLS_get_admin_command(fd, &code) == 0)
      serve_admin(context, client, code);
    return;
  }
  if (!login_accepted(first)) {
    write_word(fd, 1); // not understood
    return;
  }
  serve_login(context, client, first.body);
}
