// The worker program started as the listener starts it, against the live
// cluster with VLM's schema: its report to the parent, its client and its
// exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vlm_channel.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_listener.h"
#include "vlm_password.h"
#include "vlm_startup_pipe.h"
#include "vlm_temp_folder.h"
#include "worker_login.h"
#include "vlm_build_paths.h"

extern char **environ;

namespace
{

// A worker process with its start-up pipes, its standard error in a file
// and a home folder of its own (the error log goes to its etc folder);
// killed if still running.
struct WorkerProcess {
  VlmTempFolder home{"worker-home"};
  LO_PIPE_PAIR pipes{};
  pid_t pid = -1;

  explicit WorkerProcess(const char *database, const char *user = DB_TEST_USER)
  {
    mkdir(home.file("etc").c_str(), 0700);
    EXPECT_EQ(LO_create_pipes("worker_test", &pipes), 0);
    std::vector<std::string> args = {
        vlm_build::vlmworker,   "null=instance",       "localhost", database, user, "0", "vlm",
        pipes.server_to_client, pipes.client_to_server};
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, home.file("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_EQ(posix_spawn(&pid, vlm_build::vlmworker, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WorkerProcess()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    LO_remove_pipes(&pipes);
  }
  // The eleven start parameters; for a TCP client also the address to
  // listen on and the client's key.
  void start(const std::string &password, int32_t kind, int32_t client_clock)
  {
    std::vector<char> scrambled(password.size() + VLS_SCRAMBLE_EXTRA + 1);
    ASSERT_GE(VLS_string_repack(password.c_str(), 91003, scrambled.data()), 0);
    const int fd = pipes.client_to_server_fd;
    ASSERT_EQ(LO_write_string(fd, scrambled.data()), 0);
    ASSERT_EQ(LO_write_long(fd, kind), 0);
    ASSERT_EQ(LO_write_long(fd, 0), 0);
    ASSERT_EQ(LO_write_string(fd, home.path().c_str()), 0);
    ASSERT_EQ(LO_write_long(fd, static_cast<int32_t>(getpid())), 0);
    ASSERT_EQ(LO_write_long(fd, 0), 0);
    ASSERT_EQ(LO_write_string(fd, "vlm"), 0);
    ASSERT_EQ(LO_write_long(fd, -1), 0);
    ASSERT_EQ(LO_write_long(fd, client_clock), 0);
    ASSERT_EQ(LO_write_string(fd, "Linux"), 0);
    ASSERT_EQ(LO_write_string(fd, "testhost"), 0);
    if (kind == 3) {
      ASSERT_EQ(LO_write_string(fd, "127.0.0.1"), 0);
      ASSERT_EQ(LO_write_string(fd, std::string(VLS_WORKER_KEY_SIZE, 'k').c_str()), 0);
    }
  }
  int32_t read_status()
  {
    int32_t status = 1;
    if (LO_wait_for_client(pipes.server_to_client_fd, pid, 30) != 1)
      return 1;
    return LO_read_long(pipes.server_to_client_fd, &status) == 0 ? status : 1;
  }
  std::string read_string()
  {
    char text[LO_STRING_SIZE] = "";
    LO_read_string(pipes.server_to_client_fd, text);
    return text;
  }
  // The error log and standard error.
  std::string log() const
  {
    std::stringstream text;
    text << std::ifstream(home.file("etc/vlm_.log")).rdbuf()
         << std::ifstream(home.file("stderr")).rdbuf();
    return text.str();
  }
  int exit_status()
  {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  }
};

TEST(WorkerStartup, AWrongPasswordIsReportedAndEndsTheWorkerWithThree)
{
  worker_test::login_password();
  WorkerProcess worker("vlm");
  worker.start("wrong" + worker_test::login_password(), 3, static_cast<int32_t>(time(nullptr)));
  EXPECT_EQ(worker.read_status(), -9);
  EXPECT_EQ(worker.exit_status(), 3);
}

TEST(WorkerStartup, TheDatabaseSuperuserIsRefusedAsAWrongPasswordIs)
{
  const std::string password = vlmdb::test::superuser_password();
  ASSERT_NE(password, "");
  for (const char *user : {"POSTGRES", "postgres"}) {
    for (const std::string &given : {std::string("ANY"), password}) {
      WorkerProcess worker("vlm", user);
      worker.start(given, 3, static_cast<int32_t>(time(nullptr)));
      EXPECT_EQ(worker.read_status(), -9) << user;
      EXPECT_EQ(worker.exit_status(), 3) << user;
    }
  }
}

// A socket file left by an earlier worker of the same process id.
void leave_stale_socket(const std::string &path)
{
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  close(fd);
}

int connect_unix(const std::string &path)
{
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(WorkerStartup, AGoodLoginOverAStaleSocketFileReachesTheClientAndEndsOnShutdown)
{
  WorkerProcess worker("vlm");
  const std::string path = "/tmp/s." + std::to_string(worker.pid) + ".comm";
  leave_stale_socket(path);
  worker.start(worker_test::login_password(), 2, static_cast<int32_t>(time(nullptr)));
  ASSERT_EQ(worker.read_status(), 0) << worker.log();
  int32_t port = -1, extra = -1, pid = 0;
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &port), 0);
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &extra), 0);
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &pid), 0);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(pid, worker.pid);
  EXPECT_EQ(worker.read_string(), DB_TEST_USER);
  const int fd = connect_unix(path);
  ASSERT_GE(fd, 0);
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &fd, nullptr);
  ASSERT_NE(channel, nullptr);
  VL_RELEASE release{};
  int32_t blob_size = 0, pool_size = 0;
  ASSERT_EQ(CH_read_release_83(channel, &release), 0);
  ASSERT_EQ(CH_read_long(channel, &blob_size), 0);
  ASSERT_EQ(CH_read_long(channel, &pool_size), 0);
  EXPECT_EQ(release.release, 91003);
  EXPECT_EQ(blob_size, 1000000);
  EXPECT_EQ(pool_size, 6);
  struct stat status;
  EXPECT_NE(lstat(path.c_str(), &status), 0) << "the socket file stays once the client is in";
  ASSERT_EQ(CH_write_command(channel, 23), 0);
  ASSERT_EQ(CH_flush(channel), 0);
  EXPECT_EQ(worker.exit_status(), 0) << worker.log();
  CH_destroy(channel);
  close(fd);
}

TEST(WorkerStartup, ATcpWaitWithoutClientEndsWithSixAfterTellingThePort)
{
  worker_test::ConfigSetting timeout("TIMEOUT", 1, 10);
  WorkerProcess worker("vlm");
  worker.start(worker_test::login_password(), 3, static_cast<int32_t>(time(nullptr)));
  ASSERT_EQ(worker.read_status(), 0) << worker.log();
  int32_t port = -1, extra = -1, pid = 0;
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &port), 0);
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &extra), 0);
  ASSERT_EQ(LO_read_long(worker.pipes.server_to_client_fd, &pid), 0);
  EXPECT_GT(port, 0);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(pid, worker.pid);
  EXPECT_EQ(worker.exit_status(), 6);
  EXPECT_EQ(worker.log().find("VLM SERVER CAN'T CONNECT TO CLIENT"), std::string::npos)
      << worker.log();
}

TEST(WorkerStartup, AdmissionAndClockRefusalsAreReportedAndAreTheExitStatus)
{
  struct Case {
    int status;
    int connections;
    int max_time_diff;
    int clock_offset;
    int32_t report;
  } cases[] = {
      {1, 0, -1, 0, -7},      // as many workers as CONNECTIONS allows
      {2, 64, -1, 0, -8},     // not taking connections
      {2, 0, -1, 0, -8},      // both: the status decides
      {1, 64, 60, -3600, -99} // the client's clock an hour behind
  };
  for (const Case &c : cases) {
    worker_test::ConfigSetting status("STATUS", c.status, 1);
    worker_test::ConfigSetting connections("CONNECTIONS", c.connections, 64);
    worker_test::ConfigSetting clock("MAXTIMEDIFF", c.max_time_diff, -1);
    WorkerProcess worker("vlm");
    worker.start(worker_test::login_password(), 2,
                 static_cast<int32_t>(time(nullptr)) + c.clock_offset);
    EXPECT_EQ(worker.read_status(), c.report) << worker.log();
    EXPECT_EQ(worker.exit_status(), c.report & 0xff);
  }
}

TEST(WorkerStartup, ASharedMemoryChannelThatCannotBeMadeEndsWithSix)
{
  WorkerProcess worker("vlm");
  worker.start(worker_test::login_password(), 4, static_cast<int32_t>(time(nullptr)));
  EXPECT_EQ(worker.exit_status(), 6);
  EXPECT_NE(worker.log().find("Cannot create shared channel IO."), std::string::npos)
      << worker.log();
}

} // namespace
