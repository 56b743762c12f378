// Layer rows read into records with their NULL rules, the cache fill of a
// statement's tables, and storage kinds of read layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "layers/records/layer_read.h"
#include "layers/records/layer_record_copy.h"
#include "layers/records/layers_cache_fill.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

class LayerRows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000, "PROJCS[\"x\"]", 1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  LayerRow row(int32_t id, const std::string &table = "ROADS")
  {
    LayerRow r;
    r.layer_id = id;
    r.owner = test_user();
    r.table = table;
    return r;
  }
  // The layer of an id read into a record of the test's.
  VL_ERROR_CODE read(int32_t id, VL_LAYERINFO *record)
  {
    const std::string sql =
        std::string(db_layer_read_head()) + " AND ly.layer_id = " + std::to_string(id);
    return db_layer_get_info(c.get(), stream, sql.c_str(), &record, nullptr, 0, 0);
  }
  // The cache fill over every LAYERS row of the tables.
  VL_ERROR_CODE fill(std::vector<const char *> columns, std::vector<const char *> tables)
  {
    const std::string sql = std::string(db_layer_read_head()) + " ORDER BY layer_id";
    return _db_construct_layers_cache(
        c.get(), stream, nullptr, static_cast<int32_t>(columns.size()), columns.data(),
        static_cast<int32_t>(tables.size()), tables.data(), sql.c_str(), 0);
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
};

struct OwnRecord {
  OwnRecord()
  {
    EXPECT_EQ(GkCoordRefCreate(&record.coordref), 0);
  }
  ~OwnRecord()
  {
    GkCoordRefFree(record.coordref);
  }
  VL_LAYERINFO record{};
};

TEST_F(LayerRows, NullColumnsReadAsTheirDefaults)
{
  add_layer(row(1));
  LayerRow filled = row(2, "RIVERS");
  filled.description = "'rivers of the plain'";
  filled.database_name = "'ARCHIVE'";
  filled.layer_config = "'DEFAULTS'";
  filled.optimal_array_size = "200";
  filled.stats_date = "5000";
  filled.minimum_id = "17";
  filled.zm = "1.5, NULL, 9.5, NULL";
  add_layer(filled);
  LayerRow zero_id = row(3, "LAKES");
  zero_id.minimum_id = "0";
  zero_id.zm = "NULL, 2, NULL, 4";
  add_layer(zero_id);

  OwnRecord nulls, values, zero;
  ASSERT_EQ(read(1, &nulls.record), 0) << c->error.err_msg1;
  const VL_LAYERINFO &n = nulls.record;
  EXPECT_STREQ(n.description, "");
  EXPECT_STREQ(n.database, "");
  EXPECT_STREQ(n.layer_config, "");
  EXPECT_EQ(n.optimal_array_size, 0);
  EXPECT_EQ(n.stats_date, 0);
  EXPECT_EQ(n.minimum_id, 1u);
  EXPECT_EQ(n.zm_extent.minz, 9.999e35);
  EXPECT_EQ(n.zm_extent.maxz, -9.999e35);
  EXPECT_EQ(n.zm_extent.minm, 9.999e35);
  EXPECT_EQ(n.zm_extent.maxm, -9.999e35);
  EXPECT_EQ(n.envelope.maxx, 100.0);
  EXPECT_STREQ(n.owner, test_user());
  EXPECT_STREQ(n.table, "ROADS");
  EXPECT_EQ(n.eflags, 0x01000002);
  EXPECT_EQ(n.coordref->srid, 1);
  EXPECT_EQ(n.coordref->precisionFlags, 1u);
  EXPECT_DOUBLE_EQ(n.coordref->xyUnits, 1000);
  EXPECT_DOUBLE_EQ(n.coordref->xyRound, 0.001);
  EXPECT_DOUBLE_EQ(n.coordref->xyHalf, 0.0005);
  EXPECT_STREQ(n.coordref->text, "PROJCS[\"x\"]");

  ASSERT_EQ(read(2, &values.record), 0);
  const VL_LAYERINFO &v = values.record;
  EXPECT_STREQ(v.description, "rivers of the plain");
  EXPECT_STREQ(v.database, "ARCHIVE");
  EXPECT_STREQ(v.layer_config, "DEFAULTS");
  EXPECT_EQ(v.optimal_array_size, 200);
  EXPECT_EQ(v.stats_date, 5000);
  EXPECT_EQ(v.minimum_id, 17u);
  EXPECT_EQ(v.zm_extent.minz, 1.5);
  EXPECT_EQ(v.zm_extent.maxz, 9.5);
  EXPECT_EQ(v.zm_extent.minm, 9.999e35);

  ASSERT_EQ(read(3, &zero.record), 0);
  EXPECT_EQ(zero.record.minimum_id, 1u);
  EXPECT_EQ(zero.record.zm_extent.minz, 9.999e35);
  EXPECT_EQ(zero.record.zm_extent.minm, 2.0);
  EXPECT_EQ(zero.record.zm_extent.maxm, 4.0);
}

TEST_F(LayerRows, LongDescriptionsKeepTheirFirst63Characters)
{
  const std::string text(65, 'd');
  for (int32_t length : {63, 64, 65}) {
    clear_layer_tables();
    add_spatial_reference(1);
    LayerRow r = row(length);
    r.description = "'" + text.substr(0, length) + "'";
    add_layer(r);
    OwnRecord read_back;
    ASSERT_EQ(read(length, &read_back.record), 0) << length;
    EXPECT_EQ(std::string(read_back.record.description), text.substr(0, 63)) << length;
  }
}

TEST_F(LayerRows, ACoordinateSystemTextOfTheFullColumnIsKeptWhole)
{
  const std::string text(1024, 'G');
  superuser_ok("UPDATE vlm.spatial_references SET srtext = '" + text + "'");
  add_layer(row(1));
  OwnRecord read_back;
  ASSERT_EQ(read(1, &read_back.record), 0);
  EXPECT_EQ(std::string(read_back.record.coordref->text), text);
}

// A copied record's coordinate system text: whole up to the buffer's room,
// cut there beyond it, empty for a source without text.
TEST(LayerRecordCopy, CoordinateSystemTextsFitTheTargetsBuffer)
{
  struct Case {
    int32_t source_length; // -1: no text
    size_t copied;
  } cases[] = {{-1, 0}, {0, 0}, {10, 10}, {1024, 1024}, {1500, 1024}};
  for (const Case &c : cases) {
    VL_LAYERINFO from{}, to{};
    ASSERT_EQ(db_layer_record_ensure_coordref(&from), 0);
    ASSERT_EQ(db_layer_record_ensure_coordref(&to), 0);
    std::string text;
    if (c.source_length < 0) {
      std::free(from.coordref->text);
      from.coordref->text = nullptr;
    } else {
      text.assign(static_cast<size_t>(c.source_length), 'P');
      std::free(from.coordref->text);
      from.coordref->text = strdup(text.c_str());
    }
    std::memset(to.coordref->text, 'x', DB_LAYER_COORDSYS_TEXT_SIZE);
    from.coordref->srid = 7;
    from.layer_id = 12;
    db_layer_record_copy(&to, &from);
    EXPECT_EQ(std::string(to.coordref->text), std::string(c.copied, 'P')) << c.source_length;
    EXPECT_EQ(to.coordref->srid, 7);
    EXPECT_EQ(to.layer_id, 12);
    GkCoordRefFree(from.coordref);
    GkCoordRefFree(to.coordref);
  }
}

TEST_F(LayerRows, ReadFailuresHaveTheirStatuses)
{
  OwnRecord record;
  record.record.privileges = 0x6;
  EXPECT_EQ(read(9, &record.record), -20) << "no row";
  const std::string missing = std::string(DB_LAYER_SELECT_LIST) +
                              " FROM VLM.NO_LAYERS ly, VLM.spatial_references sr WHERE ly.srid = "
                              "sr.srid";
  VL_LAYERINFO *out = &record.record;
  EXPECT_EQ(db_layer_get_info(c.get(), stream, missing.c_str(), &out, nullptr, 0, 0), -25);
  add_layer(row(1));
  const std::string failing = std::string(db_layer_read_head()) + " AND 1 / 0 = 1";
  EXPECT_EQ(db_layer_get_info(c.get(), stream, failing.c_str(), &out, nullptr, 0, 0), -51);
  EXPECT_EQ(stream->error.ext_error, 1476);
  EXPECT_EQ(c->error.ext_error, 1476);
  EXPECT_EQ(record.record.privileges, 0x6) << "a failed read leaves the record";
}

TEST_F(LayerRows, AFillOfManyBatchesGivesEachLayerItsOwnValues)
{
  for (int32_t id = 1; id <= 11; ++id) {
    LayerRow r = row(id, "T" + std::to_string(id));
    if (id % 3 != 0)
      r.zm = std::to_string(id) + ", " + std::to_string(-id) + ", " + std::to_string(10 * id) +
             ", " + std::to_string(-id + 1);
    r.envelope = std::to_string(id) + ", 0, 100, 100";
    add_layer(r);
  }
  EXPECT_EQ(fill({"VL_ROW_ID"}, {}), -133) << "eleven new layers";
  const LayersCache &cache = c->layers_cache;
  ASSERT_EQ(cache.count, 11);
  for (int32_t i = 0; i < 11; ++i) {
    const VL_LAYERINFO &layer = *cache.slots[i];
    const int32_t id = i + 1;
    EXPECT_EQ(layer.layer_id, id);
    EXPECT_EQ(layer.envelope.minx, id);
    EXPECT_STREQ(layer.table, ("T" + std::to_string(id)).c_str());
    EXPECT_EQ(layer.zm_extent.minz, id % 3 == 0 ? 9.999e35 : id) << id;
    EXPECT_EQ(layer.zm_extent.maxm, id % 3 == 0 ? -9.999e35 : -id + 1) << id;
  }
  EXPECT_EQ(stream->layer, cache.slots[10]) << "the last layer entered";
  EXPECT_EQ(fill({"VL_ROW_ID"}, {}), 0) << "layers already cached are not new";
}

TEST_F(LayerRows, TheRequestedColumnsChooseTheLayers)
{
  const std::string owner = test_user();
  LayerRow shape = row(1, "PARCELS");
  LayerRow second = row(2, "PARCELS");
  second.column = "SHAPE2";
  add_layer(shape);
  add_layer(second);
  add_layer(row(3, "ROADS"));
  const std::string star = owner + ".PARCELS.*";
  EXPECT_EQ(fill({" PARCELS.NAME ", "ROADS.SHAPE"}, {"PARCELS", "ROADS"}), 0);
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 3);
  EXPECT_EQ(c->layers_cache.count, 1);

  EXPECT_EQ(fill({star.c_str()}, {"PARCELS"}), -133) << "a star over a table of two layers";
  EXPECT_EQ(c->layers_cache.count, 3) << "both stay cached";

  EXPECT_EQ(fill({"NAME"}, {"PARCELS"}), 0);
  EXPECT_EQ(stream->layer, nullptr) << "no column names a layer";
}

TEST_F(LayerRows, TheStateFilterLearnsWhichTableHoldsTheLayer)
{
  add_layer(row(1, "ROADS"));
  StateFilter filter{};
  filter.spatial_table_pos = -1;
  stream->state_filter = &filter;
  const std::string qualified = std::string(test_user()) + ".ROADS";
  EXPECT_EQ(fill({"ROADS.SHAPE"}, {"PARCELS", qualified.c_str(), "RIVERS"}), 0);
  EXPECT_EQ(filter.spatial_table_pos, 1);
  stream->state_filter = nullptr;
}

TEST_F(LayerRows, TheStorageKindOfAReadLayer)
{
  LayerRow topology = row(4);
  topology.eflags = 0x08800000;
  add_layer(topology);
  int32_t kind = 0;
  ASSERT_EQ(db_layer_get_storage_type(c.get(), nullptr, 4, &kind), 0) << c->error.err_msg1;
  EXPECT_EQ(kind, DB_LAYER_STORAGE_TOPOLOGY);
  EXPECT_EQ(db_layer_get_storage_type(c.get(), nullptr, 5, &kind), -20);
  // The stream's own layer answers without a look-up.
  VL_LAYERINFO own{};
  own.layer_id = 5;
  own.eflags = 0x04000000;
  stream->layer = &own;
  ASSERT_EQ(db_layer_get_storage_type(c.get(), stream, 5, &kind), 0);
  EXPECT_EQ(kind, DB_LAYER_STORAGE_INVALID);
  stream->layer = nullptr;
}

} // namespace
} // namespace vlmdb::test
