#include "vlm_etc_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "vlm_temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern char **environ;

namespace
{

namespace fs = std::filesystem;

class StartupFiles : public testing::Test
{
protected:
  void SetUp() override
  {
    home_ = temp_.path();
    fs::create_directories(home_ / "etc");
    unsetenv("VLMDBECHO");
  }

  void write(const std::string &name, const std::string &text)
  {
    std::ofstream(home_ / "etc" / name) << text;
  }

  VlmTempFolder temp_;
  fs::path home_;
};

TEST_F(StartupFiles, SetAndUnsetLines)
{
  setenv("VLM_TEST_GONE", "x", 1);
  write("dbinit.vlm", "# comment\n"
                      "/* also a comment */\n"
                      "\n"
                      "SET VLM_TEST_SID=prod\n"
                      "set VLM_TEST_A=b c\n"
                      "export VLM_TEST_EXPORTED=1\n"
                      "unset VLM_TEST_GONE\n"
                      "set\n");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "none", 0), 2);
  EXPECT_STREQ(getenv("VLM_TEST_SID"), "prod");
  EXPECT_STREQ(getenv("VLM_TEST_A"), "b");
  EXPECT_EQ(getenv("VLM_TEST_EXPORTED"), nullptr);
  EXPECT_EQ(getenv("VLM_TEST_GONE"), nullptr);
  for (char **entry = environ; *entry != nullptr; ++entry)
    EXPECT_NE(strncmp(*entry, "VLM_TEST_GONE", 13), 0) << *entry;
}

// The part of a line past the 1023-character limit belongs to that line and
// is never read as a line of its own.
TEST_F(StartupFiles, OverlongLineTailIsNoCommand)
{
  const std::string comment = "#" + std::string(VLS_ETC_LINE_MAX - 1, 'x');
  const std::string setting = "set VLM_TEST_LONG=" + std::string(VLS_ETC_LINE_MAX - 18, 'x');
  write("dbinit.vlm", comment + "set VLM_TEST_TAIL=1\n" + setting + "set VLM_TEST_TAIL2=1\n" +
                          "set VLM_TEST_AFTER=1\n");
  unsetenv("VLM_TEST_TAIL");
  unsetenv("VLM_TEST_TAIL2");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "x", 0), 2);
  EXPECT_EQ(getenv("VLM_TEST_TAIL"), nullptr);
  EXPECT_EQ(getenv("VLM_TEST_TAIL2"), nullptr);
  EXPECT_STREQ(getenv("VLM_TEST_AFTER"), "1");

  char service[VLS_ETC_LINE_MAX + 1];
  write("services.vlm", comment + "tail 5151/tcp\nvlm_service 5151/tcp\n");
  EXPECT_EQ(Etc_service_get(home_.c_str(), service), 0);
  EXPECT_STREQ(service, "vlm_service");
}

TEST_F(StartupFiles, ServiceFileWins)
{
  write("dbinit.vlm", "set VLM_TEST_WHICH=general\n");
  write("dbinit_svc1.vlm", "set VLM_TEST_WHICH=service\nset VLM_TEST_MORE=1\n");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "svc1", 0), 2);
  EXPECT_STREQ(getenv("VLM_TEST_WHICH"), "service");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "svc2", 0), 1);
  EXPECT_STREQ(getenv("VLM_TEST_WHICH"), "general");
}

// A service name is no path: one with a slash never leads out of "etc".
TEST_F(StartupFiles, ServiceNameWithSlashReadsOnlyTheGeneralFile)
{
  fs::create_directories(home_ / "etc" / "dbinit_a");
  std::ofstream(home_ / "outside.vlm") << "set VLM_TEST_WHERE=outside\n";
  write("dbinit.vlm", "set VLM_TEST_WHERE=general\n");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "a/../../outside", 0), 1);
  EXPECT_STREQ(getenv("VLM_TEST_WHERE"), "general");
}

TEST_F(StartupFiles, EchoShowsTheFileAndAppliedLines)
{
  write("dbinit.vlm", "set VLM_TEST_ECHO=1\nbogus line\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "x", 1), 1);
  const std::string path = (home_ / "etc" / "dbinit.vlm").string();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nReading " + path + ":\n\nset VLM_TEST_ECHO=1\n\n");
}

// The settings reach the listener program's environment: a file that
// another user owns or that anyone may write, or such an etc folder, is
// not used.
TEST_F(StartupFiles, FilesOthersControlAreNotApplied)
{
  const std::string file = (home_ / "etc" / "dbinit.vlm").string();
  const std::string etc = (home_ / "etc").string();
  struct Case {
    const char *what;
    const std::string *path;
    mode_t mode;
    bool other_owner;
  } cases[] = {
      {"file anyone may write", &file, 0666, false},
      {"folder anyone may write", &etc, 0777, false},
      {"file of another user", &file, 0644, true},
      {"folder of another user", &etc, 0755, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.other_owner && geteuid() != 0) {
      std::printf("skipped (needs root to give a file to another user): %s\n", c.what);
      continue;
    }
    write("dbinit.vlm", "set VLM_TEST_PLANTED=1\n");
    ASSERT_EQ(chmod(c.path->c_str(), c.mode), 0);
    if (c.other_owner) {
      ASSERT_EQ(chown(c.path->c_str(), 65534, 65534), 0);
    }
    unsetenv("VLM_TEST_PLANTED");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "x", 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not used"), std::string::npos);
    EXPECT_EQ(getenv("VLM_TEST_PLANTED"), nullptr);
    ASSERT_EQ(chown(c.path->c_str(), geteuid(), getegid()), 0);
    ASSERT_EQ(chmod(c.path->c_str(), c.path == &etc ? 0755 : 0644), 0);
  }
  write("dbinit.vlm", "set VLM_TEST_PLANTED=1\n");
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "x", 0), 1) << "a file of the caller's own is used";
}

TEST_F(StartupFiles, MissingFiles)
{
  EXPECT_EQ(Etc_dbinit_set(home_.c_str(), "x", 0), -1);
  char service[VLS_ETC_LINE_MAX + 1];
  EXPECT_EQ(Etc_service_get(home_.c_str(), service), -1);
}

TEST_F(StartupFiles, ServiceName)
{
  char service[VLS_ETC_LINE_MAX + 1];
  write("services.vlm", "# services\n\nvlm_service 5151/tcp\nother 5152/tcp\n");
  EXPECT_EQ(Etc_service_get(home_.c_str(), service), 0);
  EXPECT_STREQ(service, "vlm_service");
  write("services.vlm", "# nothing but comments\n\n");
  EXPECT_EQ(Etc_service_get(home_.c_str(), service), -1);
}

} // namespace
