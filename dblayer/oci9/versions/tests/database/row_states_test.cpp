// The state whose version of a row a lineage sees, and the removal of a
// state's own version, on hand-made versioned tables over the state tree
// 0 -> 1 -> 2 (lineage 1) beside 0 -> 3 (lineage 3).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "versions/row_states.h"
#include "versions/state_select/tests/database/versioned_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class RowStates : public ::testing::Test
{
protected:
  void SetUp() override
  {
    make_state_tree();
    ASSERT_FALSE(HasFatalFailure());
    db.open_test_user();
    for (const auto &[table, id] : {std::pair{"parcels", 7}, std::pair{"roads", 8}}) {
      make_versioned_tables(db.get(), table, id, "objectid INTEGER, name VARCHAR2(20)");
      ASSERT_FALSE(HasFatalFailure());
    }
    // 10 untouched; 11 replaced in 2; 12 deleted in 1; 13 added in 1.
    for (const char *sql :
         {"INSERT INTO parcels VALUES (10, 'a'), (11, 'b'), (12, 'c')",
          "INSERT INTO a7 VALUES (11, 'b2', 2), (13, 'd', 1)",
          "INSERT INTO d7 VALUES (0, 11, 2), (0, 12, 1)", "INSERT INTO roads VALUES (11, 'r')",
          "INSERT INTO d8 VALUES (0, 11, 3)", "INSERT INTO a8 VALUES (11, 'r3', 3)"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void TearDown() override
  {
    for (StateSubquery *s : {&lineage1, &lineage2})
      std::free(s->text);
  }
  // The lineage subqueries of a state, suffixes 1 and 2.
  void see_from(int32_t state_id, int32_t lineage_name)
  {
    VL_STATEINFO state{};
    state.id = state_id;
    state.lineage_name = lineage_name;
    for (auto [s, suffix] : {std::pair{&lineage1, '1'}, std::pair{&lineage2, '2'}}) {
      std::free(s->text);
      *s = StateSubquery{};
      s->bind_suffix = suffix;
      ASSERT_EQ(DB_state_lineage_subquery(db.get(), &state, s), 0);
    }
  }
  int32_t row_state(const VL_REGINFO &registration, int32_t row_id, int32_t *state_id)
  {
    int32_t shape_id = 0, raster_id = -1;
    int32_t *xml = nullptr;
    const int32_t status =
        DB_registered_table_get_row_state(db.get(), nullptr, &registration, 0, &lineage1, &lineage2,
                                          row_id, state_id, &shape_id, &xml, &raster_id);
    if (status == 0) {
      EXPECT_EQ(shape_id, -1);
      EXPECT_EQ(raster_id, 0);
    }
    EXPECT_EQ(xml, nullptr);
    return status;
  }

  Instance db;
  StateSubquery lineage1{}, lineage2{};
  const VL_REGINFO parcels = versioned_registration(7, "PARCELS");
  const VL_REGINFO roads = versioned_registration(8, "ROADS");
};

TEST_F(RowStates, EachRowAsTheStatesOfTwoLineagesSeeIt)
{
  struct Case {
    int32_t state, lineage_name, row_id, status, state_id;
  };
  for (const Case &c : {Case{2, 1, 10, 0, 0}, Case{2, 1, 11, 0, 2}, Case{2, 1, 12, -22, 0},
                        Case{2, 1, 13, 0, 1}, Case{2, 1, 14, -22, 0}, Case{1, 1, 11, 0, 0},
                        Case{3, 3, 11, 0, 0}, Case{3, 3, 12, 0, 0}, Case{3, 3, 13, -22, 0}}) {
    see_from(c.state, c.lineage_name);
    int32_t state_id = -1;
    EXPECT_EQ(row_state(parcels, c.row_id, &state_id), c.status)
        << c.row_id << " from " << c.state << ": " << db->error.err_msg1;
    if (c.status == 0)
      EXPECT_EQ(state_id, c.state_id) << c.row_id << " from " << c.state;
  }
}

TEST_F(RowStates, TheHeldBaseProbeServesOneTableAndOthersStillGetAnswers)
{
  see_from(2, 1);
  int32_t state_id = -1, shape_id = 0;
  ASSERT_EQ(
      db_cached_get_row_state_from_base(db.get(), &parcels, &lineage1, 10, &state_id, &shape_id),
      0);
  EXPECT_EQ(
      db_cached_get_row_state_from_base(db.get(), &parcels, &lineage1, 12, &state_id, &shape_id),
      -22);
  EXPECT_EQ(
      db_cached_get_row_state_from_base(db.get(), &roads, &lineage1, 11, &state_id, &shape_id),
      -1014);
  see_from(3, 3);
  EXPECT_EQ(row_state(roads, 11, &state_id), 0);
  EXPECT_EQ(state_id, 3);
  see_from(2, 1);
  EXPECT_EQ(row_state(roads, 11, &state_id), 0);
  EXPECT_EQ(state_id, 0);
}

TEST_F(RowStates, DeletingOrReplacingARowUnderAState)
{
  // The edit state 2 removes its own version of 11 and deletes base row 10.
  see_from(2, 1);
  int32_t state_id = -1;
  ASSERT_EQ(row_state(parcels, 11, &state_id), 0);
  ASSERT_EQ(state_id, 2);
  ASSERT_EQ(
      DB_registered_table_delete_adds_row(db.get(), nullptr, &parcels, 0, 11, 2, -1, nullptr, 0), 0)
      << db->error.err_msg1;
  ASSERT_EQ(row_state(parcels, 10, &state_id), 0);
  ASSERT_EQ(DB_registered_table_insert_delete_row(db.get(), &parcels, 10, state_id, 2), 0);
  EXPECT_EQ(row_state(parcels, 10, &state_id), -22);
  EXPECT_EQ(row_state(parcels, 11, &state_id), -22);
  EXPECT_EQ(ordered_rows(db.get(), "a7", "objectid || '@' || vlm_state_id"), "13@1");
  // The sibling lineage still sees both base rows.
  see_from(3, 3);
  EXPECT_EQ(row_state(parcels, 10, &state_id), 0);
  EXPECT_EQ(row_state(parcels, 11, &state_id), 0);
}

TEST_F(RowStates, UnsafeNamesAndXmlTablesAreRefused)
{
  see_from(2, 1);
  int32_t state_id = -1;
  VL_REGINFO unsafe = parcels;
  std::strcpy(unsafe.rowid_column, "objectid = 1 OR 1");
  EXPECT_EQ(row_state(unsafe, 10, &state_id), -66);
  EXPECT_EQ(
      DB_registered_table_delete_adds_row(db.get(), nullptr, &unsafe, 0, 11, 2, -1, nullptr, 0),
      -66);
  VL_REGINFO xml = parcels;
  xml.flags |= VL_REG_XML;
  EXPECT_EQ(row_state(xml, 10, &state_id), -83);
}

} // namespace
} // namespace vlmdb::test
