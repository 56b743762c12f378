// The automatic layer lock around a write: which writes take one, and the
// envelopes that take none (the connection has no shared cache here, so a
// lock asked for would fail the test).
#include <gtest/gtest.h>

#include <cstdint>

#include "main/server_connection.h"
#include "streams/writes/row_writes.h"

namespace auto_lock_test
{
namespace
{

TEST(AutoLock, AnInvertedEnvelopeOrNoLayerTakesNoLock)
{
  Server_Connection conn{};
  Server_Stream stream{};
  stream.connection = &conn;
  const struct {
    int32_t layer_id;
    GkSysEnvelope envelope;
  } cases[] = {
      {5, {10, 0, 9, 5}},                                // minx > maxx
      {5, {0, 10, 5, 9}},                                // miny > maxy
      {5, {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN}}, // nothing written
      {0, {0, 0, 5, 5}},                                 // no layer
  };
  for (const auto &c : cases) {
    int32_t held = -1;
    EXPECT_EQ(S_auto_lock_take(&stream, c.layer_id, &c.envelope, &held), 0);
    EXPECT_EQ(held, 0);
  }
}

TEST(AutoLock, OnlyAPlainRegisteredLayerTableWithAutomaticLockingTakesOne)
{
  VL_LAYERINFO layer{};
  layer.layer_id = 9;
  VL_LAYERINFO *layers[] = {nullptr, &layer};
  VL_COLUMN_DEF columns[2]{};
  const struct {
    int32_t autolocking;
    int32_t registration_flags;
    int32_t layer_flags;
    int32_t applies;
  } cases[] = {
      {1, VL_REG_LAYER, 0, 1},
      {0, VL_REG_LAYER, 0, 0},
      {1, VL_REG_LAYER | VL_REG_MULTIVERSION, 0, 0},
      {1, VL_REG_LAYER | VL_REG_ROW_LOCKS, 0, 0},
      {1, 0, 0, 0},
      {1, VL_REG_LAYER, 0x20000, 0},  // the layer is never locked automatically
      {1, VL_REG_LAYER, 0x100000, 0}, // load-only
  };
  for (const auto &c : cases) {
    Server_Connection conn{};
    conn.layer_auto_locking = c.autolocking;
    Server_Stream stream{};
    stream.connection = &conn;
    stream.registration_id = 3;
    stream.registration.reg_id = 3;
    stream.registration.flags = c.registration_flags;
    stream.row.num_columns = 2;
    stream.row.columns = columns;
    stream.column_layers = layers;
    layer.eflags = c.layer_flags;
    int32_t layer_id = -1;
    EXPECT_EQ(S_auto_lock_applies(&stream, &layer_id), c.applies)
        << c.autolocking << " " << c.registration_flags << " " << c.layer_flags;
    EXPECT_EQ(layer_id, c.applies ? 9 : 0);
  }
}

} // namespace
} // namespace auto_lock_test
