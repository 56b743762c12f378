// A state read on hand-made versioned tables: the base table PARCELS of
// registration 7, its adds table A7 and deletes table D7, and the state
// tree 0 -> 1 -> 2 (lineage 1) beside 0 -> 3 (lineage 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/stream/stream.h"
#include "core/tests/database/admin_login.h"
#include "tables/describe/describe_cache.h"
#include "testing/state_tree_model.h"
#include "testing/versioned_tables.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_select/state_select_clause.h"
#include "versions/state_select/tests/database/difference_model.h"
#include "vlm_dblog.h"
#include "vlm_dbstream.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

using Rows = std::vector<std::pair<int32_t, int32_t>>; // (OBJECTID, VLM_STATE_ID)

class StateRead : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_state_tree();
  }
  void SetUp() override
  {
    db.open_test_user();
    make_versioned_tables(db.get(), "parcels", 7, "objectid INTEGER, name VARCHAR2(20)");
    run("CREATE TABLE vlm_logfile_data (logfile_data_id INTEGER, vlm_row_id INTEGER)");
    // Row 2 is updated in state 1, row 5 added in 1 and deleted in 2, row
    // 6 added in 2, row 4 deleted and row 7 added in 3.
    run("INSERT INTO parcels SELECT g, 'base' FROM generate_series(1, 4) g");
    run("INSERT INTO a7 VALUES (2, 'two', 1), (5, 'five', 1), (6, 'six', 2), (7, 'seven', 3)");
    run("INSERT INTO d7 VALUES (0, 2, 1), (1, 5, 2), (0, 4, 3)");
    run("INSERT INTO vlm_logfile_data VALUES (41, 1), (41, 2), (41, 6), (41, 7), (42, 3)");

    one_table_filter("PARCELS", 7, columns, 2, &table, &filter);
  }
  void TearDown() override
  {
    std::free(filter.lineage_list);
    for (const char *table : {"parcels", "a7", "d7", "vlm_logfile_data"})
      db_execute_ddlsql(db.get(), (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
  }
  void run(const std::string &sql)
  {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_RESET), 0) << sql;
  }
  void read_state(StateFilterKind kind, int32_t state_id)
  {
    vlmdb::test::read_state(db.get(), &filter, kind, state_id);
  }
  // The rows of the view, bound as its text asks; built on a stream of its
  // own unless asked not to (a stream empties the connection's conditions
  // on the lineages).
  // With a select description the stream's views follow it.
  Rows rows(bool on_stream = true, SelectDescription *description = nullptr)
  {
    DB_STREAM *stream = nullptr;
    if (on_stream)
      EXPECT_EQ(DB_stream_init(&stream, db.get(), "DBCORE_VERSIONS_STATE_SELECT", "test", {}), 0);
    if (stream)
      stream->describe_entry = description;
    SQLstring sql = db_SQLstring_growable();
    db_SQLstring_concat(&sql, "SELECT V__7.OBJECTID, V__7.VLM_STATE_ID FROM ");
    const int32_t built = db_make_state_select_clause(db.get(), stream, &filter, nullptr, "PARCELS",
                                                      db->user_name, 0, 0, nullptr, &sql);
    EXPECT_EQ(built, 0);
    db_SQLstring_concat(&sql, " ORDER BY 1");
    Rows out;
    int32_t ids[50] = {}, states[50] = {};
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 2;
    sda.binds_requested = 3;
    int32_t status = db_sda_prepare_stmt(&sda, sql.text);
    if (status == 0 && db->lf_data_id_pending) {
      status = db_sda_bind_by_name(&sda, ":lf_data_id", &db->lf_data_id, sizeof(int32_t), SQLT_INT,
                                   nullptr, nullptr);
      db->lf_data_id_pending = 0;
    }
    if (status == 0 && stream && stream->lineage_bind_requested) {
      status = db_sda_bind_by_name(&sda, ":lineage_name", &filter.lineage_name, sizeof(int32_t),
                                   SQLT_INT, nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(&sda, ":state_id1", &filter.state_id, sizeof(int32_t),
                                     SQLT_INT, nullptr, nullptr);
    }
    if (status == 0)
      status =
          db_sda_define_by_pos(&sda, 1, ids, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
    if (status == 0)
      status = db_sda_define_by_pos(&sda, 2, states, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                    nullptr);
    if (status == 0)
      status = db_sda_execute_and_fetch(&sda, 50);
    EXPECT_TRUE(status == 0 || status == 1403) << db->error.err_msg1 << "\n" << sql.text;
    for (int32_t i = 0; i < sda.rows_processed && i < 50; ++i)
      out.emplace_back(ids[i], states[i]);
    db_sda_free(&sda);
    std::free(sql.text);
    if (stream) {
      stream->describe_entry = nullptr;
      DB_stream_free(stream);
      std::free(stream);
    }
    return out;
  }

  Instance db;
  char object_id[9] = "OBJECTID";
  char state_column[13] = "VLM_STATE_ID";
  char *columns[2] = {object_id, state_column};
  StateFilterTable table{};
  StateFilter filter{};
  VL_LOGINFO logfile{};
};

TEST_F(StateRead, AStateShowsTheRowsOfItsLineageNotDeletedInIt)
{
  struct Case {
    int32_t state;
    Rows rows;
  };
  const Case cases[] = {
      {0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {1, {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 1}}},
      {2, {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {6, 2}}},
      {3, {{1, 0}, {2, 0}, {3, 0}, {7, 3}}},
  };
  for (StateFilterKind kind :
       {STATE_FILTER_NORMAL, STATE_FILTER_NORMAL_SL_JOIN, STATE_FILTER_NORMAL_FILTER_INSERT,
        STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN}) {
    for (const Case &c : cases) {
      read_state(kind, c.state);
      EXPECT_EQ(rows(), c.rows) << "kind " << kind << " state " << c.state;
    }
  }
}

TEST_F(StateRead, ALogFileKeepsOnlyTheLoggedIds)
{
  std::snprintf(logfile.logfile_name, sizeof logfile.logfile_name, "%s.XX00000001_1",
                db->user_name);
  logfile.registration_id = 7;
  logfile.logfile_data_id = 41;
  logfile.flags = DB_LOG_TABLE_TARGET | DB_LOG_TEMPORARY_TABLE;
  std::snprintf(logfile.idtable_name, sizeof logfile.idtable_name, "%s.VLM_logfile_data",
                db->user_name);
  std::strcpy(logfile.registration.rowid_column, "OBJECTID");
  filter.logfile = &logfile;
  read_state(STATE_FILTER_NORMAL, 2);
  EXPECT_EQ(rows(), (Rows{{1, 0}, {2, 1}, {6, 2}}));
  read_state(STATE_FILTER_NORMAL_SL_JOIN, 3);
  EXPECT_EQ(rows(), (Rows{{1, 0}, {2, 0}, {7, 3}}));
  read_state(STATE_FILTER_NORMAL_FILTER_INSERT, 2);
  EXPECT_EQ(rows(), (Rows{{1, 0}, {2, 1}, {6, 2}}));
  read_state(STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN, 3);
  EXPECT_EQ(rows(), (Rows{{1, 0}, {2, 0}, {7, 3}}));
  // Another registration's log file restricts nothing.
  logfile.registration_id = 8;
  EXPECT_EQ(rows(), (Rows{{1, 0}, {2, 0}, {3, 0}, {7, 3}}));
}

// The table as a grid layer's table (its spatial column OBJECTID holding
// the feature ids) read through a spatial search: the grid index table S12
// finds rows 1, 2 and 6 in the window, row 3 lies outside it.
TEST_F(StateRead, ALayersTableIsJoinedToTheSpatialSearchInBothBranches)
{
  db_execute_ddlsql(db.get(), "DROP TABLE s12", 0, DB_EXEC_RESET);
  run("CREATE TABLE s12 (sp_fid INTEGER, gx INTEGER, gy INTEGER, eminx INTEGER, eminy INTEGER, "
      "emaxx INTEGER, emaxy INTEGER)");
  run("INSERT INTO s12 VALUES (1, 0, 0, 0, 0, 10, 10), (2, 0, 0, 0, 0, 10, 10), "
      "(6, 0, 0, 0, 0, 10, 10), (3, 5, 5, 500, 500, 510, 510)");
  VL_LAYERINFO layer{};
  layer.layer_id = 12;
  layer.eflags = 0x01000000;
  layer.grid_sizes[0] = 100;
  std::strcpy(layer.spatial_column, "OBJECTID");
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), "DBCORE_VERSIONS_STATE_SELECT", "test", {}), 0);
  stream->layer = &layer;
  stream->layer_storage_kind = 0x01000000;
  stream->query_plan = DB_PLAN_JSF;
  stream->state_filter = &filter;
  std::strcpy(stream->spatial_column, "OBJECTID");
  std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", db->user_name);
  std::strcpy(stream->layer_table, "PARCELS");
  filter.spatial_table_versioned = 1;
  filter.spatial_table_pos = 0;
  read_state(STATE_FILTER_NORMAL, 2);

  SQLstring sql = db_SQLstring_growable();
  db_SQLstring_concat(&sql, "SELECT V__7.OBJECTID, V__7.VLM_STATE_ID FROM ");
  ASSERT_EQ(db_make_state_select_clause(db.get(), stream, &filter, &layer, "PARCELS", db->user_name,
                                        0, 0, nullptr, &sql),
            0);
  db_SQLstring_concat(&sql, " ORDER BY 1");
  // Cells 0..1 in x and y, and the window 0..20.
  int32_t window[8] = {0, 1, 0, 1, 20, 20, 0, 0};
  int32_t ids[20] = {}, states[20] = {};
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 2;
  sda.binds_requested = 8;
  int32_t status = db_sda_prepare_stmt(&sda, sql.text);
  for (int32_t i = 0; status == 0 && i < 8; ++i) {
    const std::string name = ":" + std::to_string(i + 1);
    status = db_sda_bind_by_name(&sda, name.c_str(), &window[i], sizeof(int32_t), SQLT_INT, nullptr,
                                 nullptr);
  }
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, ids, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 2, states, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 20);
  EXPECT_TRUE(status == 0 || status == 1403) << db->error.err_msg1 << "\n" << sql.text;
  Rows found;
  for (int32_t i = 0; i < sda.rows_processed && i < 20; ++i)
    found.emplace_back(ids[i], states[i]);
  // State 2 without the search has rows 1, 2 (its version of state 1), 3,
  // 4 and 6.
  EXPECT_EQ(found, (Rows{{1, 0}, {2, 1}, {6, 2}})) << sql.text;
  db_sda_free(&sda);
  std::free(sql.text);
  stream->layer = nullptr;
  stream->state_filter = nullptr;
  DB_stream_free(stream);
  std::free(stream);
  run("DROP TABLE s12");
}

// A branching tree with edits in every state, its tables written from the
// model: every kind of normal read of every state sees what the model does.
class StateReadModel : public StateRead
{
protected:
  void SetUp() override
  {
    StateRead::SetUp();
    // 0 -> 1 -> 2 -> 4 (lineage 1); 1 -> 3; 2 -> 6; 0 -> 5.
    const std::pair<int32_t, int32_t> tree[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 0}, {6, 2}};
    for (const auto &[id, parent] : tree)
      model.add_state(id, parent);
    for (int32_t row = 1; row <= 6; ++row)
      model.base_row(row);
    // (state, row) edits in order: rows updated, added and removed, some
    // of them again in the state that wrote them; row 3 updated on two
    // branches, row 2 removed in 1 and brought back in 4.
    enum Edit { kUpdate, kInsert, kRemove };
    const std::tuple<int32_t, Edit, int32_t> edits[] = {
        {1, kUpdate, 1},  {1, kInsert, 10}, {1, kRemove, 2},  {2, kUpdate, 1},  {2, kInsert, 11},
        {2, kRemove, 10}, {3, kUpdate, 3},  {3, kInsert, 12}, {3, kUpdate, 12}, {3, kRemove, 4},
        {4, kRemove, 11}, {4, kInsert, 13}, {4, kRemove, 13}, {4, kUpdate, 5},  {5, kUpdate, 2},
        {5, kRemove, 5},  {6, kUpdate, 6},  {6, kInsert, 14}, {6, kUpdate, 1},  {2, kUpdate, 3},
        {4, kInsert, 2}};
    for (const auto &[state, edit, row] : edits) {
      if (edit == kUpdate)
        model.update(state, row);
      else if (edit == kInsert)
        model.insert(state, row);
      else
        model.remove(state, row);
    }
    write_state_model(db.get(), model, "parcels", 7);
  }
  void TearDown() override
  {
    StateRead::TearDown();
    make_state_tree();
  }
  StateTreeModel model;
};

TEST_F(StateReadModel, EveryNormalReadOfEveryStateMatchesTheModel)
{
  for (StateFilterKind kind :
       {STATE_FILTER_NORMAL, STATE_FILTER_NORMAL_SL_JOIN, STATE_FILTER_NORMAL_FILTER_INSERT,
        STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN}) {
    for (const auto &[state, unused] : model.states()) {
      read_state(kind, state);
      Rows expected;
      for (const auto &[row, writer] : model.visible(state))
        expected.emplace_back(row, writer);
      EXPECT_EQ(rows(), expected) << "kind " << kind << " state " << state;
    }
  }
  // The tree has lineages of its own beside the first.
  EXPECT_EQ(model.lineage_name(3), 3);
  EXPECT_EQ(model.lineage_name(4), 1);
  EXPECT_EQ(model.lineage_name(6), 6);
}

// A stream whose cached description selects NAME, the pseudo-column AREA
// and OBJECTID reads, in every state, the rows the model gives: the view
// leaves NAME and AREA out (the outer select does not ask for them from
// the view, the entry does not read NAME) and adds the state id the
// entry selects.
TEST_F(StateReadModel, AViewFollowingTheSelectDescriptionMatchesTheModel)
{
  char area[] = "AREA";
  char *with_area[] = {object_id, area, state_column};
  table.columns = with_area;
  table.column_count = 3;
  for (StateFilterKind kind :
       {STATE_FILTER_NORMAL, STATE_FILTER_NORMAL_SL_JOIN, STATE_FILTER_NORMAL_FILTER_INSERT,
        STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN}) {
    for (const auto &[state, unused] : model.states()) {
      SelectDescription description;
      description.columns.resize(3);
      std::strcpy(description.columns[0].column_name, "NAME");
      std::strcpy(description.columns[1].column_name, "AREA");
      description.columns[1].row_id_type = 3;
      std::strcpy(description.columns[2].column_name, "OBJECTID");
      description.described_count = 3;
      description.fetch_sizes.resize(3);
      description.fetch_types.resize(3);
      read_state(kind, state);
      Rows expected;
      for (const auto &[row, writer] : model.visible(state))
        expected.emplace_back(row, writer);
      EXPECT_EQ(rows(true, &description), expected) << "kind " << kind << " state " << state;
      EXPECT_EQ(description.hidden_count, 1);
      EXPECT_TRUE(description.flags & DB_DESC_STATE_ID);
    }
  }
}

// The registration look-up of a worker whose tables are no layers.
int32_t registered_plain_table(void *, const char *, VL_REGINFO *registration)
{
  *registration = VL_REGINFO{};
  return 0;
}

// A state record with its lineage, as the worker reads it.
struct ModelState {
  ModelState(const StateTreeModel &model, int32_t id)
  {
    std::vector<int32_t> ancestors = model.lineage(id);
    ancestors.pop_back();
    record.id = id;
    record.lineage_name = model.lineage_name(id);
    record.lineage_length = static_cast<int32_t>(ancestors.size());
    EXPECT_EQ(db_make_lineage_buffer(ancestors.data(), record.lineage_length, &record.lineage), 0);
  }
  ~ModelState()
  {
    std::free(record.lineage);
  }
  VL_STATEINFO record{};
};

TEST_F(StateReadModel, EveryDifferenceOfEveryPairOfStatesMatchesTheModel)
{
  db->init.registration_find_by_name = registered_plain_table;
  db_reset_SQLstring_texts(db.get());
  size_t compared = 0;
  std::set<int32_t> kinds_with_rows;
  for (const auto &[s, unused_s] : model.states()) {
    for (const auto &[t, unused_t] : model.states()) {
      if (s == t)
        continue;
      ModelState source(model, s), other(model, t);
      std::free(filter.lineage_list);
      filter = StateFilter{};
      filter.state_id = s;
      filter.diff_state_id = t;
      one_table_filter("PARCELS", 7, columns, 2, &table, &filter);
      // The lists and the connection's conditions, made as the worker makes them.
      ASSERT_EQ(DB_state_lineage_string(db.get(), &source.record, nullptr, 0, &filter.lineage_list,
                                        0, 0, DB_STATE_SLOT_SOURCE_LINEAGE),
                0);
      ASSERT_EQ(DB_state_lineage_string(db.get(), &other.record, nullptr, 0,
                                        &filter.diff_lineage_list, 0, 0,
                                        DB_STATE_SLOT_DIFF_LINEAGE),
                0);
      ASSERT_EQ(DB_state_sublineage_string(db.get(), &source.record, &other.record, nullptr, 0, 0,
                                           &filter.sublineage_list, 0, 0),
                0);
      ASSERT_EQ(DB_state_sublineage_string(db.get(), &other.record, &source.record, nullptr, 0, 0,
                                           &filter.diff_sublineage_list, 0, 1),
                0);
      ASSERT_EQ(DB_state_past_sublineage_string(db.get(), &source.record, &other.record, nullptr, 0,
                                                0, &filter.common_lineage_list),
                0);
      const bool ss = filter.sublineage_list, st = filter.diff_sublineage_list,
                 ps = filter.common_lineage_list;
      const DifferenceModel expected(model, s, t, ss, st);
      for (int32_t kind = 6; kind <= 15; ++kind) {
        // The worker reads a kind without the lists it needs as kind 16.
        if ((!ss && kind >= 8) || (!st && (kind == 6 || kind == 7 || kind == 9 || kind == 10)) ||
            (!ps && kind == 14)) {
          continue;
        }
        filter.kind = static_cast<StateFilterKind>(kind);
        Rows got = rows(false);
        std::sort(got.begin(), got.end());
        const Rows want = expected.rows(filter.kind);
        EXPECT_EQ(got, want) << "kind " << kind << " of " << s << " against " << t;
        if (!want.empty())
          kinds_with_rows.insert(kind);
        ++compared;
      }
      for (char *text : {filter.diff_lineage_list, filter.sublineage_list,
                         filter.diff_sublineage_list, filter.common_lineage_list})
        std::free(text);
      filter.diff_lineage_list = filter.sublineage_list = filter.diff_sublineage_list =
          filter.common_lineage_list = nullptr;
    }
  }
  EXPECT_GT(compared, 200u);
  for (int32_t kind = 6; kind <= 15; ++kind)
    EXPECT_TRUE(kinds_with_rows.count(kind)) << "kind " << kind << " finds rows in the tree";
  filter.kind = STATE_FILTER_DIFF_RETURNS_NO_ROWS;
  EXPECT_EQ(rows(false), Rows{});
}

} // namespace
} // namespace vlmdb::test
