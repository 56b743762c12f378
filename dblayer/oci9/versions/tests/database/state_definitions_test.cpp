// States created, closed, reopened, deleted and trimmed through the version
// package, checked against a model of the tree: every state's lineage rows
// are its path from the base state, and no lineage is left without a state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class StateDefinitions : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin();
    ASSERT_TRUE(admin);
    make_state_tables(admin.get());
    ASSERT_FALSE(HasFatalFailure());
    parents[0] = 0;
  }

  // A state record whose lineage is the path to `parent`.
  VL_STATEINFO record_under(int32_t parent, bool open)
  {
    std::vector<int32_t> path = path_to(parent);
    VL_STATEINFO state{};
    state.closing_time = open ? 0 : 1;
    state.lineage_length = static_cast<int32_t>(path.size());
    EXPECT_EQ(db_make_lineage_buffer(path.data(), state.lineage_length, &state.lineage), 0);
    return state;
  }
  // The path from the base state to `id`, the model's answer.
  std::vector<int32_t> path_to(int32_t id) const
  {
    std::vector<int32_t> path{id};
    while (id != 0) {
      id = parents.at(id);
      path.insert(path.begin(), id);
    }
    return path;
  }
  int32_t insert(int32_t parent, bool open, int32_t *lineage_name = nullptr)
  {
    VL_STATEINFO state = record_under(parent, open);
    int32_t id = -1, name = 0;
    time_t created = 0;
    const int32_t status = DB_sp_states_def_insert(admin.get(), &state, &id, &name, &created);
    std::free(state.lineage);
    EXPECT_EQ(status, 0) << admin->error.err_msg2;
    EXPECT_GT(created, 0);
    parents[id] = parent;
    if (lineage_name)
      *lineage_name = name;
    return id;
  }
  std::string query(const std::string &sql)
  {
    return scalar(admin.get(), sql);
  }
  std::string lineage_name(int32_t id)
  {
    return query("SELECT lineage_name FROM vlm.states WHERE state_id = " + std::to_string(id));
  }
  // The stored lineage of every state in the model equals its path, and
  // STATES holds the model's states with their parents.
  void expect_model()
  {
    std::string expected_states;
    for (const auto &[id, parent] : parents) {
      std::string path;
      for (int32_t at : path_to(id))
        path += (path.empty() ? "" : " ") + std::to_string(at);
      EXPECT_EQ(query("SELECT string_agg('' || lineage_id, ' ' ORDER BY lineage_id) FROM "
                      "vlm.state_lineages WHERE lineage_name = " +
                      lineage_name(id) + " AND lineage_id <= " + std::to_string(id)),
                path)
          << "state " << id;
      expected_states +=
          (expected_states.empty() ? "" : " ") + std::to_string(id) + "<" + std::to_string(parent);
    }
    EXPECT_EQ(query("SELECT string_agg(state_id || '<' || parent_state_id, ' ' ORDER BY "
                    "state_id) FROM vlm.states"),
              expected_states);
    EXPECT_EQ(query("SELECT COUNT(*) FROM vlm.state_lineages l WHERE NOT EXISTS (SELECT 1 FROM "
                    "vlm.states s WHERE s.lineage_name = l.lineage_name)"),
              "0");
  }
  time_t update(int32_t id, bool open, int32_t expected_status = 0)
  {
    VL_STATEINFO state{};
    state.id = id;
    state.closing_time = open ? 0 : 1;
    time_t closed = -1;
    EXPECT_EQ(DB_sp_states_def_update(admin.get(), &state, &closed), expected_status)
        << admin->error.err_msg2;
    return closed;
  }

  AdminInstance admin{nullptr, DB_instance_close};
  std::map<int32_t, int32_t> parents; // the model: state -> parent
};

TEST_F(StateDefinitions, NewStatesContinueOrStartLineagesAsTheModelSays)
{
  int32_t a_name = 0, b_name = 0, c_name = 0;
  const int32_t a = insert(0, false, &a_name);
  EXPECT_NE(a_name, 0); // the base state keeps lineage 0 to itself
  const int32_t b = insert(a, true, &b_name);
  EXPECT_EQ(b_name, a_name); // the first child goes on
  const int32_t c = insert(a, false, &c_name);
  EXPECT_EQ(c_name, c); // a second child starts its own lineage
  EXPECT_GT(b, a);
  EXPECT_GT(c, b);
  expect_model();
  EXPECT_EQ(query("SELECT COUNT(*) FROM vlm.states WHERE closing_time IS NULL"), "1");

  // A new edit state under the closed second child continues its lineage.
  VL_STATEINFO under_c = record_under(c, true);
  int32_t d = 0, d_name = 0;
  time_t created = 0;
  admin->user_transaction = 1;
  ASSERT_EQ(DB_sp_states_new_edit(admin.get(), &under_c, &d, &d_name, &created), 0)
      << admin->error.err_msg2;
  std::free(under_c.lineage);
  parents[d] = c;
  EXPECT_EQ(d_name, c_name);
  EXPECT_EQ(admin->user_transaction, 0);
  expect_model();
}

TEST_F(StateDefinitions, RefusalsBecomeStatusesWithThePackagesText)
{
  const int32_t a = insert(0, true);
  VL_STATEINFO under_open = record_under(a, false);
  int32_t id = 99, name = 0;
  time_t created = 0;
  std::strcpy(admin->error.err_msg2, "kept");
  EXPECT_EQ(DB_sp_states_def_insert(admin.get(), &under_open, &id, &name, &created), -176);
  std::free(under_open.lineage);
  EXPECT_STREQ(admin->error.err_msg1,
               "Error executing stored procedure vlm.version_util.insert_state");
  EXPECT_NE(std::string(admin->error.err_msg2).find("open"), std::string::npos);
  EXPECT_EQ(admin->error.ext_error, 0);
  EXPECT_EQ(id, 0);

  EXPECT_EQ(DB_state_range_delete_ok(admin.get(), 0, a), -396);
  EXPECT_EQ(DB_state_range_delete_ok(admin.get(), 12345, a), -190);
  EXPECT_EQ(DB_state_range_delete_ok(admin.get(), a, 12345), -172);
  EXPECT_STREQ(admin->error.err_msg1,
               "Error executing stored procedure vlm.version_util.range_delete_ok");
  EXPECT_EQ(DB_state_range_delete_ok(admin.get(), a, a), 0);
  const int32_t bad[] = {0};
  EXPECT_EQ(DB_sp_states_def_delete(admin.get(), bad, 1), -396);
  expect_model();
}

TEST_F(StateDefinitions, ClosingAndReopening)
{
  const int32_t a = insert(0, true);
  const time_t closed = update(a, false);
  EXPECT_GT(closed, 0);
  EXPECT_EQ(update(a, false), closed); // closing again keeps the time
  const int32_t b = insert(a, false);
  update(a, true, -175); // a state with children stays closed
  EXPECT_EQ(update(b, true), 0);
  EXPECT_EQ(query("SELECT COUNT(*) FROM vlm.states WHERE closing_time IS NULL"), "1");
  update(0, true, -396);
  update(777, false, -172);
  // A failed close frees its block; the next call prepares it again.
  EXPECT_EQ(admin->cursor_cache.held[DB_HELD_CLOSE_STATE].active, 0);
  EXPECT_GT(update(b, false), 0);
  EXPECT_EQ(admin->cursor_cache.held[DB_HELD_CLOSE_STATE].active, 1);
}

TEST_F(StateDefinitions, DeletesKeepTheTreeWhole)
{
  const int32_t a = insert(0, false);
  const int32_t b = insert(a, false);
  const int32_t c = insert(a, false);
  const int32_t d = insert(c, false);
  const int32_t e = insert(c, true);
  const int32_t only_c[] = {c};
  EXPECT_EQ(DB_sp_states_def_delete(admin.get(), only_c, 1), -175);
  expect_model(); // the refused call changed nothing

  // Growing lists are bound again; the slot counts every call, refused
  // ones too.
  const int32_t first[] = {e};
  const int32_t second[] = {d, c, b};
  ASSERT_EQ(DB_sp_states_def_delete(admin.get(), first, 1), 0) << admin->error.err_msg2;
  ASSERT_EQ(DB_sp_states_def_delete(admin.get(), second, 3), 0) << admin->error.err_msg2;
  for (int32_t gone : {b, c, d, e})
    parents.erase(gone);
  expect_model();
  const int32_t f = insert(a, false);
  const int32_t third[] = {f, 4242};
  EXPECT_EQ(DB_sp_states_def_delete(admin.get(), third, 2), -172);
  EXPECT_EQ(admin->cursor_cache.held[DB_HELD_DELETE_STATE_LIST].hits, 4);
  const int32_t none[] = {0};
  EXPECT_EQ(DB_sp_states_def_delete(admin.get(), none, 0), -66);
  expect_model();
}

TEST_F(StateDefinitions, TrimmingCollapsesAChainIntoItsHighState)
{
  const int32_t a = insert(0, false);
  const int32_t b = insert(a, false);
  const int32_t c = insert(b, false);
  const int32_t d = insert(c, true);
  ASSERT_EQ(db_execute_ddlsql(admin.get(),
                              ("INSERT INTO mvtables_modified VALUES (" + std::to_string(b) +
                               ", 7), (" + std::to_string(c) + ", 8)")
                                  .c_str(),
                              1, DB_EXEC_COMMIT),
            0);
  const int32_t trimmed[] = {b, c};
  EXPECT_EQ(DB_sp_states_def_trim_lineage(admin.get(), trimmed, 2, d, a), -190); // swapped
  ASSERT_EQ(DB_sp_states_def_trim_lineage(admin.get(), trimmed, 2, a, d), 0)
      << admin->error.err_msg2;
  parents.erase(b);
  parents.erase(c);
  parents[d] = a;
  expect_model();
  EXPECT_EQ(query("SELECT string_agg(state_id || ':' || registration_id, ' ' ORDER BY "
                  "registration_id) FROM vlm.mvtables_modified"),
            std::to_string(d) + ":7 " + std::to_string(d) + ":8");
  // A state with a child off the chain cannot be trimmed.
  const int32_t e = insert(a, false);
  const int32_t f = insert(e, false);
  insert(e, false); // a second child of e
  const int32_t with_side[] = {e};
  EXPECT_EQ(DB_sp_states_def_trim_lineage(admin.get(), with_side, 1, a, f), -175);
  expect_model();
}

} // namespace
} // namespace vlmdb::test
