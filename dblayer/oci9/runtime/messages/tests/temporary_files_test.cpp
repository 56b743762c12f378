#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vlm_dbtempfiles.h"
#include "vlm_temp_folder.h"

namespace
{

TEST(TemporaryFiles, NewFileInTheFolderWithGroupRights)
{
  VlmTempFolder folder;
  int32_t error = 0;
  initialize_temporary_files(folder.path().c_str(), &error);
  const mode_t old_mask = umask(0);
  char *path = nullptr;
  int32_t fd = -1;
  ASSERT_EQ(open_temporary_file(&path, &fd), 0);
  umask(old_mask);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path).rfind(folder.path() + "/vlm", 0), 0u);
  struct stat info {
  };
  ASSERT_EQ(fstat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0660u);
  EXPECT_EQ(write(fd, "x", 1), 1);

  char *second = nullptr;
  int32_t second_fd = -1;
  ASSERT_EQ(open_temporary_file(&second, &second_fd), 0);
  EXPECT_STRNE(second, path);
  const std::string kept = path;
  cleanup_temporary_file(path, fd);
  EXPECT_FALSE(std::filesystem::exists(kept));
  // Without a path only the descriptor goes.
  const std::string second_name = second;
  cleanup_temporary_file(nullptr, second_fd);
  EXPECT_TRUE(std::filesystem::exists(second_name));
  std::free(second);
  initialize_temporary_files(nullptr, nullptr);
}

TEST(TemporaryFiles, FolderThatCannotTakeFilesRecordsTheError)
{
  VlmTempFolder folder;
  int32_t error = 0;
  initialize_temporary_files(folder.file("missing").c_str(), &error);
  char *path = reinterpret_cast<char *>(1);
  int32_t fd = 0;
  EXPECT_EQ(open_temporary_file(&path, &fd), -59);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(error, ENOENT);
  initialize_temporary_files(nullptr, nullptr);
}

} // namespace
