// The server configuration applied to an instance.
#include <gtest/gtest.h>

#include <memory>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "layers/cache/layers_cache.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbserver_config.h"

namespace
{

class InstanceInit : public ::testing::Test
{
protected:
  void TearDown() override
  {
    db_free_layers_cache(instance.get());
  }
  VL_ERROR_CODE init()
  {
    DB_INSTANCE *handle = instance.get();
    return DB_instance_init(&handle, &info);
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  VL_SERVERINFO info{};
};

TEST_F(InstanceInit, NoAutocommitAndNoLayerCacheTouchNeither)
{
  instance->autocommit_interval = 7;
  info.State_caching = 1;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(instance->server_info, &info);
  EXPECT_EQ(instance->autocommit_interval, 7);
  EXPECT_EQ(instance->init.autocommit_interval, 0);
  EXPECT_EQ(instance->init.state_caching, 1);
  EXPECT_EQ(instance->init.lock_skip, 1);
  EXPECT_EQ(instance->layers_cache.slots, nullptr);
}

TEST_F(InstanceInit, SetsTheAutocommitIntervalAndMakesTheLayersCache)
{
  info.Auto_commit_freq = 1000;
  VL_SERVERINFO_LAYERS_CACHE_SIZE(&info) = 15;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(instance->autocommit_interval, 1000);
  EXPECT_EQ(instance->init.autocommit_interval, 1000);
  EXPECT_EQ(instance->layers_cache.capacity, 15);
  EXPECT_EQ(instance->layers_cache.blocks, 1);
  // A second initialisation replaces the cache (the sanitizer sees a leak).
  VL_SERVERINFO_LAYERS_CACHE_SIZE(&info) = 20;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(instance->layers_cache.capacity, 20);
}

TEST_F(InstanceInit, CopiesTheLogFileSettings)
{
  info.Max_standalone_logs = 3;
  info.Allow_session_logfile = 1;
  info.Hold_log_pool_tables = 1;
  info.Logfile_pool_size = 4;
  ASSERT_EQ(init(), 0);
  const DB_LOGFILE_STATE &state = instance->logfiles;
  EXPECT_EQ(state.max_standalone_tables, 3);
  EXPECT_EQ(state.session_tables_allowed, 1);
  EXPECT_EQ(state.hold_pool_tables, 1);
  EXPECT_EQ(state.pool_size, 4);
}

TEST_F(InstanceInit, DetectNullShapesIsTakenOnlyFromServersBeforeRelease10)
{
  const struct {
    int32_t release;
    int32_t kept;
    int32_t expected;
  } cases[] = {
      {12, 0, 1}, {DB_RELEASE_10_1 - 1, 0, 1}, {DB_RELEASE_10_1, 0, 0}, {DB_RELEASE_10_1, 1, 1}};
  info.Detect8XNullShape = 1;
  for (const auto &c : cases) {
    instance->dbms_release = c.release;
    instance->detect_8x_null_shape = c.kept;
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(instance->detect_8x_null_shape, c.expected) << c.release;
  }
}

TEST_F(InstanceInit, NullArgumentsAreRefused)
{
  DB_INSTANCE *none = nullptr;
  EXPECT_EQ(DB_instance_init(&none, &info), -65);
  DB_INSTANCE *handle = instance.get();
  EXPECT_EQ(DB_instance_init(&handle, nullptr), -65);
  EXPECT_EQ(instance->server_info, nullptr);
}

} // namespace
