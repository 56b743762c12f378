// An annotated Oracle Spatial layer's companion columns read by a layer
// query: selected behind the caller's columns and hidden from its
// description; each row's stored annotation and CAD tail joins the shape
// read from its geometry, and its text reaches the caller's annotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/filters/tests/database/sdo_parcels_fixture.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "testing/versioned_tables.h"
#include "vlm_anno.h"
#include "vlm_dbquery.h"
#include "vlm_filter.h"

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

// The worker's registered columns of PARCELS: the CAD value a BLOB column.
int32_t parcels_columns(void *, const char *table, void **list, int16_t *count)
{
  static VL_COLUMNINFO columns[4] = {};
  const char *names[] = {"ID", "SHAPE", "VL_ANNO_CAD_DATA", "VL_ANNO_TEXT"};
  const int32_t types[] = {VL_INT32_TYPE, VL_SHAPE_TYPE, VL_BLOB_TYPE, VL_STRING_TYPE};
  const int32_t sizes[] = {10, 0, 0, 256};
  for (int32_t i = 0; i < 4; ++i) {
    std::snprintf(columns[i].column_name, sizeof columns[i].column_name, "%s", names[i]);
    columns[i].vlm_type = types[i];
    columns[i].size = sizes[i];
    columns[i].column_flags = i == 0 ? 0x3 : 0x4;
  }
  if (std::string(table).find("PARCELS") == std::string::npos)
    return -220;
  *list = columns;
  *count = 4;
  return 0;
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
  void store(int32_t id, const std::string &cad, const std::string &text,
             const std::string &table = "parcels", const std::string &tail = "")
  {
    const std::string x = std::to_string(id * 100);
    ASSERT_EQ(c.sql("INSERT INTO " + table + " VALUES (" + std::to_string(id) +
                    ", MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, "
                    "3), MDSYS.SDO_ORDINATE_ARRAY(" +
                    x + ", 0, " + x + " + 50, 50)), " + cad + ", " + text + tail + ")"),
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
  // Rows of `table` from `first` on (the cases below, `count` of them, all
  // when 0): each box with its stored CAD value and text, `tail` closing
  // each row's values; their shapes and texts as a read gives them go into
  // `expected`.
  void store_labelled_rows(const std::string &table, size_t count = 0, int32_t first = 1,
                           const std::string &tail = "")
  {
    // The label: a placement line beside its box.
    VL_ANNO *label = nullptr;
    ASSERT_EQ(VLS_anno_create(&label), 0);
    Shape placement(stream->layer->coordref);
    const VL_POINT along[] = {{5, 60}, {45, 60}};
    ASSERT_EQ(
        GkShapeGenerateLine(2, 1, nullptr, along, nullptr, nullptr, &placement.record.geometry), 0);
    ASSERT_EQ(VLS_anno_set_placement(label, &placement.record.geometry), 0);
    const std::string longest(255, 'x');
    struct Case {
      bool labelled;    // the stored CAD value carries the label
      const char *cad;  // else this SQL value
      std::string text; // SQL value of the text
      std::string expected_text;
    } cases[] = {
        {true, nullptr, "'Well 7'", "Well 7"},
        {false, "NULL", "''", ""},
        {true, nullptr, "'" + longest + "'", longest},
        {false, "NULL", "NULL", ""},
        // A value of only its header adds nothing to the shape.
        {false, nullptr, "'header only'", "header only"},
    };
    const size_t stored = count ? std::min(count, std::size(cases)) : std::size(cases);
    for (size_t i = 0; i < stored; ++i) {
      const Case &k = cases[i];
      const int32_t id = first + static_cast<int32_t>(i);
      std::unique_ptr<Shape> plain = box(id * 100, nullptr);
      std::unique_ptr<Shape> labelled = box(id * 100, label);
      const std::string cad = k.cad        ? k.cad
                              : k.labelled ? cad_value(*labelled)
                                           : "HEXTORAW('" + hex(plain->record.compressed, 8) + "')";
      ASSERT_NO_FATAL_FAILURE(store(id, cad, k.text, table, tail));
      const Shape &shape = k.labelled ? *labelled : *plain;
      expected[id] = {hex(shape.record.compressed, VLS_get_compressed_buffer_size(&shape.record)),
                      k.expected_text};
    }
    VLS_anno_free(label);
  }
  // The query of a key and the shape, described and executed (in the
  // state the filter reads, when one is given).
  int32_t execute(std::vector<const char *> columns = {"ID", "SHAPE"}, StateFilter *state = nullptr,
                  std::vector<VL_FILTER> *filters = nullptr)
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
    const int64_t unordered[4] = {1, 1, 0, 0};
    if (filters) {
      if (int32_t status = DB_stream_set_spatial_constraints(
              stream, static_cast<int16_t>(filters->size()), filters->data(), unordered, 0);
          status != 0) {
        return status;
      }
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
  std::map<int32_t, std::pair<std::string, std::string>> expected; // shape (hex) and text by id
};

TEST_F(SdoCompanionColumns, StoredTailAndTextComeBackWithEveryRowsShape)
{
  ASSERT_NO_FATAL_FAILURE(store_labelled_rows("parcels"));
  ASSERT_EQ(execute(), 0) << stream->error.err_msg1 << " " << c->error.err_msg1;
  EXPECT_EQ(visible, 2); // the row id and companions stay hidden
  EXPECT_NE(stream->layer_query->select.find("VL_ANNO_CAD_DATA"), std::string::npos)
      << stream->layer_query->select;
  const auto rows = fetch_all();
  ASSERT_EQ(rows.size(), expected.size());
  for (const auto &[id, row] : expected) {
    SCOPED_TRACE(id);
    EXPECT_EQ(rows.at(id).first, row.first);
    EXPECT_EQ(rows.at(id).second, row.second);
  }
}

// Read in a state, an annotated layer's rows bring their stored tail and
// text as a plain read does, from the business table and the adds table
// alike, with the select described by the database or by the describe
// cache, read whole or through a spatial filter.
TEST_F(SdoCompanionColumns, AVersionedReadBringsTheSameTailAndText)
{
  make_state_tree();
  const std::string columns = "id INTEGER, shape MDSYS.SDO_GEOMETRY, VL_ANNO_CAD_DATA BLOB, "
                              "VL_ANNO_TEXT VARCHAR2(256)";
  for (const char *table : {"a8", "d8"})
    c.sql(std::string("DROP TABLE ") + table);
  ASSERT_EQ(c.sql("CREATE TABLE a8 (" + columns + ", vlm_state_id INTEGER)"), 0);
  ASSERT_EQ(c.sql("CREATE TABLE d8 (vlm_state_id INTEGER, vlm_deletes_row_id INTEGER, "
                  "deleted_at INTEGER)"),
            0);
  superuser_ok("UPDATE vlm.table_registry SET object_flags = 12 WHERE registration_id = 8");
  // Rows 1-4 in the business table, rows 5 and 6 added in state 3 (lineage
  // 0, 3), where row 2 is deleted.
  ASSERT_NO_FATAL_FAILURE(store_labelled_rows("parcels", 4));
  ASSERT_NO_FATAL_FAILURE(store_labelled_rows("a8", 2, 5, ", 3"));
  ASSERT_EQ(c.sql("INSERT INTO d8 VALUES (0, 2, 3)"), 0);
  std::map<int32_t, std::pair<std::string, std::string>> in_state3 = expected;
  in_state3.erase(2);
  char id[] = "ID", shape[] = "SHAPE", cad[] = "VL_ANNO_CAD_DATA", text[] = "VL_ANNO_TEXT";
  // The worker's view of the table: every column, the CAD BLOB with its
  // registered-column check.
  char *view_columns[] = {id, shape, cad, text};
  c->init.registered_column_get_list = parcels_columns;
  c->init.registered_column_free_list = [](int16_t, void *) {};
  VL_SERVERINFO config{};
  struct Restore {
    DB_INSTANCE *instance;
    StateFilter state{};
    ~Restore()
    {
      instance->server_info = nullptr;
      std::free(state.lineage_list);
    }
  } restore{c.get()};
  StateFilter &state = restore.state;
  // A window over the boxes of rows 1 to 5.
  Shape window(stream->layer->coordref);
  const VL_POINT around[] = {{1, 1}, {580, 1}, {580, 100}, {1, 100}, {1, 1}};
  ASSERT_EQ(
      GkShapeGeneratePolygon(5, 1, nullptr, around, nullptr, nullptr, &window.record.geometry), 0);
  ASSERT_EQ(GksNvelop(&window.record.geometry), 0);
  VL_FILTER overlap{};
  overlap.filter_type = VL_SHAPE_FILTER;
  overlap.filter.shape = &window.record;
  overlap.method = GK_SEARCH_II;
  overlap.truth = 1;
  std::snprintf(overlap.table, sizeof overlap.table, "PARCELS");
  std::snprintf(overlap.column, sizeof overlap.column, "SHAPE");
  std::vector<VL_FILTER> filters = {overlap};
  for (const auto &[cache_off, filtered] :
       {std::pair{1, false}, {0, false}, {1, true}, {0, true}}) {
    SCOPED_TRACE(std::string(cache_off ? "described by the database" : "describe cache") +
                 (filtered ? ", filtered" : ""));
    config.DisableDC = cache_off;
    c->server_info = &config;
    StateFilterTable table{};
    one_table_filter("PARCELS", 8, view_columns, 4, &table, &state);
    std::snprintf(table.rowid_column, sizeof table.rowid_column, "ID");
    table.check_registered_columns = 1;
    read_state(c.get(), &state, STATE_FILTER_NORMAL, 3);
    // A closed stream holds no layer until its next query.
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kParcelsLayerId, &stream->layer), 0);
    ASSERT_EQ(execute({"ID", "SHAPE"}, &state, filtered ? &filters : nullptr), 0)
        << stream->error.err_msg1 << " " << c->error.err_msg1;
    EXPECT_EQ(visible, 2);
    const auto rows = fetch_all();
    auto wanted = in_state3;
    if (filtered)
      wanted.erase(6);
    EXPECT_EQ(rows, wanted) << stream->layer_query->select;
    DB_stream_close(stream, 0, 0);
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
