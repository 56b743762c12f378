#include "vlm_errlog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::string read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A home folder with an etc folder, holding the log file under test.
class ErrorLogFile : public testing::Test
{
protected:
  void SetUp() override
  {
    char folder[] = "/tmp/vlm_errlog_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    home_ = folder;
    ASSERT_EQ(mkdir((home_ + "/etc").c_str(), 0700), 0);
    unsetenv("VLMVERBOSE");
  }
  void TearDown() override
  {
    if (log_.mutex != nullptr)
      VLS_errlog_close(&log_);
    std::string rm = "rm -rf " + home_;
    EXPECT_EQ(system(rm.c_str()), 0);
  }
  void open(const char *mode = "a+")
  {
    snprintf(path_, sizeof path_, "%s", home_.c_str());
    EXPECT_EQ(VLS_errlog_open_io(&log_, path_, "vlm_test.log", mode), 0);
    ASSERT_NE(log_.log_file, nullptr);
    EXPECT_EQ(path_, home_ + "/etc/vlm_test.log");
  }
  std::string contents() const
  {
    return read_file(home_ + "/etc/vlm_test.log");
  }

  std::string home_;
  char path_[VLS_ERRLOG_PATH_SIZE] = {};
  VLS_ERROR_LOG log_ = {};
};

TEST_F(ErrorLogFile, PrefixFollowsTheModeBits)
{
  struct Case {
    uint32_t mode;
    const char *client;
    bool enabled;
    const char *pattern;
  };
  const Case cases[] = {
      {7, "mapper", true,
       R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d;VlmId=12;Client=mapper\] hello 5
)"},
      {2, "mapper", true, R"(\[;VlmId=12\] hello 5
)"},
      {4, "", true, R"(\[\] hello 5
)"},
      {0, "mapper", true, R"(hello 5
)"},
      {7, "mapper", false, R"(hello 5
)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    open("w+");
    log_.connection_id = 12;
    snprintf(log_.client_name, sizeof log_.client_name, "%s", c.client);
    log_.prefix_mode = c.mode;
    if (!c.enabled)
      VLS_disable_vlmerr_timestamp(&log_);
    EXPECT_EQ(VLS_print_vlmerr(&log_, 0, "hello %d\n", 5), 0);
    EXPECT_TRUE(std::regex_match(contents(), std::regex(c.pattern))) << contents();
    EXPECT_EQ(VLS_errlog_close(&log_), 0);
  }
}

TEST_F(ErrorLogFile, DebugLinesFollowTheRecordsVerboseFlag)
{
  open();
  setenv("VLMVERBOSE", "1", 1);
  VLS_print_vlmerr(&log_, 1, "hidden\n");
  log_.verbose = 1;
  VLS_print_vlmerr(&log_, 1, "shown\n");
  unsetenv("VLMVERBOSE");
  EXPECT_EQ(contents(), "shown\n");
}

TEST_F(ErrorLogFile, LinesOfConcurrentWritersNeverMix)
{
  open();
  log_.prefix_mode = VLS_ERRLOG_PREFIX_TIME | VLS_ERRLOG_PREFIX_ID;
  log_.connection_id = 3;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([this, t] {
      const std::string payload(100 + 37 * t, static_cast<char>('a' + t));
      for (int i = 0; i < kLines; ++i)
        VLS_print_vlmerr(&log_, 0, "thread %d line %d %s\n", t, i, payload.c_str());
    });
  for (auto &w : writers)
    w.join();

  const std::regex line_form(R"(\[[0-9/: ]+;VlmId=3\] thread (\d) line (\d+) ([a-h]+))");
  std::istringstream lines(contents());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, line_form)) << line;
    const int t = std::stoi(m[1]);
    EXPECT_EQ(m[3].str(), std::string(100 + 37 * t, static_cast<char>('a' + t)));
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(ErrorLogFile, OpenFallsBackToTempThenTmp)
{
  const std::string missing_home = home_ + "/missing";
  // A name of this test's own: the default folder is shared.
  const std::string name = "vlm_fallback_" + home_.substr(home_.rfind('_') + 1) + ".log";
  struct Case {
    const char *temp; // nullptr: unset
    std::string expected;
  };
  const Case cases[] = {
      {home_.c_str(), home_ + "/" + name},
      {nullptr, "/tmp/" + name},
  };
  for (const auto &c : cases) {
    if (c.temp != nullptr)
      setenv("TEMP", c.temp, 1);
    else
      unsetenv("TEMP");
    snprintf(path_, sizeof path_, "%s", missing_home.c_str());
    VLS_errlog_open_io(&log_, path_, name.c_str(), "a+");
    EXPECT_EQ(path_, c.expected);
    EXPECT_NE(log_.log_file, nullptr);
    VLS_print_vlmerr(&log_, 0, "fallback\n");
    EXPECT_EQ(VLS_errlog_close(&log_), 0);
    EXPECT_EQ(read_file(c.expected), "fallback\n");
    struct stat info;
    ASSERT_EQ(stat(c.expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a new log file is the owner's alone";
    unlink(c.expected.c_str());
  }
  unsetenv("TEMP");
}

// Another user plants the log's name in the shared fall-back folder: a
// link to a file of the victim's, or a file of their own that they can
// read. The log must not open it.
TEST_F(ErrorLogFile, FallBackRefusesWhatAnotherUserPlanted)
{
  const std::string shared = home_ + "/shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string victim = home_ + "/victim";
  {
    std::ofstream(victim) << "precious\n";
  }
  const std::string planted = shared + "/vlm_test.log";
  ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
  setenv("TEMP", shared.c_str(), 1);
  const std::string missing_home = home_ + "/missing";
  snprintf(path_, sizeof path_, "%s", missing_home.c_str());
  CaptureStderr();
  VLS_errlog_open_io(&log_, path_, "vlm_test.log", "a+");
  GetCapturedStderr();
  EXPECT_EQ(log_.log_file, nullptr) << "a symbolic link is not followed";
  VLS_print_vlmerr(&log_, 0, "secret\n");
  EXPECT_EQ(read_file(victim), "precious\n");
  EXPECT_EQ(VLS_errlog_close(&log_), 0);
  ASSERT_EQ(unlink(planted.c_str()), 0);

  if (geteuid() != 0) {
    unsetenv("TEMP");
    GTEST_SKIP() << "a file of another user needs root to plant";
  }
  {
    std::ofstream(planted) << "";
  }
  ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
  ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
  snprintf(path_, sizeof path_, "%s", missing_home.c_str());
  CaptureStderr();
  VLS_errlog_open_io(&log_, path_, "vlm_test.log", "a+");
  GetCapturedStderr();
  EXPECT_EQ(log_.log_file, nullptr) << "a file of another user is refused";
  EXPECT_EQ(VLS_errlog_close(&log_), 0);
  EXPECT_EQ(read_file(planted), "");
  unsetenv("TEMP");
}

TEST(ErrorLogStderr, MessageGetsItsOwnNewline)
{
  CaptureStderr();
  EXPECT_EQ(VLS_print_vlmerr(nullptr, 0, "plain %s\n", "text"), 0);
  EXPECT_EQ(GetCapturedStderr(), "plain text\n\n");

  VLS_ERROR_LOG closed = {};
  CaptureStderr();
  VLS_print_vlmerr(&closed, 0, "no file");
  EXPECT_EQ(GetCapturedStderr(), "no file\n");
}

// Faults in outside bytes: at most the limit of lines a minute, each cut
// to its length, and the number dropped told with the next line that goes.
TEST(ErrorLogStderr, PeerFaultsAreLimitedAndCut)
{
  CaptureStderr();
  for (int i = 0; i < 1000; ++i)
    VLS_print_peer_fault(nullptr, "bad length %d from the peer %s\n", i,
                         std::string(1000, 'x').c_str());
  const std::string printed = GetCapturedStderr();
  std::istringstream lines(printed);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_LE(line.size(), static_cast<size_t>(VLS_PEER_FAULT_TEXT)) << line;
  EXPECT_GE(count, 1);
  EXPECT_LE(count, VLS_PEER_FAULT_LINES);
}

TEST(ErrorLogStderr, NullFormat)
{
  CaptureStderr();
  EXPECT_EQ(VLS_print_vlmerr(nullptr, 0, nullptr), 0);
  EXPECT_EQ(GetCapturedStderr(), "Invalid error log parameters.\n");
}

TEST(ErrorLogStderr, DebugLinesWithoutRecordFollowTheEnvironment)
{
  unsetenv("VLMVERBOSE");
  CaptureStderr();
  VLS_print_vlmerr(nullptr, 1, "quiet");
  EXPECT_EQ(GetCapturedStderr(), "");
  setenv("VLMVERBOSE", "", 1);
  CaptureStderr();
  VLS_print_vlmerr(nullptr, 1, "loud");
  EXPECT_EQ(GetCapturedStderr(), "loud\n");
  unsetenv("VLMVERBOSE");
}

TEST(ErrorLogStderr, CloseOfUnopenedRecord)
{
  VLS_ERROR_LOG log = {};
  log.connection_id = 9;
  EXPECT_EQ(VLS_errlog_close(&log), -65);
  EXPECT_EQ(log.connection_id, 0);
}

TEST(DebugOutput, WrittenOnlyWhenVerbose)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&text, &size);
  unsetenv("VLMVERBOSE");
  EXPECT_EQ(VLS_print_debug(out, "a%d", 1), 0);
  setenv("VLMVERBOSE", "1", 1);
  EXPECT_EQ(VLS_print_debug(out, "b%d", 2), 0);
  unsetenv("VLMVERBOSE");
  fclose(out);
  EXPECT_STREQ(text, "b2");
  free(text);
}

TEST(AssertionDeathTest, ReportsAndAborts)
{
  EXPECT_DEATH(_VL_Assert("count > 0", 42), "\n\nAssertion failed: count > 0 line: 42\n\n");
}

} // namespace
