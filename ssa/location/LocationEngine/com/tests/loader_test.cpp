// The loader: portable names, the allow-list, finding loaded libraries
// again, objects of a component library and the unload walks.
#include "le_com.h"
#include "le_instance.h"
#include "le_interfaces.h"
#include "le_row.h"
#include "vlm_build_paths.h"
#include "vlm_home_libraries.h"
#include "vlm_temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

// {0D1B7C44-5F0E-4C1A-9B7E-3A2D61C0F001}, the test library's class.
const char *const TEST_CLASS = "{0D1B7C44-5F0E-4C1A-9B7E-3A2D61C0F001}";

TEST(PortableName, FileNames)
{
  const struct {
    const char *name, *file;
  } cases[] = {{"geocodecore", "libgeocodecore.so"}, {"libfoo.so", "libfoo.so"},
               {"foo.SO", "libfoo.SO.so"},           {"a/b.DLL", "a/libb.so"},
               {"dir/libx.dll", "dir/libx.so"},      {"x.1", "libx.1.so"}};
  for (const auto &c : cases) {
    char *file = nullptr;
    ASSERT_EQ(_LE_portable_lib_name_make(c.name, &file), 0);
    EXPECT_STREQ(file, c.file);
    _LE_portable_lib_name_free(file);
  }
  char *file = nullptr;
  EXPECT_EQ(_LE_portable_lib_name_make(nullptr, &file), -65);
  EXPECT_EQ(_LE_portable_lib_name_make("x", nullptr), -65);
  _LE_portable_lib_name_free(nullptr);
}

class Loader : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(LE_init(), 0);
    ASSERT_EQ(LE_instance_init(&instance), 0);
    fs::create_directory(home.file("etc"));
    fs::create_directory(home.file("lib"));
    std::ofstream(home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libtestcomponent.so\nlibincomplete.so\nlibgeocodecore.so\nlibx.so\n";
    fs::create_symlink(vlm_build::test_component, home.file("lib/libtestcomponent.so"));
    fs::create_symlink(vlm_build::test_component_incomplete, home.file("lib/libincomplete.so"));
    fs::create_symlink(vlm_build::geocodecore, home.file("lib/libgeocodecore.so"));
    setenv("VLMHOME", home.path().c_str(), 1);
    CO_convert_string_to_guid(TEST_CLASS, &test_class);
  }
  void TearDown() override
  {
    EXPECT_EQ(LE_instance_done(instance), 0);
    EXPECT_EQ(LE_done(), 0);
    unsetenv("VLMHOME");
  }
  // 1 when the file is loaded in the process.
  static bool is_open(const std::string &path)
  {
    void *handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
      dlclose(handle);
    return handle != nullptr;
  }
  int32_t last_error(std::string &info)
  {
    int32_t code = 0;
    char text[LE_ERROR_INFO_SIZE];
    LE_instance_get_error(instance, -1, &code, text);
    info = text;
    return code;
  }

  VlmTempFolder home;
  LE_INSTANCE *instance = nullptr;
  GUID test_class{};
};

TEST_F(Loader, FindsALoadedLibraryAgainIgnoringCase)
{
  CO_LIBRARY *first = nullptr;
  ASSERT_EQ(CO_load_library("testcomponent", &first), 0);
  EXPECT_STREQ(first->name, "testcomponent");
  ASSERT_NE(first->mutex, nullptr); // set by its library_startup
  fs::remove(home.file("lib/libtestcomponent.so"));
  CO_LIBRARY *again = nullptr;
  ASSERT_EQ(CO_load_library("TESTCOMPONENT", &again), 0);
  EXPECT_EQ(again, first);
}

TEST_F(Loader, RefusesWithoutOpeningAnything)
{
  fs::copy_file(vlm_build::test_component, home.file("libx.so"));
  fs::copy_file(vlm_build::test_component, home.file("lib/libunlisted.so"));
  const struct {
    const char *name;
    std::string file;
  } cases[] = {{"../x", home.file("libx.so")},
               {"unlisted", home.file("lib/libunlisted.so")},
               {"/abs/testcomponent", ""},
               {"", ""}};
  for (const auto &c : cases) {
    LE_instance_clean_errors(instance);
    CO_LIBRARY *library = nullptr;
    EXPECT_EQ(CO_load_library(c.name, &library), LE_LIBRARY_LOAD_FAILED) << c.name;
    EXPECT_EQ(library, nullptr);
    std::string info;
    EXPECT_EQ(last_error(info), LE_LIBRARY_LOAD_FAILED);
    EXPECT_EQ(info, c.name);
    if (!c.file.empty())
      EXPECT_FALSE(is_open(c.file)) << c.name;
  }
  LE_instance_clean_errors(instance);
  CO_LIBRARY *library = nullptr;
  CO_load_library("../x", &library);
  char message[LE_ERROR_INFO_SIZE];
  LE_instance_get_last_error(instance, message, sizeof message);
  EXPECT_STREQ(message, "Cannot load dynamic library \"../x\"");
  unsetenv("VLMHOME");
  EXPECT_EQ(CO_load_library("testcomponent", &library), LE_LIBRARY_LOAD_FAILED);
}

TEST_F(Loader, ALibraryWithoutAnEntryPointIsClosedAgain)
{
  CO_LIBRARY *library = nullptr;
  EXPECT_EQ(CO_load_library("incomplete", &library), LE_LIBRARY_LOAD_FAILED);
  EXPECT_FALSE(is_open(vlm_build::test_component_incomplete));
  EXPECT_EQ(CO_register_library("incomplete"), -1);
}

TEST_F(Loader, ObjectsCountTowardsTheirLibrary)
{
  IExprEval *eval = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib("testcomponent", &test_class, &IID_IExprEval,
                                        reinterpret_cast<void **>(&eval)),
            0);
  CO_LIBRARY *library = nullptr;
  ASSERT_EQ(CO_load_library("testcomponent", &library), 0);
  EXPECT_EQ(library->can_unload_now(library), -1);

  IUnknown *unknown = nullptr;
  ASSERT_EQ(eval->vtbl->query_interface(eval, &IID_IUnknown, reinterpret_cast<void **>(&unknown)),
            0);
  EXPECT_EQ(static_cast<void *>(unknown),
            static_cast<void *>(reinterpret_cast<char *>(eval) - 2 * sizeof(void *)));
  void *none = &none;
  EXPECT_EQ(unknown->vtbl->query_interface(unknown, &IID_IRow, &none), -1);
  EXPECT_EQ(none, nullptr);
  void *length = nullptr;
  ASSERT_EQ(eval->vtbl->evaluate_expr(eval, "abcd", nullptr, &length), 0);
  EXPECT_EQ(reinterpret_cast<size_t>(length), 4u);

  EXPECT_EQ(unknown->vtbl->add_ref(unknown), 0); // 0, not the count
  EXPECT_EQ(unknown->vtbl->release(unknown), 0);
  EXPECT_EQ(unknown->vtbl->release(unknown), 0);
  EXPECT_EQ(library->can_unload_now(library), -1);
  CO_library_list_unload_unused(); // an object lives: the library stays
  EXPECT_TRUE(is_open(vlm_build::test_component));
  EXPECT_EQ(eval->vtbl->release(eval), 0); // the last reference
  EXPECT_EQ(library->can_unload_now(library), 0);
  CO_library_list_unload_unused();
  EXPECT_FALSE(is_open(vlm_build::test_component));
}

TEST_F(Loader, CreateInstanceFailuresLeaveNoObject)
{
  void *object = &object;
  GUID other{};
  EXPECT_EQ(CO_create_instance_from_lib("testcomponent", &other, &IID_IExprEval, &object),
            LE_CREATE_INSTANCE_FAILED);
  EXPECT_EQ(object, nullptr);
  object = &object;
  EXPECT_EQ(CO_create_instance_from_lib("testcomponent", &test_class, &IID_IRow, &object), -1);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CO_create_instance_from_lib("unlisted", &test_class, &IID_IExprEval, &object),
            LE_LIBRARY_LOAD_FAILED);
  EXPECT_EQ(CO_register_library("testcomponent"), 7);
  // No object lived: registering unloaded it again.
  EXPECT_FALSE(is_open(vlm_build::test_component));
}

TEST_F(Loader, TheEngineLoadsItselfAndMakesRows)
{
  void *object = &object;
  EXPECT_EQ(CO_create_instance_from_lib("geocodecore", &test_class, &IID_ILocate, &object),
            LE_CREATE_INSTANCE_FAILED);
  EXPECT_EQ(object, nullptr);
  int32_t code = 0;
  char info[LE_ERROR_INFO_SIZE];
  ASSERT_EQ(LE_instance_get_error(instance, 0, &code, info), 0);
  EXPECT_EQ(code, LE_CREATE_INSTANCE_FAILED);
  EXPECT_STREQ(info, "geocodecore");
  char message[LE_ERROR_INFO_SIZE];
  LE_instance_get_last_error(instance, message, sizeof message);
  EXPECT_STREQ(message, "create_instance() failed for \"geocodecore\" library");

  IRow *row = NewRow();
  ASSERT_NE(row, nullptr);
  CO_LIBRARY *engine = nullptr;
  ASSERT_EQ(CO_load_library("geocodecore", &engine), 0);
  EXPECT_EQ(engine->can_unload_now(engine), -1); // the row lives
  row->vtbl->release(row);
  EXPECT_EQ(engine->can_unload_now(engine), 0);
  EXPECT_EQ(engine->register_server(), 0);
  EXPECT_EQ(engine->unregister_server(), LE_NOT_IMPLEMENTED);
}

} // namespace
