#include "query/layers_cache.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/instance.h"

namespace
{

class LayersCacheCreate : public ::testing::Test
{
protected:
  void TearDown() override
  {
    db_free_layers_cache(instance.get());
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
};

TEST_F(LayersCacheCreate, HoldsAtLeastFiveSlotsAndAllocatesOneBlock)
{
  const struct {
    int32_t asked;
    int32_t capacity;
  } cases[] = {{0, 5}, {-3, 5}, {4, 5}, {5, 5}, {12, 12}, {40, 40}};
  for (const auto &c : cases) {
    ASSERT_EQ(db_layers_cache_create(instance.get(), c.asked), 0);
    const LayersCache &cache = instance->layers_cache;
    EXPECT_EQ(cache.capacity, c.capacity) << c.asked;
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.blocks, 1);
    ASSERT_NE(cache.change_times, nullptr);
    for (int32_t i = 0; i < cache.capacity; ++i) {
      if (i >= DB_LAYERS_CACHE_BLOCK) {
        EXPECT_EQ(cache.slots[i], nullptr) << i;
        continue;
      }
      const VL_LAYERINFO *record = cache.slots[i];
      ASSERT_NE(record, nullptr) << i;
      EXPECT_STREQ(record->tag, "LaY");
      EXPECT_EQ(record->layer_id, 0);
      ASSERT_NE(record->coordref, nullptr);
      ASSERT_NE(record->coordref->text, nullptr);
      EXPECT_STREQ(record->coordref->text, "");
      EXPECT_EQ(cache.change_times[i], 0u);
    }
  }
}

TEST_F(LayersCacheCreate, FreeEmptiesTheCacheAndMayBeRepeated)
{
  ASSERT_EQ(db_layers_cache_create(instance.get(), 10), 0);
  db_free_layers_cache(instance.get());
  EXPECT_EQ(instance->layers_cache.slots, nullptr);
  EXPECT_EQ(instance->layers_cache.capacity, 0);
  EXPECT_EQ(instance->layers_cache.blocks, 0);
  db_free_layers_cache(instance.get());
}

} // namespace
