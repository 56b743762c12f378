// An annotated Oracle Spatial layer's companion columns read by a layer
// query: selected behind the caller's columns and hidden from its
// description; each row's stored annotation and CAD tail joins the shape
// read from its geometry, and its text reaches the caller's annotation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/filters/tests/database/sdo_parcels_fixture.h"
#include "query/query_fetch.h"
#include "vlm_anno.h"
#include "vlm_dbquery.h"

namespace vlmdb::test
{
namespace sdo_companion_columns_test
{

constexpr int32_t kAreaKind = 0x10;
constexpr int32_t kFlags = DB_LAYER_STORAGE_SDO | DB_LAYER_ANNOTATION | kAreaKind;

std::string hex(const unsigned char *bytes, int32_t length)
{
  std::string out;
  char two[3];
  for (int32_t i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

class SdoCompanionColumns : public SdoParcelsTest
{
protected:
  void SetUp() override
  {
    SdoParcelsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(make_parcels("id INTEGER, shape MDSYS.SDO_GEOMETRY, "
                                         "VL_ANNO_CAD_DATA BLOB, VL_ANNO_TEXT VARCHAR2(256)"));
    ASSERT_NO_FATAL_FAILURE(open_parcels(kFlags));
    got.anno = &anno;
  }
  void TearDown() override
  {
    got.anno = nullptr; // the fixture's
    VLS_comp_feature_free(&got);
    FeatureTableTest::TearDown();
  }
  // A 50 x 50 box at x, compressed under the layer's flags, labelled by an
  // annotation with a placement line when one is given.
  std::unique_ptr<Shape> box(int32_t x, VL_ANNO *anno)
  {
    auto shape = std::make_unique<Shape>(stream->layer->coordref);
    GkShape *g = &shape->record.geometry;
    const VL_POINT ring[] = {
        {double(x), 0}, {x + 50.0, 0}, {x + 50.0, 50}, {double(x), 50}, {double(x), 0}};
    EXPECT_EQ(GkShapeGeneratePolygon(5, 1, nullptr, ring, nullptr, nullptr, g), 0);
    shape->record.anno = anno;
    EXPECT_EQ(VLS_feature_compress(&shape->record, stream->layer->eflags), 0);
    shape->record.anno = nullptr;
    return shape;
  }
  // The row as a write stores it: the geometry, the stored CAD value (the
  // shape's header and its annotation tail; an SQL text, or NULL) and the
  // text.
  void store(int32_t id, const std::string &cad, const std::string &text)
  {
    const std::string x = std::to_string(id * 100);
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (" + std::to_string(id) +
                    ", MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, "
                    "3), MDSYS.SDO_ORDINATE_ARRAY(" +
                    x + ", 0, " + x + " + 50, 50)), " + cad + ", " + text + ")"),
              0)
        << c->error.err_msg1;
  }
  static std::string cad_value(const Shape &shape)
  {
    const unsigned char *tail = nullptr;
    int32_t length = 0;
    EXPECT_EQ(VLS_get_compressed_anno_cad(&shape.record, &tail, &length), 0);
    return "HEXTORAW('" + hex(shape.record.compressed, VLS_COMP_HEADER_SIZE) + hex(tail, length) +
           "')";
  }
  // The query of a key and the shape, described and executed (in the
  // state the filter reads, when one is given).
  int32_t execute(std::vector<const char *> columns = {"ID", "SHAPE"}, StateFilter *state = nullptr)
  {
    selected = columns;
    construct = {1, tables, nullptr};
    VLS_initialize_queryinfo(&info);
    info.num_columns = static_cast<int32_t>(selected.size());
    info.columns = const_cast<char **>(selected.data());
    info.construct = &construct;
    if (int32_t status = DB_stream_init_query_layer(stream, &info, state, nullptr, nullptr);
        status != 0) {
      return status;
    }
    VL_COLUMN_DEF *described = nullptr;
    if (int32_t status = DB_stream_describe_sql(stream, nullptr, &visible, &described, nullptr);
        status != 0) {
      return status;
    }
    void *shapes[2] = {nullptr, &got};
    return DB_stream_execute_query(stream, 0, 0, state, shapes);
  }
  // Each row's compressed shape (hex) and annotation text.
  std::map<int32_t, std::pair<std::string, std::string>> fetch_all()
  {
    std::map<int32_t, std::pair<std::string, std::string>> rows;
    int32_t id = 0;
    void *values[2] = {&id, &got};
    int16_t indicators[2] = {};
    int16_t shape_indicator = 0;
    int32_t row_id = 0, status = 0;
    while ((status = DB_stream_fetch_row(stream, 0, values, indicators, &shape_indicator,
                                         &row_id)) == 0) {
      EXPECT_EQ(shape_indicator, 2) << id;
      rows[id] = {hex(got.compressed, VLS_get_compressed_buffer_size(&got)), anno.text};
      std::memset(anno.text, '?', sizeof anno.text - 1); // each row writes its own text
    }
    EXPECT_EQ(status, -4) << stream->error.err_msg1;
    return rows;
  }

  std::vector<const char *> selected;
  char table_name[8] = "PARCELS";
  char *tables[1] = {table_name};
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
  int16_t visible = 0;
  VL_ANNO anno{};
  VL_SHAPE got{};
};

TEST_F(SdoCompanionColumns, StoredTailAndTextComeBackWithEveryRowsShape)
{
  // The label of row 1: a placement line beside its box.
  VL_ANNO *label = nullptr;
  ASSERT_EQ(VLS_anno_create(&label), 0);
  Shape placement(stream->layer->coordref);
  const VL_POINT along[] = {{5, 60}, {45, 60}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, along, nullptr, nullptr, &placement.record.geometry),
            0);
  ASSERT_EQ(VLS_anno_set_placement(label, &placement.record.geometry), 0);
  const std::string longest(255, 'x');
  struct Case {
    int32_t id;
    bool labelled;    // the stored CAD value carries the label
    const char *cad;  // else this SQL value
    std::string text; // SQL value of the text
    std::string expected_text;
  } cases[] = {
      {1, true, nullptr, "'Well 7'", "Well 7"},
      {2, false, "NULL", "''", ""},
      {3, true, nullptr, "'" + longest + "'", longest},
      {4, false, "NULL", "NULL", ""},
      // A value of only its header adds nothing to the shape.
      {5, false, nullptr, "'header only'", "header only"},
  };
  std::map<int32_t, std::string> expected_shapes;
  for (const Case &k : cases) {
    std::unique_ptr<Shape> plain = box(k.id * 100, nullptr);
    std::unique_ptr<Shape> labelled = box(k.id * 100, label);
    const std::string cad = k.cad        ? k.cad
                            : k.labelled ? cad_value(*labelled)
                                         : "HEXTORAW('" + hex(plain->record.compressed, 8) + "')";
    ASSERT_NO_FATAL_FAILURE(store(k.id, cad, k.text));
    const Shape &expected = k.labelled ? *labelled : *plain;
    expected_shapes[k.id] =
        hex(expected.record.compressed, VLS_get_compressed_buffer_size(&expected.record));
  }
  VLS_anno_free(label);
  ASSERT_EQ(execute(), 0) << stream->error.err_msg1 << " " << c->error.err_msg1;
  EXPECT_EQ(visible, 2); // the row id and companions stay hidden
  EXPECT_NE(stream->layer_query->select.find("VL_ANNO_CAD_DATA"), std::string::npos)
      << stream->layer_query->select;
  const auto rows = fetch_all();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (const Case &k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(rows.at(k.id).first, expected_shapes[k.id]);
    EXPECT_EQ(rows.at(k.id).second, k.expected_text);
  }
}

// A layer made without hidden annotation columns (flag 0x20) selects none:
// its table need not have them.
TEST_F(SdoCompanionColumns, ALayerWithoutHiddenAnnotationColumnsSelectsNone)
{
  superuser_ok("UPDATE vlm.layers SET eflags = " + std::to_string(kFlags | 0x20) +
               " WHERE layer_id = 8");
  ++c.change_times[kParcelsLayerId];
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, kParcelsLayerId, &stream->layer), 0);
  ASSERT_EQ(c.sql("ALTER TABLE parcels DROP COLUMN VL_ANNO_CAD_DATA"), 0);
  ASSERT_EQ(c.sql("ALTER TABLE parcels DROP COLUMN VL_ANNO_TEXT"), 0);
  std::unique_ptr<Shape> plain = box(100, nullptr);
  ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (1, MDSYS.SDO_GEOMETRY(2003, NULL, NULL, "
                  "MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), MDSYS.SDO_ORDINATE_ARRAY(100, 0, 150, "
                  "50)))"),
            0);
  ASSERT_EQ(execute(), 0) << stream->error.err_msg1 << " " << c->error.err_msg1;
  EXPECT_EQ(visible, 2);
  const auto rows = fetch_all();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at(1).first,
            hex(plain->record.compressed, VLS_get_compressed_buffer_size(&plain->record)));
  EXPECT_EQ(rows.at(1).second, "");
}

} // namespace sdo_companion_columns_test
} // namespace vlmdb::test
