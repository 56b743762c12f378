#include "versions/state_select/state_select_clause.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "vlm_dblog.h"

namespace
{

const std::string kLineage = "SELECT 5";
const std::string kKind2 =
    "(SELECT b.OBJECTID,b.NAME,0 VLM_STATE_ID FROM GIS.PARCELS b WHERE b.OBJECTID NOT IN "
    "(SELECT /*+ HASH_AJ INDEX(D7 D7_PK) */ VLM_DELETES_ROW_ID FROM GIS.D7 WHERE DELETED_AT IN "
    "(SELECT 5)) UNION ALL SELECT a.OBJECTID,a.NAME,a.VLM_STATE_ID FROM GIS.A7 a WHERE "
    "(a.OBJECTID, a.VLM_STATE_ID) NOT IN (SELECT /*+ HASH_AJ INDEX(D7 D7_PK) */ "
    "VLM_DELETES_ROW_ID,VLM_STATE_ID  FROM GIS.D7 WHERE DELETED_AT IN (SELECT 5)) AND "
    "a.VLM_STATE_ID IN (SELECT 5) ) V__7";

class StateSelectClause : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    std::strcpy(instance->user_name, "GIS");
    std::strcpy(table.table_name, "PARCELS");
    table.registration_id = 7;
    std::strcpy(table.rowid_column, "OBJECTID");
    set_columns({"OBJECTID", "NAME", "VLM_STATE_ID"});
    std::strcpy(table.alias, "V__7");
    filter.kind = STATE_FILTER_NORMAL;
    filter.state_id = 5;
    filter.lineage_list = lineage.data();
    filter.tables = &table;
    filter.table_count = 1;
    filter.spatial_table_pos = -1;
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
  // The view in a growable text.
  std::string view(int32_t *status = nullptr, DB_STREAM *stream = nullptr,
                   VL_LAYERINFO *layer = nullptr)
  {
    char *out = nullptr;
    const int32_t result = db_make_state_select_clause(instance.get(), stream, &filter, layer,
                                                       "GIS.PARCELS", "OTHER", 0, 0, &out, nullptr);
    if (status)
      *status = result;
    else
      EXPECT_EQ(result, 0);
    std::string text = out ? out : "";
    std::free(out);
    return text;
  }
  void use_logfile(int32_t registration_id, int32_t flags, int32_t pool_id)
  {
    std::strcpy(logfile.logfile_name, "GIS.XX00000001_1");
    logfile.registration_id = registration_id;
    logfile.logfile_data_id = 41;
    logfile.flags = flags;
    logfile.pool_id = pool_id;
    std::strcpy(logfile.registration.rowid_column, "OBJECTID");
    std::strcpy(logfile.idtable_owner, "GIS");
    std::strcpy(logfile.idtable_name, "VLM_logdata3_1");
    filter.logfile = &logfile;
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::string lineage = kLineage;
  std::vector<std::string> column_names;
  std::vector<char *> columns;
  StateFilterTable table{};
  StateFilter filter{};
  VL_LOGINFO logfile{};
};

TEST_F(StateSelectClause, KindTwoIsTheBaseBranchAndTheAddsBranchOfTheLineage)
{
  EXPECT_EQ(view(), kKind2);
}

TEST_F(StateSelectClause, KindThreeJoinsTheLineagesThroughBindsTheStreamIsAskedFor)
{
  filter.kind = STATE_FILTER_NORMAL_SL_JOIN;
  DB_STREAM stream{};
  const std::string text = view(nullptr, &stream);
  EXPECT_NE(text.find("FROM GIS.A7 a, VLM.state_lineages SL WHERE"), std::string::npos) << text;
  EXPECT_NE(text.find(" AND a.VLM_STATE_ID = SL.lineage_id AND SL.lineage_name = :lineage_name "
                      "AND SL.lineage_id <= :state_id1 ) V__7"),
            std::string::npos)
      << text;
  // The deleted rows still come from the lineage list, in both branches.
  EXPECT_EQ(text.find("IN (SELECT 5)) UNION ALL"), kKind2.find("IN (SELECT 5)) UNION ALL"));
  EXPECT_EQ(stream.lineage_bind_requested, 1);
  EXPECT_EQ(instance->lf_data_id_pending, 0);
}

TEST_F(StateSelectClause, ColumnsThatAreNoIdentifiersStandWithoutTheAlias)
{
  set_columns({"null", "COUNT(*)", "vlm_state_id"});
  const std::string text = view();
  EXPECT_EQ(text.rfind("(SELECT null,COUNT(*),0 vlm_state_id FROM", 0), 0u) << text;
  EXPECT_NE(text.find("SELECT null,COUNT(*),a.vlm_state_id FROM GIS.A7 a"), std::string::npos);
}

TEST_F(StateSelectClause, SdoShapesLeaveOnlyTheAntiJoinHint)
{
  VL_LAYERINFO layer{};
  layer.eflags = 0x08000000 | 0x80;
  DB_STREAM stream{};
  stream.layer = &layer;
  const std::string text = view(nullptr, &stream);
  EXPECT_EQ(text.find("INDEX("), std::string::npos) << text;
  EXPECT_NE(text.find("NOT IN (SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID FROM"), std::string::npos);
}

TEST_F(StateSelectClause, PrettySqlBreaksLinesButNotPlainAppends)
{
  setenv("VLMPRETTYSQL", "1", 1);
  const std::string text = view();
  unsetenv("VLMPRETTYSQL");
  std::string joined = text;
  std::erase(joined, '\n');
  EXPECT_EQ(joined, kKind2);
  EXPECT_NE(text.find("(SELECT b.OBJECTID,b.NAME,0 VLM_STATE_ID\n FROM GIS.PARCELS b\n WHERE "),
            std::string::npos)
      << text;
}

TEST_F(StateSelectClause, KindsWithoutAViewAreRefused)
{
  for (const int32_t kind : {0, 1, 17, -1}) {
    filter.kind = static_cast<StateFilterKind>(kind);
    int32_t status = 0;
    EXPECT_EQ(view(&status), "") << kind;
    EXPECT_EQ(status, -66) << kind;
  }
  filter.kind = STATE_FILTER_NORMAL;
  int32_t status = 0;
  filter.lineage_list = nullptr;
  view(&status);
  EXPECT_EQ(status, -66);
  filter.lineage_list = lineage.data();
  char *out = nullptr;
  EXPECT_EQ(db_make_state_select_clause(instance.get(), nullptr, &filter, nullptr, "GIS.PARCELS",
                                        "GIS", 1, 0, &out, nullptr),
            -66);
  EXPECT_EQ(out, nullptr);
}

// The layer's table of a spatial search: each branch joined to the search.
class LayerStateSelect : public StateSelectClause
{
protected:
  void SetUp() override
  {
    StateSelectClause::SetUp();
    set_columns({"OBJECTID", "SHAPE"});
    instance->dbms_release = 10;
    layer.layer_id = 12;
    layer.eflags = 0x01000000;
    layer.grid_sizes[0] = 100;
    std::strcpy(layer.spatial_column, "SHAPE");
    stream.instance = instance.get();
    stream.layer = &layer;
    stream.layer_storage_kind = 0x01000000;
    stream.query_plan = DB_PLAN_JSF;
    stream.state_filter = &filter;
    std::strcpy(stream.spatial_column, "SHAPE");
    std::strcpy(stream.layer_owner, "GIS");
    std::strcpy(stream.layer_table, "PARCELS");
    filter.spatial_table_versioned = 1;
    filter.spatial_table_pos = 0;
  }
  std::string layer_view(int32_t *status = nullptr)
  {
    return view(status, &stream, &layer);
  }
  static bool has(const std::string &text, const std::string &part)
  {
    return text.find(part) != std::string::npos;
  }

  VL_LAYERINFO layer{};
  DB_STREAM stream{};
};

TEST_F(LayerStateSelect, GridLayersJoinTheSearchInBothBranches)
{
  const std::string text = layer_view();
  EXPECT_EQ(text.rfind("(SELECT /*+ LEADING USE_NL(b) INDEX(b A12_IX1) INDEX(b R7_VLM_ROWID_UK) "
                       "*/ b.OBJECTID,b.SHAPE,S_.sp_fid,S_.eminx,S_.eminy,S_.emaxx,S_.emaxy  FROM "
                       "(SELECT ",
                       0),
            0u)
      << text;
  EXPECT_TRUE(has(text, "S_, GIS.PARCELS b WHERE S_.SP_FID = b.SHAPE AND b.OBJECTID NOT IN "
                        "(SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID FROM GIS.D7"))
      << text;
  EXPECT_TRUE(has(text, " UNION ALL SELECT /*+ LEADING USE_NL(a) INDEX(a A12_IX1_a) */ "
                        "a.OBJECTID,a.SHAPE,S_.sp_fid,"))
      << text;
  EXPECT_TRUE(has(text, "S_, GIS.A7 a WHERE S_.SP_FID = a.SHAPE AND (a.OBJECTID, a.VLM_STATE_ID) "
                        "NOT IN"))
      << text;
  EXPECT_EQ(text.substr(text.size() - 9), "5) ) V__7") << text;
}

TEST_F(LayerStateSelect, HintsAndSearchColumnsFollowTheQueryPlan)
{
  // Plans that run no spatial search read the table as without a layer.
  for (const int32_t plan :
       {0, static_cast<int32_t>(DB_PLAN_JFA), static_cast<int32_t>(DB_PLAN_SEPARATE)}) {
    stream.query_plan = plan;
    EXPECT_EQ(layer_view(), view()) << plan;
  }
  struct Case {
    int32_t plan;
    int32_t status;
    const char *columns;
    const char *deletes_hint;
  };
  const Case cases[] = {
      {DB_PLAN_JSFA, 0, "S_.sp_fid,S_.eminx,S_.eminy,S_.emaxx,S_.emaxy ", "/*+ HASH_AJ */"},
      {DB_PLAN_INDEX_ONLY, 0, "S_.sp_fid,S_.emaxx,S_.emaxy  ",
       "/*+ HASH_AJ INDEX(GIS.D7 D7_IDX1) INDEX(GIS.D7 D7_PK) */"},
      {DB_PLAN_INDEX_ATTRIBUTES, 0, "S_.sp_fid,S_.emaxx,S_.emaxy  ",
       "/*+ HASH_AJ INDEX(GIS.D7 D7_IDX1) INDEX(GIS.D7 D7_PK) */"},
  };
  for (const Case &c : cases) {
    stream.query_plan = c.plan;
    int32_t status = 0;
    const std::string text = layer_view(&status);
    EXPECT_EQ(status, c.status) << c.plan;
    EXPECT_TRUE(has(text, std::string(",") + c.columns + " FROM")) << c.plan << text;
    EXPECT_TRUE(has(text, std::string("NOT IN (SELECT ") + c.deletes_hint + " VLM_DELETES_ROW_ID"))
        << c.plan << text;
  }
}

TEST_F(LayerStateSelect, KindThreeWritesNoHintInTheBaseBranch)
{
  filter.kind = STATE_FILTER_NORMAL_SL_JOIN;
  const std::string text = layer_view();
  EXPECT_EQ(text.rfind("(SELECT b.OBJECTID,b.SHAPE,S_.sp_fid", 0), 0u) << text;
  EXPECT_TRUE(has(text, "UNION ALL SELECT /*+ LEADING USE_NL(a) INDEX(a A12_IX1_a) */ ")) << text;
  EXPECT_TRUE(has(text, "S_, GIS.A7 a, VLM.state_lineages SL WHERE S_.SP_FID = a.SHAPE AND"))
      << text;
}

TEST_F(LayerStateSelect, SdoColumnsAreFilteredByTheWindowAndCloseTheView)
{
  layer.eflags = 0x08000000;
  stream.layer_storage_kind = 0x08000000;
  // Without spatial filters there is no window to read through.
  EXPECT_EQ(layer_view().find("sdo_filter"), std::string::npos);
  VL_FILTER window{};
  stream.filters.set.filters = &window;
  stream.filters.set.count = 1;
  const std::string text = layer_view();
  EXPECT_EQ(text.find("/*+ LEADING"), std::string::npos) << text;
  EXPECT_EQ(text.find("S_."), std::string::npos) << text;
  EXPECT_EQ(text.find("S_,"), std::string::npos) << text;
  EXPECT_TRUE(has(text, "FROM GIS.PARCELS b WHERE mdsys.sdo_filter(b.SHAPE, ")) << text;
  EXPECT_TRUE(has(text, "'querytype=window') = 'TRUE' AND b.OBJECTID NOT IN (SELECT /*+ HASH_AJ "
                        "*/ VLM_DELETES_ROW_ID FROM GIS.D7 WHERE DELETED_AT IN (SELECT /*+ "
                        "(USE_HASH(l) INDEX_DESC(l LINEAGES_PK) */ l.lineage_id FROM "
                        "VLM.state_lineages l WHERE l.lineage_name = :lineage_name1 AND "
                        "l.lineage_id <= :state_id1)) UNION ALL "))
      << text;
  EXPECT_TRUE(has(text, "FROM GIS.A7 a WHERE mdsys.sdo_filter(a.SHAPE, ")) << text;
  const std::string end = "l.lineage_name = :lineage_name2 AND l.lineage_id <= :state_id2)) AND "
                          "a.VLM_STATE_ID = SL.lineage_id AND SL.lineage_name = :lineage_name3 "
                          "AND SL.lineage_id <= :state_id3)V__7";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  // Without a stream (a size estimate) the layer's pieces are left out.
  EXPECT_EQ(view(nullptr, nullptr, &layer), view()) << "no stream";
  // Another table of the same query is a closed view of its own.
  const std::string other = view(nullptr, &stream, nullptr);
  stream.filters.set = {};
  EXPECT_EQ(other.substr(other.size() - 6), ") V__7") << other;
}

TEST(StateSelectSetOperator, KindsWhoseViewsJoinTwoSelects)
{
  struct Case {
    int32_t kind;
    int32_t state_id;
    bool joined;
  };
  const Case cases[] = {{0, 5, false},  {1, 5, false},  {2, 0, true},   {3, 5, true},
                        {4, 5, true},   {5, 5, true},   {6, 0, false},  {6, 5, true},
                        {7, 0, false},  {7, 5, true},   {8, 0, true},   {9, 5, true},
                        {10, 5, false}, {11, 5, false}, {12, 5, false}, {13, 5, true},
                        {14, 5, false}, {15, 5, false}, {16, 5, false}, {17, 5, true}};
  for (const Case &c : cases) {
    StateFilter filter{};
    filter.kind = static_cast<StateFilterKind>(c.kind);
    filter.state_id = c.state_id;
    EXPECT_EQ(db_state_select_has_set_operator(&filter, nullptr), c.joined)
        << c.kind << " in state " << c.state_id;
  }
}

TEST_F(StateSelectClause, OutputModes)
{
  const int32_t n = static_cast<int32_t>(kKind2.size());
  // A buffer of size s takes s - 2 characters.
  struct Case {
    int32_t size;
    int32_t status;
  };
  for (const Case c : {Case{n + 2, 0}, Case{n + 1, -250}, Case{DB_STATE_SELECT_UNCHECKED, 0}}) {
    std::vector<char> buffer(static_cast<size_t>(n) + 8, 'x');
    char *out = buffer.data();
    EXPECT_EQ(db_make_state_select_clause(instance.get(), nullptr, &filter, nullptr, "GIS.PARCELS",
                                          "GIS", 0, c.size, &out, nullptr),
              c.status)
        << c.size;
    if (c.status == 0)
      EXPECT_EQ(std::string(buffer.data()), kKind2);
    else
      EXPECT_EQ(kKind2.rfind(buffer.data(), 0), 0u); // what fitted stays
  }
  // A caller's builder is appended to.
  SQLstring sql = db_SQLstring_growable();
  ASSERT_EQ(db_SQLstring_concat(&sql, "SELECT * FROM "), 0);
  EXPECT_EQ(db_make_state_select_clause(instance.get(), nullptr, &filter, nullptr, "GIS.PARCELS",
                                        "GIS", 0, 0, nullptr, &sql),
            0);
  EXPECT_EQ(std::string(sql.text), "SELECT * FROM " + kKind2);
  std::free(sql.text);
}

TEST_F(StateSelectClause, SizeCountsTheTerminatorAndRoomForTheRootState)
{
  const uint32_t n = static_cast<uint32_t>(kKind2.size());
  EXPECT_EQ(
      db_sizeof_state_select_clause(instance.get(), &filter, nullptr, "GIS.PARCELS", "GIS", 0),
      n + 1);
  filter.state_id = 0;
  EXPECT_EQ(
      db_sizeof_state_select_clause(instance.get(), &filter, nullptr, "GIS.PARCELS", "GIS", 0),
      n + 1 + 828);
  // Beyond the 4,096-byte scratch buffer the text is still measured whole.
  filter.state_id = 5;
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i)
    many.push_back("COLUMN_" + std::to_string(i));
  set_columns(many);
  const std::string text = view();
  ASSERT_GT(text.size(), 4096u);
  EXPECT_EQ(
      db_sizeof_state_select_clause(instance.get(), &filter, nullptr, "GIS.PARCELS", "GIS", 0),
      text.size() + 1);
}

TEST_F(StateSelectClause, ALogFileOfTheTableJoinsItsIdsAndAsksForItsDataId)
{
  use_logfile(7, DB_LOG_TABLE_TARGET, 0);
  instance->logfiles.max_standalone_tables = 0;
  const std::string text = view();
  const std::string from = " FROM  (SELECT /*+ USE_HASH (VLM_LOGFILE_DATA) */ DISTINCT vlm_row_id "
                           "FROM GIS.VLM_logfile_data  WHERE GIS.VLM_logfile_data.logfile_data_id "
                           "= :lf_data_id ) LF,";
  EXPECT_NE(text.find(from + "GIS.PARCELS b WHERE"), std::string::npos) << text;
  EXPECT_NE(text.find(from + "GIS.A7 a WHERE"), std::string::npos) << text;
  EXPECT_NE(text.find("IN (SELECT 5)) AND LF.vlm_row_id = b.OBJECTID  UNION ALL"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("IN (SELECT 5)  AND LF.vlm_row_id = a.OBJECTID ) V__7"), std::string::npos)
      << text;
  EXPECT_EQ(instance->lf_data_id_pending, 1);
  EXPECT_EQ(instance->lf_data_id, 41);
}

TEST_F(StateSelectClause, ALogFileOfItsOwnTableNeedsNoDataId)
{
  use_logfile(7, DB_LOG_TABLE_TARGET | DB_LOG_STANDALONE_TABLE, 0);
  instance->connection_id = 3;
  instance->logfiles.standalone_serial = 1;
  const std::string text = view();
  EXPECT_NE(text.find("(SELECT /*+ USE_HASH (VLM_LOGDATA3_1) */ DISTINCT vlm_row_id FROM "
                      "GIS.VLM_logdata3_1 ) LF,"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(":lf_data_id"), std::string::npos);
  EXPECT_EQ(instance->lf_data_id_pending, 0);
}

TEST_F(StateSelectClause, ALogFileOfAnotherTableIsLeftOut)
{
  use_logfile(8, DB_LOG_TABLE_TARGET, 0);
  EXPECT_EQ(view(), kKind2);
  EXPECT_EQ(instance->lf_data_id_pending, 0);
}

TEST_F(StateSelectClause, SizingLeavesThePendingDataIdAsItWas)
{
  use_logfile(7, DB_LOG_TABLE_TARGET, 0);
  db_sizeof_state_select_clause(instance.get(), &filter, nullptr, "GIS.PARCELS", "GIS", 0);
  EXPECT_EQ(instance->lf_data_id_pending, 0);
  instance->lf_data_id_pending = 1;
  instance->lf_data_id = 9;
  db_sizeof_state_select_clause(instance.get(), &filter, nullptr, "GIS.PARCELS", "GIS", 0);
  EXPECT_EQ(instance->lf_data_id, 9);
}

} // namespace
