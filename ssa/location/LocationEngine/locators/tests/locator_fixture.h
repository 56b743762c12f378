// An engine and a home folder holding the fake locator libraries.
#ifndef LE_LOCATORS_TESTS_LOCATOR_FIXTURE_H
#define LE_LOCATORS_TESTS_LOCATOR_FIXTURE_H

#include "le_com.h"
#include "le_locator.h"

#include "vlm_home_libraries.h"
#include "vlm_temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace locator_tests
{

namespace fs = std::filesystem;

inline const char *const LOCATOR_CLASS = "{5A0C1E2B-7D44-4B1F-8E21-6C3D9A7B1001}";
inline const char *const FACTORY_CLASS = "{5A0C1E2B-7D44-4B1F-8E21-6C3D9A7B1002}";

struct Calls {
  int32_t inits = 0, set_properties = 0, factory = 0;
};

class Locators : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directory(home.file("etc"));
    fs::create_directory(home.file("lib"));
    std::ofstream(home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libfakelocator.so\nlibnoreverse.so\n";
    fs::create_symlink(FAKE_LOCATOR_FILE, home.file("lib/libfakelocator.so"));
    fs::create_symlink(FAKE_LOCATOR_NO_REVERSE_FILE, home.file("lib/libnoreverse.so"));
    setenv("VLMHOME", home.path().c_str(), 1);
    ASSERT_EQ(LE_init(), 0);
    ASSERT_EQ(LE_instance_init(&instance), 0);
  }
  void TearDown() override
  {
    for (auto &[count, list] : lists)
      LE_free_property(count, list);
    EXPECT_EQ(LE_instance_done(instance), 0);
    EXPECT_EQ(LE_done(), 0);
    unsetenv("VLMHOME");
  }
  // A property list kept until the test ends.
  LE_PROPERTY **properties(const std::vector<std::pair<std::string, std::string>> &pairs,
                           int32_t &count)
  {
    auto **list = static_cast<LE_PROPERTY **>(calloc(pairs.size() + 1, sizeof(LE_PROPERTY *)));
    count = 0;
    for (const auto &[name, value] : pairs) {
      EXPECT_EQ(LE_property_create(instance, &list[count]), 0);
      LE_property_set_property(list[count], name.c_str());
      LE_property_set_value(list[count++], value.c_str());
    }
    lists.emplace_back(count, list);
    return list;
  }
  LE_PROPERTY **locator_properties(int32_t &count, const char *library = "fakelocator",
                                   const char *reusable = "TRUE", const char *set_fails = "FALSE")
  {
    return properties({{"Locator.Library", library},
                       {"Locator.CLSID", LOCATOR_CLASS},
                       {"Fake.Reusable", reusable},
                       {"Fake.SetFails", set_fails}},
                      count);
  }
  static Calls calls()
  {
    using Counter = void (*)(int32_t *, int32_t *, int32_t *);
    auto counter = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "fake_locator_calls"));
    Calls result;
    if (counter != nullptr)
      counter(&result.inits, &result.set_properties, &result.factory);
    return result;
  }
  std::string last_info()
  {
    int32_t code = 0;
    char info[LE_ERROR_INFO_SIZE] = "";
    LE_instance_get_error(instance, 0, &code, info);
    return info;
  }

  VlmTempFolder home;
  LE_INSTANCE *instance = nullptr;
  std::vector<std::pair<int32_t, LE_PROPERTY **>> lists;
};

} // namespace locator_tests

#endif
