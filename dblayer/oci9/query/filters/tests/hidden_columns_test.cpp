// The hidden columns a layer query adds behind the user's select list, and
// the feature-table columns of the feature-join plan.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "query/filters/feature_columns.h"
#include "query/filters/hidden_columns.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/select_describe.h"
#include "tables/describe/tests/fake_registry.h"

namespace vlmdb::test
{
namespace
{

class HiddenColumns : public ::testing::Test
{
protected:
  void SetUp() override
  {
    stream->instance = instance.get();
    db_feature_columns_reset(&stream->feature_columns);
    stream->row_id_position = -1;
    std::snprintf(layer.owner, sizeof layer.owner, "GIS");
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.eflags = DB_LAYER_STORAGE_SDO;
    stream->layer = &layer;
    std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "SHAPE");
    VL_REGINFO &registration = registry.registrations["GIS.PARCELS"];
    std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "OBJECTID");
    registration.flags = 0x2;
    registry.install(instance.get());
  }
  int32_t add(int32_t first_free, const char *alias = nullptr)
  {
    return db_add_hidden_feature_columns(stream.get(), nullptr, first_free, alias ? 1 : 0, alias,
                                         select);
  }
  VL_REGINFO &registration()
  {
    return registry.registrations["GIS.PARCELS"];
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::unique_ptr<DB_STREAM, decltype(&std::free)> stream{
      static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM))), &std::free};
  VL_LAYERINFO layer{};
  FakeRegistry registry;
  std::string select = "SELECT  NAME, ";
};

TEST_F(HiddenColumns, RowIdColumnIsAddedOnceByHowTheTableIsRead)
{
  struct Case {
    int32_t layer_flags, registration_flags;
    const char *alias;
    const char *expected;
  } cases[] = {
      {DB_LAYER_STORAGE_SDO, 0x2, nullptr, "SELECT  NAME,  GIS.PARCELS.OBJECTID, "},
      {DB_LAYER_STORAGE_SDO, 0x2, "V1", "SELECT  NAME,  V1.OBJECTID, "},
      {DB_LAYER_STORAGE_BINARY, 0x80, nullptr, "SELECT  NAME,  PARCELS.VL_SDO_ROWID, "},
      {DB_LAYER_STORAGE_TOPOLOGY, 0x2, nullptr, "SELECT  NAME,  tg.OBJECTID, "},
  };
  for (const Case &c : cases) {
    select = "SELECT  NAME, ";
    stream->row_id_position = -1;
    layer.eflags = c.layer_flags;
    registration().flags = c.registration_flags;
    ASSERT_EQ(add(1, c.alias), 0);
    EXPECT_EQ(select, c.expected);
    EXPECT_EQ(stream->row_id_position, 1);
    EXPECT_EQ(stream->feature_columns.hidden_count, 1);
  }
  // A row-id column the user selected is not added again.
  select = "SELECT  OBJECTID, ";
  ASSERT_EQ(add(1), 0);
  EXPECT_EQ(select, "SELECT  OBJECTID, ");
}

TEST_F(HiddenColumns, CachedEntryGetsTheRowIdDescriptionOnce)
{
  SelectDescription entry;
  entry.described_count = 1;
  entry.columns.resize(1);
  entry.fetch_sizes.resize(1);
  entry.fetch_types.resize(1);
  stream->describe_entry = &entry;
  ASSERT_EQ(add(1), 0);
  ASSERT_EQ(entry.columns.size(), 2u);
  EXPECT_STREQ(entry.columns[1].column_name, "OBJECTID");
  EXPECT_EQ(entry.columns[1].row_id_type, 1); // kept by the system
  EXPECT_EQ(entry.fetch_types[1], 3);
  EXPECT_EQ(entry.row_id_text, "GIS.PARCELS.OBJECTID");
  EXPECT_EQ(entry.row_id_position, 1);
  EXPECT_TRUE(entry.flags & DB_DESC_ROW_ID);
  EXPECT_EQ(entry.hidden_count, 1);

  stream->row_id_position = -1;
  ASSERT_EQ(add(1), 0);
  EXPECT_EQ(entry.hidden_count, 1);
}

TEST_F(HiddenColumns, RegisteredViewCarriesCadAndTextBehindTheRowId)
{
  layer.eflags = DB_LAYER_STORAGE_SDO | DB_LAYER_ANNOTATION;
  registration().flags = 0x80;
  registry.tables["GIS.PARCELS"] = {
      FakeRegistry::column("GIS.PARCELS", "VL_ANNO_CAD_DATA", VL_BLOB_TYPE, 60000, 0),
      FakeRegistry::column("GIS.PARCELS", "VL_ANNO_TEXT", VL_STRING_TYPE, 256, 0)};
  SelectDescription entry;
  stream->describe_entry = &entry;
  ASSERT_EQ(add(3), 0);
  EXPECT_EQ(select, "SELECT  NAME,  GIS.PARCELS.OBJECTID,  GIS.PARCELS.VL_ANNO_CAD_DATA,  "
                    "GIS.PARCELS.VL_ANNO_TEXT, ");
  EXPECT_EQ(stream->feature_columns.cad_position, 4);
  EXPECT_EQ(stream->feature_columns.text_position, 5);
  EXPECT_EQ(stream->feature_columns.anno_columns, 1);
  EXPECT_EQ(entry.cad_position, 4);
  EXPECT_EQ(entry.text_position, 5);
  EXPECT_EQ(entry.fetch_types[4], 113);
  EXPECT_EQ(entry.columns[5].size, 256);

  // Flag 0x20 asks for no hidden annotation columns.
  db_feature_columns_reset(&stream->feature_columns);
  stream->row_id_position = 0;
  layer.eflags |= 0x20;
  select.clear();
  ASSERT_EQ(add(3), 0);
  EXPECT_EQ(select, "");
}

// An SDO layer's business table carries the companions the layer's flags
// ask for; a version state's view of it (under its alias) those its state
// filter lists; a grid layer's table has none.
TEST_F(HiddenColumns, SdoBusinessTableCarriesTheCompanionsItsFlagsAskFor)
{
  constexpr int32_t kAnnotated = DB_LAYER_STORAGE_SDO | DB_LAYER_ANNOTATION;
  char id[] = "OBJECTID", cad[] = "VL_ANNO_CAD_DATA", text[] = "vl_anno_text";
  struct Case {
    int32_t layer_flags;
    const char *alias;
    std::vector<char *> view; // the columns the filter lists for view V1
    const char *expected;
    int32_t cad_position, text_position;
  } cases[] = {
      {kAnnotated,
       nullptr,
       {},
       "SELECT  NAME,  GIS.PARCELS.OBJECTID,  GIS.PARCELS.VL_ANNO_CAD_DATA,  "
       "GIS.PARCELS.VL_ANNO_TEXT, ",
       2,
       3},
      {DB_LAYER_STORAGE_SDO | DB_LAYER_CAD,
       nullptr,
       {},
       "SELECT  NAME,  GIS.PARCELS.OBJECTID,  GIS.PARCELS.VL_ANNO_CAD_DATA, ",
       2,
       -1},
      {kAnnotated | 0x20, nullptr, {}, "SELECT  NAME,  GIS.PARCELS.OBJECTID, ", -1, -1},
      {kAnnotated,
       "V1",
       {id, cad, text},
       "SELECT  NAME,  V1.OBJECTID,  V1.VL_ANNO_CAD_DATA,  V1.VL_ANNO_TEXT, ",
       2,
       3},
      {kAnnotated, "V1", {id, cad}, "SELECT  NAME,  V1.OBJECTID,  V1.VL_ANNO_CAD_DATA, ", 2, -1},
      {kAnnotated, "V1", {id}, "SELECT  NAME,  V1.OBJECTID, ", -1, -1},
      {kAnnotated, "V2", {id, cad, text}, "SELECT  NAME,  V2.OBJECTID, ", -1, -1},
      {DB_LAYER_STORAGE_BINARY | DB_LAYER_ANNOTATION,
       nullptr,
       {},
       "SELECT  NAME,  GIS.PARCELS.OBJECTID, ",
       -1,
       -1},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.expected);
    StateFilterTable view{};
    std::snprintf(view.alias, sizeof view.alias, "V1");
    view.columns = c.view.data();
    view.column_count = static_cast<int16_t>(c.view.size());
    StateFilter filter{};
    filter.tables = &view;
    filter.table_count = 1;
    stream->state_filter = c.alias ? &filter : nullptr;
    db_feature_columns_reset(&stream->feature_columns);
    stream->row_id_position = -1;
    select = "SELECT  NAME, ";
    layer.eflags = c.layer_flags;
    ASSERT_EQ(add(1, c.alias), 0);
    EXPECT_EQ(select, c.expected);
    EXPECT_EQ(stream->feature_columns.cad_position, c.cad_position);
    EXPECT_EQ(stream->feature_columns.text_position, c.text_position);
    EXPECT_EQ(stream->feature_columns.anno_columns, c.cad_position >= 0 ? 1 : 0);
    stream->state_filter = nullptr;
  }
}

TEST_F(HiddenColumns, AnUnregisteredTableFailsAndBuiltColumnsAreNotBuiltAgain)
{
  registry.registrations.clear();
  registry.ids["OTHER.TABLE"] = 5;
  EXPECT_EQ(add(1), -220);
  stream->feature_columns.hidden_built = 1;
  EXPECT_EQ(add(1), 0);
  EXPECT_EQ(select, "SELECT  NAME, ");
}

TEST_F(HiddenColumns, FeatureJoinSelectNamesTheFeatureTableByTheSpatialColumn)
{
  struct Case {
    int32_t flags;
    const char *expected;
  } cases[] = {
      {DB_LAYER_STORAGE_BINARY,
       "SELECT  NAME , SHAPE.fid,SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid "},
      {DB_LAYER_STORAGE_BINARY | DB_LAYER_ANNOTATION,
       "SELECT  NAME , SHAPE.fid,SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid,"
       "SHAPE.anno_text "},
      {static_cast<int32_t>(0x80000000u),
       "SELECT  NAME , SHAPE.sdo_gid,SHAPE.sdo_eseq,SHAPE.sdo_etype,SHAPE.sdo_seq "},
  };
  std::string joined;
  for (const Case &c : cases) {
    layer.eflags = c.flags;
    ASSERT_EQ(db_add_feature_join_columns_to_select(stream.get(), "SELECT  NAME ", joined), 0);
    EXPECT_EQ(joined, c.expected);
  }
  stream->layer = nullptr;
  ASSERT_EQ(db_add_feature_join_columns_to_select(stream.get(), "SELECT  NAME ", joined), 0);
  EXPECT_EQ(joined, "SELECT  NAME ");
}

TEST(AliasedFeatureColumns, FoundWhereTheSpatialColumnQualifiesAColumn)
{
  const char *clause = "NAME = 'X' AND shape.AREA > 10";
  EXPECT_EQ(db_check_for_aliased_feature_columns("SHAPE", clause), clause + 15);
  EXPECT_EQ(db_check_for_aliased_feature_columns("SHAPE", "SHAPES = 1"), nullptr);
  EXPECT_EQ(db_check_for_aliased_feature_columns("SHAPE", "SHAPE = 1"), nullptr);
  EXPECT_EQ(db_check_for_aliased_feature_columns("", "X.Y = 1"), nullptr);
}

} // namespace
} // namespace vlmdb::test
