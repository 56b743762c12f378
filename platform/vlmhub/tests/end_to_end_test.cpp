// A whole session: a separate client process connects through the listener
// to a worker on the live cluster with the client library's listener
// requests and channel operations, in the order of a connection's
// creation, runs a few requests and shuts its worker down; then the
// listener ends and leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

#include "hub_fixture.h"

namespace end_to_end_test
{

namespace
{

using namespace hub_test;

// The client's session; returns "" or what went wrong, and the worker's id.
std::string client_session(const std::string &service, int32_t *worker_pid)
{
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  int hub = -1;
  if (VLS_connect_to_hub(host, service.c_str(), &hub) != 0)
    return "no listener";
  utsname names{};
  uname(&names);
  const std::string connection_id =
      std::to_string(getpid()) + "_1_" + std::to_string(time(nullptr));
  req4io request{};
  request.kind = 5;
  request.sysname = names.sysname;
  request.nodename = names.nodename;
  request.database = const_cast<char *>("");
  request.user_info.user = const_cast<char *>(DB_TEST_USER);
  request.user_info.password = const_cast<char *>(connection_id.c_str());
  request.release = VLS_LISTENER_CLIENT_RELEASE;
  open_res first{};
  if (VLS_send_xdr_request(hub, &request) != 0 || VLS_retrieve_xdr_result(hub, &first) != 0 ||
      first.status != 0)
    return "first login";
  const std::string &password = worker_test::login_password();
  std::vector<char> scrambled(password.size() + VLS_SCRAMBLE_EXTRA + 1, '\0');
  VLS_string_repack(password.c_str(), first.release, scrambled.data());
  request.database = const_cast<char *>("vlm;;");
  request.user_info.password = scrambled.data();
  open_res second{};
  if (VLS_send_xdr_request(hub, &request) != 0 || VLS_retrieve_xdr_result(hub, &second) != 0)
    return "second login";
  close(hub);
  if (second.status != 0 || second.mode != VLS_HUB_MODE_UNIX_SOCKET)
    return "login answered " + std::to_string(second.status);
  *worker_pid = second.server_pid;
  int worker = connect_worker(second);
  if (worker < 0)
    return "no worker socket";
  CHANLSYS *channel = CH_create(second.xdr ? CH_KIND_XDR : CH_KIND_SOCKET, 0, &worker, nullptr);
  std::string fault;
  VL_RELEASE release{};
  int32_t blob_size = 0, pool_size = 0;
  if (CH_read_release_83(channel, &release) != 0 || release.release != 91003)
    fault = "release";
  CH_set_release(channel, release.release);
  CH_set_client_or_server(channel, 1);
  if (fault.empty() && (CH_read_long(channel, &blob_size) != 0 || blob_size != 1000000 ||
                        CH_read_long(channel, &pool_size) != 0 || pool_size != 6))
    fault = "limits";
  if (fault.empty() && (CH_write_command(channel, 218) != 0 ||
                        CH_write_long(channel, VLS_LISTENER_CLIENT_RELEASE) != 0))
    fault = "client release";
  for (int32_t code : {20, 21}) {
    int32_t status = -1;
    if (fault.empty() && (CH_write_command(channel, static_cast<CH_COMMAND_CODE>(code)) != 0 ||
                          CH_read_long(channel, &status) != 0 || status != 0))
      fault = "transaction request " + std::to_string(code);
  }
  VL_RELEASE served{};
  if (fault.empty() &&
      (CH_write_command(channel, 42) != 0 || CH_read_release(channel, &served) != 0 ||
       served.major != 9 || served.minor != 1 || served.bug != 0 || served.release != 91003 ||
       !std::strstr(served.desc, "(Oracle)")))
    fault = std::string("served release ") + served.desc;
  if (fault.empty() && (CH_write_command(channel, 23) != 0 || CH_flush(channel) != 0))
    fault = "shutdown";
  int32_t after = 0;
  if (fault.empty() && CH_read_long(channel, &after) == 0)
    fault = "the worker answered the shutdown";
  CH_destroy(channel);
  close(worker);
  return fault;
}

TEST(EndToEnd, AClientSessionThroughTheListenerAndNothingLeftAfterwards)
{
  worker_test::login_password();
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t client = fork();
  ASSERT_GE(client, 0);
  if (client == 0) {
    close(report[0]);
    int32_t worker_pid = 0;
    const std::string fault = client_session(hub.service, &worker_pid);
    const std::string line = std::to_string(worker_pid) + " " + fault;
    (void)!write(report[1], line.data(), line.size());
    _exit(fault.empty() ? 0 : 1);
  }
  close(report[1]);
  char text[512] = "";
  const ssize_t got = read(report[0], text, sizeof text - 1);
  close(report[0]);
  int status = 0;
  waitpid(client, &status, 0);
  ASSERT_GT(got, 0);
  const int32_t worker = std::atoi(text);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  ASSERT_GT(worker, 0);

  const std::string ended = "Worker " + std::to_string(worker) + " ended with status 0.";
  for (int i = 0; i < 100 && hub.log().find(ended) == std::string::npos; ++i)
    usleep(100000);
  EXPECT_NE(hub.log().find(ended), std::string::npos) << hub.log();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM vlm.process_information WHERE server_id = " +
                std::to_string(worker)),
            "0");

  hub.stop();
  EXPECT_NE(kill(worker, 0), 0);
  struct stat file;
  EXPECT_NE(lstat(("/tmp/s." + std::to_string(worker) + ".comm").c_str(), &file), 0);
  EXPECT_NE(lstat(hub.socket_path.c_str(), &file), 0);
  EXPECT_TRUE(folder_entries(hub.fifo_base.path()).empty()) << "FIFOs left";
}

} // namespace

} // namespace end_to_end_test
