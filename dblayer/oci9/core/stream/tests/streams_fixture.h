// A stream made without a database for a connection of user SCOTT, with
// the array size 1000 asked for, and a layer the test gives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/instance.h"
#include "core/stream/stream.h"

namespace vlmdb::test
{

class Streams : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::strcpy(instance->user_name, "SCOTT");
    spec.max_array_size = 1000;
    ASSERT_EQ(
        DB_stream_init(&stream, instance.get(), instance->user_name, "12_3456789_0123456789", spec),
        0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    db_free_SQLstring_pool(instance.get());
  }

  void use_layer(int32_t flags)
  {
    layer.layer_id = 21;
    layer.eflags = flags;
    stream->layer = &layer;
    std::strcpy(stream->layer_owner, "TIGER");
    std::strcpy(stream->layer_table, "ROADS");
    std::strcpy(stream->spatial_column, "SHAPE");
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  VL_STREAM_SPEC spec{};
  DB_STREAM *stream = nullptr;
  VL_LAYERINFO layer{};
};

} // namespace vlmdb::test
