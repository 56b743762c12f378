#include "vlm_files.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

bool page_aligned(const void *block)
{
  return reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)) == 0;
}

TEST(TransferBuffer, KindFollowsTheThreshold)
{
  for (int32_t length : {1, 4095, 4096, 100000}) {
    SCOPED_TRACE(length);
    auto *block = static_cast<unsigned char *>(VLS_buffer_alloc(length));
    ASSERT_NE(block, nullptr);
    // Large blocks are page mappings; a neighbouring mapping may merge with
    // them in /proc/self/maps, so alignment is what can be checked reliably.
    if (length >= 4096) {
      EXPECT_TRUE(page_aligned(block));
    }
    for (int32_t i = 0; i < length; ++i)
      ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(VLS_buffer_free(block, length), 0);
  }
}

TEST(TransferBuffer, InvalidArguments)
{
  EXPECT_EQ(VLS_buffer_alloc(0), nullptr);
  EXPECT_EQ(VLS_buffer_alloc(-5), nullptr);
  EXPECT_EQ(VLS_buffer_free(nullptr, 10), -65);
  void *block = VLS_buffer_alloc(8);
  EXPECT_EQ(VLS_buffer_free(block, 0), -66);
  EXPECT_EQ(VLS_buffer_free(block, 8), 0);
}

TEST(Paths, Pathcat)
{
  const std::pair<const char *, const char *> cases[] = {
      {"/usr", "/usr/etc"}, {"/usr/", "/usr/etc"}, {"", "/etc"}, {"home", "home/etc"}};
  for (const auto &[path, joined] : cases) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%s", path);
    EXPECT_STREQ(VLS_pathcat(buffer, "etc"), joined) << path;
  }
}

TEST(Paths, Pathdir)
{
  const std::pair<const char *, const char *> cases[] = {
      {"/a/b/c", "/a/b"}, {"/a", "/"}, {"abc", "abc"}, {"a/b/", "a/b"}, {"c:/x", "c:/"},
      {"/", "/"},         {"", ""},    {nullptr, ""},  {"a/b", "a"},    {"c:/x/y", "c:/x"},
  };
  for (const auto &[path, folder] : cases) {
    char result[64] = "garbage";
    EXPECT_STREQ(VLS_pathdir(path, result), folder) << (path ? path : "(null)");
  }
}

class LargeFiles : public testing::Test
{
protected:
  void SetUp() override
  {
    path_ = temp_.file("large_file");
  }
  VlmTempFolder temp_;
  std::string path_;
};

TEST_F(LargeFiles, PositionsBeyondFourGigabytes)
{
  FILE *f = VLS_lfopen(path_.c_str(), "w+");
  ASSERT_NE(f, nullptr);
  const int64_t far = (int64_t{5} << 30) + 7;
  ASSERT_EQ(VLS_lfsetpos(f, far), 0);
  ASSERT_EQ(VLS_lfwrite("xyz", 1, 3, f), 3u);
  int64_t at = 0;
  ASSERT_EQ(VLS_lfgetpos(f, &at), 0);
  EXPECT_EQ(at, far + 3);
  ASSERT_EQ(VLS_lfsetpos(f, far + 1), 0);
  EXPECT_EQ(VLS_lfgetc(f), 'y');
  ASSERT_EQ(VLS_lfclose(f), 0);
  struct stat info;
  ASSERT_EQ(VLS_lfstat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, far + 3);
}

TEST_F(LargeFiles, FailuresKeepTheirErrno)
{
  LF_errno = 0;
  EXPECT_EQ(VLS_lfopen("/no/such/folder/file", "r"), nullptr);
  EXPECT_EQ(LF_errno, ENOENT);

  LF_errno = 0;
  EXPECT_NE(VLS_lfunlink("/no/such/folder/file"), 0);
  EXPECT_EQ(LF_errno, ENOENT);

  // Empty transfers touch neither the stream nor LF_errno.
  LF_errno = 12345;
  EXPECT_EQ(VLS_lfwrite("x", 1, 0, nullptr), 0u);
  EXPECT_EQ(VLS_lfread(nullptr, 0, 4, nullptr), 0u);
  EXPECT_EQ(LF_errno, 12345);
}

TEST(LargeFileReport, EnvironmentDump)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&text, &size);
  ASSERT_EQ(VLS_lfenv_dump(out), 0);
  fclose(out);
  EXPECT_STREQ(text, " _LARGEFILE_IO_ is defined\n\n Platform: LINUX \n"
                     "  __USE_FILE_OFFSET64 not defined \n  __USE_LARGEFILE64 not defined \n");
  free(text);
}

TEST(LargeFileReport, SelfTestRunsThroughAndCleansUp)
{
  char folder[] = "/tmp/vlm_lftest_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  char start[4096];
  ASSERT_NE(getcwd(start, sizeof start), nullptr);
  ASSERT_EQ(chdir(folder), 0);
  char *text = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&text, &size);
  EXPECT_EQ(VLS_lftest(out, 0x10, 1), 0); // 4 GiB + 16
  fclose(out);
  const std::string report(text);
  free(text);
  EXPECT_NE(report.find("asked for 4294967312, at 4294967312"), std::string::npos) << report;
  EXPECT_NE(report.find("  2-th line from the end"), std::string::npos) << report;
  EXPECT_NE(report.find("Start lines"), std::string::npos) << report;
  EXPECT_NE(access("lfile.test", F_OK), 0);
  ASSERT_EQ(chdir(start), 0);
  EXPECT_EQ(rmdir(folder), 0);
}

} // namespace
