#include "hub_worker_start.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/random.h>
#include <thread>

#include "hub_workers.h"
#include "vlm_startup_pipe.h"
#include "vlm_subprograms.h"

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int32_t login_kind_xdr = 0;
constexpr int32_t network_error = -10;
constexpr int32_t dbms_error = -51;
// What a worker answers a write refused while the instance is read-only.
constexpr int32_t read_only_status = -302;
constexpr auto wait_slice = OrderedPlaces::check_interval;
constexpr auto end_wait = std::chrono::seconds(2);

int milliseconds_until(Clock::time_point until)
{
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, wait_slice.count()));
}

// 32 random bytes as the 64 hex characters the client sends its worker.
std::string new_worker_key()
{
  unsigned char bytes[VLS_WORKER_KEY_SIZE / 2];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    return "";
  static const char digits[] = "0123456789abcdef";
  std::string key;
  key.reserve(VLS_WORKER_KEY_SIZE); // no copy left behind by a reallocation
  for (unsigned char byte : bytes) {
    key += digits[byte >> 4];
    key += digits[byte & 15];
  }
  explicit_bzero(bytes, sizeof bytes);
  return key;
}

// The key wiped when the start is over.
struct Secret {
  std::string text;
  ~Secret()
  {
    explicit_bzero(text.data(), text.size());
  }
};

// A started worker: its pipes, and a worker that did not report in full is
// killed, and waited for, before its FIFO pair is given back.
class StartedWorker
{
public:
  StartedWorker(FifoPairs &pairs, int32_t pair) : pairs_(pairs), pair_(pair) {}
  ~StartedWorker()
  {
    if (to_worker >= 0)
      close(to_worker);
    if (pid > 0 && !reported) {
      SubPrograms_TerminateProgram(pid);
      const Clock::time_point until = Clock::now() + end_wait;
      while (hub_worker_running(pid) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (from_worker >= 0)
      close(from_worker);
    pairs_.give_back(pair_);
  }
  StartedWorker(const StartedWorker &) = delete;
  StartedWorker &operator=(const StartedWorker &) = delete;

  int from_worker = -1; // the worker writes its argument 7, the client-to-server FIFO
  int to_worker = -1;
  int32_t pid = -1;
  bool reported = false; // nothing more will come from the worker

private:
  FifoPairs &pairs_;
  int32_t pair_;
};

// Reads the worker's report value by value, each within the deadline and
// while the worker lives: a worker that ends or stalls midway fails the
// read instead of holding the login.
class ReportReader
{
public:
  ReportReader(const StartedWorker &worker, const HubClient &client, Clock::time_point deadline)
      : worker_(worker), client_(client), deadline_(deadline)
  {
  }
  bool read_long(int32_t &value)
  {
    return arrived() && LO_read_long(worker_.from_worker, &value) == 0;
  }
  bool read_string(char *text)
  {
    return arrived() && LO_read_string(worker_.from_worker, text) == 0;
  }

private:
  bool arrived()
  {
    for (;;) {
      pollfd wanted{worker_.from_worker, POLLIN, 0};
      if (poll(&wanted, 1, milliseconds_until(deadline_)) > 0)
        return (wanted.revents & POLLIN) != 0;
      if (client_.stopping() || client_.hung_up() || Clock::now() >= deadline_)
        return false;
      if (!hub_worker_running(worker_.pid))
        return poll(&wanted, 1, 0) > 0 && (wanted.revents & POLLIN) != 0;
    }
  }
  const StartedWorker &worker_;
  const HubClient &client_;
  Clock::time_point deadline_;
};

void put_message(char *field, const char *text)
{
  const size_t length = strnlen(text, VLS_LISTENER_MESSAGE_SIZE - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

bool write_start_parameters(int fd, const req4io &login, const HubSettings &settings,
                            const HubClient &client, const std::string &key)
{
  const int32_t kind = client.unix_peer() ? 2 : 3;
  const bool written =
      LO_write_string(fd, login.user_info.password) == 0 && LO_write_long(fd, kind) == 0 &&
      LO_write_long(fd, login.kind == login_kind_xdr ? 1 : 0) == 0 &&
      LO_write_string(fd, settings.home.c_str()) == 0 &&
      LO_write_long(fd, client.unix_peer() ? client.peer_pid() : 0) == 0 &&
      LO_write_long(fd, 0) == 0 && LO_write_string(fd, settings.service.c_str()) == 0 &&
      LO_write_long(fd, read_only_status) == 0 &&
      LO_write_long(fd, static_cast<int32_t>(time(nullptr))) == 0 &&
      LO_write_string(fd, login.sysname) == 0 && LO_write_string(fd, login.nodename) == 0;
  if (!written || client.unix_peer())
    return written;
  return LO_write_string(fd, client.local_address().c_str()) == 0 &&
         LO_write_string(fd, key.c_str()) == 0;
}

// The failure report of a DBMS error: its code and two texts.
void read_dbms_error(ReportReader &report, open_res &answer)
{
  char text[LO_STRING_SIZE] = "";
  report.read_long(answer.ext_error);
  if (report.read_string(text))
    put_message(answer.message1, text);
  if (report.read_string(text))
    put_message(answer.message2, text);
}

} // namespace

void hub_start_worker(const HubSettings &settings, FifoPairs &pairs, const req4io &login,
                      HubClient &client, open_res &answer)
{
  answer.status = network_error;
  Secret key;
  if (!client.unix_peer() && (key.text = new_worker_key()).empty())
    return;
  // A login waiting its turn keeps its connection for as long as its
  // client waits; its worker's time starts with the worker.
  const int32_t pair = pairs.take([&client] {
    client.set_deadline(Clock::now() + hub_worker_answer_time);
    return !client.stopping() && !client.hung_up();
  });
  if (pair < 0)
    return;
  client.set_deadline(Clock::now() + hub_worker_answer_time);
  const Clock::time_point deadline = Clock::now() + hub_worker_report_time;
  StartedWorker worker(pairs, pair);
  const std::string host = client.unix_peer() ? "localhost" : client.peer_address();
  const std::string program = settings.home + "/bin/vlmworker";
  worker.pid = SubPrograms_StartProgram(0, pair, program.c_str(), &worker.from_worker,
                                        &worker.to_worker, 0, 5, settings.service.c_str(),
                                        host.c_str(), login.database, login.user_info.user, "0");
  if (worker.pid <= 0)
    return;
  hub_worker_started(worker.pid);
  ReportReader report(worker, client, deadline);
  int32_t status = 0;
  if (!write_start_parameters(worker.to_worker, login, settings, client, key.text) ||
      !report.read_long(status))
    return;
  answer.status = status;
  answer.error = status;
  if (status != 0) {
    if (status == dbms_error)
      read_dbms_error(report, answer);
    worker.reported = true; // a refusing worker ends by itself
    return;
  }
  int32_t port = 0, extra = 0, worker_pid = 0;
  char user[LO_STRING_SIZE] = "";
  if (!report.read_long(port) || !report.read_long(extra) || !report.read_long(worker_pid) ||
      !report.read_string(user)) {
    answer.status = network_error;
    answer.error = network_error;
    return;
  }
  worker.reported = true;
  answer.server_pid = worker_pid;
  answer.port = port;
  answer.mode = client.unix_peer() ? VLS_HUB_MODE_UNIX_SOCKET : VLS_HUB_MODE_TCP;
  answer.xdr = login.kind == login_kind_xdr ? 1 : 0;
  if (!client.unix_peer())
    put_message(answer.message2, key.text.c_str());
}
