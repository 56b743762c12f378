// Connections the listener serves at once: a login that does not finish
// holds up no other, a client that sends nothing or too slowly is dropped
// at its deadline, logins beyond the bound wait their turn and a client
// that gives up leaves the line, administration answers while a login
// waits on the database, and a worker's TCP port takes only the client
// with its key.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <poll.h>
#include <sys/time.h>
#include <thread>
#include <vector>

#include "hub_fixture.h"

namespace hub_concurrency_test
{

namespace
{

using namespace hub_test;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds until the peer closes the connection (reads and drops what
// comes), at most `limit`.
double seconds_until_closed(int fd, double limit)
{
  const auto start = Clock::now();
  char scrap[256];
  while (seconds_since(start) < limit) {
    pollfd wanted{fd, POLLIN, 0};
    if (poll(&wanted, 1, 100) == 1 && read(fd, scrap, sizeof scrap) <= 0)
      break;
  }
  return seconds_since(start);
}

std::string host_name()
{
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

TEST(HubConcurrency, AnUnfinishedLoginHoldsUpNoOtherLogin)
{
  const std::string password = worker_test::login_password();
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  // One client sent half a request, another nothing at all.
  const int half = hub.connect_tcp();
  ASSERT_GE(half, 0);
  const uint32_t length = htonl(200);
  ASSERT_EQ(write(half, &length, 4), 4);
  ASSERT_EQ(write(half, "\0\0\0\5", 4), 4);
  const int silent = hub.connect_unix();
  ASSERT_GE(silent, 0);
  for (bool unix_socket : {true, false}) {
    SCOPED_TRACE(unix_socket ? "unix" : "tcp");
    const auto start = Clock::now();
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", 89003));
    EXPECT_EQ(read_answer(fd).status, 0);
    EXPECT_LT(seconds_since(start), 1.0);
    close(fd);
    const int again = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    const open_res answer = log_in(again, password);
    close(again);
    ASSERT_EQ(answer.status, 0);
    const int worker = connect_worker(answer);
    EXPECT_GE(worker, 0);
    close(worker);
  }
  close(half);
  close(silent);
}

TEST(HubConcurrency, AClientThatSendsNothingOrTooSlowlyIsDroppedAtTheDeadline)
{
  Hub hub("", {"VLMHUB_LOGIN_TIMEOUT=2"});
  ASSERT_GT(hub.pid, 0);
  const int silent = hub.connect_tcp();
  const int trickling = hub.connect_unix();
  ASSERT_GE(silent, 0);
  ASSERT_GE(trickling, 0);
  // One byte every 200 ms: each read comes in time, the whole never does.
  const auto start = Clock::now();
  auto trickle = std::async(std::launch::async, [&] {
    const char request[] = "\0\0\1\0\0\0\0\5\0\0\0\5Linux";
    for (const char byte : request) {
      if (send(trickling, &byte, 1, MSG_NOSIGNAL) != 1)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  const double silent_end = seconds_until_closed(silent, 5);
  seconds_until_closed(trickling, 5);
  const double trickling_end = seconds_since(start);
  trickle.get();
  EXPECT_GE(silent_end, 1.5);
  EXPECT_LT(silent_end, 4.0);
  EXPECT_LT(trickling_end, 4.0);
  close(silent);
  close(trickling);
}

TEST(HubConcurrency, LoginsBeyondTheBoundAreRefusedAtOnceAndTheBoundFrees)
{
  Hub hub("", {"VLMHUB_MAX_LOGINS=1"});
  ASSERT_GT(hub.pid, 0);
  const int holding = hub.connect_unix();
  ASSERT_TRUE(send_login(holding, "", DB_TEST_USER, "1_2_3", 89003));
  ASSERT_EQ(read_answer(holding).status, 0); // in progress: its second request is due
  const int refused = hub.connect_tcp();
  ASSERT_TRUE(send_login(refused, "", DB_TEST_USER, "1_2_3", 89003));
  EXPECT_EQ(read_answer(refused).status, -7);
  close(refused);
  close(holding);
  int32_t status = -7;
  for (int i = 0; i < 20 && status == -7; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int next = hub.connect_tcp();
    send_login(next, "", DB_TEST_USER, "1_2_3", 89003);
    status = read_answer(next).status;
    close(next);
  }
  EXPECT_EQ(status, 0);
  EXPECT_NE(hub.log().find("from 127.0.0.1 refused (-7)."), std::string::npos) << hub.log();
}

// Three times its bound of two logins at once, within the eight connections
// the listener serves (room is left for the fixture's own probe of the
// socket, whose thread may not have ended yet): each waits its turn, none is
// refused.
TEST(HubConcurrency, LoginsBeyondTheBoundAtOnceWaitTheirTurnAndAreAllServed)
{
  const std::string password = worker_test::login_password();
  Hub hub("", {"VLMHUB_MAX_LOGINS=2"});
  ASSERT_GT(hub.pid, 0);
  constexpr int kLogins = 6;
  std::vector<std::future<open_res>> logins;
  for (int i = 0; i < kLogins; ++i) {
    logins.push_back(std::async(std::launch::async, [&hub, &password, i] {
      const int fd = i % 2 == 0 ? hub.connect_unix() : hub.connect_tcp();
      const open_res answer = log_in(fd, password);
      close(fd);
      return answer;
    }));
  }
  for (auto &login : logins) {
    const open_res answer = login.get();
    EXPECT_EQ(answer.status, 0);
    if (answer.status == 0)
      close(connect_worker(answer));
  }
  EXPECT_EQ(hub.log().find("refused"), std::string::npos) << hub.log();
}

// A client that gives up while its login waits for a worker start leaves
// the line at once: no worker is started for it, and the logins ahead of it
// are served.
TEST(HubConcurrency, ALoginWhoseClientHangsUpLeavesTheLine)
{
  const std::string password = worker_test::login_password();
  Hub hub("", {"VLMHUB_MAX_LOGINS=2"});
  ASSERT_GT(hub.pid, 0);
  // Both worker starts wait on a lock of the process table for four seconds.
  auto lock = std::async(std::launch::async, [] {
    return worker_test::worker_database->superuser(
        "BEGIN; LOCK TABLE vlm.process_information IN ACCESS EXCLUSIVE MODE; "
        "SELECT pg_sleep(4); COMMIT");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<std::future<open_res>> ahead;
  for (int i = 0; i < 2; ++i) {
    ahead.push_back(std::async(std::launch::async, [&hub, &password] {
      const int fd = hub.connect_unix();
      const open_res answer = log_in(fd, password);
      close(fd);
      return answer;
    }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int abandoned = hub.connect_unix();
  ASSERT_GE(abandoned, 0);
  const timeval patience{1, 0};
  ASSERT_EQ(setsockopt(abandoned, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience), 0);
  EXPECT_NE(log_in(abandoned, password).status, 0); // no answer within a second
  close(abandoned);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(lock.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the lock ended before the check";
  const std::string log = hub.log();
  EXPECT_NE(log.find("refused (-10)."), std::string::npos) << log;
  for (auto &login : ahead) {
    const open_res answer = login.get();
    EXPECT_EQ(answer.status, 0) << hub.log();
    if (answer.status == 0)
      close(connect_worker(answer));
  }
  EXPECT_EQ(lock.get(), "");
}

TEST(HubConcurrency, AdministrationAnswersWhileALoginWaitsOnTheDatabase)
{
  const std::string password = worker_test::login_password();
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string host = host_name();
  VL_INSTANCE_STATUS ready{};
  ASSERT_EQ(VL_instance_status(host.c_str(), hub.service.c_str(), &ready), 0);
  // The worker counts the instance's processes: a lock on their table
  // holds its start for three seconds.
  auto lock = std::async(std::launch::async, [] {
    return worker_test::worker_database->superuser(
        "BEGIN; LOCK TABLE vlm.process_information IN ACCESS EXCLUSIVE MODE; "
        "SELECT pg_sleep(3); COMMIT");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto login_start = Clock::now();
  auto login = std::async(std::launch::async, [&] {
    const int fd = hub.connect_unix();
    const open_res answer = log_in(fd, password);
    close(fd);
    return answer;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    VL_INSTANCE_STATUS status{};
    EXPECT_EQ(VL_instance_status(host.c_str(), hub.service.c_str(), &status), 0);
    EXPECT_EQ(VLS_ping_hub(host.c_str(), hub.service.c_str()), 0);
    EXPECT_LT(seconds_since(start), 1.0);
  }
  EXPECT_EQ(login.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the login did not wait on the lock";
  const open_res answer = login.get();
  EXPECT_EQ(answer.status, 0) << hub.log();
  EXPECT_GE(seconds_since(login_start), 2.0);
  EXPECT_EQ(lock.get(), "");
  if (answer.status == 0)
    close(connect_worker(answer));
}

TEST(HubTakeover, APeerWithoutTheKeyIsClosedAndTheClientsSessionProceeds)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  const int fd = hub.connect_tcp();
  const open_res answer = log_in(fd, worker_test::login_password());
  close(fd);
  ASSERT_EQ(answer.status, 0);
  ASSERT_EQ(answer.mode, VLS_HUB_MODE_TCP);
  ASSERT_EQ(std::strlen(answer.message2), static_cast<size_t>(VLS_WORKER_KEY_SIZE));
  // First at the port: one that sends nothing, one with a wrong key.
  const int silent = connect_worker(answer, "");
  const int guessing = connect_worker(answer, std::string(VLS_WORKER_KEY_SIZE, '0').c_str());
  ASSERT_GE(silent, 0);
  ASSERT_GE(guessing, 0);
  EXPECT_LT(seconds_until_closed(guessing, 2), 1.0);
  int worker = connect_worker(answer);
  ASSERT_GE(worker, 0);
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &worker, nullptr);
  VL_RELEASE release{};
  EXPECT_EQ(CH_read_release_83(channel, &release), 0);
  EXPECT_EQ(release.release, 91003);
  EXPECT_LT(seconds_until_closed(silent, 2), 1.0);
  // The port takes nobody once the client is in.
  EXPECT_LT(connect_worker(answer), 0);
  CH_write_command(channel, 23);
  CH_flush(channel);
  CH_destroy(channel);
  close(worker);
  close(silent);
  close(guessing);
}

} // namespace

} // namespace hub_concurrency_test
