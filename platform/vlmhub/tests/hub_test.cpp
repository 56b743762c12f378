// The listener program against the live cluster: its logins, a worker
// started for a login, the worker's refusal passed on, the refusal marker,
// and its end on SIGTERM.
#include <gtest/gtest.h>

#include <chrono>

#include "hub_fixture.h"

namespace hub_test
{

namespace
{

using namespace hub_test;

TEST(Hub, AWrongPasswordReachesTheClientAsTheWorkersRefusal)
{
  const std::string password = worker_test::login_password();
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  for (bool unix_socket : {true, false}) {
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", 89003));
    open_res first = read_answer(fd);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.release, 91003);
    EXPECT_STREQ(first.message1, "NLS_LANG");
    const std::string wrong = "wrong" + password;
    std::vector<char> scrambled(wrong.size() + VLS_SCRAMBLE_EXTRA + 1);
    ASSERT_GT(VLS_string_repack(wrong.c_str(), first.release, scrambled.data()), 0);
    ASSERT_TRUE(send_login(fd, "vlm", DB_TEST_USER, scrambled.data(), 89003));
    EXPECT_EQ(read_answer(fd).status, -9) << (unix_socket ? "unix" : "tcp");
    close(fd);
  }
}

TEST(Hub, AGoodLoginGetsAWorkerThatSendsItsReleaseAndLimits)
{
  const std::string password = worker_test::login_password();
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  for (bool unix_socket : {true, false}) {
    SCOPED_TRACE(unix_socket ? "unix" : "tcp");
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    ASSERT_GE(fd, 0);
    const open_res answer = log_in(fd, password);
    close(fd);
    ASSERT_EQ(answer.status, 0) << answer.message1 << answer.message2;
    EXPECT_EQ(answer.mode, unix_socket ? VLS_HUB_MODE_UNIX_SOCKET : VLS_HUB_MODE_TCP);
    EXPECT_EQ(answer.xdr, 0);
    int worker = connect_worker(answer);
    ASSERT_GE(worker, 0);
    CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &worker, nullptr);
    ASSERT_NE(channel, nullptr);
    VL_RELEASE release{};
    int32_t blob_size = 0, pool_size = 0;
    EXPECT_EQ(CH_read_release_83(channel, &release), 0);
    EXPECT_EQ(CH_read_long(channel, &blob_size), 0);
    EXPECT_EQ(CH_read_long(channel, &pool_size), 0);
    EXPECT_EQ(release.release, 91003);
    EXPECT_EQ(blob_size, 1000000);
    EXPECT_EQ(pool_size, 6);
    CH_write_command(channel, 23);
    CH_flush(channel);
    CH_destroy(channel);
    close(worker);
  }
}

TEST(Hub, OldClientsGetTheRefusalMarkerInEitherRequest)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  struct Case {
    int32_t first_release;
    int32_t second_release; // 0: the first request is refused
  } cases[] = {{3020, 0}, {89003, 3020}};
  for (bool unix_socket : {true, false})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.first_release) + (unix_socket ? " unix" : " tcp"));
      const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", c.first_release));
      uint32_t length = 0;
      if (c.second_release != 0) {
        ASSERT_EQ(read_answer(fd).status, 0);
        ASSERT_TRUE(send_login(fd, "vlm", DB_TEST_USER, "x", c.second_release));
      }
      read_answer(fd, &length);
      EXPECT_EQ(length, 1u);
      close(fd);
    }
}

// A client logged in and connected to its worker; the worker serves on.
struct Session {
  open_res answer{};
  int worker = -1;
  Session(Hub &hub, bool unix_socket)
  {
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    answer = log_in(fd, worker_test::login_password());
    close(fd);
    if (answer.status == 0)
      worker = connect_worker(answer);
  }
  ~Session()
  {
    if (worker >= 0)
      close(worker);
  }
};

TEST(Hub, SigtermEndsTheListenerWithItsWorkersAndItsFiles)
{
  worker_test::login_password();
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  Session unix_session(hub, true), tcp_session(hub, false);
  ASSERT_GE(unix_session.worker, 0);
  ASSERT_GE(tcp_session.worker, 0);
  const pid_t listener = hub.pid;
  hub.stop();
  EXPECT_NE(kill(listener, 0), 0);
  for (const Session *session : {&unix_session, &tcp_session}) {
    EXPECT_NE(kill(session->answer.server_pid, 0), 0) << "a worker outlived its listener";
    const std::string ended = "Worker " + std::to_string(session->answer.server_pid) + " ended";
    EXPECT_NE(hub.log().find(ended), std::string::npos) << hub.log();
  }
  struct stat status;
  EXPECT_NE(lstat(hub.socket_path.c_str(), &status), 0);
}

// The log's lines that hold `text`, each checked to begin with its date and
// time.
std::vector<std::string> log_lines_with(const std::string &log, const std::string &text)
{
  std::vector<std::string> lines;
  std::stringstream stream(log);
  for (std::string line; std::getline(stream, line);)
    if (line.find(text) != std::string::npos) {
      EXPECT_EQ(line.find(text), std::string("2026-01-01 00:00:00 ").size()) << line;
      EXPECT_EQ(line[4], '-');
      EXPECT_EQ(line[13], ':');
      lines.push_back(line.substr(line.find(text)));
    }
  return lines;
}

TEST(Hub, FailedLoginsAreLoggedWithoutThePasswordAndSlowTheirPeer)
{
  const std::string password = worker_test::login_password();
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  const std::string wrong = "guess" + password;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = hub.connect_tcp();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(log_in(fd, wrong).status, -9);
    close(fd);
  }
  // The good login waits its turn: two seconds after the third failure.
  const auto started = std::chrono::steady_clock::now();
  const int fd = hub.connect_tcp();
  EXPECT_EQ(log_in(fd, password).status, 0);
  close(fd);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));

  const std::string log = hub.log();
  const std::string user = "Login of user \"" DB_TEST_USER "\" from 127.0.0.1 ";
  EXPECT_EQ(log_lines_with(log, user + "refused (-9)."),
            std::vector<std::string>(3, user + "refused (-9)."))
      << log;
  const std::vector<std::string> waits = log_lines_with(log, user + "waits ");
  ASSERT_EQ(waits.size(), 3u) << log;
  for (size_t i = 0; i < waits.size(); ++i) {
    const double expected = 0.5 * (1 << i); // 0.5 s, 1 s, 2 s
    const double waited = std::stod(waits[i].substr(user.size() + 6));
    EXPECT_GT(waited, expected / 2) << waits[i];
    EXPECT_LE(waited, expected) << waits[i];
  }
  EXPECT_EQ(log.find(wrong), std::string::npos);
  EXPECT_EQ(log.find(password), std::string::npos);
}

TEST(Hub, ListensOnTheLoopbackAddressUnlessASettingSaysOtherwise)
{
  struct Case {
    std::vector<std::string> settings;
    bool on_other_address;
  } cases[] = {{{}, false}, {{"VLMHUB_ADDRESS=0.0.0.0"}, true}};
  for (const Case &c : cases) {
    Hub hub("", c.settings);
    ASSERT_GT(hub.pid, 0) << hub.start_errors();
    // 127.0.0.2 is this host too, but not the loopback address itself.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::stoi(hub.service)));
    inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0,
              c.on_other_address);
    close(fd);
  }
  for (const char *bad :
       {"VLMHUB_ADDRESS=localhost", "VLMHUB_LOGIN_TIMEOUT=0", "VLMHUB_MAX_LOGINS=many"}) {
    Hub hub("", {bad});
    EXPECT_EQ(hub.start_status, 1) << bad;
    EXPECT_NE(hub.start_errors().find(std::string(bad).substr(0, std::string(bad).find('='))),
              std::string::npos)
        << hub.start_errors();
  }
}

TEST(Hub, AHomeFolderThatCannotServeRefusesTheStart)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  hub.stop();
  const std::string home = hub.home.path();
  struct Case {
    std::string home;  // the listener's home
    std::string moved; // a part of it moved away, or nothing
    std::string said;
  } cases[] = {
      {home + "/absent", "", "the home folder " + home + "/absent does not exist"},
      {home + "/start-errors", "", "the home folder " + home + "/start-errors is not a folder"},
      {home, home + "/bin", "the home folder " + home + " holds no worker program bin/vlmworker"},
      {home, home + "/etc", "the home folder " + home + " holds no etc folder for the logs"},
  };
  for (const Case &c : cases) {
    hub.home_path = c.home;
    if (!c.moved.empty())
      ASSERT_EQ(rename(c.moved.c_str(), (c.moved + ".away").c_str()), 0);
    hub.start();
    if (!c.moved.empty())
      ASSERT_EQ(rename((c.moved + ".away").c_str(), c.moved.c_str()), 0);
    EXPECT_EQ(hub.start_status, 1) << c.said;
    EXPECT_EQ(hub.pid, -1);
    EXPECT_NE(hub.start_errors().find("vlmhub: " + c.said + "\n"), std::string::npos)
        << hub.start_errors();
  }
  struct stat status;
  EXPECT_NE(lstat(hub.socket_path.c_str(), &status), 0) << "no socket of a refused start";
  hub.home_path = home;
  hub.start();
  EXPECT_GT(hub.pid, 0) << hub.start_errors();
}

TEST(Hub, WhatAKilledListenerLeftIsRemovedAtTheNextStartAndSaidSo)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  hub.kill_listener();
  struct stat status;
  ASSERT_EQ(lstat(hub.socket_path.c_str(), &status), 0);
  const std::vector<std::string> left = folder_entries(hub.fifo_base.path());
  ASSERT_EQ(left.size(), 1u);
  hub.start();
  ASSERT_EQ(hub.start_status, 0) << hub.start_errors();
  ASSERT_GT(hub.pid, 0);
  const std::string said = hub.start_errors();
  EXPECT_NE(said.find("removed the socket " + hub.socket_path), std::string::npos) << said;
  EXPECT_NE(said.find("removed the FIFO folder " + hub.fifo_base.file(left[0])), std::string::npos)
      << said;
  EXPECT_NE(hub.log().find("removed the socket " + hub.socket_path), std::string::npos);
  const std::vector<std::string> now = folder_entries(hub.fifo_base.path());
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], left[0]);
  const int fd = hub.connect_unix();
  EXPECT_GE(fd, 0);
  close(fd);
}

TEST(Hub, AFileAtTheSocketPathThatIsNotAStaleSocketOfTheListenersAccountRefusesTheStart)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  // A second listener of the running one's service.
  {
    Hub second;
    second.stop();
    second.service = hub.service;
    second.socket_path = hub.socket_path;
    second.start();
    EXPECT_EQ(second.start_status, 1);
  }
  hub.kill_listener();
  struct Case {
    const char *what;
    bool plain_file;
    uid_t owner;
    const char *said;
  } cases[] = {
      {"a file", true, geteuid(), "is not a socket"},
      {"a socket of another account", false, 65534, "belongs to "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != geteuid() && geteuid() != 0)
      continue; // only the superuser gives a file to another account
    unlink(hub.socket_path.c_str());
    if (c.plain_file) {
      const int fd = open(hub.socket_path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0);
      close(fd);
    } else {
      leave_socket(hub.socket_path);
    }
    ASSERT_EQ(lchown(hub.socket_path.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    hub.start();
    EXPECT_EQ(hub.start_status, 1);
    const std::string said = hub.start_errors();
    EXPECT_NE(said.find(hub.socket_path), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.owner != geteuid())
      EXPECT_NE(said.find("uid " + std::to_string(c.owner)), std::string::npos) << said;
    struct stat status;
    EXPECT_EQ(lstat(hub.socket_path.c_str(), &status), 0) << "left alone";
  }
  unlink(hub.socket_path.c_str());
}

} // namespace

} // namespace hub_test
