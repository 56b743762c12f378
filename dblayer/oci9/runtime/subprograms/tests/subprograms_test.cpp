// The worker start: FIFO pairs, children started with their argument
// vector, reaping and its switch, stopping and probing, the worker's stop
// handling (in forked children).
#include "vlm_subprograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "vlm_build_paths.h"

namespace
{

namespace fs = std::filesystem;

struct Death {
  int32_t pid;
  int32_t status;
};

std::mutex deaths_mutex;
std::condition_variable deaths_changed;
std::vector<Death> deaths;

void record_death(int32_t pid, int32_t status)
{
  {
    std::lock_guard lock(deaths_mutex);
    deaths.push_back({pid, status});
  }
  deaths_changed.notify_all();
}

// Waits until `pid` was reported (up to 10 s); its wait status, or -1.
int32_t death_of(int32_t pid)
{
  std::unique_lock lock(deaths_mutex);
  int32_t status = -1;
  deaths_changed.wait_for(lock, std::chrono::seconds(10), [&] {
    for (const Death &death : deaths)
      if (death.pid == pid)
        status = death.status;
    return status != -1;
  });
  return status;
}

int32_t reports_of(int32_t pid)
{
  std::lock_guard lock(deaths_mutex);
  int32_t count = 0;
  for (const Death &death : deaths)
    count += death.pid == pid ? 1 : 0;
  return count;
}

// Reads the echo program's lines up to its empty line.
std::vector<std::string> echoed(int descriptor)
{
  std::string text;
  char byte = 0;
  while (text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0) {
    if (read(descriptor, &byte, 1) != 1)
      break;
    text += byte;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos && end > start;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Waits (up to 10 s) until the child has ended and waits to be reaped.
bool ended_unreaped(int32_t pid)
{
  for (int i = 0; i < 1000; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class SubPrograms : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm-subprograms-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    saved_mask = umask(022);
    ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0);
  }
  void TearDown() override
  {
    for (int descriptor : {to_server, to_client})
      if (descriptor >= 0)
        close(descriptor);
    SubPrograms_End();
    umask(saved_mask);
    fs::remove_all(folder);
  }
  int32_t start(std::vector<const char *> arguments, int32_t n)
  {
    for (int descriptor : {to_server, to_client})
      if (descriptor >= 0)
        close(descriptor);
    switch (arguments.size()) {
    case 1:
      return SubPrograms_StartProgram(0, 0, vlm_build::echo_program, &to_server, &to_client, 0, n,
                                      arguments[0]);
    case 2:
      return SubPrograms_StartProgram(0, 0, vlm_build::echo_program, &to_server, &to_client, 0, n,
                                      arguments[0], arguments[1]);
    default:
      return SubPrograms_StartProgram(0, 0, vlm_build::echo_program, &to_server, &to_client, 0, n,
                                      arguments[0], arguments[1], arguments[2], arguments[3]);
    }
  }
  std::string folder;
  mode_t saved_mask = 0;
  int to_server = -1;
  int to_client = -1;
};

TEST_F(SubPrograms, FifoPairsOfTheServiceWithOwnerOnlyModes)
{
  for (int round = 0; round < 2; ++round) {
    for (const char *name : {"vlm_client_to_server_FIFO_S_0", "vlm_server_to_client_FIFO_S_0",
                             "vlm_client_to_server_FIFO_S_1", "vlm_server_to_client_FIFO_S_1"}) {
      struct stat info {
      };
      ASSERT_EQ(lstat((folder + "/" + name).c_str(), &info), 0) << name;
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
      EXPECT_EQ(info.st_mode & 07777, 0600u);
      EXPECT_EQ(info.st_uid, geteuid());
    }
    EXPECT_EQ(Old_Mode, 022u);
    const mode_t now = umask(022);
    EXPECT_EQ(now, 022u);
    // A file left in the way is replaced by the next initialisation.
    const std::string path = folder + "/vlm_server_to_client_FIFO_S_1";
    fs::remove(path);
    FILE *plain = std::fopen(path.c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0);
  }
  SubPrograms_End();
  EXPECT_FALSE(fs::exists(folder + "/vlm_client_to_server_FIFO_S_0"));
  ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0);
}

const char *const kPairNames[] = {"vlm_client_to_server_FIFO_S_0", "vlm_server_to_client_FIFO_S_0",
                                  "vlm_client_to_server_FIFO_S_1", "vlm_server_to_client_FIFO_S_1"};

TEST_F(SubPrograms, FifosAreOwnerOnlyWhateverTheFileCreationMask)
{
  for (const mode_t mask : {mode_t{0}, mode_t{0277}, mode_t{0777}}) {
    SubPrograms_End();
    umask(mask);
    ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0) << mask;
    EXPECT_EQ(umask(mask), mask) << "the mask is left as it was";
    for (const char *name : kPairNames) {
      struct stat info {
      };
      ASSERT_EQ(lstat((folder + "/" + name).c_str(), &info), 0) << name;
      EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
      EXPECT_EQ(info.st_mode & 07777, 0600u) << name << " under the mask " << std::oct << mask;
    }
  }
}

TEST_F(SubPrograms, EndRemovesBothPairsAndTheServicesLockFile)
{
  const char *tmpdir = std::getenv("TMPDIR");
  const std::string saved = tmpdir != nullptr ? tmpdir : "";
  setenv("TMPDIR", folder.c_str(), 1);
  const std::string run = folder + "/vlm-" + std::to_string(geteuid());
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  std::ofstream(run + "/VLM_9.1_S_hub_shared_semaphore") << "";
  SubPrograms_End();
  for (const char *name : kPairNames)
    EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  EXPECT_FALSE(fs::exists(run)) << "the lock file and its emptied run folder go";
  if (tmpdir != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0);
}

TEST_F(SubPrograms, ChildGetsItsArgumentsThenTheParentAndThePair)
{
  const char *repeated = "twice";
  const int32_t pid = start({"exit=3", repeated, repeated, "last"}, 3);
  ASSERT_GT(pid, 0);
  const std::vector<std::string> expected{"exit=3",
                                          "twice",
                                          "last",
                                          std::to_string(getpid()),
                                          folder + "/vlm_client_to_server_FIFO_S_0",
                                          folder + "/vlm_server_to_client_FIFO_S_0"};
  EXPECT_EQ(echoed(to_client), expected);
  const int32_t status = death_of(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(SubPrograms, AMissingProgramIsReportedOnceWithStatusOne)
{
  const auto began = std::chrono::steady_clock::now();
  const int32_t pid =
      SubPrograms_StartProgram(0, 1, "/nonexistent/vlm-program", &to_server, &to_client, 0, 1, "x");
  ASSERT_GT(pid, 0);
  const int32_t status = death_of(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // One try: ENOENT is not worth the second's wait.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(900));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(reports_of(pid), 1);
}

TEST_F(SubPrograms, ReapingSwitchedOnReportsWhatEndedMeanwhile)
{
  SubPrograms_DeathHandling(0);
  const int32_t first = start({"exit=0"}, 1);
  echoed(to_client);
  const int32_t second = start({"exit=5"}, 1);
  echoed(to_client);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(ended_unreaped(first));
  ASSERT_TRUE(ended_unreaped(second));
  EXPECT_EQ(reports_of(first) + reports_of(second), 0);
  SubPrograms_DeathHandling(1);
  EXPECT_EQ(reports_of(first), 1);
  EXPECT_EQ(reports_of(second), 1);
  EXPECT_EQ(WEXITSTATUS(death_of(second)), 5);
}

TEST_F(SubPrograms, StopKillAndProbe)
{
  const int32_t waiting = start({"wait"}, 1);
  ASSERT_GT(waiting, 0);
  echoed(to_client);
  EXPECT_EQ(SubPrograms_ProgramAlive(waiting), 1);
  EXPECT_EQ(SubPrograms_StopProgram(waiting), 0);
  const int32_t status = death_of(waiting);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);

  const int32_t other = start({"wait"}, 1);
  echoed(to_client);
  EXPECT_EQ(SubPrograms_TerminateProgram(other), 0);
  EXPECT_EQ(WTERMSIG(death_of(other)), SIGKILL);
  EXPECT_EQ(SubPrograms_ProgramAlive(other), 0);
  EXPECT_EQ(SubPrograms_StopProgram(other), -3);
  EXPECT_EQ(SubPrograms_TerminateProgram(other), -3);
}

TEST_F(SubPrograms, AsUserStartRefusesTheSuperuser)
{
  fs::create_directories(folder + "/home/bin");
  fs::copy_file(vlm_build::echo_program, folder + "/home/bin/vlmworker");
  const int32_t pid = SubPrograms_StartProgramAsUser(0, 0, (folder + "/home").c_str(), &to_server,
                                                     &to_client, "root", 0, 0, 1, "exit=0");
  ASSERT_GT(pid, 0);
  const int32_t status = death_of(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The program never ran: nothing came on the pair.
  char byte = 0;
  EXPECT_EQ(fcntl(to_client, F_SETFL, O_NONBLOCK), 0);
  EXPECT_EQ(read(to_client, &byte, 1), -1);
}

// The as-user child over the account's process limit cannot run the program
// (EAGAIN): it tries three times, a second apart, before it gives up.
TEST_F(SubPrograms, AStartShortOfProcessesIsTriedAgain)
{
  const passwd *nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr)
    GTEST_SKIP() << "needs root and the account nobody to start a worker as another user";
  fs::create_directories(folder + "/home/bin");
  fs::copy_file(vlm_build::echo_program, folder + "/home/bin/vlmworker");
  // A process of nobody's, there until the start has ended, puts the
  // account over a limit of none.
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    if (setgid(gid) == 0 && setuid(uid) == 0 && write(ready[1], "", 1) == 1)
      pause();
    _exit(0);
  }
  close(ready[1]);
  char became = 0;
  const bool held = read(ready[0], &became, 1) == 1;
  close(ready[0]);
  rlimit saved{};
  getrlimit(RLIMIT_NPROC, &saved);
  rlimit none = saved;
  none.rlim_cur = 0;
  const bool limited = setrlimit(RLIMIT_NPROC, &none) == 0;
  const auto began = std::chrono::steady_clock::now();
  const int32_t pid = SubPrograms_StartProgramAsUser(0, 0, (folder + "/home").c_str(), &to_server,
                                                     &to_client, "nobody", 0, 0, 1, "exit=0");
  setrlimit(RLIMIT_NPROC, &saved);
  const int32_t status = pid > 0 ? death_of(pid) : -1;
  kill(holder, SIGKILL);
  ASSERT_TRUE(held);
  ASSERT_TRUE(limited);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1900));
}

TEST_F(SubPrograms, EndRestoresTheSignalMask)
{
  sigset_t current;
  pthread_sigmask(SIG_BLOCK, nullptr, &current);
  EXPECT_EQ(sigismember(&current, SIGCHLD), 1);
  SubPrograms_End();
  pthread_sigmask(SIG_BLOCK, nullptr, &current);
  EXPECT_EQ(sigismember(&current, SIGCHLD), 0);
  EXPECT_EQ(sigismember(&current, SIGUSR1), 0);
  ASSERT_EQ(SubPrograms_Initialize(folder.c_str(), "S", record_death), 0);
}

// The worker's side, each in a forked child that reports through its exit
// status and a pipe.
int stop_handling_child(int report, bool interrupts_ignored)
{
  static int channel = -1;
  channel = report;
  if (interrupts_ignored)
    signal(SIGINT, SIG_IGN);
  SubPrograms_OnStop([] {
    const char stopped = 's';
    (void)!write(channel, &stopped, 1);
  });
  raise(SIGINT);
  const char survived = 'i';
  (void)!write(report, &survived, 1);
  raise(SIGTERM);
  return 7; // not reached: the stop exits with 0
}

TEST(SubProgramsWorker, StopSignalsRunTheCallbackAndExit)
{
  for (const bool ignored : {true, false}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      _exit(stop_handling_child(ends[1], ignored));
    close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string seen;
    char byte = 0;
    while (read(ends[0], &byte, 1) == 1)
      seen += byte;
    close(ends[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Ignored interrupts stay ignored; otherwise SIGINT already stops it.
    EXPECT_EQ(seen, ignored ? "is" : "s");
  }
}

} // namespace
