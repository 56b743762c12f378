// The texts of the UPDATE forms and of the selections of the update paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "rows/updates/update_texts.h"
#include "vlm_row.h"

namespace
{

VL_COLUMN_DEF column(const char *name, int32_t type)
{
  VL_COLUMN_DEF c{};
  std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
  c.vlm_type = type;
  c.size = 10;
  return c;
}

// A stream record of the texts alone: no connection, no statements.
class UpdateTexts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    stream = static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM)));
    std::strcpy(stream->layer_owner, "U");
    std::strcpy(stream->layer_table, "T");
    stream->companions.cad_index = stream->companions.text_index = -1;
  }
  void TearDown() override
  {
    std::free(stream->update_where);
    std::free(stream);
  }
  void columns(std::vector<VL_COLUMN_DEF> defs)
  {
    defs_ = std::move(defs);
    indicators_.assign(defs_.size(), 0);
    stream->row_values.columns = defs_.data();
    stream->row_values.column_count = static_cast<int16_t>(defs_.size());
    stream->row_values.indicators = indicators_.data();
  }
  void where(const char *text)
  {
    stream->update_where = text ? strdup(text) : nullptr;
  }
  // A layer U.T with spatial column SHAPE, id 7, of the storage kind.
  void layer(int32_t flags)
  {
    std::strcpy(layer_.owner, "U");
    std::strcpy(layer_.table, "T");
    std::strcpy(layer_.spatial_column, "SHAPE");
    layer_.layer_id = 7;
    layer_.eflags = flags;
    stream->layer = &layer_;
    std::strcpy(stream->spatial_column, "SHAPE");
  }
  void xml(const char *column, int32_t id, int32_t index)
  {
    DB_UPDATE_XML_COLUMN x{};
    std::strcpy(x.owner, "U");
    std::strcpy(x.table, "T");
    std::snprintf(x.column, sizeof x.column, "%s", column);
    x.xml_column_id = id;
    x.column_index = index;
    xml_.push_back(x);
    stream->update.xml_columns = xml_.data();
    stream->update.xml_count = static_cast<int32_t>(xml_.size());
  }
  template <typename Builder> std::string text(Builder builder)
  {
    char *out = nullptr;
    const int32_t status = builder(&out);
    EXPECT_EQ(status, 0);
    std::string result = out ? out : "";
    std::free(out);
    return result;
  }

  DB_STREAM *stream = nullptr;
  std::vector<VL_COLUMN_DEF> defs_;
  std::vector<int16_t> indicators_;
  std::vector<DB_UPDATE_XML_COLUMN> xml_;
  VL_LAYERINFO layer_{};
};

TEST_F(UpdateTexts, WhereClauseForm)
{
  columns({column("A", VL_INT32_TYPE), column("B", VL_STRING_TYPE)});
  EXPECT_EQ(text([&](char **t) { return S_gen_update_where_stmt(stream, t); }),
            "UPDATE U.T SET A = :a1, B = :a2");
  where("a = 1");
  EXPECT_EQ(text([&](char **t) { return S_gen_update_where_stmt(stream, t); }),
            "UPDATE U.T SET A = :a1, B = :a2 WHERE (a = 1)");
}

TEST_F(UpdateTexts, OneRowFormLeavesTheRowIdColumnOutOfTheSetList)
{
  columns({column("A", VL_INT32_TYPE), column("B", VL_STRING_TYPE),
           column("OBJECTID", VL_INT32_TYPE)});
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 0, nullptr, 0, "OBJECTID", t); }),
      "UPDATE U.T SET A = :a1, B = :a2 WHERE OBJECTID = :a3");
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 0, nullptr, 1, "OBJECTID", t); }),
      "UPDATE U.T SET A = :a1, B = :a2 WHERE OBJECTID = :a3 AND VLM_STATE_ID = :a4");
}

TEST_F(UpdateTexts, RowIdListForms)
{
  columns({column("A", VL_INT32_TYPE)});
  const struct {
    int32_t count;
    const char *expected;
  } cases[] = {
      {1, "UPDATE U.T SET A = :a1 WHERE ROWID = :row1"},
      {3, "UPDATE U.T SET A = :a1 WHERE ROWID in (:row1, :row2, :row3)"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(
        text([&](char **t) { return S_gen_update_by_rowid_stmt(stream, c.count, 0, nullptr, t); }),
        c.expected);
  }
}

TEST_F(UpdateTexts, ShapeColumnsByLayerKind)
{
  columns({column("SHAPE", VL_SHAPE_TYPE), column("A", VL_INT32_TYPE),
           column("OBJECTID", VL_INT32_TYPE)});
  layer(DB_LAYER_STORAGE_BINARY);
  // A feature-table layer: the shape column is the feature id, written only
  // when the shape is included.
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 0, nullptr, 0, "OBJECTID", t); }),
      "UPDATE U.T SET A = :a2 WHERE OBJECTID = :a3");
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 1, nullptr, 0, "OBJECTID", t); }),
      "UPDATE U.T SET SHAPE = :a1, A = :a2 WHERE OBJECTID = :a3");
  // An SDO layer of single points; a NULL shape in the where form.
  layer(DB_LAYER_STORAGE_SDO);
  stream->sdo.on = 1;
  EXPECT_EQ(text([&](char **t) { return S_gen_update_by_rowid_stmt(stream, 1, 0, nullptr, t); }),
            "UPDATE U.T SET  SHAPE = MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL), "
            "A = :a2, OBJECTID = :a3 WHERE ROWID = :row1");
  EXPECT_EQ(stream->sdo.point_form, 1);
  layer(DB_LAYER_STORAGE_SDO | 0x1);
  EXPECT_EQ(text([&](char **t) { return S_gen_update_join_stmt(stream, t); }),
            "UPDATE U.T SET  SHAPE = MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,"
            ":ordinates1), A = :a2, OBJECTID = :a3 WHERE ROWID IN (SELECT U.T.ROWID FROM U.T, "
            "U.T SHAPE WHERE U.T.SHAPE = SHAPE.FID)");
  EXPECT_EQ(stream->sdo.point_form, 0);
  indicators_[0] = -1;
  EXPECT_EQ(text([&](char **t) { return S_gen_update_where_stmt(stream, t); }),
            "UPDATE U.T SET  SHAPE = NULL, A = :a2, OBJECTID = :a3");
}

TEST_F(UpdateTexts, JoinedWithTheFeatureTable)
{
  columns({column("A", VL_INT32_TYPE)});
  layer(DB_LAYER_STORAGE_BINARY);
  where("SHAPE.NUMOFPTS > 2");
  EXPECT_EQ(text([&](char **t) { return S_gen_update_join_stmt(stream, t); }),
            "UPDATE U.T SET A = :a1 WHERE ROWID IN (SELECT U.T.ROWID FROM U.T, U.F7 SHAPE "
            "WHERE U.T.SHAPE = SHAPE.FID AND (SHAPE.NUMOFPTS > 2))");
}

TEST_F(UpdateTexts, AnnotationLayersReturnTheRowsTheyUpdate)
{
  columns({column("SHAPE", VL_SHAPE_TYPE), column("OBJECTID", VL_INT32_TYPE)});
  layer(DB_LAYER_STORAGE_SDO | DB_LAYER_ANNOTATION);
  stream->sdo.on = 1;
  stream->companions.on = 1;
  stream->companions.cad_index = 2;
  stream->companions.text_index = 3;
  EXPECT_EQ(text([&](char **t) { return S_gen_update_where_stmt(stream, t); }),
            "UPDATE U.T SET  SHAPE = MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,"
            ":ordinates1), OBJECTID = :a2 ,VL_ANNO_CAD_DATA = :a3 ,VL_ANNO_TEXT = :a4"
            " RETURNING ROWID INTO :row_id");
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 1, nullptr, 0, "OBJECTID", t); }),
      "UPDATE U.T SET  SHAPE = MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,"
      ":ordinates1) ,VL_ANNO_CAD_DATA = :a3 ,VL_ANNO_TEXT = :a4 WHERE OBJECTID = :a2"
      " RETURNING ROWID INTO :row_id");
}

TEST_F(UpdateTexts, XmlColumnsByTheirFlags)
{
  columns({column("DOC", VL_XML_TYPE), column("A", VL_INT32_TYPE),
           column("OBJECTID", VL_INT32_TYPE)});
  // Without XML columns of the stream, no XML column is written.
  EXPECT_EQ(
      text([&](char **t) { return S_gen_update_row_stmt(stream, 0, nullptr, 0, "OBJECTID", t); }),
      "UPDATE U.T SET A = :a2 WHERE OBJECTID = :a3");
  xml("DOC", 4, 0);
  const int32_t off[] = {0};
  const int32_t on[] = {1};
  EXPECT_EQ(text([&](char **t) { return S_gen_update_by_rowid_stmt(stream, 1, 0, off, t); }),
            "UPDATE U.T SET A = :a2, OBJECTID = :a3 WHERE ROWID = :row1");
  EXPECT_EQ(text([&](char **t) { return S_gen_update_by_rowid_stmt(stream, 1, 0, on, t); }),
            "UPDATE U.T SET DOC = :a1, A = :a2, OBJECTID = :a3 WHERE ROWID = :row1");
}

TEST_F(UpdateTexts, Selections)
{
  columns({column("SHAPE", VL_SHAPE_TYPE), column("A", VL_INT32_TYPE)});
  layer(DB_LAYER_STORAGE_BINARY);
  where("A > 1");
  EXPECT_EQ(text([&](char **t) { return S_gen_select_existing_features_stmt(stream, 1, t); }),
            "SELECT  U.T.ROWID, U.T.SHAPE, SHAPE.ROWID FROM U.T , U.F7 SHAPE  WHERE (A > 1) AND "
            "( U.T.SHAPE = SHAPE.FID)");
  EXPECT_EQ(text([&](char **t) { return S_gen_select_feature_rowids_stmt(stream, 3, t); }),
            "SELECT SHAPE.ROWID  FROM U.F7 SHAPE  WHERE SHAPE.FID IN (:fid1, :fid2, :fid3)");
  EXPECT_EQ(text([&](char **t) { return S_gen_select_null_column_stmt(stream, 1, -1, t); }),
            "SELECT ROWID FROM U.T WHERE  (A > 1) AND  SHAPE IS NULL");
  // Rows without a feature, through an outer join with the feature table.
  EXPECT_EQ(text([&](char **t) { return S_gen_select_non_existent_features_stmt(stream, t); }),
            "SELECT U.T.ROWID FROM U.T, U.F7 SHAPE WHERE U.T.SHAPE = SHAPE.FID(+) AND "
            "U.T.SHAPE IS NULL AND (A > 1)");
  xml("DOC", 4, 1);
  EXPECT_EQ(text([&](char **t) { return S_gen_select_existing_features_stmt(stream, 1, t); }),
            "SELECT DISTINCT  U.T.DOC, U.T.ROWID, U.T.SHAPE FROM U.T , U.vlm_xml_doc4 , U.F7 "
            "SHAPE  WHERE (A > 1) AND ( U.T.DOC = U.vlm_xml_doc4.VLM_XML_ID  OR  U.T.SHAPE = "
            "SHAPE.FID)");
  EXPECT_EQ(text([&](char **t) { return S_gen_select_null_column_stmt(stream, 0, 0, t); }),
            "SELECT ROWID FROM U.T WHERE  (A > 1) AND  DOC IS NULL");
}

TEST_F(UpdateTexts, NamesThatAreNotPlainIdentifiersBuildNothing)
{
  columns({column("A = 1, B", VL_INT32_TYPE)});
  char *out = reinterpret_cast<char *>(1);
  EXPECT_EQ(S_gen_update_where_stmt(stream, &out), -66);
  EXPECT_EQ(out, nullptr);
  columns({column("A", VL_INT32_TYPE), column("OBJECTID", VL_INT32_TYPE)});
  EXPECT_EQ(S_gen_update_row_stmt(stream, 0, nullptr, 0, "OBJECTID; DROP", &out), -66);
  std::strcpy(stream->layer_table, "T X");
  EXPECT_EQ(S_gen_update_by_rowid_stmt(stream, 1, 0, nullptr, &out), -66);
}

} // namespace
