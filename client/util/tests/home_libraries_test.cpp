// Library file names by the portable-name rule, bare names and the
// allow-list of the home folder.
#include "vlm_home_libraries.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

TEST(LibraryFileName, KeepsTheFolderAndRenamesTheFile)
{
  const struct {
    const char *name;
    const char *file;
  } cases[] = {
      {"geocodecore", "libgeocodecore.so"},
      {"libfoo.so", "libfoo.so"},
      {"foo.SO", "libfoo.SO.so"},
      {"a/b.DLL", "a/libb.so"},
      {"dir/libx.dll", "dir/libx.so"},
      {"x.1", "libx.1.so"},
      {"/usr/lib/y.sl", "/usr/lib/liby.so"},
      {"a.b/c", "a.b/libc.so"},
      {"", "lib.so"},
  };
  for (const auto &c : cases) {
    char file[64];
    ASSERT_EQ(VLS_library_file_name(c.name, file, sizeof file), 0) << c.name;
    EXPECT_STREQ(file, c.file) << c.name;
  }
}

TEST(LibraryFileName, RefusesWhatDoesNotFit)
{
  char file[16] = "untouched";
  EXPECT_EQ(VLS_library_file_name("abcdefghij", file, sizeof file), -66);
  EXPECT_STREQ(file, "");
  // Seven bytes beyond the name always suffice.
  char exact[10 + 7];
  EXPECT_EQ(VLS_library_file_name("abcdefghij", exact, sizeof exact), 0);
  EXPECT_STREQ(exact, "libabcdefghij.so");
  EXPECT_EQ(VLS_library_file_name(nullptr, file, sizeof file), -65);
  EXPECT_EQ(VLS_library_file_name("x", nullptr, 8), -65);
}

TEST(BareLibraryName, NoFolderAndNoParent)
{
  for (const char *name : {"korageo", "lib.x.so", "a.b"})
    EXPECT_EQ(VLS_is_bare_library_name(name), 1) << name;
  for (const char *name : {"", "../x", "a/b", "/lib/x", "..", "a..b"})
    EXPECT_EQ(VLS_is_bare_library_name(name), 0) << name;
  EXPECT_EQ(VLS_is_bare_library_name(nullptr), 0);
}

TEST(LibraryAllowList, OnlyWholeLinesAdmit)
{
  VlmTempFolder home;
  std::filesystem::create_directory(home.file("etc"));
  EXPECT_EQ(VLS_library_allowed(home.path().c_str(), "libkorageo.so"), 0); // no list
  std::ofstream(home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
      << "# libcommented.so\n\nlibkorageo.so \r\nlibgeocodecore.so\n";
  const std::string with_slash = home.path() + "/";
  for (const std::string &folder : {home.path(), with_slash}) {
    EXPECT_EQ(VLS_library_allowed(folder.c_str(), "libkorageo.so"), 1);
    EXPECT_EQ(VLS_library_allowed(folder.c_str(), "libgeocodecore.so"), 1);
  }
  for (const char *file : {"libcommented.so", "# libcommented.so", "libkorageo", "", "lib"})
    EXPECT_EQ(VLS_library_allowed(home.path().c_str(), file), 0) << file;
  EXPECT_EQ(VLS_library_allowed(nullptr, "libkorageo.so"), 0);
}

} // namespace
