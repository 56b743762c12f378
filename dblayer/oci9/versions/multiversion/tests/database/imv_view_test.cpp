// The view of a multiversioned table and its INSTEAD OF triggers: their
// texts, and edits through them in the login's open state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testing/state_tree_model.h"
#include "versions/multiversion/imv_text.h"
#include "versions/multiversion/tests/database/multiversion_fixture.h"

namespace vlmdb::test
{
namespace
{

class ImvView : public MultiversionFixture
{
protected:
  // CITIES with the rows 1 Bern and 2 Basel, its adds and deletes tables
  // and its row-id sequence, registered.
  void make_cities(const std::string &columns = "objectid INTEGER NOT NULL, name VARCHAR2(30)")
  {
    make_versioned_tables(db.get(), "cities", kRegistration, columns);
    ASSERT_FALSE(HasFatalFailure());
    register_cities();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db.sql("CREATE SEQUENCE r7 START WITH 100"), 0);
    if (columns.find("name") != std::string::npos)
      ASSERT_EQ(db.sql("INSERT INTO cities VALUES (1, 'Bern'), (2, 'Basel')"), 0);
  }
  std::string visible()
  {
    return ordered_rows(db.get(), "cities_mv", "objectid || ':' || name");
  }
};

TEST_F(ImvView, EditsThroughTheViewBecomeAddsAndDeletesRows)
{
  make_cities();
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  ASSERT_EQ(set_current_state(state), 0) << db->error.err_msg2;
  EXPECT_EQ(visible(), "1:Bern 2:Basel");
  for (const char *sql :
       {"INSERT INTO cities_mv (name) VALUES ('Thun')",
        "UPDATE cities_mv SET name = 'Berne' WHERE objectid = 1",
        "DELETE FROM cities_mv WHERE objectid = 2", "INSERT INTO cities_mv (name) VALUES ('Biel')",
        "UPDATE cities_mv SET name = 'Thoune' WHERE name = 'Thun'",
        "DELETE FROM cities_mv WHERE name = 'Biel'"}) {
    ASSERT_EQ(edit(sql), 0) << sql << "\n" << db->error.err_msg2;
  }
  EXPECT_EQ(adds_rows(), "100:Thoune@S 1:Berne@S");
  EXPECT_EQ(deletes(), "1:0@S 2:0@S");
  EXPECT_EQ(visible(), "100:Thoune 1:Berne");
  EXPECT_EQ(
      scalar(db.get(), "SELECT count(*) FROM vlm.mvtables_modified WHERE registration_id = 7"),
      "1");
  // The base state sees the business table alone and may not be edited.
  ASSERT_EQ(set_current_state(0), 0);
  EXPECT_EQ(visible(), "1:Bern 2:Basel");
  EXPECT_EQ(edit("INSERT INTO cities_mv (name) VALUES ('Chur')"), -396);
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
}

// Each current state sees the versions of its own lineage only: deletes
// made outside it or in a later state of the same lineage name do not
// count, a row removed and written again shows its new version, a row
// deleted twice shows once or not at all.
TEST_F(ImvView, EachStateSeesTheVersionsOfItsLineage)
{
  make_cities();
  ASSERT_EQ(db.sql("DELETE FROM cities"), 0);
  // p under the base, c under p, x beside c (a lineage of its own), g under
  // c (c's lineage name, a later id).
  StateTreeModel model;
  std::map<char, int32_t> id;
  for (const auto &[name, parent] : {std::pair{'p', '0'}, {'c', 'p'}, {'x', 'p'}, {'g', 'c'}}) {
    const std::vector<int32_t> path = model.lineage(parent == '0' ? 0 : id.at(parent));
    VL_STATEINFO record{};
    record.closing_time = 1;
    record.lineage_length = static_cast<int32_t>(path.size());
    ASSERT_EQ(db_make_lineage_buffer(path.data(), record.lineage_length, &record.lineage), 0);
    int32_t lineage_name = 0;
    time_t created = 0;
    const int32_t status =
        DB_sp_states_def_insert(db.get(), &record, &id[name], &lineage_name, &created);
    std::free(record.lineage);
    ASSERT_EQ(status, 0) << db->error.err_msg2;
    model.add_state(id[name], path.back());
  }
  for (int32_t row = 1; row <= 7; ++row)
    model.base_row(row);
  enum Edit { kInsert, kUpdate, kRemove };
  const struct {
    char state;
    Edit edit;
    int32_t row;
  } edits[] = {{'x', kRemove, 1},  {'p', kRemove, 2},  {'p', kUpdate, 3},  {'g', kRemove, 4},
               {'c', kUpdate, 5},  {'c', kUpdate, 5},  {'x', kRemove, 6},  {'p', kRemove, 6},
               {'x', kRemove, 7},  {'g', kRemove, 7},  {'p', kInsert, 10}, {'c', kRemove, 10},
               {'p', kInsert, 11}, {'x', kRemove, 11}, {'x', kInsert, 12}, {'g', kInsert, 13},
               {'p', kInsert, 14}, {'c', kUpdate, 14}, {'c', kRemove, 3}};
  for (const auto &e : edits) {
    const int32_t state = id.at(e.state);
    if (e.edit == kInsert)
      model.insert(state, e.row);
    else if (e.edit == kUpdate)
      model.update(state, e.row);
    else
      model.remove(state, e.row);
  }
  for (int32_t row : model.base_rows())
    ASSERT_EQ(db.sql("INSERT INTO cities VALUES (" + std::to_string(row) + ", 'base')"), 0);
  for (const auto &[row, state] : model.adds_rows()) {
    ASSERT_EQ(db.sql("INSERT INTO a7 (objectid, name, vlm_state_id) VALUES (" +
                     std::to_string(row) + ", 'added', " + std::to_string(state) + ")"),
              0);
  }
  for (const auto &d : model.deletes_rows()) {
    ASSERT_EQ(db.sql("INSERT INTO d7 (deleted_at, vlm_deletes_row_id, vlm_state_id) VALUES (" +
                     std::to_string(d.deleted_at) + ", " + std::to_string(d.version.first) +
                     ", " + std::to_string(d.version.second) + ")"),
              0);
  }
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  for (const char name : {'0', 'p', 'c', 'x', 'g'}) {
    const int32_t state = name == '0' ? 0 : id.at(name);
    std::string expected;
    for (const auto &[row, writer] : model.visible(state)) {
      expected += (expected.empty() ? "" : " ") + std::to_string(row) +
                  (writer == 0 ? "b" : "a") + std::to_string(writer);
    }
    ASSERT_EQ(set_current_state(state), 0) << db->error.err_msg2;
    // "<row id><b for base, a for added><state>"
    EXPECT_EQ(scalar(db.get(), "SELECT string_agg(objectid || substr(name, 1, 1) || "
                               "vlm_state_id, ' ' ORDER BY objectid, vlm_state_id) FROM cities_mv"),
              expected)
        << "state " << name;
  }
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
}

TEST_F(ImvView, ARowLockedByAnotherUserRefusesItsEdits)
{
  cities.flags |= VL_REG_ROW_LOCKS;
  make_cities();
  ASSERT_EQ(db.sql("CREATE TABLE l7 (row_id INTEGER, user_name VARCHAR2(32))"), 0);
  ASSERT_EQ(db.sql("INSERT INTO l7 VALUES (2, 'SOMEONE_ELSE'), (1, USER)"), 0);
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  ASSERT_EQ(set_current_state(state), 0);
  EXPECT_EQ(edit("UPDATE cities_mv SET name = 'x' WHERE objectid = 2"), -49);
  EXPECT_EQ(edit("DELETE FROM cities_mv WHERE objectid = 2"), -49);
  EXPECT_EQ(edit("UPDATE cities_mv SET name = 'Berne' WHERE objectid = 1"), 0)
      << db->error.err_msg2;
  EXPECT_EQ(adds_rows(), "1:Berne@S");
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
}

TEST_F(ImvView, ATableOfTheRowIdAloneStillTakesUpdates)
{
  make_cities("objectid INTEGER NOT NULL");
  ASSERT_EQ(db.sql("INSERT INTO cities VALUES (1)"), 0);
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  ASSERT_EQ(set_current_state(state), 0);
  ASSERT_EQ(edit("UPDATE cities_mv SET objectid = objectid WHERE objectid = 1"), 0)
      << db->error.err_msg2;
  EXPECT_EQ(named_state(ordered_rows(db.get(), "a7", "objectid || '@' || vlm_state_id")), "1@S");
  ASSERT_EQ(edit("UPDATE cities_mv SET objectid = objectid WHERE objectid = 1"), 0)
      << "a version of the current state has nothing to change";
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
}

TEST_F(ImvView, AViewGoesOnlyWithAllItsTriggers)
{
  cities.flags |= VL_REG_ROW_LOCKS; // without its lock table the delete trigger fails
  make_cities();
  EXPECT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), -51);
  EXPECT_NE(db.log.text().find("Unable to create IMV delete trigger for view CITIES_MV"),
            std::string::npos)
      << db.log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM cities_mv"), "error");
}

TEST_F(ImvView, OnlyMultiversionedTablesHaveViews)
{
  make_cities();
  VL_REGINFO plain = cities;
  plain.flags &= ~VL_REG_MULTIVERSION;
  EXPECT_EQ(DB_registered_table_create_imv_view(db.get(), &plain), -178);
  EXPECT_EQ(DB_registered_table_delete_imv_view(db.get(), &plain), -178);
  EXPECT_EQ(DB_registered_table_delete_imv_view(db.get(), &cities), -37);
  VL_REGINFO odd = cities;
  std::strcpy(odd.imv_view_name, "X; DROP TABLE cities");
  EXPECT_EQ(DB_registered_table_create_imv_view(db.get(), &odd), -66);
  EXPECT_EQ(DB_registered_table_delete_imv_view(db.get(), &odd), -66);
  ASSERT_EQ(DB_registered_table_create_imv_view(db.get(), &cities), 0) << db.log.text();
  EXPECT_EQ(DB_registered_table_delete_imv_view(db.get(), &cities), 0) << db.log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM cities_mv"), "error");
}

TEST_F(ImvView, TextsInEachOutputMode)
{
  char objectid[] = "OBJECTID", name[] = "NAME", state_id[] = "VLM_STATE_ID";
  char *columns[] = {objectid, name, state_id};
  {
    ScopedEnv pretty("VLMPRETTYSQL", "1");
    char *text = nullptr;
    ASSERT_EQ(db_make_imv_view_create_statement(db.get(), &cities, columns, 3, 0, &text), 0);
    const std::string view = text;
    std::free(text);
    EXPECT_EQ(std::count(view.begin(), view.end(), '\n'), 19);
    EXPECT_NE(view.find("\nSELECT b.OBJECTID,b.NAME,0 VLM_STATE_ID\n"), std::string::npos) << view;
  }
  char small[64];
  char *buffer = small;
  EXPECT_EQ(db_make_imv_view_create_statement(db.get(), &cities, columns, 3, sizeof small, &buffer),
            -250);
  EXPECT_EQ(
      db_make_imv_trigger_create_statement(db.get(), &cities, nullptr, columns, 3, 3, 0, &buffer),
      -66);
  char *trigger = nullptr;
  ASSERT_EQ(db_make_imv_trigger_create_statement(db.get(), &cities, nullptr, columns, 3,
                                                 IMV_TRIGGER_DELETE, 0, &trigger),
            0);
  EXPECT_EQ(std::string(trigger).find("lock"), std::string::npos) << "no row locks kept";
  std::free(trigger);
  EXPECT_EQ(db_imv_trigger_value_list(&cities, columns, 3, true),
            "vlm.version_user_ddl.next_row_id ('" + std::string(test_user()) +
                "',7),:new.NAME,current_state");
  EXPECT_EQ(db_imv_trigger_value_list(&cities, columns, 3, false),
            ":old.OBJECTID,:new.NAME,current_state");
  EXPECT_EQ(db_imv_trigger_set_list(&cities, columns, 3), "NAME = :new.NAME");
}

} // namespace
} // namespace vlmdb::test
