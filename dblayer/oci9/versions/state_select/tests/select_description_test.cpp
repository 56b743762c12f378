// The view's select list driven by the stream's cached select description,
// and the state id column a state read adds to it.
#include "versions/state_select/select_description.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_query_record.h"
#include "core/stream/stream.h"
#include "tables/describe/describe_cache.h"
#include "versions/state_select/state_select_clause.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_errlog.h"
#include "vlm_layerinfo.h"
#include "vlm_row.h"

namespace
{

VL_COLUMN_DEF described(const char *name, int16_t row_id_kind = 0)
{
  VL_COLUMN_DEF column{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", name);
  column.row_id_type = row_id_kind;
  return column;
}

class SelectDescriptionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    std::strcpy(instance->user_name, "GIS");
    std::strcpy(table.table_name, "PARCELS");
    table.registration_id = 7;
    std::strcpy(table.rowid_column, "OBJECTID");
    std::strcpy(table.alias, "V__7");
    set_columns({"OBJECTID", "NAME", "AREA"});
    filter.kind = STATE_FILTER_NORMAL;
    filter.state_id = 5;
    filter.lineage_list = lineage.data();
    filter.tables = &table;
    filter.table_count = 1;
    filter.spatial_table_pos = -1;
    // The user's select "NAME, AREA, OBJECTID, POP": AREA is the shape
    // pseudo-column, POP a column the entry does not read.
    description.columns = {described("NAME"), described("AREA", 3), described("OBJECTID"),
                           described("POP")};
    description.described_count = 4;
    description.fetch_sizes.resize(4);
    description.fetch_types.resize(4);
    stream.instance = instance.get();
    stream.describe_entry = &description;
  }
  void set_columns(std::vector<std::string> names)
  {
    column_names = std::move(names);
    columns.clear();
    for (std::string &name : column_names)
      columns.push_back(name.data());
    table.columns = columns.data();
    table.column_count = static_cast<int16_t>(columns.size());
  }
  // Columns added behind the user's, as the query's hidden columns add them.
  void add_hidden(const char *name, uint32_t flag, int32_t SelectDescription::*position)
  {
    description.columns.push_back(described(name, 3));
    description.fetch_sizes.push_back(0);
    description.fetch_types.push_back(0);
    description.*position = static_cast<int32_t>(description.columns.size()) - 1;
    description.flags |= flag;
    ++description.hidden_count;
  }
  std::string list(const char *alias, const char *extra = nullptr)
  {
    SQLstring sql = db_SQLstring_growable();
    EXPECT_EQ(db_state_select_column_list(instance.get(), &description, table, alias, extra, &sql),
              0);
    std::string text = sql.text ? sql.text : "";
    std::free(sql.text);
    return text;
  }
  std::string view(DB_STREAM *on = nullptr)
  {
    char *out = nullptr;
    EXPECT_EQ(db_make_state_select_clause(instance.get(), on ? on : &stream, &filter, nullptr,
                                          "GIS.PARCELS", "GIS", 0, 0, &out, nullptr),
              0);
    std::string text = out ? out : "";
    std::free(out);
    return text;
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::string lineage = "SELECT 5";
  std::vector<std::string> column_names;
  std::vector<char *> columns;
  StateFilterTable table{};
  StateFilter filter{};
  SelectDescription description;
  DB_STREAM stream{};
};

TEST_F(SelectDescriptionTest, OnlyAPlainReadOfTheStreamFollowsItsDescription)
{
  EXPECT_FALSE(db_state_select_uses_description(nullptr));
  EXPECT_TRUE(db_state_select_uses_description(&stream));

  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO query{};
  query.construct = &construct;
  DB_LAYER_QUERY layer_query;
  char update_where[] = "x > 1";
  char blank_where[] = " \t";
  char where[] = "x > 1";
  char order_by[] = "NAME";
  struct Case {
    const char *what;
    std::function<void(DB_STREAM &, SelectDescription &)> change;
    bool follows;
  };
  const Case cases[] = {
      {"no description", [](DB_STREAM &s, SelectDescription &) { s.describe_entry = nullptr; },
       false},
      {"an update's condition",
       [&](DB_STREAM &s, SelectDescription &) { s.update_where = update_where; }, false},
      {"an update under a state",
       [](DB_STREAM &s, SelectDescription &) {
         s.state_update = reinterpret_cast<DB_STATE_UPDATE *>(&s);
       },
       false},
      {"a where clause of the construct",
       [&](DB_STREAM &s, SelectDescription &) {
         construct.where = where;
         s.query_info = &query;
       },
       false},
      {"a blank where clause",
       [&](DB_STREAM &s, SelectDescription &) {
         construct.where = blank_where;
         s.query_info = &query;
       },
       true},
      {"constraints of the query information",
       [&](DB_STREAM &s, SelectDescription &) {
         query.where_info.num_constraints = 1;
         s.query_info = &query;
       },
       false},
      {"an order by clause",
       [&](DB_STREAM &s, SelectDescription &) {
         query.orderby = order_by;
         s.query_info = &query;
       },
       false},
      {"row locking", [](DB_STREAM &s, SelectDescription &) { s.row_locks.mode = 0x20; }, false},
      {"an XML restriction",
       [&](DB_STREAM &s, SelectDescription &) {
         layer_query.xml = reinterpret_cast<DB_XML_QUERY *>(&layer_query);
         s.layer_query = &layer_query;
       },
       false},
      {"the feature table in the FROM list",
       [&](DB_STREAM &s, SelectDescription &) {
         layer_query.feature_table_in_from = 1;
         s.layer_query = &layer_query;
       },
       false},
      {"parentheses", [](DB_STREAM &, SelectDescription &d) { d.flags = DB_DESC_PARENTHESES; },
       false},
      {"two row ids", [](DB_STREAM &, SelectDescription &d) { d.flags = DB_DESC_TWO_ROW_IDS; },
       false},
      {"repeated names", [](DB_STREAM &, SelectDescription &d) { d.flags = DB_DESC_SAME_NAMES; },
       false},
      {"a row-id column", [](DB_STREAM &, SelectDescription &d) { d.flags = DB_DESC_ROW_ID; },
       true},
  };
  for (const Case &c : cases) {
    DB_STREAM copy = stream;
    SelectDescription entry = description;
    copy.describe_entry = &entry;
    construct = {};
    query = {};
    query.construct = &construct;
    layer_query.feature_table_in_from = 0;
    layer_query.xml = nullptr;
    c.change(copy, entry);
    EXPECT_EQ(db_state_select_uses_description(&copy), c.follows) << c.what;
  }
  layer_query.xml = nullptr;
}

TEST_F(SelectDescriptionTest, TheListFollowsTheDescriptionsOrderAndLeavesThePseudoColumnsOut)
{
  // The entry's NAME and OBJECTID in the description's order, its own
  // spelling; AREA and POP out; the extra column behind them.
  set_columns({"objectid", "Name", "AREA"});
  EXPECT_EQ(list("b", "SHAPE"), "b.Name,b.objectid,b.SHAPE ");
  // A shape column among the written ones needs no extra column.
  description.columns[3] = described("SHAPE");
  description.shape_position = 3;
  set_columns({"OBJECTID", "NAME", "SHAPE"});
  EXPECT_EQ(list("a", "SHAPE"), "a.NAME,a.OBJECTID,a.SHAPE ");
  // A description whose AREA is a column of the table keeps it.
  description.columns[1] = described("AREA");
  set_columns({"OBJECTID", "NAME", "AREA"});
  EXPECT_EQ(list("a"), "a.NAME,a.AREA,a.OBJECTID ");
}

// The statement around the view finds rows by the row-id column and joins
// the layer's shapes by its spatial column: the view keeps both.
TEST_F(SelectDescriptionTest, TheRowIdAndTheLayersColumnStayInTheView)
{
  description.columns = {described("NAME")};
  description.described_count = 1;
  set_columns({"OBJECTID", "NAME", "SHAPE"});
  VL_LAYERINFO layer{};
  stream.layer = &layer;
  std::strcpy(stream.spatial_column, "SHAPE");
  std::strcpy(stream.layer_owner, "GIS");
  std::strcpy(stream.layer_table, "PARCELS");
  const std::string text = view();
  EXPECT_EQ(text.rfind("(SELECT b.NAME,b.SHAPE,b.OBJECTID  FROM GIS.PARCELS b", 0), 0u) << text;
  EXPECT_NE(text.find("SELECT a.NAME,a.SHAPE,a.OBJECTID  FROM GIS.A7 a"), std::string::npos)
      << text;
  // Another table keeps its row id only.
  std::strcpy(stream.layer_table, "ROADS");
  EXPECT_EQ(view().rfind("(SELECT b.NAME,b.OBJECTID  FROM", 0), 0u);
}

TEST_F(SelectDescriptionTest, TheAddedColumnsFollowTheUsersOnes)
{
  add_hidden("R7_ID", DB_DESC_ROW_ID, &SelectDescription::row_id_position);
  add_hidden("VL_ANNO_CAD_DATA", DB_DESC_CAD, &SelectDescription::cad_position);
  add_hidden("VL_ANNO_TEXT", DB_DESC_ANNO_TEXT, &SelectDescription::text_position);
  EXPECT_EQ(list("b"), "b.NAME,b.OBJECTID,b.R7_ID,b.VL_ANNO_CAD_DATA,b.VL_ANNO_TEXT ");
  // A row-id column the user selected is not written twice.
  description.row_id_position = 2;
  EXPECT_EQ(list("b"), "b.NAME,b.OBJECTID,b.VL_ANNO_CAD_DATA,b.VL_ANNO_TEXT ");
  // LONG RAW reads find a version by union_rowid and its state.
  description.blob_positions = {0};
  EXPECT_EQ(list("b"), "b.NAME,b.OBJECTID,b.VL_ANNO_CAD_DATA,b.VL_ANNO_TEXT,b.rowid union_rowid,0 "
                       "VLM_STATE_ID ");
  EXPECT_EQ(list("a"), "a.NAME,a.OBJECTID,a.VL_ANNO_CAD_DATA,a.VL_ANNO_TEXT,a.rowid union_rowid,"
                       "a.VLM_STATE_ID ");
  // The masked list writes the CAD column as a constant and no annotation
  // text.
  SQLstring sql = db_SQLstring_growable();
  ASSERT_EQ(
      db_state_select_column_list_masked(instance.get(), &description, table, "a", 1, "NAME", &sql),
      0);
  EXPECT_EQ(std::string(sql.text),
            "1 NAME,a.AREA,a.OBJECTID,1 VL_ANNO_CAD_DATA,a.rowid union_rowid,a.VLM_STATE_ID ");
  std::free(sql.text);
}

TEST_F(SelectDescriptionTest, TheViewOfAStreamSelectingTheStateIdDescribesItOnce)
{
  set_columns({"OBJECTID", "VLM_STATE_ID"});
  char *logged = nullptr;
  size_t logged_size = 0;
  VLS_ERROR_LOG log{};
  log.log_file = open_memstream(&logged, &logged_size);
  ASSERT_NE(log.log_file, nullptr);
  instance->log = &log;
  const std::string text = view();
  std::fclose(log.log_file);
  instance->log = nullptr;
  EXPECT_NE(std::string(logged).find("S_check_for_vlm_state_id: DB_SELECT_STATE_ID_FLAG not set "
                                     "in properties.flags"),
            std::string::npos);
  std::free(logged);
  ASSERT_EQ(description.hidden_count, 1);
  EXPECT_TRUE(description.flags & DB_DESC_STATE_ID);
  const VL_COLUMN_DEF &column = description.columns[4];
  EXPECT_STREQ(column.column_name, "vlm_state_id");
  EXPECT_EQ(column.vlm_type, VL_INT64_TYPE);
  EXPECT_EQ(column.size, 24);
  EXPECT_EQ(column.nulls_allowed, 0);
  EXPECT_EQ(column.row_id_type, 3);
  EXPECT_EQ(description.fetch_sizes[4], 24);
  EXPECT_EQ(description.fetch_types[4], SQLT_VNU);
  // Both branches carry the state id behind the described columns.
  EXPECT_EQ(text.rfind("(SELECT b.OBJECTID,0 VLM_STATE_ID  FROM GIS.PARCELS b", 0), 0u) << text;
  EXPECT_NE(text.find("SELECT a.OBJECTID,a.VLM_STATE_ID  FROM GIS.A7 a"), std::string::npos)
      << text;
  // A second view adds nothing more.
  view();
  EXPECT_EQ(description.hidden_count, 1);
  // Without a description the view lists the entry's columns.
  DB_STREAM plain{};
  plain.instance = instance.get();
  EXPECT_EQ(view(&plain).rfind("(SELECT b.OBJECTID,0 VLM_STATE_ID FROM GIS.PARCELS b", 0), 0u);
}

TEST_F(SelectDescriptionTest, DifferenceViewsFollowTheDescriptionToo)
{
  std::string sublineage = "SELECT 4";
  filter.kind = STATE_FILTER_VERSION_INSERT;
  filter.sublineage_list = sublineage.data();
  filter.diff_lineage_list = lineage.data();
  const std::string text = view();
  EXPECT_NE(text.find("*/ a.NAME,a.OBJECTID  /* Velmor VERSION INSERT"), std::string::npos) << text;
  EXPECT_EQ(text.find("AREA"), std::string::npos) << text;
  DB_STREAM plain{};
  plain.instance = instance.get();
  EXPECT_NE(view(&plain).find("*/ a.OBJECTID,a.NAME,a.AREA  /* Velmor"), std::string::npos);
}

TEST_F(SelectDescriptionTest, ATableNotSelectingTheStateIdLeavesTheDescriptionAlone)
{
  EXPECT_EQ(S_check_for_vlm_state_id(&stream, &filter, 0), 0);
  EXPECT_EQ(description.hidden_count, 0);
  EXPECT_EQ(description.flags & DB_DESC_STATE_ID, 0u);
  EXPECT_EQ(S_check_for_vlm_state_id(&stream, &filter, 1), 0);
  EXPECT_EQ(S_check_for_vlm_state_id(nullptr, &filter, 0), 0);
}

} // namespace
