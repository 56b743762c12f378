// Folding states into the base table and trimming chains of states, on
// trees written from a model: what every surviving state sees stays as it
// was, and the rows of the states that went are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/state_tree_model.h"
#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "versions/state_scans/lineage_source.h"
#include "vlm_dbversions.h"

namespace vlmdb::test::state_compress_test
{
namespace
{

// A state record with its lineage from the model.
struct HighState {
  HighState(const StateTreeModel &model, int32_t id)
  {
    std::vector<int32_t> ancestors = model.lineage(id);
    ancestors.pop_back();
    record.id = id;
    record.lineage_name = model.lineage_name(id);
    record.lineage_length = static_cast<int32_t>(ancestors.size());
    EXPECT_EQ(db_make_lineage_buffer(ancestors.data(), record.lineage_length, &record.lineage), 0);
  }
  ~HighState()
  {
    std::free(record.lineage);
  }
  VL_STATEINFO record{};
};

enum Edit { kUpdate, kInsert, kRemove };
using Edits = std::vector<std::tuple<int32_t, Edit, int32_t>>;

std::string list(const std::vector<int32_t> &ids)
{
  std::string text;
  for (int32_t id : ids)
    text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

StateSubquery subquery(char suffix)
{
  StateSubquery s{};
  s.bind_suffix = suffix;
  return s;
}

class StateCompress : public StateRows
{
protected:
  void TearDown() override
  {
    StateRows::TearDown();
    make_state_tree();
  }
  // The tree (state, parent) with base rows 1 to 6 and the edits.
  void write(std::initializer_list<std::pair<int32_t, int32_t>> tree, const Edits &edits)
  {
    for (const auto &[id, parent] : tree)
      model.add_state(id, parent);
    for (int32_t row = 1; row <= 6; ++row)
      model.base_row(row);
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
  // What the state sees through its lineage, with the given states left out.
  std::string view_without(int32_t state, const std::vector<int32_t> &gone)
  {
    std::vector<int32_t> lineage;
    for (int32_t id : model.lineage(state))
      if (id == 0 || std::find(gone.begin(), gone.end(), id) == gone.end())
        lineage.push_back(id);
    return view(list(lineage));
  }
  // "adds rows/deletes rows" of the states in the tables of registration id.
  std::string rows_of(const std::string &states, int32_t id = 7)
  {
    const std::string n = std::to_string(id);
    return scalar(db.get(),
                  "SELECT count(*) FROM a" + n + " WHERE vlm_state_id IN (" + states + ")") +
           "/" +
           scalar(db.get(), "SELECT count(*) FROM d" + n + " WHERE deleted_at IN (" + states +
                                ") OR vlm_state_id IN (" + states + ")");
  }

  StateTreeModel model;
};

// 0 -> 1 -> 2, then 3 and 4 under 2: the stretch 0 to 2 is folded.
const Edits kFoldEdits = {{1, kUpdate, 1}, {1, kInsert, 10}, {1, kRemove, 2},  {2, kUpdate, 1},
                          {2, kUpdate, 3}, {2, kInsert, 11}, {2, kRemove, 10}, {3, kRemove, 11},
                          {3, kUpdate, 3}, {3, kInsert, 12}, {3, kUpdate, 4},  {4, kRemove, 1},
                          {4, kUpdate, 5}, {4, kInsert, 13}};

TEST_F(StateCompress, FoldingALineageIntoTheBaseKeepsWhatItsDescendantsSee)
{
  write({{1, 0}, {2, 1}, {3, 2}, {4, 2}}, kFoldEdits);
  ASSERT_FALSE(HasFatalFailure());
  const std::string high = view("0,1,2"), third = view("0,1,2,3"), fourth = view("0,1,2,4");
  ASSERT_EQ(DB_registered_table_make_state_base(db.get(), &parcels, 2, 0, "0,1,2", "0,1"), 0)
      << db.log.text();
  EXPECT_EQ(view("0"), high);
  EXPECT_EQ(view("0,3"), third);
  EXPECT_EQ(view("0,4"), fourth);
  EXPECT_EQ(rows_of("1,2"), "0/0");
  // The deletion of 11 (written in 2) by state 3 now concerns the base row.
  EXPECT_EQ(scalar(db.get(), "SELECT vlm_state_id FROM d7 WHERE vlm_deletes_row_id = 11"), "0");
}

TEST_F(StateCompress, AFailedFoldLeavesTheTablesAndNoLogFile)
{
  write({{1, 0}, {2, 1}, {3, 2}, {4, 2}}, kFoldEdits);
  ASSERT_FALSE(HasFatalFailure());
  use_layer();
  ASSERT_EQ(db.sql("CREATE TABLE f9 (fid INTEGER)"), 0);
  ASSERT_EQ(db.sql("CREATE TABLE s9 (sp_fid INTEGER)"), 0);
  ASSERT_EQ(db.sql("UPDATE a7 SET shape = objectid + 100"), 0);
  // The last statement, which relabels the deletion of 11 by state 3, fails.
  ASSERT_EQ(db.sql("ALTER TABLE d7 ADD CHECK (NOT (vlm_state_id = 0 AND vlm_deletes_row_id = 11 "
                   "AND deleted_at = 3))"),
            0);
  const std::string base = ordered_rows(db.get(), "parcels", "objectid || name");
  const std::string before = adds() + deletes_rows(db.get(), "d7");
  const std::string logfiles = logfile_count();
  EXPECT_EQ(DB_registered_table_make_state_base(db.get(), &parcels, 2, 0, "0,1,2", "0,1"), -51);
  EXPECT_EQ(db->error.vlm_error, -51);
  EXPECT_NE(db.log.text().find("Error when updating rows in deletes table."), std::string::npos);
  EXPECT_EQ(ordered_rows(db.get(), "parcels", "objectid || name"), base);
  EXPECT_EQ(adds() + deletes_rows(db.get(), "d7"), before);
  EXPECT_EQ(logfile_count(), logfiles);
}

TEST_F(StateCompress, FoldedShapesThatNoRowHoldsGo)
{
  write({{1, 0}, {2, 1}, {3, 2}, {4, 2}}, kFoldEdits);
  ASSERT_FALSE(HasFatalFailure());
  use_layer();
  // The shape of a row is its row id plus 100.
  for (const char *sql :
       {"UPDATE parcels SET shape = objectid + 100", "UPDATE a7 SET shape = objectid + 100",
        "CREATE TABLE f9 (fid INTEGER)", "CREATE TABLE s9 (sp_fid INTEGER)",
        "INSERT INTO f9 SELECT g FROM generate_series(101, 113) g",
        "INSERT INTO s9 SELECT g FROM generate_series(101, 113) g"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  const std::string logfiles = logfile_count();
  ASSERT_EQ(DB_registered_table_make_state_base(db.get(), &parcels, 2, 0, "0,1,2", "0,1"), 0)
      << db.log.text();
  // 102 (the base row 2 removed in 1) and 110 (row 10, inserted in 1 and
  // removed in 2) lost their rows.
  const char *kept = "101 103 104 105 106 107 108 109 111 112 113";
  EXPECT_EQ(ordered_rows(db.get(), "f9", "fid || ''"), kept);
  EXPECT_EQ(ordered_rows(db.get(), "s9", "sp_fid || ''"), kept);
  EXPECT_EQ(logfile_count(), logfiles);
}

// 0 -> 1 -> 2 -> 3 -> 4, 5 under 3, 6 under the root: 1 and 2 collapse
// into 3.
const Edits kTrimEdits = {{1, kUpdate, 1},  {1, kInsert, 10}, {1, kRemove, 2},  {2, kUpdate, 1},
                          {2, kInsert, 11}, {2, kRemove, 10}, {2, kInsert, 12}, {3, kUpdate, 11},
                          {3, kRemove, 3},  {3, kInsert, 13}, {4, kRemove, 12}, {4, kUpdate, 1},
                          {5, kRemove, 1},  {5, kUpdate, 4},  {6, kUpdate, 1},  {6, kRemove, 5}};

TEST_F(StateCompress, TrimmingAChainIntoItsHighStateKeepsWhatEveryStateSees)
{
  for (const bool bound : {false, true}) {
    model = StateTreeModel{};
    write({{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 0}}, kTrimEdits);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> seen;
    for (int32_t state : {0, 3, 4, 5, 6})
      seen.push_back(view(list(model.lineage(state))));
    const HighState high(model, 3);
    StateSubquery segment = subquery('1'), segment2 = subquery('2'), states = subquery('3'),
                  states2 = subquery('4');
    ASSERT_EQ(DB_state_partial_lineage_subquery(db.get(), &high.record, 1, &segment), 0);
    ASSERT_EQ(DB_state_partial_lineage_subquery(db.get(), &high.record, 1, &segment2), 0);
    if (bound) {
      const int32_t trimmed[] = {1, 2};
      ASSERT_EQ(DB_state_list_subquery(db.get(), trimmed, 2, high.record.lineage_name, &states), 0);
      ASSERT_EQ(DB_state_list_subquery(db.get(), trimmed, 2, high.record.lineage_name, &states2),
                0);
    }
    EXPECT_EQ(DB_registered_table_trim_states(db.get(), &parcels, 3, 1, nullptr, "1,2", &segment,
                                              &segment2, &states, &states2),
              0)
        << db.log.text();
    for (StateSubquery *s : {&segment, &segment2, &states, &states2})
      std::free(s->text);
    size_t k = 0;
    for (int32_t state : {0, 3, 4, 5, 6})
      EXPECT_EQ(view_without(state, {1, 2}), seen[k++]) << state << (bound ? " bound" : "");
    EXPECT_EQ(rows_of("1,2"), "0/0") << bound;
  }
}

TEST_F(StateCompress, AFailedTrimLeavesTheTables)
{
  write({{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 0}}, kTrimEdits);
  ASSERT_FALSE(HasFatalFailure());
  // The deletion of 1 (written in 2) by state 5 would follow its version to 3.
  ASSERT_EQ(db.sql("ALTER TABLE d7 ADD CHECK (NOT (vlm_state_id = 3 AND deleted_at = 5))"), 0);
  const std::string before = adds() + deletes_rows(db.get(), "d7");
  const HighState high(model, 3);
  StateSubquery segment = subquery('1'), segment2 = subquery('2'), states = subquery('3'),
                states2 = subquery('4');
  ASSERT_EQ(DB_state_partial_lineage_subquery(db.get(), &high.record, 1, &segment), 0);
  ASSERT_EQ(DB_state_partial_lineage_subquery(db.get(), &high.record, 1, &segment2), 0);
  EXPECT_EQ(DB_registered_table_trim_states(db.get(), &parcels, 3, 1, nullptr, "1,2", &segment,
                                            &segment2, &states, &states2),
            -51);
  std::free(segment.text);
  std::free(segment2.text);
  EXPECT_NE(db.log.text().find("Error when updating kept rows in deletes table."),
            std::string::npos);
  EXPECT_EQ(adds() + deletes_rows(db.get(), "d7"), before);
}

TEST_F(StateCompress, FoldingKeepsTheDocumentsRowsStillHold)
{
  ASSERT_NO_FATAL_FAILURE(use_xml_column());
  ASSERT_EQ(DB_registered_table_make_state_base(db.get(), &parcels, 2, 0, "0,1,2", "1,2"), 0)
      << db.log.text();
  EXPECT_EQ(documents(), held_documents());
}

// A LONG RAW column, null or not, whose values the fold copies row by row.
TEST_F(StateCompress, LongRawValuesSurviveTheFold)
{
  const VL_REGINFO pictures = versioned_registration(8, "PICS");
  for (const char *nulls : {"", " NOT NULL"}) {
    make_versioned_tables(db.get(), "pics", 8,
                          std::string("objectid INTEGER, name VARCHAR2(20), picture LONG RAW") +
                              nulls);
    ASSERT_FALSE(HasFatalFailure());
    // Row 1 replaced in state 1 by a value of 1.6 MB, row 2 added with a
    // small one, row 3 (where nulls are allowed) with none.
    for (const std::string &sql :
         {std::string("INSERT INTO pics VALUES (1, 'one', HEXTORAW('0102'))"),
          std::string("INSERT INTO a8 VALUES (1, 'one', decode(repeat('0123456789abcdef', "
                      "200000), 'hex'), 1), (2, 'two', HEXTORAW('ff'), 1)"),
          std::string(*nulls ? "SELECT 1 FROM dual"
                             : "INSERT INTO a8 VALUES (3, 'three', NULL, 1)"),
          std::string("INSERT INTO d8 VALUES (0, 1, 1)")}) {
      ASSERT_EQ(db.sql(sql), 0) << sql;
    }
    const std::string big = scalar(db.get(), "SELECT md5(picture) FROM a8 WHERE objectid = 1");
    ASSERT_EQ(DB_registered_table_make_state_base(db.get(), &pictures, 1, 0, "0,1", "0"), 0)
        << db.log.text();
    EXPECT_EQ(ordered_rows(db.get(), "pics", "objectid || ':' || coalesce(length(picture), -1)"),
              *nulls ? "1:1600000 2:1" : "1:1600000 2:1 3:-1");
    EXPECT_EQ(scalar(db.get(), "SELECT md5(picture) FROM pics WHERE objectid = 1"), big);
    EXPECT_EQ(rows_of("1", 8), "0/0");
  }
}

} // namespace
} // namespace vlmdb::test::state_compress_test
