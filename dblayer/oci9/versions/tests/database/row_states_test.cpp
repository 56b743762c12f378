// The state whose version of a row a lineage sees, and the removal of a
// state's own version, on hand-made versioned tables over the state tree
// 0 -> 1 -> 2 (lineage 1) beside 0 -> 3 (lineage 3).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/superuser_link.h"
#include "testing/state_tree_model.h"
#include "testing/versioned_tables.h"
#include "versions/row_states.h"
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

// The worker's single-row deletes and replacements under the open state 2,
// scripted through the row-state calls, leave every state seeing what the
// model's edits give.
TEST_F(RowStates, ScriptedDeletesAndReplacementsMatchTheModel)
{
  StateTreeModel model;
  for (const auto &[id, parent] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}})
    model.add_state(id, parent);
  for (int32_t row : {10, 11, 12})
    model.base_row(row);
  model.update(2, 11);
  model.insert(1, 13);
  model.remove(1, 12);
  // "row@writer" of what a state sees, in the tables and in the model
  // ("none" for nothing).
  auto seen = [&](int32_t state) {
    std::string lineage;
    for (int32_t id : model.lineage(state))
      lineage += (lineage.empty() ? "" : ",") + std::to_string(id);
    return scalar(db.get(),
                  "SELECT coalesce(string_agg(objectid || '@' || writer, ' ' ORDER BY objectid), "
                  "'none') FROM ("
                  "SELECT b.objectid, 0 writer FROM parcels b WHERE NOT EXISTS (SELECT 1 FROM d7 "
                  "d WHERE d.vlm_state_id = 0 AND d.vlm_deletes_row_id = b.objectid AND "
                  "d.deleted_at IN (" +
                      lineage +
                      ")) UNION ALL SELECT a.objectid, a.vlm_state_id FROM a7 a WHERE "
                      "a.vlm_state_id IN (" +
                      lineage +
                      ") AND NOT EXISTS (SELECT 1 FROM d7 d WHERE d.vlm_state_id = a.vlm_state_id "
                      "AND d.vlm_deletes_row_id = a.objectid AND d.deleted_at IN (" +
                      lineage + "))) v");
  };
  auto expected = [&](int32_t state) {
    std::string text;
    for (const auto &[row, writer] : model.visible(state))
      text += (text.empty() ? "" : " ") + std::to_string(row) + "@" + std::to_string(writer);
    return text.empty() ? "none" : text;
  };
  for (int32_t state : {0, 1, 2, 3})
    ASSERT_EQ(seen(state), expected(state)) << "the fixture, state " << state;

  see_from(2, 1);
  auto edit = [&](int32_t row, bool replace) {
    int32_t found = -1;
    ASSERT_EQ(row_state(parcels, row, &found), 0) << row;
    const std::string id = std::to_string(row);
    if (found == 2 && replace) {
      ASSERT_EQ(db_execute_ddlsql(
                    db.get(),
                    ("UPDATE a7 SET name = 'new' WHERE objectid = " + id + " AND vlm_state_id = 2")
                        .c_str(),
                    1, DB_EXEC_COMMIT),
                0);
    } else if (found == 2) {
      ASSERT_EQ(DB_registered_table_delete_adds_row(db.get(), nullptr, &parcels, 0, row, 2, -1,
                                                    nullptr, 0),
                0)
          << db->error.err_msg1;
    } else {
      ASSERT_EQ(DB_registered_table_insert_delete_row(db.get(), &parcels, row, found, 2), 0)
          << db->error.err_msg1;
      if (replace) {
        ASSERT_EQ(db_execute_ddlsql(db.get(),
                                    ("INSERT INTO a7 VALUES (" + id + ", 'new', 2)").c_str(), 1,
                                    DB_EXEC_COMMIT),
                  0);
      }
    }
    if (replace)
      model.update(2, row);
    else
      model.remove(2, row);
  };
  // State 1's 13 replaced, then its replacement replaced in place and
  // deleted; base row 10 deleted; state 2's own 11 deleted.
  for (const auto &[row, replace] : {std::pair{13, true}, std::pair{13, true}, std::pair{10, false},
                                     std::pair{11, false}, std::pair{13, false}}) {
    edit(row, replace);
    ASSERT_FALSE(HasFatalFailure());
    for (int32_t state : {0, 1, 2, 3})
      EXPECT_EQ(seen(state), expected(state)) << "state " << state << " after row " << row;
  }
  EXPECT_EQ(seen(2), "none");
  EXPECT_EQ(seen(1), "10@0 11@0 13@1");
}

TEST_F(RowStates, UnsafeNamesAreRefused)
{
  see_from(2, 1);
  int32_t state_id = -1;
  VL_REGINFO unsafe = parcels;
  std::strcpy(unsafe.rowid_column, "objectid = 1 OR 1");
  EXPECT_EQ(row_state(unsafe, 10, &state_id), -66);
  EXPECT_EQ(
      DB_registered_table_delete_adds_row(db.get(), nullptr, &unsafe, 0, 11, 2, -1, nullptr, 0),
      -66);
}

// NOTES (registration 9) with its XML column DOC (XML column 900): base 10
// and 11 hold documents 100 and 101, state 2's version of 11 document 102,
// state 2's own 10 the base row's 100, state 1's 13 none.
class RowDocuments : public RowStates
{
protected:
  void SetUp() override
  {
    RowStates::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    make_versioned_tables(db.get(), "notes", 9, "objectid INTEGER, doc INTEGER");
    ASSERT_FALSE(HasFatalFailure());
    const std::string owner = test_user();
    for (const std::string &sql :
         {std::string("CREATE TABLE IF NOT EXISTS vlm.table_registry (registration_id INTEGER "
                      "NOT NULL, table_name VARCHAR(160) NOT NULL, owner VARCHAR(32) NOT NULL, "
                      "object_flags INTEGER NOT NULL, registration_date INTEGER NOT NULL)"),
          std::string("CREATE TABLE IF NOT EXISTS vlm.vlm_xml_columns (column_id INTEGER NOT "
                      "NULL, registration_id INTEGER NOT NULL, column_name VARCHAR (32) NOT "
                      "NULL, index_id INTEGER NULL, minimum_id INTEGER NULL, config_keyword "
                      "VARCHAR (32) NULL, xflags INTEGER DEFAULT 0)"),
          std::string("GRANT SELECT ON vlm.table_registry, vlm.vlm_xml_columns TO PUBLIC"),
          std::string("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 900"),
          std::string("DELETE FROM vlm.table_registry WHERE registration_id = 9"),
          "INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
          "registration_date) VALUES (9, 'NOTES', '" +
              owner + "', 0, 0)",
          std::string("INSERT INTO vlm.vlm_xml_columns (column_id, registration_id, column_name) "
                      "VALUES (900, 9, 'DOC')")}) {
      ASSERT_EQ(superuser_in("", sql).rfind("error:", 0), std::string::npos) << sql;
    }
    db_execute_ddlsql(db.get(), "DROP TABLE vlm_xml_doc900", 0, DB_EXEC_RESET);
    for (const char *sql :
         {"CREATE TABLE vlm_xml_doc900 (vlm_xml_id INTEGER, xml_doc BLOB)",
          "INSERT INTO vlm_xml_doc900 VALUES (100, NULL), (101, NULL), (102, NULL)",
          "INSERT INTO notes VALUES (10, 100), (11, 101)",
          "INSERT INTO a9 VALUES (11, 102, 2), (10, 100, 2), (13, NULL, 1)",
          "INSERT INTO d9 VALUES (0, 11, 2), (0, 10, 2)"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
    notes.flags |= VL_REG_XML;
    registration = notes;
    db->init.registration_find_by_name = [](void *, const char *table, VL_REGINFO *found) {
      if (!std::strstr(table, "NOTES"))
        return -220;
      *found = registration;
      return 0;
    };
  }
  // "state:document" of the row's visible version.
  std::string version(int32_t row_id)
  {
    int32_t state_id = -1, shape_id = 0, raster_id = 0;
    int32_t *ids = nullptr;
    const int32_t status =
        DB_registered_table_get_row_state(db.get(), nullptr, &notes, 0, &lineage1, &lineage2,
                                          row_id, &state_id, &shape_id, &ids, &raster_id);
    const std::string text = status != 0 ? std::to_string(status)
                             : ids       ? std::to_string(state_id) + ":" + std::to_string(ids[0])
                                         : "no ids";
    std::free(ids);
    return text;
  }
  std::string documents()
  {
    return ordered_rows(db.get(), "vlm_xml_doc900", "vlm_xml_id || ''");
  }

  static inline VL_REGINFO registration{};
  VL_REGINFO notes = versioned_registration(9, "NOTES");
};

TEST_F(RowDocuments, TheVisibleVersionBringsItsDocumentsAndTakesThoseNoRowHolds)
{
  see_from(2, 1);
  EXPECT_EQ(version(10), "2:100");
  EXPECT_EQ(version(11), "2:102");
  EXPECT_EQ(version(13), "1:-1");
  see_from(3, 3);
  EXPECT_EQ(version(11), "0:101");
  // State 2's own versions go: 102 with its row, 100 stays with the base.
  for (const auto &[row_id, document] : {std::pair{11, 102}, std::pair{10, 100}}) {
    ASSERT_EQ(DB_registered_table_delete_adds_row(db.get(), nullptr, &notes, 0, row_id, 2, -1,
                                                  &document, 0),
              0)
        << db->error.err_msg1;
  }
  EXPECT_EQ(documents(), "100 101");
  EXPECT_EQ(ordered_rows(db.get(), "a9", "objectid || '@' || vlm_state_id"), "13@1");
}

} // namespace
} // namespace vlmdb::test
