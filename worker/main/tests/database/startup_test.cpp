// The worker program started as the listener starts it, against the live
// cluster: its report to the parent and its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vlm_password.h"
#include "vlm_startup_pipe.h"
#include "worker_login.h"

extern char **environ;

namespace
{

// A worker process with its start-up pipes; killed if still running.
struct WorkerProcess {
  LO_PIPE_PAIR pipes{};
  pid_t pid = -1;

  explicit WorkerProcess(const char *database)
  {
    EXPECT_EQ(LO_create_pipes("worker_test", &pipes), 0);
    std::vector<std::string> args = {VLM_WORKER_PROGRAM,
                                     "null=instance",
                                     "localhost",
                                     database,
                                     DB_TEST_USER,
                                     "0",
                                     "vlm",
                                     pipes.server_to_client,
                                     pipes.client_to_server};
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, VLM_WORKER_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
  }
  ~WorkerProcess()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    LO_remove_pipes(&pipes);
  }
  // The eleven start parameters.
  void start(const std::string &password, int32_t kind, int32_t client_clock)
  {
    std::vector<char> scrambled(password.size() + VLS_SCRAMBLE_EXTRA + 1);
    ASSERT_GE(VLS_string_repack(password.c_str(), 91003, scrambled.data()), 0);
    const int fd = pipes.client_to_server_fd;
    ASSERT_EQ(LO_write_string(fd, scrambled.data()), 0);
    ASSERT_EQ(LO_write_long(fd, kind), 0);
    ASSERT_EQ(LO_write_long(fd, 0), 0);
    ASSERT_EQ(LO_write_string(fd, VLM_TEST_HOME), 0);
    ASSERT_EQ(LO_write_long(fd, static_cast<int32_t>(getpid())), 0);
    ASSERT_EQ(LO_write_long(fd, 0), 0);
    ASSERT_EQ(LO_write_string(fd, "vlm"), 0);
    ASSERT_EQ(LO_write_long(fd, -1), 0);
    ASSERT_EQ(LO_write_long(fd, client_clock), 0);
    ASSERT_EQ(LO_write_string(fd, "Linux"), 0);
    ASSERT_EQ(LO_write_string(fd, "testhost"), 0);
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

} // namespace
