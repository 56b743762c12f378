// The listener program against the live cluster: its logins, a worker
// started for a login, the worker's refusal passed on, the refusal marker,
// and its end on SIGTERM.
#include <gtest/gtest.h>

#include "hub_fixture.h"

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

TEST(Hub, OldClientsGetTheRefusalMarkerAndSigtermEndsTheListener)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  const int fd = hub.connect_tcp();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", 3020));
  uint32_t length = 0;
  read_answer(fd, &length);
  EXPECT_EQ(length, 1u);
  close(fd);
  const pid_t listener = hub.pid;
  hub.stop();
  EXPECT_NE(kill(listener, 0), 0);
  struct stat status;
  EXPECT_NE(lstat(hub.socket_path.c_str(), &status), 0);
}

} // namespace
