#include "vlm_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

TEST(GuardedEnv, PutenvIsSeenByOtherThreads)
{
  EXPECT_EQ(VLS_getenv("VLM_TEST_UNSET_VARIABLE"), nullptr);
  static char setting[] = "VLM_TEST_GUARDED=on";
  ASSERT_EQ(VLS_putenv(setting), 0);
  std::string seen;
  std::thread([&] {
    const char *value = VLS_getenv("VLM_TEST_GUARDED");
    seen = value != nullptr ? value : "(unset)";
  }).join();
  EXPECT_EQ(seen, "on");
}

TEST(GuardedEnv, ForkDuringGetenvLeavesChildAbleToReadEnvironment)
{
  static char setting[] = "VLM_TEST_FORK=1";
  ASSERT_EQ(VLS_putenv(setting), 0);
  std::atomic<bool> stop{false};
  std::thread busy([&] {
    while (!stop)
      VLS_getenv("VLM_TEST_FORK");
  });
  for (int i = 0; i < 50; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(5); // a deadlocked child dies of SIGALRM
      static char child_setting[] = "VLM_TEST_CHILD=2";
      const char *value = VLS_getenv("VLM_TEST_FORK");
      bool ok = value != nullptr && std::string(value) == "1" && VLS_putenv(child_setting) == 0;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "fork " << i << " " << status;
  }
  stop = true;
  busy.join();
}

class GuardedCwd : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(getcwd(start_, sizeof start_), nullptr);
  }
  void TearDown() override
  {
    ASSERT_EQ(chdir(start_), 0);
  }

private:
  char start_[4096];
};

TEST_F(GuardedCwd, ChdirAndGetcwd)
{
  ASSERT_EQ(VLS_chdir("/tmp"), 0);
  char buffer[VLS_CWD_SIZE];
  ASSERT_EQ(VLS_getcwd(buffer), buffer);
  EXPECT_STREQ(buffer, "/tmp");
}

TEST_F(GuardedCwd, FailuresReleaseTheLock)
{
  EXPECT_EQ(VLS_chdir("/no/such/folder/here"), -269);
  char buffer[VLS_CWD_SIZE];
  const char *seen = nullptr;
  std::thread([&] { seen = VLS_getcwd(buffer); }).join();
  EXPECT_EQ(seen, buffer);

  char deep[] = "/tmp/vlm_guarded_cwd_XXXXXX";
  ASSERT_NE(mkdtemp(deep), nullptr);
  ASSERT_EQ(chdir(deep), 0);
  const std::string part(100, 'd');
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
    ASSERT_EQ(chdir(part.c_str()), 0);
  }
  EXPECT_EQ(VLS_getcwd(buffer), nullptr);
  std::thread([&] { seen = VLS_chdir(deep) == 0 ? "ok" : nullptr; }).join();
  EXPECT_NE(seen, nullptr);
  std::string rm = std::string("rm -rf ") + deep;
  EXPECT_EQ(system(rm.c_str()), 0);
}

} // namespace
