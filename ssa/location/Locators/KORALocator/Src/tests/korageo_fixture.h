// An engine instance for the calling thread, the shipped rule files, and
// the locator library loaded through the engine from a home folder of the
// test's own.
#ifndef KORAGEO_FIXTURE_H
#define KORAGEO_FIXTURE_H

#include "korageo.h"
#include "le_com.h"
#include "le_instance.h"
#include "vlm_build_paths.h"
#include "vlm_home_libraries.h"
#include "vlm_temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string shipped_geocode_folder()
{
  return std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode";
}

// The file of the locator library this program links.
inline std::string korageo_library_file()
{
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&MatchNormalizeScore), &info) == 0 ||
      info.dli_fname == nullptr)
    return std::string();
  return info.dli_fname;
}

class EngineTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    namespace fs = std::filesystem;
    fs::create_directory(home_.file("etc"));
    fs::create_directory(home_.file("lib"));
    std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libkorageo.so\n";
    fs::create_symlink(korageo_library_file(), home_.file("lib/libkorageo.so"));
    setenv("VLMHOME", home_.path().c_str(), 1);
    ASSERT_EQ(LE_init(), 0);
    ASSERT_EQ(LE_instance_init(&instance_), 0);
  }
  void TearDown() override
  {
    EXPECT_EQ(LE_instance_done(instance_), 0);
    EXPECT_EQ(LE_done(), 0);
    unsetenv("VLMHOME");
  }
  // The code and info of the newest recorded error.
  std::pair<int32_t, std::string> last_error()
  {
    int32_t code = 0;
    char info[LE_ERROR_INFO_SIZE] = "";
    LE_instance_get_error(instance_, -1, &code, info);
    return {code, info};
  }

  VlmTempFolder home_{"korageo-home"};
  LE_INSTANCE *instance_ = nullptr;
};

#endif
