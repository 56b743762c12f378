// Special columns of a layer query's select list recognised by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "query/filters/feature_columns.h"

namespace
{

class FeatureColumns : public ::testing::Test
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
    std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "OBJECTID");
  }
  int32_t note(const char *column, int32_t position = 0, const char *alias = nullptr)
  {
    return db_note_special_select_column(stream.get(), column, position, &registration, nullptr,
                                         alias);
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::unique_ptr<DB_STREAM, decltype(&std::free)> stream{
      static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM))), &std::free};
  VL_LAYERINFO layer{};
  VL_REGINFO registration{};
};

TEST_F(FeatureColumns, AreaAndLengthOfTheLayersShapeAreRecognised)
{
  struct Case {
    const char *column;
    const char *alias;
    int32_t expected;
  } cases[] = {
      {"SHAPE.AREA", nullptr, 1}, {"area", nullptr, 1},       {"shape.len", nullptr, 1},
      {"T.AREA", nullptr, 0},     {"SHAPE.AREA2", nullptr, 1}, // a prefix of a qualified name
      {"AREA2", nullptr, 0},      {"GIS.SHAPE.AREA", nullptr, 1}, {"OTHER.SHAPE.AREA", nullptr, 0},
      {"S.AREA", "S", 1},         {"NAME", nullptr, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(note(c.column, 0, c.alias), c.expected) << c.column;
}

TEST_F(FeatureColumns, RowIdCadAndTextColumnsRecordTheirPositions)
{
  EXPECT_EQ(note("PARCELS.VL_ANNO_CAD_DATA", 4), 0);
  EXPECT_EQ(note("vl_anno_text", 5), 0);
  EXPECT_EQ(note("objectid", 2), 0);
  EXPECT_EQ(stream->feature_columns.cad_position, 4);
  EXPECT_EQ(stream->feature_columns.text_position, 5);
  EXPECT_EQ(stream->row_id_position, 2);

  // VL_SDO_ROWID stands for the row id of a registered view only.
  EXPECT_EQ(note("VL_SDO_ROWID", 7), 0);
  EXPECT_EQ(stream->row_id_position, 2);
  registration.flags = 0x80;
  registration.rowid_column[0] = '\0';
  EXPECT_EQ(note("VL_SDO_ROWID", 7), 0);
  EXPECT_EQ(stream->row_id_position, 7);
}

TEST_F(FeatureColumns, AnnotationAndCadLayersCountTheirHiddenColumns)
{
  struct Case {
    int32_t eflags;
    int32_t cad, text;
    int16_t hidden;
  } cases[] = {{DB_LAYER_ANNOTATION, 1, 1, 2}, {DB_LAYER_CAD, 1, 0, 1}, {0, 0, 0, 0}};
  for (const Case &c : cases) {
    db_feature_columns_reset(&stream->feature_columns);
    layer.eflags = c.eflags;
    int32_t cad = -1, text = -1;
    db_note_anno_cad_columns(stream.get(), &cad, &text);
    EXPECT_EQ(cad, c.cad) << c.eflags;
    EXPECT_EQ(text, c.text) << c.eflags;
    EXPECT_EQ(stream->feature_columns.hidden_count, c.hidden) << c.eflags;
    EXPECT_EQ(stream->feature_columns.anno_columns, c.cad) << c.eflags;
  }
}

} // namespace
