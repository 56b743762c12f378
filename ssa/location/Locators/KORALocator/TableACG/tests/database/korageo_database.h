// A client connection through the listener and a worker on the test
// cluster, an engine instance carrying it, and the locator library loaded
// by the engine from a home folder of the test's own.
#ifndef KORAGEO_DATABASE_H
#define KORAGEO_DATABASE_H

#include "hub_fixture.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_com.h"
#include "le_instance.h"
#include "le_property.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_home_libraries.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_row.h"
#include "vlm_table_api.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korageo_database
{

inline VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name - 1);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = 3;
  return definition;
}

class LocatorDatabase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub_.pid, 0);
    VL_ERROR error{};
    ASSERT_EQ(VL_connection_create("localhost", hub_.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &connection_),
              0)
        << error.vlm_error << " " << error.err_msg1;
    namespace fs = std::filesystem;
    fs::create_directory(home_.file("etc"));
    fs::create_directory(home_.file("lib"));
    std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libkorageo.so\nlibgeocodecore.so\n";
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&MatchNormalizeScore), &info), 0);
    fs::create_symlink(info.dli_fname, home_.file("lib/libkorageo.so"));
    // Rows are made by the engine's own library, loaded by its portable name.
    fs::create_symlink(vlm_build::geocodecore, home_.file("lib/libgeocodecore.so"));
    setenv("VLMHOME", home_.path().c_str(), 1);
    ASSERT_EQ(LE_init(), 0);
    ASSERT_EQ(LE_instance_init(&instance_), 0);
    ASSERT_EQ(LE_set_instance_attr(instance_, &LE_ENV_CONNECTION, connection_), 0);
  }
  void TearDown() override
  {
    for (IDBEnv *made : environments_)
      made->vtbl->release(made);
    for (auto &[count, list] : properties_)
      LE_free_property(count, list);
    EXPECT_EQ(LE_instance_done(instance_), 0);
    EXPECT_EQ(LE_done(), 0);
    unsetenv("VLMHOME");
    if (connection_ != nullptr)
      VL_connection_free(connection_);
  }

  // A property list kept until the test ends.
  LE_PROPERTY **properties(const std::vector<std::pair<std::string, std::string>> &pairs,
                           int32_t &count)
  {
    auto **list = static_cast<LE_PROPERTY **>(calloc(pairs.size() + 1, sizeof(LE_PROPERTY *)));
    count = 0;
    for (const auto &[name, value] : pairs) {
      EXPECT_EQ(LE_property_create(instance_, &list[count]), 0);
      LE_property_set_property(list[count], name.c_str());
      LE_property_set_value(list[count++], value.c_str());
    }
    properties_.emplace_back(count, list);
    return list;
  }

  // A new environment initialised with the properties given, released at
  // the end of the test.
  IDBEnv *environment(const std::vector<std::pair<std::string, std::string>> &pairs = {})
  {
    IDBEnv *made = nullptr;
    EXPECT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_VlmDBEnv, &IID_IDBEnv,
                                          reinterpret_cast<void **>(&made)),
              0);
    if (made == nullptr)
      return nullptr;
    environments_.push_back(made);
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    EXPECT_EQ(made->vtbl->init(made, instance_, count, list, ""), 0);
    return made;
  }

  // A binary layer on the SHAPE column of `table` over `extent`, of the
  // shape types and first grid size; its coordinate reference in
  // *coordref, which the caller frees.
  void make_binary_layer(const char *table, const VL_ENVELOPE &extent, int32_t shape_types,
                         double grid, VL_COORDREF **coordref)
  {
    ASSERT_EQ(VL_coordref_create(coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(*coordref, &extent), 0);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(*coordref, &layer), 0);
    ASSERT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    ASSERT_EQ(VL_layerinfo_set_shape_types(layer, shape_types), 0);
    ASSERT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    ASSERT_EQ(VL_layerinfo_set_grid_sizes(layer, grid, 0, 0), 0);
    ASSERT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    ASSERT_EQ(VL_layer_create(connection_, layer, 3, 1), 0);
    VL_layerinfo_free(layer);
  }

  std::pair<int32_t, std::string> last_error()
  {
    int32_t code = 0;
    char info[LE_ERROR_INFO_SIZE] = "";
    LE_instance_get_error(instance_, -1, &code, info);
    return {code, info};
  }

  hub_test::Hub &hub_ = hub_test::plain_hub();
  VL_CONNECTION *connection_ = nullptr;
  VlmTempFolder home_{"korageo-db-home"};
  LE_INSTANCE *instance_ = nullptr;
  std::vector<std::pair<int32_t, LE_PROPERTY **>> properties_;
  std::vector<IDBEnv *> environments_;
};

} // namespace korageo_database

#endif
