// Deletes, restores and copies of a versioned table's rows in states, and
// the merge, trim, removal and compress of states, through the public
// interface against the listener and its workers on the live cluster;
// what the tables hold is checked against the reference model.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "main/server_connection.h"
#include "schema/registry.h"
#include "state_tree_model.h"
#include "streams/versions/states.h"
#include "vlm_build_paths.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_dblocks.h"
#include "vlm_dbprocess.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_version_api.h"
#include "vlm_write_api.h"

namespace state_tree_test
{
namespace
{

using state_tree_model::Model;
using state_tree_model::Rows;
using stream_test::client_statement;
using stream_test::client_table;

std::string superuser(const std::string &sql)
{
  return worker_test::worker_database->superuser(sql);
}

std::string text(const Rows &rows)
{
  std::string out;
  for (const auto &[id, name] : rows)
    out += (out.empty() ? "" : ",") + std::to_string(id) + ":" + name;
  return out;
}

// A second login of the program, made on first use; its password.
const char *const kOtherUser = DB_TEST_USER "_B";
const std::string &other_password()
{
  static const std::string password = [] {
    const std::string made = "st" + std::to_string(getpid()) + "b" + std::to_string(time(nullptr));
    const std::string command =
        std::string(vlm_build::vlmoci_setup) + " --user " + kOtherUser + " >/dev/null";
    FILE *setup = popen(command.c_str(), "w");
    if (setup) {
      std::fprintf(setup, "%s\n", made.c_str());
      if (pclose(setup) == 0)
        return made;
    }
    ADD_FAILURE() << "vlmoci-setup failed for " << kOtherUser;
    return std::string();
  }();
  return password;
}

class StateTree : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (!HasFatalFailure())
      open_stream();
  }
  void TearDown() override
  {
    SocketSession::TearDown();
    // The other tests of the program count the states there are.
    for (const char *sql :
         {"UPDATE vlm.versions SET state_id = 0", "DELETE FROM vlm.mvtables_modified",
          "DELETE FROM vlm.states WHERE state_id > 0",
          "DELETE FROM vlm.state_lineages WHERE lineage_name > 0"})
      superuser(sql);
  }
  std::string error()
  {
    VL_ERROR e{};
    VL_stream_get_ext_error(stream, &e);
    return std::to_string(e.ext_error) + " " + e.err_msg1 + " " + e.err_msg2;
  }
  // A versioned table of the test login (ID, NAME) with its base rows,
  // registered as `registration` with its adds and deletes tables.
  void versioned(const std::string &table, int32_t registration, const Rows &base)
  {
    const std::string id = std::to_string(registration);
    ASSERT_EQ(client_statement(conn, "CREATE TABLE " + table + " (ID INTEGER, NAME VARCHAR2(20))"),
              0);
    ASSERT_EQ(client_statement(conn, "CREATE TABLE a" + id +
                                         " (ID INTEGER, NAME VARCHAR2(20), VLM_STATE_ID INTEGER)"),
              0);
    ASSERT_EQ(client_statement(conn, "CREATE TABLE d" + id +
                                         " (VLM_STATE_ID INTEGER, VLM_DELETES_ROW_ID INTEGER, "
                                         "DELETED_AT INTEGER)"),
              0);
    for (const auto &[row, name] : base)
      ASSERT_EQ(client_statement(conn, "INSERT INTO " + table + " VALUES (" + std::to_string(row) +
                                           ", '" + name + "')"),
                0);
    std::string upper = table;
    for (char &c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                        "object_flags, registration_date, rowid_column) VALUES (" +
                        id + ", '" + upper + "', '" DB_TEST_USER "', 9, 1000, 'ID')"),
              "");
    model.add_table(table, base);
  }
  // A child of the parent (closed first when open), open.
  int32_t child(int32_t parent)
  {
    if (parent != 0)
      EXPECT_EQ(VL_state_close(conn, parent), 0);
    VL_STATEINFO *state = nullptr;
    EXPECT_EQ(VL_stateinfo_create(&state), 0);
    EXPECT_EQ(VL_state_create(conn, state, parent, state), 0);
    int32_t id = -1;
    EXPECT_EQ(VL_stateinfo_get_id(state, &id), 0);
    VL_stateinfo_free(state);
    model.add_state(id, parent);
    return id;
  }
  void in_state(int32_t state)
  {
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(VL_stream_set_state(stream, state, 0, 0), 0);
  }
  void insert(const std::string &table, int32_t state, int32_t id, const std::string &name)
  {
    in_state(state);
    char id_column[] = "ID", name_column[] = "NAME";
    char *columns[] = {id_column, name_column};
    ASSERT_EQ(VL_stream_insert_table(stream, table.c_str(), 2, columns), 0) << error();
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_set_string(stream, 2, name.c_str()), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error();
    model.write(table, state, id, name);
  }
  void remove(const std::string &table, int32_t state, int32_t id)
  {
    in_state(state);
    ASSERT_EQ(VL_stream_delete_row(stream, table.c_str(), id), 0) << error();
    model.erase(table, state, id);
  }
  // The rows a query of the state returns.
  Rows seen(const std::string &table, int32_t state)
  {
    in_state(state);
    char id_column[] = "ID", name_column[] = "NAME";
    char *columns[] = {id_column, name_column};
    std::string name = table;
    char *tables[] = {name.data()};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    Rows rows;
    EXPECT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << error();
    EXPECT_EQ(VL_stream_execute(stream), 0) << error();
    while (VL_stream_fetch(stream) == 0) {
      int32_t id = 0;
      char value[32] = "";
      VL_stream_get_integer(stream, 1, &id);
      VL_stream_get_string(stream, 2, value);
      rows[id] = value;
    }
    return rows;
  }
  // The adds rows the state wrote.
  std::string own(int32_t registration, int32_t state)
  {
    return superuser("SELECT coalesce(string_agg(id || ':' || name, ',' ORDER BY id), '') FROM " +
                     client_table("a" + std::to_string(registration)) +
                     " WHERE vlm_state_id = " + std::to_string(state));
  }
  std::string deletes(int32_t registration)
  {
    return superuser("SELECT coalesce(string_agg(vlm_deletes_row_id || ':' || vlm_state_id || "
                     "':' || deleted_at, ',' ORDER BY vlm_deletes_row_id), '') FROM " +
                     client_table("d" + std::to_string(registration)));
  }
  // The state's rows and its own adds rows are the model's.
  void expect_model(const std::string &table, int32_t registration, int32_t state)
  {
    EXPECT_EQ(text(seen(table, state)), text(model.rows(table, state))) << "state " << state;
    if (state != 0)
      EXPECT_EQ(own(registration, state), text(model.own_rows(table, state))) << "state " << state;
  }
  // Every state's rows and own adds rows are the model's.
  void expect_every_state(const std::string &table, int32_t registration)
  {
    for (const int32_t state : model.states())
      expect_model(table, registration, state);
  }
  std::string state_ids()
  {
    return superuser("SELECT string_agg(state_id::text, ',' ORDER BY state_id) FROM vlm.states");
  }
  std::string expected_ids()
  {
    std::string out;
    for (const int32_t id : model.states())
      out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  }

  Model model;
};

// In its own state a delete removes the adds row; a row the state inherits
// gets a deletes row naming the state that wrote it; every form of the
// delete agrees with the model.
TEST_F(StateTree, DeletesInAStateRemoveOwnRowsAndHideInheritedOnes)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_deletes", 61, {{10, "base"}, {11, "base"}, {12, "base"}}));
  const int32_t first = child(0);
  insert("st_deletes", first, 1, "one");
  insert("st_deletes", first, 2, "two");
  const int32_t second = child(first);
  insert("st_deletes", second, 3, "three");
  remove("st_deletes", second, 3);
  remove("st_deletes", second, 1);
  remove("st_deletes", second, 10);
  EXPECT_EQ(own(61, second), "");
  const std::string s1 = std::to_string(first), s2 = std::to_string(second);
  EXPECT_EQ(deletes(61), "1:" + s1 + ":" + s2 + ",10:0:" + s2);

  in_state(second);
  const int32_t ids[] = {2};
  ASSERT_EQ(VL_stream_delete_by_id_list(stream, "st_deletes", ids, 1), 0) << error();
  model.erase("st_deletes", second, 2);
  ASSERT_EQ(VL_stream_delete_from_table(stream, "st_deletes", "ID = 11"), 0) << error();
  model.erase("st_deletes", second, 11);
  expect_model("st_deletes", 61, second);
  expect_model("st_deletes", 61, first);

  // A prepared delete that finds nothing answers -1002 and undoes nothing.
  in_state(second);
  ASSERT_EQ(VL_stream_delete_table(stream, "st_deletes", "ID = 999"), 0) << error();
  EXPECT_EQ(VL_stream_execute(stream), -1002);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  expect_model("st_deletes", 61, second);
  // Found, it deletes in the state.
  in_state(second);
  ASSERT_EQ(VL_stream_delete_table(stream, "st_deletes", "ID = 12"), 0) << error();
  EXPECT_EQ(VL_stream_execute(stream), 0) << error();
  model.erase("st_deletes", second, 12);
  expect_model("st_deletes", 61, second);
  // The base table is never touched.
  EXPECT_EQ(superuser("SELECT count(*) FROM " + client_table("st_deletes")), "3");
}

// Refusals of deletes, restores and copies, none of which changes a row.
TEST_F(StateTree, RefusedRowMovesChangeNothing)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_refused", 62, {{1, "base"}}));
  ASSERT_EQ(client_statement(conn, "CREATE TABLE st_plain (ID INTEGER, NAME VARCHAR2(20))"), 0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO st_plain VALUES (1, 'kept')"), 0);
  ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                      "object_flags, registration_date, rowid_column) VALUES (63, 'ST_PLAIN', "
                      "'" DB_TEST_USER "', 1, 1000, 'ID')"),
            "");
  ASSERT_EQ(client_statement(conn, "CREATE TABLE st_loose (ID INTEGER)"), 0);
  const int32_t state = child(0);
  in_state(state);
  const int32_t ids[] = {1};
  struct Case {
    const char *what;
    VL_ERROR_CODE status;
    VL_ERROR_CODE expected;
  };
  const Case cases[] = {
      {"ids of an unregistered table", VL_stream_delete_by_id_list(stream, "st_loose", ids, 1),
       -220},
      {"a second statement", VL_stream_delete_from_table(stream, "st_plain", "1=1; drop table x"),
       -66},
      {"restore on a plain table", VL_stream_restore_rows(stream, "st_plain", ids, 1), -178},
      {"copy without a difference state", VL_stream_copy_state_rows(stream, "st_refused", ids, 1),
       -187},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.status, c.expected) << c.what;
  EXPECT_EQ(superuser("SELECT count(*) FROM " + client_table("st_plain")), "1");
  expect_model("st_refused", 62, state);
}

// Restored rows look in the state as its lineage has them; copied rows
// look in the stream's state as in its difference state.
TEST_F(StateTree, RestoresAndCopiesFollowTheLineage)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_moves", 64, {{1, "base"}, {2, "base"}}));
  const int32_t edit = child(0);
  insert("st_moves", edit, 3, "new");
  remove("st_moves", edit, 1);
  in_state(edit);
  const int32_t restored[] = {1, 3};
  ASSERT_EQ(VL_stream_restore_rows(stream, "st_moves", restored, 2), 0) << error();
  model.write("st_moves", edit, 1, "base");
  model.erase("st_moves", edit, 3);
  expect_model("st_moves", 64, edit);

  const int32_t source = child(0);
  insert("st_moves", source, 5, "copied");
  ASSERT_EQ(VL_state_close(conn, source), 0);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_set_state(stream, edit, source, 1), 0) << error();
  const int32_t copied[] = {5};
  ASSERT_EQ(VL_stream_copy_state_rows(stream, "st_moves", copied, 1), 0) << error();
  model.write("st_moves", edit, 5, "copied");
  expect_model("st_moves", 64, edit);
}

// Merge, trim and removal of states, each leaving the rows of every state
// as the model has them, and their refusals.
TEST_F(StateTree, MergeTrimAndRemovalKeepTheModelsRows)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_tree", 65, {{10, "base"}}));
  const int32_t one = child(0);
  insert("st_tree", one, 1, "one");
  const int32_t two = child(one);
  insert("st_tree", two, 2, "two");
  remove("st_tree", two, 10);
  const int32_t side = child(one);
  insert("st_tree", side, 7, "side");

  // An open target: nothing is made.
  VL_STATEINFO *merged = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&merged), 0);
  EXPECT_EQ(VL_state_merge(conn, two, side, merged), -176);
  EXPECT_EQ(state_ids(), expected_ids());

  ASSERT_EQ(VL_state_close(conn, side), 0);
  // A table whose copy fails is the merge's result, and the new state goes.
  ASSERT_EQ(client_statement(conn, "ALTER TABLE d65 RENAME TO d65_away"), 0);
  EXPECT_NE(VL_state_merge(conn, side, two, merged), 0);
  EXPECT_EQ(state_ids(), expected_ids());
  ASSERT_EQ(client_statement(conn, "ALTER TABLE d65_away RENAME TO d65"), 0);
  ASSERT_EQ(VL_state_merge(conn, side, two, merged), 0);
  int32_t merged_id = -1;
  ASSERT_EQ(VL_stateinfo_get_id(merged, &merged_id), 0);
  VL_stateinfo_free(merged);
  model.merge(side, two, merged_id);
  expect_model("st_tree", 65, merged_id);
  EXPECT_EQ(text(model.rows("st_tree", merged_id)), "1:one,2:two,7:side");

  // Trim refusals, then the merged state's parent folded into it.
  EXPECT_EQ(VL_state_trim_tree(conn, two, merged_id), -190);
  ASSERT_EQ(VL_state_delete(conn, two), 0);
  model.remove_state(two);
  ASSERT_EQ(VL_state_trim_tree(conn, side, merged_id), 0);
  model.trim(side, merged_id);
  EXPECT_EQ(state_ids(), expected_ids());
  expect_model("st_tree", 65, merged_id);
  expect_model("st_tree", 65, one);

  // A state a version uses stays; a range needs two states.
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_versioninfo_set_name(version, "st_tree_kept"), 0);
  ASSERT_EQ(VL_versioninfo_set_state_id(version, merged_id), 0);
  ASSERT_EQ(VL_version_create(conn, version, 0, version), 0);
  EXPECT_EQ(VL_state_delete(conn, merged_id), -179);
  EXPECT_EQ(VL_state_delete_range(conn, one, one), -190);
  EXPECT_EQ(VL_version_delete(conn, "st_tree_kept"), 0);
  VL_versioninfo_free(version);
  EXPECT_EQ(state_ids(), expected_ids());
  EXPECT_EQ(VL_state_delete_range(conn, one, merged_id), 0);
  model.remove_state(merged_id);
  model.remove_state(one);
  EXPECT_EQ(state_ids(), expected_ids());
  EXPECT_EQ(own(65, merged_id), "");
  EXPECT_EQ(deletes(65), "");
}

// A merge's new state is recorded as modifying the tables it received:
// merged again into a sibling of its parent it carries them, and removed,
// it takes its own rows with it.
TEST_F(StateTree, AMergedStateCarriesItsTablesIntoLaterMerges)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_chain", 69, {{10, "base"}}));
  const int32_t one = child(0);
  insert("st_chain", one, 1, "one");
  const int32_t two = child(one);
  insert("st_chain", two, 2, "two");
  remove("st_chain", two, 10);
  const int32_t side = child(one);
  ASSERT_EQ(VL_state_close(conn, side), 0);
  const auto merge = [&](int32_t target, int32_t source) {
    VL_STATEINFO *merged = nullptr;
    EXPECT_EQ(VL_stateinfo_create(&merged), 0);
    EXPECT_EQ(VL_state_merge(conn, target, source, merged), 0);
    int32_t id = -1;
    EXPECT_EQ(VL_stateinfo_get_id(merged, &id), 0);
    VL_stateinfo_free(merged);
    model.merge(target, source, id);
    return id;
  };
  const int32_t first = merge(side, two);
  const int32_t sibling = child(side);
  ASSERT_EQ(VL_state_close(conn, sibling), 0);
  ASSERT_EQ(VL_state_close(conn, first), 0);
  const int32_t second = merge(sibling, first);
  EXPECT_EQ(text(model.rows("st_chain", second)), "1:one,2:two");
  expect_model("st_chain", 69, second);

  ASSERT_EQ(VL_state_delete(conn, second), 0);
  model.remove_state(second);
  EXPECT_EQ(own(69, second), "");
  EXPECT_EQ(state_ids(), expected_ids());
}

// A state that modified a table the user may not rewrite keeps its rows
// and its definition: removal and merge refuse (-25) before any table
// changes, and the merge's new state goes again.
TEST_F(StateTree, TablesTheUserCannotRewriteKeepTheirStates)
{
  const std::string other = kOtherUser;
  VL_CONNECTION *owner = nullptr;
  VL_ERROR failure{};
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  ASSERT_EQ(VL_connection_create(host, hub.service.c_str(), "", other.c_str(),
                                 other_password().c_str(), &failure, &owner),
            0)
      << failure.err_msg1;
  for (const std::string &sql :
       {std::string("CREATE TABLE st_shared (ID INTEGER, NAME VARCHAR2(20))"),
        std::string("CREATE TABLE a70 (ID INTEGER, NAME VARCHAR2(20), VLM_STATE_ID INTEGER)"),
        std::string("CREATE TABLE d70 (VLM_STATE_ID INTEGER, VLM_DELETES_ROW_ID INTEGER, "
                    "DELETED_AT INTEGER)"),
        std::string("GRANT SELECT, INSERT ON st_shared TO " DB_TEST_USER),
        std::string("GRANT SELECT, INSERT ON a70 TO " DB_TEST_USER),
        std::string("GRANT SELECT, INSERT ON d70 TO " DB_TEST_USER)})
    ASSERT_EQ(client_statement(owner, sql), 0) << sql;
  VL_connection_free(owner);
  ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                      "object_flags, registration_date, rowid_column) VALUES (70, 'ST_SHARED', '" +
                      other + "', 9, 1000, 'ID')"),
            "");
  const std::string shared = other + ".ST_SHARED";
  model.add_table(shared, {});
  const int32_t state = child(0);
  insert(shared, state, 1, "kept");
  const std::string rows = "SELECT count(*) FROM " + client_table("a70");

  EXPECT_EQ(VL_state_delete(conn, state), -25);
  VL_STATEINFO *merged = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&merged), 0);
  EXPECT_EQ(VL_state_merge(conn, 0, state, merged), -25);
  VL_stateinfo_free(merged);
  EXPECT_EQ(state_ids(), expected_ids());
  EXPECT_EQ(superuser(rows), "1");
}

// Each table's trim stands on its own: a table that fails stops the trim
// with the chain still defined, and the same trim run again finishes it.
TEST_F(StateTree, ATrimThatFailsPartWayIsFinishedByRunningItAgain)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_trim_a", 67, {{10, "base"}}));
  ASSERT_NO_FATAL_FAILURE(versioned("st_trim_b", 68, {{20, "base"}}));
  const int32_t low = child(0);
  insert("st_trim_a", low, 1, "low");
  insert("st_trim_b", low, 2, "low");
  remove("st_trim_b", low, 20);
  const int32_t high = child(low);
  insert("st_trim_a", high, 3, "high");
  insert("st_trim_b", high, 4, "high");

  ASSERT_EQ(client_statement(conn, "ALTER TABLE d68 RENAME TO d68_away"), 0);
  EXPECT_NE(VL_state_trim_tree(conn, low, high), 0);
  EXPECT_EQ(state_ids(), expected_ids()) << "the chain stays defined";
  EXPECT_EQ(own(67, high), "1:low,3:high") << "the first table's trim stands";
  ASSERT_EQ(client_statement(conn, "ALTER TABLE d68_away RENAME TO d68"), 0);
  ASSERT_EQ(VL_state_trim_tree(conn, low, high), 0);
  model.trim(low, high);
  EXPECT_EQ(state_ids(), expected_ids());
  expect_model("st_trim_a", 67, high);
  expect_model("st_trim_b", 68, high);
  EXPECT_EQ(deletes(68), "20:0:" + std::to_string(high));
}

// A trim whose chain holds a state of another branch below its low end
// deletes that state with the chain when no version holds it; with a
// version on it the trim refuses before any table is touched.
TEST_F(StateTree, ATrimTakesTheUnversionedBranchesBelowItsLowState)
{
  ASSERT_NO_FATAL_FAILURE(versioned("st_branch", 71, {{10, "base"}, {11, "base"}}));
  const int32_t low = child(0);
  insert("st_branch", low, 1, "low");
  const int32_t middle = child(low);
  insert("st_branch", middle, 2, "middle");
  remove("st_branch", middle, 10);
  const int32_t high = child(middle);
  insert("st_branch", high, 3, "high");
  const int32_t side = child(low);
  insert("st_branch", side, 4, "side");
  remove("st_branch", side, 11);

  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_versioninfo_set_name(version, "st_branch_side"), 0);
  ASSERT_EQ(VL_versioninfo_set_state_id(version, side), 0);
  ASSERT_EQ(VL_version_create(conn, version, 0, version), 0);
  EXPECT_EQ(VL_state_trim_tree(conn, low, high), -179);
  EXPECT_EQ(state_ids(), expected_ids());
  expect_every_state("st_branch", 71);
  EXPECT_EQ(VL_version_delete(conn, "st_branch_side"), 0);
  VL_versioninfo_free(version);

  ASSERT_EQ(VL_state_trim_tree(conn, low, high), 0);
  model.trim(low, high);
  EXPECT_EQ(state_ids(), expected_ids());
  EXPECT_EQ(expected_ids(), "0," + std::to_string(high));
  expect_every_state("st_branch", 71);
  EXPECT_EQ(text(model.rows("st_branch", high)), "1:low,2:middle,3:high,11:base");
  EXPECT_EQ(own(71, side), "");
  EXPECT_EQ(deletes(71), "10:0:" + std::to_string(high));
}

// The administrator's connection record in this process, as a worker
// holds it; its process row is one of its own.
struct AdminConnection {
  Server_Connection conn{};
  pinfo_record_t process{};
  static int32_t own_process(void *context, void **record)
  {
    *record = &static_cast<AdminConnection *>(context)->process;
    return 0;
  }
  AdminConnection()
  {
    DB_INSTANCE_INIT init{};
    init.server_context = this;
    init.pinfo_find_own = own_process;
    EXPECT_EQ(DB_instance_open(nullptr, "vlm", "VLM",
                               worker_test::worker_database->admin_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    EXPECT_EQ(SM_server_open(conn.dbms, "compress", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    EXPECT_EQ(registry_create(&conn, &conn.registry), 0);
    conn.vlm_id = static_cast<int32_t>(SM_shared_info(conn.sm_server, SM_INFO_CONNECTION_ID));
    process.vlm_id = conn.vlm_id;
  }
  ~AdminConnection()
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
};

std::string last_compress()
{
  return superuser("SELECT compress_status FROM vlm.compress_log ORDER BY compress_start DESC, "
                   "start_state_count LIMIT 1");
}

// The compress folds what DEFAULT sees into the base tables and keeps
// nothing else; a tree of state 0 alone ends at once; a second compress
// while one runs is refused.
TEST_F(StateTree, CompressLeavesTheDefaultVersionsRowsAsTheModelHas)
{
  EXPECT_EQ(VL_state_compress_tree(conn), -25);
  AdminConnection admin, other;
  ASSERT_EQ(state_compress_tree(&admin.conn), 0);
  EXPECT_EQ(last_compress(), "SUCCESS");

  // Another connection's compress lock stands for a running compress.
  const object_lock_t running{other.conn.vlm_id, -1, 2, 999, 2};
  ASSERT_EQ(SM_object_lock_add(other.conn.sm_server, &running, 2), 0);
  EXPECT_EQ(state_compress_tree(&admin.conn), -406);
  ASSERT_EQ(SM_object_lock_delete(other.conn.sm_server, &running, 1), 0);

  ASSERT_NO_FATAL_FAILURE(versioned("st_compress", 66, {{10, "base"}, {11, "base"}}));
  // The administrator rewrites the table's rows.
  for (const char *table : {"st_compress", "a66", "d66"})
    ASSERT_EQ(client_statement(conn, std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON ") +
                                         table + " TO VLM"),
              0);
  const int32_t one = child(0);
  insert("st_compress", one, 1, "one");
  const int32_t two = child(one);
  insert("st_compress", two, 2, "two");
  remove("st_compress", two, 10);
  const int32_t leaf = child(two);
  insert("st_compress", leaf, 3, "leaf");
  ASSERT_EQ(VL_state_close(conn, leaf), 0);
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  EXPECT_EQ(VL_version_get_info(conn, "VLM.DEFAULT", version), 0);
  const VL_ERROR_CODE moved = VL_version_change_state(conn, version, two);
  VL_versioninfo_free(version);
  ASSERT_EQ(moved, 0);
  // The editing session ends before the compress, as an editor's does.
  VL_stream_free(stream);
  VL_connection_free(conn);
  stream = nullptr;
  conn = nullptr;

  ASSERT_EQ(state_compress_tree(&admin.conn), 0);
  SocketSession::SetUp();
  open_stream();
  EXPECT_EQ(last_compress(), "SUCCESS");
  // The unheld leaf goes; the chain under DEFAULT's state folds into the
  // base tables, and DEFAULT moves to state 0.
  model.remove_state(leaf);
  model.trim(0, two);
  EXPECT_EQ(state_ids(), expected_ids());
  EXPECT_EQ(expected_ids(), "0," + std::to_string(two));
  EXPECT_EQ(text(seen("st_compress", -2)), text(model.rows("st_compress", 0)));
  EXPECT_EQ(superuser("SELECT string_agg(id || ':' || name, ',' ORDER BY id) FROM " +
                      client_table("st_compress")),
            "1:one,2:two,11:base");
  EXPECT_EQ(own(66, two), "");
  EXPECT_EQ(deletes(66), "");
}

} // namespace
} // namespace state_tree_test
