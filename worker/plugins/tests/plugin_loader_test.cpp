// The plug-in loader: file names, bare-name and allow-list refusals, the
// lib and ssa folders, entry-point resolution and unloading.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plugins/plugin_loader.h"
#include "vlm_home_libraries.h"
#include "vlm_build_paths.h"

namespace
{

namespace fs = std::filesystem;

TEST(SsaLibraryFileName, FollowsTheRule)
{
  struct Case {
    const char *name;
    const char *file;
  } cases[] = {
      {"geocodeext", "libgeocodeext.so"},
      {"X.DLL", "libX.so"},
      {"libz.so", "libz.so"},
      {"a.sl", "liba.so"},
      {"a.Dll", "liba.so"},
      {"a.SO", "liba.SO.so"},
      {"a.b", "liba.b.so"},
      {"Lib", "libLib.so"},
  };
  for (const Case &c : cases) {
    char file[SSA_NAME_SIZE];
    ASSERT_EQ(ssa_library_file_name(c.name, file, sizeof file), 0) << c.name;
    EXPECT_STREQ(file, c.file) << c.name;
  }
}

TEST(SsaLibraryFileName, RefusesAllButBareNames)
{
  char file[SSA_NAME_SIZE];
  for (const char *name : {"", "../x", "a/b", "/lib/x", "..", "a..b"})
    EXPECT_EQ(ssa_library_file_name(name, file, sizeof file), -183) << name;
  std::string longer(SSA_NAME_SIZE, 'a');
  EXPECT_EQ(ssa_library_file_name(longer.c_str(), file, sizeof file), -183);
}

class PluginLoader : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_plugin_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    for (const char *folder : {"etc", "lib", "ssa"})
      fs::create_directory(home / folder);
    allow({"libgeocodeext.so", "libnolast.so", "libmissing.so", "libother.so"});
  }
  void TearDown() override
  {
    VLS_unload_ssa(&plugin, &error);
    fs::remove_all(home);
  }
  void allow(std::initializer_list<const char *> files)
  {
    std::ofstream list(home / "etc" / VLS_LIBRARY_ALLOW_LIST);
    list << "# plug-ins\n\n";
    for (const char *file : files)
      list << file << "\n";
  }
  void install(const char *built, const char *folder, const char *file)
  {
    fs::copy_file(built, home / folder / file);
  }
  VL_ERROR_CODE load(const char *name)
  {
    return VLS_load_ssa(&plugin, home.c_str(), name, &error);
  }

  fs::path home;
  SV_PLUGIN plugin{};
  VL_ERROR error{};
  VLS_ERROR_LOG log{};
};

TEST_F(PluginLoader, LoadsFromLibAndResolvesTheEntryPoints)
{
  install(vlm_build::test_plugin, "lib", "libgeocodeext.so");
  ASSERT_EQ(load("geocodeext"), 0) << error.err_msg2;
  EXPECT_EQ(plugin.ssa_loaded, 1);
  EXPECT_STREQ(plugin.ssa_name, "geocodeext");
  ASSERT_EQ(locate_ssa_functions(&plugin, SSA_FUNCTION_COUNT, SSA_FUNC_NAMES, &log), 0);
  auto last_error = reinterpret_cast<int (*)(char *)>(plugin.ssa_functions[6]);
  char text[64] = "";
  EXPECT_EQ(last_error(text), 0);
  EXPECT_STREQ(text, "no error");

  EXPECT_EQ(VLS_unload_ssa(&plugin, &error), 0);
  EXPECT_EQ(plugin.ssa_library, nullptr);
  EXPECT_EQ(plugin.ssa_loaded, 0);
  EXPECT_STREQ(plugin.ssa_name, "");
  EXPECT_EQ(VLS_unload_ssa(&plugin, &error), 0);
}

TEST_F(PluginLoader, FallsBackToTheSsaFolder)
{
  install(vlm_build::test_plugin, "ssa", "libother.so");
  ASSERT_EQ(load("other.dll"), 0) << error.err_msg2;
  EXPECT_EQ(plugin.ssa_loaded, 1);
}

TEST_F(PluginLoader, RefusesWithoutOpeningAnything)
{
  // A library present in lib but named outside the list or by a path.
  install(vlm_build::test_plugin, "lib", "libunlisted.so");
  fs::create_directory(home / "lib" / "sub");
  install(vlm_build::test_plugin, "lib/sub", "libgeocodeext.so");
  for (const char *name : {"unlisted", "../lib/unlisted", "sub/geocodeext"}) {
    error = VL_ERROR{};
    EXPECT_EQ(load(name), -183) << name;
    EXPECT_EQ(error.vlm_error, -183) << name;
    EXPECT_EQ(plugin.ssa_library, nullptr) << name;
    EXPECT_EQ(plugin.ssa_loaded, 0) << name;
  }
  EXPECT_STREQ(error.err_msg1, "Plug-in name must be a bare library name.");
}

TEST_F(PluginLoader, RefusesEverythingWithoutAnAllowList)
{
  install(vlm_build::test_plugin, "lib", "libgeocodeext.so");
  fs::remove(home / "etc" / VLS_LIBRARY_ALLOW_LIST);
  EXPECT_EQ(load("geocodeext"), -183);
  EXPECT_STREQ(error.err_msg1, "Plug-in library is not on the worker's allow-list.");
}

TEST_F(PluginLoader, MissingAllowedLibraryGivesTheLoadersText)
{
  EXPECT_EQ(load("missing"), -183);
  EXPECT_EQ(error.vlm_error, -183);
  EXPECT_NE(strstr(error.err_msg2, "libmissing.so"), nullptr) << error.err_msg2;
  EXPECT_EQ(plugin.ssa_loaded, 0);
}

TEST_F(PluginLoader, MissingEntryPointIsLogged)
{
  install(vlm_build::test_plugin_no_last_error, "lib", "libnolast.so");
  ASSERT_EQ(load("nolast"), 0) << error.err_msg2;
  char path[VLS_ERRLOG_PATH_SIZE];
  snprintf(path, sizeof path, "%s", home.c_str());
  VLS_errlog_open_io(&log, path, "plugin.log", "w+");
  ASSERT_NE(log.log_file, nullptr);
  EXPECT_EQ(locate_ssa_functions(&plugin, SSA_FUNCTION_COUNT, SSA_FUNC_NAMES, &log), -183);
  VLS_errlog_close(&log);
  std::ifstream written(home / "etc" / "plugin.log");
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Error loading SSA_get_last_error function in nolast"), std::string::npos)
      << text;
}

} // namespace
