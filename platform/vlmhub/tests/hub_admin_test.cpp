// The listener's administrative requests through the client library's
// instance operations, with the administrator's instance behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "hub_fixture.h"

namespace hub_admin_test
{

namespace
{

using namespace hub_test;

std::string host_name()
{
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

// A client logged in through the listener, its worker kept serving.
struct LoggedIn {
  int worker = -1;
  open_res answer{};
  explicit LoggedIn(Hub &hub)
  {
    const int fd = hub.connect_unix();
    answer = log_in(fd, worker_test::login_password());
    close(fd);
    if (answer.status == 0)
      worker = connect_worker(answer);
  }
  ~LoggedIn()
  {
    if (worker >= 0)
      close(worker); // the worker reads end of input and ends
  }
};

TEST(HubAdmin, StatusCountsTheLiveWorkersAndPauseRefusesNewLogins)
{
  const std::string &admin = worker_test::worker_database->admin_password();
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string host = host_name();
  const char *service = hub.service.c_str();
  ASSERT_EQ(VLS_ping_hub(host.c_str(), service), 0);

  VL_INSTANCE_STATUS status{};
  ASSERT_EQ(VL_instance_status(host.c_str(), service, &status), 0);
  EXPECT_EQ(status.release.release, 91003);
  EXPECT_EQ(status.release.major, 9);
  EXPECT_EQ(status.connections, 0);
  EXPECT_EQ(status.system_mode, VL_INSTANCE_ACCEPTING);
  {
    LoggedIn client(hub);
    ASSERT_EQ(client.answer.status, 0);
    ASSERT_EQ(VL_instance_status(host.c_str(), service, &status), 0);
    EXPECT_EQ(status.connections, 1);

    VL_INSTANCE_USER *users = nullptr;
    int32_t count = 0;
    ASSERT_EQ(VL_instance_get_users(host.c_str(), service, &users, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(users[0].svrpid, client.answer.server_pid);
    EXPECT_STREQ(users[0].username, DB_TEST_USER);
    EXPECT_STREQ(users[0].nodename, "testhost");
    VL_instance_free_users(users, count);
  }

  EXPECT_EQ(VL_instance_control(host.c_str(), service, ("x" + admin).c_str(), 2, 0), -93);
  ASSERT_EQ(VL_instance_control(host.c_str(), service, admin.c_str(), 2, 0), 0);
  ASSERT_EQ(VL_instance_status(host.c_str(), service, &status), 0);
  EXPECT_EQ(status.system_mode, VL_INSTANCE_BLOCKING);
  {
    LoggedIn refused(hub);
    EXPECT_EQ(refused.answer.status, -8);
  }
  ASSERT_EQ(VL_instance_control(host.c_str(), service, admin.c_str(), 3, 0), 0);
  LoggedIn accepted(hub);
  EXPECT_EQ(accepted.answer.status, 0);
  ASSERT_EQ(
      VL_instance_control(host.c_str(), service, admin.c_str(), 4, accepted.answer.server_pid), 0);
  for (int i = 0; i < 50 && kill(accepted.answer.server_pid, 0) == 0; ++i)
    usleep(100000);
  EXPECT_NE(kill(accepted.answer.server_pid, 0), 0) << "stopped through 603";
  EXPECT_EQ(VL_instance_control(host.c_str(), service, admin.c_str(), 4, 99999999), -66);
}

TEST(HubAdmin, ConfigurationListsAndVariablesComeFromTheInstance)
{
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string host = host_name();
  const char *service = hub.service.c_str();

  VL_INSTANCE_CONFIG config{};
  ASSERT_EQ(VL_instance_configuration(host.c_str(), service, &config), 0);
  EXPECT_EQ(config.max_connections, 64);
  EXPECT_EQ(config.max_blob_size, 1000000);
  EXPECT_EQ(config.default_precision, 32);
  EXPECT_EQ(std::string(config.home_path), hub.home.path());

  VL_SERVERINFO info{};
  ASSERT_EQ(VL_instance_serverconfig_get_info(host.c_str(), service, &info), 0);
  EXPECT_EQ(info.Max_blob_size, 1000000);
  EXPECT_EQ(info.Stream_pool_size, 6);

  VL_INSTANCE_STATS *stats = nullptr;
  VL_INSTANCE_LOCK *locks = nullptr;
  VL_INSTANCE_VERSION_LOCK *versions = nullptr;
  VL_OBJECTLOCKINFO **objects = nullptr;
  int32_t count = -1;
  EXPECT_EQ(VL_instance_get_statistics(host.c_str(), service, &stats, &count), 0);
  VL_instance_free_statistics(stats, count);
  EXPECT_EQ(VL_instance_get_locks(host.c_str(), service, &locks, &count), 0);
  EXPECT_EQ(count, 0);
  VL_instance_free_locks(locks, count);
  EXPECT_EQ(VL_instance_get_version_locks(host.c_str(), service, &versions, &count), 0);
  EXPECT_EQ(count, 0);
  VL_instance_free_version_locks(versions, count);
  EXPECT_EQ(VL_instance_get_objectlocks(host.c_str(), service, &objects, &count), 0);
  EXPECT_EQ(count, 0);
  VL_objectlock_free_list(count, objects);

  char **variables = nullptr;
  ASSERT_EQ(VL_instance_get_variables(host.c_str(), service, &variables, &count), 0);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(std::string(variables[i]).rfind("VLM", 0), 0u) << variables[i];
    EXPECT_EQ(std::string(variables[i]).find("PASSWORD"), std::string::npos);
  }
  bool shown = false;
  for (int32_t i = 0; i < count; ++i)
    shown = shown || std::string(variables[i]) == "VLMHUB_TEST_SETTING=shown";
  EXPECT_TRUE(shown);
  VL_instance_free_variables(variables, count);
}

TEST(HubAdmin, InformationAnswersOnlyTheListenersOwnUserOnItsSocket)
{
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  // Through TCP, whoever the caller: the status still, nothing else.
  const char *host = "localhost";
  const char *service = hub.service.c_str();
  VL_INSTANCE_STATUS status{};
  EXPECT_EQ(VL_instance_status(host, service, &status), 0);
  EXPECT_EQ(status.release.release, 91003);
  int32_t count = -1;
  VL_INSTANCE_USER *users = nullptr;
  EXPECT_EQ(VL_instance_get_users(host, service, &users, &count), -15);
  EXPECT_EQ(users, nullptr);
  EXPECT_EQ(count, 0);
  VL_INSTANCE_STATS *stats = nullptr;
  EXPECT_EQ(VL_instance_get_statistics(host, service, &stats, &count), -15);
  VL_INSTANCE_LOCK *locks = nullptr;
  EXPECT_EQ(VL_instance_get_locks(host, service, &locks, &count), -15);
  VL_INSTANCE_STATE_LOCK *state_locks = nullptr;
  EXPECT_EQ(VL_instance_get_state_locks(host, service, &state_locks, &count), -15);
  VL_INSTANCE_TABLE_LOCK *table_locks = nullptr;
  EXPECT_EQ(VL_instance_get_table_locks(host, service, &table_locks, &count), -15);
  VL_INSTANCE_VERSION_LOCK *versions = nullptr;
  EXPECT_EQ(VL_instance_get_version_locks(host, service, &versions, &count), -15);
  VL_OBJECTLOCKINFO **objects = nullptr;
  EXPECT_EQ(VL_instance_get_objectlocks(host, service, &objects, &count), -15);
  char **variables = nullptr;
  EXPECT_EQ(VL_instance_get_variables(host, service, &variables, &count), -15);
  VL_INSTANCE_CONFIG config{};
  EXPECT_EQ(VL_instance_configuration(host, service, &config), -88);
  EXPECT_STREQ(config.home_path, "");
  VL_SERVERINFO info{};
  EXPECT_EQ(VL_instance_serverconfig_get_info(host, service, &info), -88);
  EXPECT_STREQ(info.home_path, "");
  // The listener's own user on its socket reads them (the tests above).
  VL_INSTANCE_STATS *own = nullptr;
  EXPECT_EQ(VL_instance_get_statistics(host_name().c_str(), service, &own, &count), 0);
  VL_instance_free_statistics(own, count);
}

TEST(HubAdmin, AnotherUserOnTheListenersSocketIsRefusedTheInformationToo)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser runs a client as another user";
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t client = fork();
  ASSERT_GE(client, 0);
  if (client == 0) {
    // The listener's socket belongs to the superuser, whom the client trusts.
    int32_t results[2] = {1, 1};
    if (setgid(65534) == 0 && setuid(65534) == 0) {
      VL_INSTANCE_USER *users = nullptr;
      int32_t count = 0;
      results[0] = VL_instance_get_users(host_name().c_str(), hub.service.c_str(), &users, &count);
      VL_INSTANCE_STATUS status{};
      results[1] = VL_instance_status(host_name().c_str(), hub.service.c_str(), &status);
    }
    (void)!write(report[1], results, sizeof results);
    _exit(0);
  }
  close(report[1]);
  int32_t results[2] = {1, 1};
  EXPECT_EQ(read(report[0], results, sizeof results), static_cast<ssize_t>(sizeof results));
  close(report[0]);
  waitpid(client, nullptr, 0);
  EXPECT_EQ(results[0], -15);
  EXPECT_EQ(results[1], 0);
}

TEST(HubAdmin, WrongAdministratorPasswordsAreLoggedAndSlowTheirPeerLikeFailedLogins)
{
  const std::string &admin = worker_test::worker_database->admin_password();
  Hub &hub = admin_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string host = host_name();
  const char *service = hub.service.c_str();
  const std::string wrong = "guess" + admin;
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(VL_instance_control(host.c_str(), service, wrong.c_str(), 3, 0), -93);
  // The right password waits its turn: a second after the second failure.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(VL_instance_control(host.c_str(), service, admin.c_str(), 3, 0), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));

  const std::string log = hub.log();
  const std::string who = "Control command 601 from local process ";
  size_t refused = 0, waits = 0;
  std::stringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(who) == std::string::npos)
      continue;
    refused += line.find(" refused: wrong administrator password.") != std::string::npos;
    waits += line.find(" s after failed logins.") != std::string::npos;
  }
  EXPECT_EQ(refused, 2u) << log;
  EXPECT_EQ(waits, 2u) << log;
  EXPECT_EQ(log.find(wrong), std::string::npos);
  EXPECT_EQ(log.find(admin), std::string::npos);
}

TEST(HubAdmin, WithoutTheAdministratorControlIsRefusedAndRemoteStartGetsTheMarker)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string host = host_name();
  EXPECT_EQ(VL_instance_control(host.c_str(), hub.service.c_str(),
                                worker_test::worker_database->admin_password().c_str(), 2, 0),
            -93);
  const int fd = hub.connect_tcp();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(VLS_hub_command(fd, 606), 0);
  uint32_t length = 0;
  read_answer(fd, &length);
  EXPECT_EQ(length, 1u);
  close(fd);
}

} // namespace

} // namespace hub_admin_test
