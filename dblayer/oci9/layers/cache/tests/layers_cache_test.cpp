// The layers cache without a database: creation, blocks of five, holes,
// and records entered and rewritten in place.
#include "layers/cache/layers_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/instance.h"
#include "layers/cache/tests/cache_fixture.h"
#include "layers/records/layer_read.h"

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

using vlmdb::test::CachedLayers;
using vlmdb::test::OwnedLayer;

TEST_F(CachedLayers, TheSixthLayerAddsASecondBlock)
{
  for (int32_t id = 1; id <= 6; ++id) {
    OwnedLayer layer(id, ("T" + std::to_string(id)).c_str());
    EXPECT_EQ(add(layer), 1);
    EXPECT_EQ(cache().blocks, id <= 5 ? 1 : 2) << id;
  }
  EXPECT_EQ(cache().count, 6);
  EXPECT_EQ(cache().capacity, 10);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(cache().slots[i]->layer_id, i + 1);
    EXPECT_EQ(cache().slots[i]->privileges, 0x1e) << "the owner holds all four";
  }
  EXPECT_NE(cache().slots[9], nullptr);
  EXPECT_EQ(stream->layer, cache().slots[5]) << "the last entry is the stream's layer";
}

TEST_F(CachedLayers, AnEnteredLayerIsFoundAgainNotCountedTwice)
{
  OwnedLayer roads(4, "ROADS");
  ASSERT_EQ(add(roads), 1);
  VL_LAYERINFO *slot = cache().slots[0];
  stream->layer = nullptr;
  OwnedLayer again(4, "roads"); // the names compare ignoring case
  EXPECT_EQ(add(again), 0);
  EXPECT_EQ(cache().count, 1);
  EXPECT_EQ(stream->layer, slot);
}

TEST_F(CachedLayers, AHoleIsFilledFirstAndRemovingTheLastSlotLowersTheCount)
{
  for (int32_t id = 1; id <= 4; ++id)
    add(OwnedLayer(id, ("T" + std::to_string(id)).c_str()));
  VL_LAYERINFO *second = cache().slots[1];
  db_remove_cached_layer(instance.get(), 2);
  EXPECT_EQ(second->layer_id, DB_LAYER_SLOT_HOLE);
  EXPECT_EQ(second->minimum_id, 1u);
  EXPECT_STREQ(second->table, "");
  EXPECT_STREQ(second->coordref->text, "");
  EXPECT_EQ(cache().count, 4) << "a hole below the last slot keeps the count";

  EXPECT_EQ(add(OwnedLayer(9, "T9")), 1);
  EXPECT_EQ(cache().slots[1], second);
  EXPECT_EQ(second->layer_id, 9);
  EXPECT_EQ(cache().count, 4);

  db_remove_cached_layer(instance.get(), 4);
  EXPECT_EQ(cache().count, 3);
  db_remove_cached_layer(instance.get(), 77); // not cached: no error
  EXPECT_EQ(cache().count, 3);
}

TEST_F(CachedLayers, AnUpdateRewritesTheSlotInPlaceWithEveryField)
{
  OwnedLayer roads(4, "ROADS");
  roads.record.layer_mask = 0x4;
  add(roads);
  VL_LAYERINFO *slot = cache().slots[0];
  EXPECT_DOUBLE_EQ(slot->coordref->xyRound, 0.001);

  OwnedLayer altered(4, "ROADS");
  altered.record.layer_mask = 0x2;
  altered.record.base_layer_id = 3;
  altered.record.privileges = 0x2;
  altered.coordref.xyUnits = 100;
  std::strcpy(altered.text, "PROJCS[]");
  VL_LAYERINFO *out = nullptr;
  ASSERT_EQ(db_layer_cache_copy(instance.get(), stream, &altered.record, &out,
                                DB_LAYER_CACHE_UPDATE),
            0);
  EXPECT_EQ(out, slot);
  EXPECT_EQ(slot->layer_mask, 0x2);
  EXPECT_EQ(slot->base_layer_id, 3);
  EXPECT_EQ(slot->privileges, 0x2);
  EXPECT_DOUBLE_EQ(slot->coordref->xyUnits, 100);
  EXPECT_DOUBLE_EQ(slot->coordref->xyRound, 0.01) << "the steps follow the new units";
  EXPECT_STREQ(slot->coordref->text, "PROJCS[]");

  OwnedLayer elsewhere(5, "RIVERS");
  ASSERT_EQ(db_layer_cache_copy(instance.get(), stream, &elsewhere.record, &out,
                                DB_LAYER_CACHE_UPDATE),
            0);
  EXPECT_EQ(out, nullptr) << "an update enters nothing";
  EXPECT_EQ(cache().count, 1);
}

TEST(LayersCacheCopy, WithoutACacheNothingIsEntered)
{
  auto instance = std::make_unique<DB_INSTANCE>();
  OwnedLayer roads(4, "ROADS");
  VL_LAYERINFO *out = &roads.record;
  EXPECT_EQ(db_layer_cache_copy(instance.get(), nullptr, &roads.record, &out,
                                DB_LAYER_CACHE_INSERT),
            -1);
  EXPECT_EQ(out, nullptr);
}

} // namespace
