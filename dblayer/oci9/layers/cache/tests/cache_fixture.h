// A connection without a database whose layers cache takes records of its
// own user's tables (their privileges need no query), with times of last
// change the test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "layers/cache/layers_cache.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{

// A record of its own with its coordinate reference, as a read builds it.
struct OwnedLayer {
  OwnedLayer(int32_t id, const char *table, const char *owner = "SCOTT")
  {
    coordref.text = text;
    record.coordref = &coordref;
    record.layer_id = id;
    std::snprintf(record.owner, sizeof record.owner, "%s", owner);
    std::snprintf(record.table, sizeof record.table, "%s", table);
    std::snprintf(record.spatial_column, sizeof record.spatial_column, "SHAPE");
    record.eflags = 0x01000000;
    record.envelope = {0, 0, 10, 10};
    record.zm_extent = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
    coordref.xyUnits = coordref.zUnits = coordref.mUnits = 1000;
  }
  OwnedLayer(const OwnedLayer &) = delete;
  OwnedLayer &operator=(const OwnedLayer &) = delete;

  char text[DB_LAYER_COORDSYS_TEXT_SIZE] = "UNKNOWN";
  VL_COORDREF coordref{};
  VL_LAYERINFO record{};
};

class CachedLayers : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::strcpy(instance->user_name, "SCOTT");
    instance->init.server_context = &change_times;
    instance->init.layer_get_time_of_last_DDL = [](void *context, int32_t layer_id) {
      return (*static_cast<std::map<int32_t, int32_t> *>(context))[layer_id];
    };
    ASSERT_EQ(db_layers_cache_create(instance.get(), 5), 0);
    ASSERT_EQ(DB_stream_init(&stream, instance.get(), instance->user_name, "s", VL_STREAM_SPEC{}),
              0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    db_free_SQLstring_pool(instance.get());
    db_free_layers_cache(instance.get());
  }
  // Enters a layer of the user's; the count of new entries it made.
  int16_t add(const OwnedLayer &layer)
  {
    int16_t entered = 0;
    EXPECT_EQ(db_layer_cache_add(instance.get(), stream, &layer.record, &entered), 0)
        << layer.record.layer_id;
    return entered;
  }
  const LayersCache &cache() const
  {
    return instance->layers_cache;
  }

  std::map<int32_t, int32_t> change_times;
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  DB_STREAM *stream = nullptr;
};

} // namespace vlmdb::test
