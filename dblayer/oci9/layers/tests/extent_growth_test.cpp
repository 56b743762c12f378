// The extent of a cached layer grown by what a stream wrote.
#include <gtest/gtest.h>

#include "core/layer_storage.h"
#include "layers/cache/tests/cache_fixture.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr double kE = VL_EMPTY_EXTENT;
constexpr double kXYStart = 9223372036854775808.0;

struct Growth {
  const char *what;
  int32_t flags; // beyond the binary kind
  VL_ENVELOPE stored;
  VL_ZMEXTENT stored_zm;
  DB_STREAM_EXTENT written;
  VL_ERROR_CODE status;
  VL_ENVELOPE envelope; // of the copy
  VL_ZMEXTENT zm;       // of the copy
};

class ExtentGrowth : public CachedLayers
{
protected:
  VL_ERROR_CODE grow(const Growth &c, VL_LAYERINFO *out)
  {
    OwnedLayer layer(7, "PARCELS");
    layer.record.eflags |= c.flags;
    layer.record.envelope = c.stored;
    layer.record.zm_extent = c.stored_zm;
    add(layer);
    stream->extent = c.written;
    return DB_layer_update_extent(stream, out);
  }
};

TEST_F(ExtentGrowth, OnlyWhatLiesOutsideTheLayerGrowsIt)
{
  const VL_ZMEXTENT none = {kE, kE, -kE, -kE};
  const Growth cases[] = {
      {"strictly inside", 0, {0, 0, 10, 10}, none, {1, 1, 9, 9, none}, -1, {0, 0, 10, 10}, none},
      {"touching the border",
       0,
       {0, 0, 10, 10},
       none,
       {0, 1, 9, 10, none},
       0,
       {0, 0, 10, 10},
       none},
      {"beyond", 0, {0, 0, 10, 10}, none, {-1, 1, 9, 12, none}, 0, {-1, 0, 10, 12}, none},
      {"nothing written",
       0,
       {0, 0, 10, 10},
       none,
       {kXYStart, kXYStart, 0, 0, none},
       -1,
       {0, 0, 10, 10},
       none},
      {"an empty layer", 0, {1, 1, 0, 0}, none, {2, 3, 4, 5, none}, 0, {2, 3, 4, 5}, none},
      {"z inside",
       DB_LAYER_3D,
       {0, 0, 10, 10},
       {1, kE, 9, -kE},
       {1, 1, 9, 9, {2, kE, 8, -kE}},
       -1,
       {0, 0, 10, 10},
       {1, kE, 9, -kE}},
      {"z beyond",
       DB_LAYER_3D,
       {0, 0, 10, 10},
       {1, kE, 9, -kE},
       {1, 1, 9, 9, {0, kE, 8, -kE}},
       0,
       {0, 0, 10, 10},
       {0, kE, 9, -kE}},
      {"z of a layer without z values",
       0,
       {0, 0, 10, 10},
       none,
       {1, 1, 9, 9, {0, kE, 20, -kE}},
       -1,
       {0, 0, 10, 10},
       none},
      // A first z range leaves the stored measures as they are, and a first
      // measure range the stored z range.
      {"first z",
       DB_LAYER_3D | DB_LAYER_MEASURED,
       {0, 0, 10, 10},
       {kE, 3, -kE, 4},
       {1, 1, 9, 9, {5, kE, 6, -kE}},
       0,
       {0, 0, 10, 10},
       {5, 3, 6, 4}},
      {"first measures",
       DB_LAYER_3D | DB_LAYER_MEASURED,
       {0, 0, 10, 10},
       {1, kE, 2, -kE},
       {1, 1, 9, 9, {kE, 7, -kE, 8}},
       0,
       {0, 0, 10, 10},
       {1, 7, 2, 8}},
  };
  for (const Growth &c : cases) {
    VL_LAYERINFO out{};
    EXPECT_EQ(grow(c, &out), c.status) << c.what;
    EXPECT_EQ(out.envelope.minx, c.envelope.minx) << c.what;
    EXPECT_EQ(out.envelope.miny, c.envelope.miny) << c.what;
    EXPECT_EQ(out.envelope.maxx, c.envelope.maxx) << c.what;
    EXPECT_EQ(out.envelope.maxy, c.envelope.maxy) << c.what;
    EXPECT_EQ(out.zm_extent.minz, c.zm.minz) << c.what;
    EXPECT_EQ(out.zm_extent.minm, c.zm.minm) << c.what;
    EXPECT_EQ(out.zm_extent.maxz, c.zm.maxz) << c.what;
    EXPECT_EQ(out.zm_extent.maxm, c.zm.maxm) << c.what;
    EXPECT_EQ(out.coordref, cache().slots[0]->coordref) << "the copy shares the cached reference";
    db_remove_cached_layer(instance.get(), 7);
  }
}

TEST_F(ExtentGrowth, WithoutALayerOrARecordThereIsNothingToWrite)
{
  VL_LAYERINFO out{};
  EXPECT_EQ(DB_layer_update_extent(stream, &out), -1);
  OwnedLayer layer(7, "PARCELS");
  add(layer);
  EXPECT_EQ(DB_layer_update_extent(stream, nullptr), -1);
  stream->layer->layer_id = 0;
  EXPECT_EQ(DB_layer_update_extent(stream, &out), -1);
}

} // namespace
} // namespace vlmdb::test
