#include "vlm_env.h"
#include "vlm_intercept.h"

#include "dump/tests/dump_capture.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace intercept_log_test
{

namespace
{

namespace fs = std::filesystem;

std::string read_file(const fs::path &path)
{
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class InterceptLog : public testing::Test
{
protected:
  void SetUp() override
  {
    folder_ = temp_.path();
    unsetenv("VLMINTERCEPT");
    unsetenv("VLMINTERCEPTLOC");
  }
  void TearDown() override
  {
    INTERCEPT_close_io(&stream_);
    unsetenv("VLMINTERCEPT");
    unsetenv("VLMINTERCEPTLOC");
  }

  void touch(const std::string &name)
  {
    std::ofstream(folder_ / name) << "";
  }

  int32_t open(const std::string &location, const char *letters = nullptr)
  {
    INTERCEPT_close_io(&stream_);
    setenv("VLMINTERCEPTLOC", location.c_str(), 1);
    if (letters != nullptr)
      setenv("VLMINTERCEPT", letters, 1);
    return INTERCEPT_open_io(&stream_, &flags_, path_, nullptr);
  }

  VlmTempFolder temp_;
  fs::path folder_;
  FILE *stream_ = nullptr;
  uint16_t flags_ = 0;
  char path_[VLS_INTERCEPT_PATH_SIZE] = "";
};

TEST_F(InterceptLog, NextIdJudgesEveryEntry)
{
  EXPECT_EQ(VLS_get_next_id(folder_.c_str(), "wire"), 1);
  for (const char *name : {"wire.001", "wire.007", "wire.", "wireless.5", "wire.x9", "other.50"})
    touch(name);
  EXPECT_EQ(VLS_get_next_id(folder_.c_str(), "wire"), 8);
  touch("wire.12abc"); // leading digits count
  EXPECT_EQ(VLS_get_next_id(folder_.c_str(), "wire"), 13);
  touch("wire.99999999999"); // beyond 32 bits: no candidate
  EXPECT_EQ(VLS_get_next_id(folder_.c_str(), "wire"), 13);
  EXPECT_EQ(VLS_get_next_id((folder_ / "absent").c_str(), "wire"), -1);
}

TEST_F(InterceptLog, FolderLocationContinuesTheNumbering)
{
  touch("vl_intercept.001");
  touch("vl_intercept.007");
  const mode_t old_mask = umask(0);
  ASSERT_EQ(open(folder_.string() + "/"), 0);
  umask(old_mask);
  ASSERT_NE(stream_, nullptr);
  EXPECT_EQ(fs::path(path_), folder_ / "vl_intercept.008");
  EXPECT_EQ(flags_, VLS_INTERCEPT_READ | VLS_INTERCEPT_WRITE | VLS_INTERCEPT_COMMAND);
  struct stat info;
  ASSERT_EQ(stat(path_, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  INTERCEPT_close_io(&stream_);
  EXPECT_EQ(stream_, nullptr);
  EXPECT_TRUE(std::regex_match(read_file(path_), std::regex("File:  " + std::string(path_) +
                                                            "\nMode:  Command Name, Read, Write\n"
                                                            "Time:  .+\n-{74}\n\n")));
}

TEST_F(InterceptLog, PrefixLocationNumbersEachChannel)
{
  const std::string location = (folder_ / "wire").string();
  ASSERT_EQ(open(location), 0);
  EXPECT_EQ(std::string(path_), location + ".001");
  ASSERT_EQ(open(location), 0);
  EXPECT_EQ(std::string(path_), location + ".002");
}

TEST_F(InterceptLog, BareNameGoesToTheWorkingFolder)
{
  char saved[VLS_CWD_SIZE];
  ASSERT_NE(VLS_getcwd(saved), nullptr);
  ASSERT_EQ(VLS_chdir(folder_.c_str()), 0);
  const int32_t result = open("trace");
  VLS_chdir(saved);
  ASSERT_EQ(result, 0);
  EXPECT_STREQ(path_, "./trace.001");
  EXPECT_TRUE(fs::exists(folder_ / "trace.001"));
}

TEST_F(InterceptLog, LettersSetFlagsTimeAndFlush)
{
  ASSERT_EQ(open((folder_ / "t").string(), "tf"), 0);
  EXPECT_EQ(flags_, VLS_INTERCEPT_COMMAND | VLS_INTERCEPT_TIME | VLS_INTERCEPT_FLUSH);
  // Flushed at once: the header is on disk before the stream closes.
  EXPECT_NE(read_file(path_).find("Mode:  Command Name, Time, Flush\n"), std::string::npos);
  char tag[VLS_INTERCEPT_TAG_SIZE];
  EXPECT_TRUE(std::regex_match(INTERCEPT_make_tag("R", tag), std::regex(R"(\[R \d\d:\d\d\])")));

  ASSERT_EQ(open((folder_ / "t").string(), "rT"), 0);
  EXPECT_EQ(flags_, VLS_INTERCEPT_READ | VLS_INTERCEPT_TIME);
  EXPECT_TRUE(
      std::regex_match(INTERCEPT_make_tag("W", tag), std::regex(R"(\[W \d\d:\d\d:\d\d\])")));

  ASSERT_EQ(open((folder_ / "t").string(), "xyz"), 0);
  EXPECT_EQ(flags_, VLS_INTERCEPT_COMMAND);
  EXPECT_STREQ(INTERCEPT_make_tag("W", tag), "[W]");
}

TEST_F(InterceptLog, NotWantedOrFailing)
{
  EXPECT_EQ(INTERCEPT_open_io(&stream_, &flags_, path_, nullptr), 0);
  EXPECT_EQ(stream_, nullptr);
  EXPECT_EQ(open(""), 0);
  EXPECT_EQ(stream_, nullptr);
  EXPECT_EQ(open((folder_ / "absent" / "wire").string()), -1);
  EXPECT_EQ(stream_, nullptr);
  touch("plain");
  EXPECT_EQ(open((folder_ / "plain" / "wire").string()), -1);
  EXPECT_EQ(open((folder_ / std::string(200, 'x')).string()), -1);
  EXPECT_EQ(stream_, nullptr);
}

TEST(InterceptPrinters, CommandsAndValues)
{
  const std::string rule(40, '=');
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_command(s, Shutdown, "W"); }),
            rule + "\n[W] Command:      Shutdown\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_command(s, 260, "R"); }),
            rule + "\n[R] Command:      Invalid_Command_Code 260\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_long(s, -5, "R"); }), "[R] Long:         -5\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_lfloat(s, 0.5, "W"); }),
            "[W] LFloat:       0.500000000000\n");
  const int16_t shorts[] = {1, -2, 3};
  EXPECT_EQ(printed([&](FILE *s) { INTERCEPT_short_array(s, shorts, 3, "W"); }),
            "[W] ShortArray:   [3] 1, -2, 3\n");
  const int32_t ids[] = {10, 20};
  EXPECT_EQ(printed([&](FILE *s) { INTERCEPT_fid_array(s, ids, 2, "R"); }),
            "[R] FID array:    [2]\n10, 20\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_string(s, "abc", "W"); }),
            "[W] String:       \"abc\"\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_string(s, nullptr, "W"); }),
            "[W] String:       <null>\n");
  const uint16_t wide[] = {0x41, 0x263A, 0};
  EXPECT_EQ(printed([&](FILE *s) { INTERCEPT_nstring(s, wide, "R"); }),
            "[R] Nstring: \n\"41003A26\"\n");
  const unsigned char bytes[30] = {0xAB};
  EXPECT_EQ(printed([&](FILE *s) { INTERCEPT_blob_seg(s, bytes, 30, 1, "W"); }),
            "[W] Blob_Segment:\n\tBufferInfo:\t[25/30]\n\tBufferInHex:\t\"AB" +
                std::string(48, '0') + "...\"\n\tLast Seg.:\tYes\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_putstr(s, "", ""); }), "");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_putstr(s, "text", "[R]"); }), "[R] text\n");
}

TEST(InterceptPrinters, RecordsAreDumpedWithATab)
{
  const VL_ENVELOPE envelope{1, 2, 3, 4};
  EXPECT_EQ(printed([&](FILE *s) { INTERCEPT_envp(s, &envelope, "R"); }),
            "[R] Envelope:\n"
            "\tMinX:         1.00000, MaxX:         3.00000\n"
            "\tMinY:         2.00000, MaxY:         4.00000\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_feature(s, nullptr, "W"); }), "[W] Feature:\n");
}

TEST(InterceptPrinters, PasswordsAreMasked)
{
  const std::string line = printed([](FILE *s) { INTERCEPT_password(s, "tiger", "W"); });
  EXPECT_EQ(line.find("tiger"), std::string::npos);
  EXPECT_EQ(line, "[W] String:       \"********\"\n");
}

} // namespace

} // namespace intercept_log_test
