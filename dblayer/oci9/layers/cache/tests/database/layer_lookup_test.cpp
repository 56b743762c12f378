// Layers looked up through the connection's cache on the live cluster: by
// id and by table, re-read in place after a change, the layers of a
// statement's tables, and the privileges cached with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "layers/cache/stream_layers.h"
#include "layers/tests/database/layers_connection.h"
#include "runtime/server_cache/tests/database/stamped_server.h"
#include "vlm_dbcolumn_defs.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_smstamps.h"

namespace vlmdb::test
{
namespace
{

class LayerLookups : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  LayerRow row(int32_t id, const std::string &table, const std::string &owner = test_user())
  {
    LayerRow r;
    r.layer_id = id;
    r.owner = owner;
    r.table = table;
    return r;
  }
  VL_ERROR_CODE construct(std::vector<const char *> columns, std::vector<const char *> tables)
  {
    return db_construct_layers_cache(stream, static_cast<int32_t>(columns.size()), columns.data(),
                                     static_cast<int32_t>(tables.size()), tables.data());
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
};

TEST_F(LayerLookups, ALayerIsReadOnceAndAgainInPlaceAfterAChange)
{
  add_layer(row(7, "ROADS"));
  c.change_times[7] = 100;
  VL_LAYERINFO *first = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &first), 0) << c->error.err_msg1;
  EXPECT_EQ(first->privileges, 0x1e);
  superuser_ok("UPDATE vlm.layers SET layer_mask = 2, eflags = 33554434 WHERE layer_id = 7; "
               "UPDATE vlm.spatial_references SET xyunits = 10");
  VL_LAYERINFO *again = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &again), 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->layer_mask, 0) << "no change reported: the cache answers";

  c.change_times[7] = 101;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &again), 0);
  EXPECT_EQ(again, first) << "re-read in place";
  EXPECT_EQ(again->eflags, 0x02000002);
  EXPECT_EQ(again->layer_mask, 2);
  EXPECT_DOUBLE_EQ(again->coordref->xyUnits, 10);
  EXPECT_DOUBLE_EQ(again->coordref->xyRound, 0.1);
  EXPECT_EQ(c->layers_cache.count, 1);
  EXPECT_EQ(DB_layer_get_info(c.get(), stream, 8, &again), -20);
  EXPECT_EQ(again, nullptr);
}

// The server cache whose layer stamps the connection's cache keeps.
SM_SERVER *layer_stamps = nullptr;

// Another connection changes the layer twice within one second, which
// leaves the time of last change as the first change set it: the layer
// read between the two is read again at the next refresh.
TEST_F(LayerLookups, ASecondChangeInTheSecondOfTheFirstIsSeen)
{
  recreate_shared_tables();
  StampedServer s(c.get());
  layer_stamps = &s.server;
  c->init.layer_get_time_of_last_DDL = [](void *, int32_t) {
    return static_cast<int32_t>(SM_layer_change_stamp(layer_stamps));
  };
  add_layer(row(7, "ROADS"));
  ASSERT_EQ(superuser(stamp_ahead_sql("LAYERS")), "LAYERS");
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(layer->layer_mask, 0);
  superuser_ok("UPDATE vlm.layers SET layer_mask = 2 WHERE layer_id = 7");
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &layer), 0);
  EXPECT_EQ(layer->layer_mask, 2);

  // A time long past: read once more, then answered by the cache.
  ASSERT_EQ(superuser(stamp_past_sql("LAYERS")), "LAYERS");
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &layer), 0);
  superuser_ok("UPDATE vlm.layers SET layer_mask = 4 WHERE layer_id = 7");
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &layer), 0);
  EXPECT_EQ(layer->layer_mask, 2) << "no change since a settled read: the cache answers";
  c->init.layer_get_time_of_last_DDL = nullptr;
  layer_stamps = nullptr;
}

TEST_F(LayerLookups, AViewOfAnUncachedLayerIsACopyThatIsNotCached)
{
  add_layer(row(7, "ROADS"));
  VL_LAYERINFO copy{};
  std::memcpy(copy.tag, "LaY", 4);
  ASSERT_EQ(DB_layer_view_get_info(c.get(), stream, 7, &copy), 0) << c->error.err_msg1;
  EXPECT_EQ(c->layers_cache.count, 0);
  EXPECT_STREQ(copy.table, "ROADS");
  EXPECT_EQ(copy.privileges, 0x1e);
  ASSERT_NE(copy.coordref, nullptr);
  EXPECT_DOUBLE_EQ(copy.coordref->xyUnits, 1000);

  VL_LAYERINFO *cached = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &cached), 0);
  EXPECT_EQ(c->layers_cache.count, 1);
  copy.envelope.maxx = -1;
  ASSERT_EQ(DB_layer_view_get_info(c.get(), stream, 7, &copy), 0);
  EXPECT_EQ(copy.envelope.maxx, 100.0);
  EXPECT_NE(copy.coordref, cached->coordref) << "the copy keeps its own reference";
  GkCoordRefFree(copy.coordref);
}

TEST_F(LayerLookups, ALayerIsFoundByItsTableAndColumn)
{
  add_layer(row(7, "ROADS"));
  LayerRow second = row(8, "ROADS");
  second.column = "CENTRELINE";
  add_layer(second);
  const std::string owner = test_user();
  const struct {
    std::string table;
    const char *column;
    VL_ERROR_CODE status;
    int32_t layer_id;
  } cases[] = {
      {"roads", "centreline", 0, 8},       {owner + ".ROADS", "SHAPE", 0, 7},
      {"ROADS", "ROADS.CENTRELINE", 0, 8}, {"ROADS", "NOSUCH", -20, 0},
      {"OTHER.ROADS", "SHAPE", -20, 0},    {"ROADS' OR 'A' = 'A", nullptr, -20, 0},
  };
  for (const auto &c_ : cases) {
    VL_LAYERINFO *layer = nullptr;
    EXPECT_EQ(DB_layer_get_info_by_table_name(c.get(), stream, c_.table.c_str(), c_.column,
                                              owner.c_str(), &layer),
              c_.status)
        << c_.table;
    EXPECT_EQ(layer ? layer->layer_id : 0, c_.layer_id) << c_.table;
  }
  EXPECT_EQ(c->layers_cache.count, 2);
  char attribute[DB_SHAPE_ATTRIBUTE_NAME_SIZE] = "x";
  ASSERT_EQ(DB_dbms_shape_attr_name_resolve(c.get(), "ROADS", "CENTRELINE", 2, attribute), 0);
  EXPECT_STREQ(attribute, "CENTRELINE.EMINX") << "a layer's shape attribute";
  EXPECT_EQ(DB_dbms_shape_attr_name_resolve(c.get(), "LAKES", "SHAPE", 2, attribute), -20);
  EXPECT_STREQ(attribute, "");
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(
      DB_layer_get_info_by_table_name(c.get(), stream, "ROADS", nullptr, owner.c_str(), &layer), 0);
  EXPECT_EQ(layer->table, std::string("ROADS")) << "the cache answers without a column";
}

TEST_F(LayerLookups, AStreamTakesTheLayerOfItsTableAndColumn)
{
  add_layer(row(7, "ROADS"));
  LayerRow second = row(8, "ROADS");
  second.column = "CENTRELINE";
  add_layer(second);
  ASSERT_EQ(DB_stream_set_layer(stream, "ROADS", "CENTRELINE"), 0);
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 8);
  EXPECT_STREQ(stream->spatial_column, "CENTRELINE");
  ASSERT_EQ(DB_stream_set_layer(stream, "roads", "shape"), 0);
  EXPECT_EQ(stream->layer->layer_id, 7);
  EXPECT_STREQ(stream->spatial_column, "SHAPE");
  // A table without a layer leaves the stream's layer as it was.
  EXPECT_EQ(DB_stream_set_layer(stream, "LAKES", nullptr), -20);
  EXPECT_EQ(stream->layer->layer_id, 7);
}

TEST_F(LayerLookups, TheLayersOfAStatementsTablesEachGetTheirOwnSpatialReference)
{
  for (int32_t srid = 2; srid <= 5; ++srid)
    add_spatial_reference(srid, srid * 10);
  LayerRow roads = row(7, "ROADS");
  LayerRow rivers = row(8, "RIVERS");
  rivers.srid = 5;
  add_layer(roads);
  add_layer(rivers);
  register_layer_table(1, test_user(), "ROADS");
  register_layer_table(2, test_user(), "RIVERS");
  ASSERT_EQ(construct({"RIVERS.SHAPE", "ROADS.NAME"}, {"ROADS", "RIVERS"}), 0) << c->error.err_msg1;
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 8);
  EXPECT_EQ(stream->layer->coordref->srid, 5);
  EXPECT_DOUBLE_EQ(stream->layer->coordref->xyUnits, 50);
  EXPECT_EQ(c->layers_cache.count, 1);

  VL_LAYERINFO *roads_layer = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 7, &roads_layer), 0);
  EXPECT_EQ(roads_layer->coordref->srid, 1);
  EXPECT_EQ(construct({"SHAPE"}, {"ROADS", "RIVERS"}), -133) << "two cached layers named";
  EXPECT_EQ(construct({"SHAPE.AREA"}, {"ROADS"}), 0) << "a pseudo-column";
  EXPECT_EQ(stream->layer, roads_layer);
}

TEST_F(LayerLookups, ATableWithoutACachedLayerIsReadEvenWhenAnotherTableHasTwo)
{
  LayerRow parcels = row(1, "PARCELS");
  LayerRow parcels2 = row(2, "PARCELS");
  parcels2.column = "SHAPE2";
  add_layer(parcels);
  add_layer(parcels2);
  add_layer(row(3, "ROADS"));
  register_layer_table(1, test_user(), "PARCELS");
  register_layer_table(2, test_user(), "ROADS");
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 1, &layer), 0);
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 2, &layer), 0);
  ASSERT_EQ(construct({"ROADS.SHAPE"}, {"PARCELS", "ROADS"}), 0) << c->error.err_msg1;
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 3);
}

TEST_F(LayerLookups, AnUnregisteredTableHasNoLayer)
{
  add_layer(row(3, "ROADS"));
  ASSERT_EQ(construct({"SHAPE"}, {"ROADS"}), 0);
  EXPECT_EQ(stream->layer, nullptr);
  EXPECT_EQ(c->layers_cache.count, 0);
}

// Layers of another owner, whose privileges come from grants.
class ForeignLayers : public LayerLookups
{
protected:
  static void SetUpTestSuite()
  {
    LayerLookups::SetUpTestSuite();
    const std::string &password = login_password(kOwner);
    Instance owner;
    ASSERT_EQ(owner.open(kOwner, password), 0);
    for (const std::string &sql : std::vector<std::string>{
             "CREATE TABLE parcels (objectid INTEGER)", "CREATE TABLE f1 (fid INTEGER)",
             "CREATE TABLE pviews (objectid INTEGER)", "CREATE TABLE hidden (objectid INTEGER)",
             std::string("GRANT SELECT ON parcels TO ") + test_user(),
             std::string("GRANT SELECT, UPDATE, INSERT, DELETE ON f1 TO ") + test_user(),
             std::string("GRANT SELECT, UPDATE ON pviews TO ") + test_user()}) {
      db_execute_ddlsql(owner.get(), sql.c_str(), 0, DB_EXEC_COMMIT);
    }
  }
  static constexpr const char *kOwner = "LAYERS_OWNER";
};

TEST_F(ForeignLayers, APrivilegeCountsWhenBothTablesCarryIt)
{
  add_layer(row(1, "PARCELS", kOwner));
  LayerRow view = row(2, "PVIEWS", kOwner);
  view.eflags = 0x28000012; // a view with SDO_GEOMETRY shapes
  add_layer(view);
  add_layer(row(3, "HIDDEN", kOwner));
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 1, &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(layer->privileges, 2) << "SELECT on the table, all four on its feature table";
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 2, &layer), 0);
  EXPECT_EQ(layer->privileges, 2) << "a view layer reports SELECT at most";
  EXPECT_EQ(DB_layer_get_info(c.get(), stream, 3, &layer), -25);
  EXPECT_EQ(c->layers_cache.count, 2) << "a layer the user may not read is not cached";
}

} // namespace
} // namespace vlmdb::test
