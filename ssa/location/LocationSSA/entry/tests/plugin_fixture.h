// The plug-in driven as the worker drives it: a home folder holding the
// fake geocoder library (also as "korageo", for its evaluator) on the
// allow-list, a geocoding folder, request arguments as the worker hands
// them, and row buffers of the described columns.
#ifndef LOCATION_SSA_ENTRY_TESTS_PLUGIN_FIXTURE_H
#define LOCATION_SSA_ENTRY_TESTS_PLUGIN_FIXTURE_H

#include "entry/ssa_entry.h"
#include "location_ssa.h"

#include "vlm_connection.h"
#include "vlm_home_libraries.h"
#include "vlm_shape_api.h"
#include "vlm_temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vlm_build
{
// Defined with the build's other paths.
extern const char *const geocodeext;
extern const char *const fake_geocoder;
} // namespace vlm_build

namespace plugin_tests
{

namespace fs = std::filesystem;

inline const char *const GEOCODER_CLASS = "{6B1D2C3E-4F50-4A61-9B72-8C93A4B5C001}";
inline const char *const FACTORY_CLASS = "{6B1D2C3E-4F50-4A61-9B72-8C93A4B5C002}";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A property string of the pairs: name, "=", two hexadecimal digits of
// the value's length, the value in double quotes, ";".
inline std::string property_string(const Pairs &pairs)
{
  std::string text;
  for (const auto &[name, value] : pairs) {
    char length[3];
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>(value.size()));
    text += name + "=" + length + "\"" + value + "\";";
  }
  return text;
}

// The fake geocoder with inputs Street (required, 60, alias Address) and
// Zone (optional, 10), and `extra` properties.
inline Pairs geocoder(const Pairs &extra = {})
{
  Pairs pairs = {{"Locator.Library", "fakegeocoder"},
                 {"Locator.CLSID", GEOCODER_CLASS},
                 {"Locator.FactoryLibrary", "fakegeocoder"},
                 {"Locator.FactoryCLSID", FACTORY_CLASS},
                 {"Fields", "Street"},
                 {"Fields", "Zone"},
                 {"FieldsRequired", "TRUE"},
                 {"FieldsRequired", "FALSE"},
                 {"FieldSizes", "60"},
                 {"FieldSizes", "10"},
                 {"FieldAliases", "Address"},
                 {"FieldAliases", "Zone"}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return pairs;
}

// Request arguments as the worker hands them: {type, length} words and
// value pointers into the values the request keeps (taken when it is
// handed over, so that a request may be copied).
struct Request {
  std::vector<int32_t> words;
  std::deque<std::string> texts;
  std::deque<int32_t> longs;
  std::deque<int16_t> shorts;
  std::vector<std::pair<char, void *>> items; // kind and shape, or kind alone

  Request &code(int32_t value)
  {
    return number(value);
  }
  Request &number(int32_t value)
  {
    longs.push_back(value);
    words.insert(words.end(), {2, 4});
    items.emplace_back('l', nullptr);
    return *this;
  }
  Request &small(int16_t value)
  {
    shorts.push_back(value);
    words.insert(words.end(), {1, 2});
    items.emplace_back('s', nullptr);
    return *this;
  }
  Request &text(const std::string &value)
  {
    return text(value, static_cast<int32_t>(value.size()));
  }
  // A text whose description announces another length.
  Request &text(const std::string &value, int32_t announced)
  {
    texts.push_back(value);
    words.insert(words.end(), {5, announced});
    items.emplace_back('t', nullptr);
    return *this;
  }
  // A value of another type, by its description.
  // A text the worker hands without a value, as it hands an empty one.
  Request &missing_text(int32_t announced = 0)
  {
    words.insert(words.end(), {5, announced});
    items.emplace_back('n', nullptr);
    return *this;
  }
  Request &other(int32_t type, int32_t size)
  {
    longs.push_back(0);
    words.insert(words.end(), {type, size});
    items.emplace_back('l', nullptr);
    return *this;
  }
  Request &shape(VL_SHAPE *value)
  {
    words.insert(words.end(), {8, 0});
    items.emplace_back('p', value);
    return *this;
  }
  int32_t count() const
  {
    return static_cast<int32_t>(items.size());
  }
  std::vector<void *> values()
  {
    std::vector<void *> out;
    size_t t = 0, l = 0, sh = 0;
    for (const auto &[kind, shape] : items) {
      switch (kind) {
      case 't':
        out.push_back(texts[t++].data());
        break;
      case 'l':
        out.push_back(&longs[l++]);
        break;
      case 's':
        out.push_back(&shorts[sh++]);
        break;
      default:
        out.push_back(shape);
      }
    }
    return out;
  }
};

// Value buffers of described columns, sized as the worker sizes them.
struct Row {
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<std::vector<char>> storage;
  std::vector<void *> values;
  std::vector<int16_t> indicators;

  explicit Row(const VL_COLUMN_DEF *defs = nullptr, int16_t count = 0)
  {
    for (int16_t i = 0; i < count; ++i) {
      columns.push_back(defs[i]);
      if (defs[i].vlm_type == 8) {
        VL_SHAPE *shape = nullptr;
        EXPECT_EQ(VL_shape_create(nullptr, &shape), 0);
        storage.emplace_back();
        values.push_back(shape);
      } else if (defs[i].vlm_type == 6) {
        storage.emplace_back(sizeof(VL_BLOB_INFO), '\0');
        values.push_back(storage.back().data());
      } else {
        storage.emplace_back(static_cast<size_t>(defs[i].size > 8 ? defs[i].size + 1 : 64), '\0');
        values.push_back(storage.back().data());
      }
      indicators.push_back(1);
    }
  }
  Row(const Row &) = delete;
  ~Row()
  {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].vlm_type == 8)
        VL_shape_free(static_cast<VL_SHAPE *>(values[i]));
  }
  std::string text(size_t i) const
  {
    return static_cast<const char *>(values[i]);
  }
  int32_t number(size_t i) const
  {
    int32_t value = 0;
    std::memcpy(&value, values[i], sizeof value);
    return value;
  }
  int16_t small(size_t i) const
  {
    int16_t value = 0;
    std::memcpy(&value, values[i], sizeof value);
    return value;
  }
  VL_SHAPE *shape(size_t i) const
  {
    return static_cast<VL_SHAPE *>(values[i]);
  }
};

struct Calls {
  int32_t inits = 0, factory = 0;
  std::string last_name;
};

class Plugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directory(home.file("etc"));
    fs::create_directory(home.file("lib"));
    fs::create_directory(home.file("geocode"));
    std::ofstream(home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libfakegeocoder.so\nlibkorageo.so\n";
    fs::create_symlink(vlm_build::fake_geocoder, home.file("lib/libfakegeocoder.so"));
    fs::create_symlink(vlm_build::fake_geocoder, home.file("lib/libkorageo.so"));
    setenv("VLMHOME", home.path().c_str(), 1);
    unsetenv("LOCATION_GEOCODE_FOLDERS");
    // Held open, so that its counts outlive the engine's unloads.
    library = dlopen(home.file("lib/libfakegeocoder.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection), 7, &connection), 0);
  }
  void TearDown() override
  {
    for (void *handle : open)
      SSA_close(handle, nullptr, 1);
    // A request that loads nothing, closed finally, ends the engine a
    // refused request may have started.
    Request quiet = Request{}.code(SSA_SUBFUNCTION_LOCATOR_MANAGER).text("");
    void *handle = nullptr;
    SSA_STREAM_INFO info{};
    std::vector<void *> values = quiet.values();
    if (SSA_init(&handle, nullptr, quiet.count(), quiet.words.data(), values.data(), 0, nullptr,
                 &info, nullptr) == 0)
      SSA_close(handle, nullptr, 1);
    if (library != nullptr)
      dlclose(library);
    if (connection != nullptr) {
      VLS_connection_list_remove(connection);
      VLS_connection_destroy(connection);
    }
    unsetenv("VLMHOME");
  }
  // SSA_init of the request; a handle made is closed (finally) at the end.
  int32_t init(Request &request, void **handle, int32_t num_columns = 0,
               const VL_COLUMN_DEF *columns = nullptr)
  {
    *handle = nullptr;
    SSA_STREAM_INFO info{};
    std::vector<void *> values = request.values();
    const int32_t status = SSA_init(handle, nullptr, request.count(), request.words.data(),
                                    values.data(), num_columns, columns, &info, nullptr);
    if (*handle != nullptr)
      open.push_back(*handle);
    return status;
  }
  void close(void *handle, int32_t final)
  {
    std::erase(open, handle);
    EXPECT_EQ(SSA_close(handle, nullptr, final), 0);
  }
  // The described columns in a row of buffers.
  std::unique_ptr<Row> describe(void *handle)
  {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(SSA_describe(handle, nullptr, &count, &columns), 0);
    auto row = std::make_unique<Row>(columns, count);
    SSA_free_description(columns);
    return row;
  }
  int32_t exec(void *handle, Row &row)
  {
    return SSA_exec(handle, nullptr, row.values.data(), row.indicators.data(), 0);
  }
  int32_t fetch(void *handle, Row &row)
  {
    return SSA_fetch(handle, nullptr, row.values.data(), row.indicators.data());
  }
  static std::string last_error()
  {
    std::vector<char> text(SSA_ERROR_TEXT_SIZE, 'x');
    EXPECT_EQ(SSA_get_last_error(text.data()), 0);
    return text.data();
  }
  static Calls calls()
  {
    using Counter = void (*)(int32_t *, int32_t *, char *);
    auto counter = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "fake_geocoder_calls"));
    Calls result;
    char name[256] = "";
    if (counter != nullptr)
      counter(&result.inits, &result.factory, name);
    result.last_name = name;
    return result;
  }

  VlmTempFolder home;
  std::vector<void *> open;
  void *library = nullptr;
  VL_CONNECTION *connection = nullptr;
};

} // namespace plugin_tests

#endif
