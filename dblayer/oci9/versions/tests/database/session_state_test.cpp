// The session's current state in the version package, the edit checks the
// views of multiversioned tables rest on, and the flags of modified tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/instance.h"
#include "core/package_call.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

// Runs "vlm.version_util.<call>" with the integers bound as :a and :b; the
// package's status.
int32_t call(DB_INSTANCE *instance, const std::string &procedure, int32_t a = 0, int32_t b = 0)
{
  const std::string block = "BEGIN /* Velmor plsql */ vlm.version_util." + procedure +
                            "; :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                            ":sql_code := SQLCODE; :error_string := SQLERRM; END;";
  const DB_PACKAGE_BIND inputs[] = {db_package_integer(":a", &a), db_package_integer(":b", &b)};
  const int32_t count = procedure.find(":b") != std::string::npos   ? 2
                        : procedure.find(":a") != std::string::npos ? 1
                                                                    : 0;
  return db_package_call(instance, block.c_str(), inputs, count, "test call");
}

class SessionState : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin();
    ASSERT_TRUE(admin);
    make_state_tables(admin.get());
    ASSERT_FALSE(HasFatalFailure());
    a = insert(0, false);
    b = insert(a, true);
    c = insert(0, false);
  }
  int32_t insert(int32_t parent, bool open)
  {
    int32_t path[] = {0, parent};
    VL_STATEINFO state{};
    state.closing_time = open ? 0 : 1;
    state.lineage_length = parent == 0 ? 1 : 2;
    EXPECT_EQ(db_make_lineage_buffer(path, state.lineage_length, &state.lineage), 0);
    int32_t id = 0, name = 0;
    time_t created = 0;
    EXPECT_EQ(DB_sp_states_def_insert(admin.get(), &state, &id, &name, &created), 0)
        << admin->error.err_msg2;
    std::free(state.lineage);
    return id;
  }
  std::string in_lineage(DB_INSTANCE *instance, int32_t state)
  {
    return scalar(instance, "SELECT vlm.version_util.in_current_lineage (" + std::to_string(state) +
                                ") FROM DUAL");
  }

  AdminInstance admin{nullptr, DB_instance_close};
  int32_t a = 0, b = 0, c = 0;
};

TEST_F(SessionState, TheCurrentStateAndItsLineage)
{
  EXPECT_EQ(scalar(admin.get(), "SELECT vlm.version_util.current_state FROM DUAL"), "0");
  ASSERT_EQ(call(admin.get(), "set_current_state (:a)", b), 0) << admin->error.err_msg2;
  EXPECT_EQ(scalar(admin.get(), "SELECT vlm.version_util.current_state FROM DUAL"),
            std::to_string(b));
  for (const int32_t in : {0, a, b})
    EXPECT_NE(in_lineage(admin.get(), in), "0") << in;
  EXPECT_EQ(in_lineage(admin.get(), c), "0");
  EXPECT_EQ(call(admin.get(), "set_current_state (:a)", 4242), -172);
  EXPECT_EQ(scalar(admin.get(), "SELECT vlm.version_util.current_state FROM DUAL"),
            std::to_string(b));
  // Another session has a current state of its own.
  Instance user;
  user.open_test_user();
  EXPECT_EQ(scalar(user.get(), "SELECT vlm.version_util.current_state FROM DUAL"), "0");
}

TEST_F(SessionState, EditsNeedAnOpenStateOfTheCaller)
{
  struct Case {
    int32_t state;
    int32_t status;
  };
  for (const Case s : {Case{b, 0}, Case{a, -395}, Case{0, -396}}) {
    ASSERT_EQ(call(admin.get(), "set_current_state (:a)", s.state), 0);
    EXPECT_EQ(call(admin.get(), "current_version_writable"), s.status) << s.state;
  }
  Instance user;
  user.open_test_user();
  ASSERT_EQ(call(user.get(), "set_current_state (:a)", b), 0) << user->error.err_msg2;
  EXPECT_EQ(call(user.get(), "current_version_writable"), -25);
}

TEST_F(SessionState, ATableIsFlaggedOncePerState)
{
  for (int32_t i = 0; i < 2; ++i)
    ASSERT_EQ(call(admin.get(), "flag_mvtable_modified (:a, :b)", 7, b), 0)
        << admin->error.err_msg2;
  ASSERT_EQ(call(admin.get(), "flag_mvtable_modified (:a, :b)", 8, b), 0);
  EXPECT_EQ(call(admin.get(), "flag_mvtable_modified (:a, :b)", 7, 4242), -172);
  EXPECT_EQ(scalar(admin.get(), "SELECT string_agg(state_id || ':' || registration_id, ' ' "
                                "ORDER BY registration_id) FROM vlm.mvtables_modified"),
            std::to_string(b) + ":7 " + std::to_string(b) + ":8");
}

TEST_F(SessionState, TheHeldFlagCallMarksATableAndNamesItsRefusal)
{
  VL_REGINFO registration{};
  registration.reg_id = 7;
  VL_STATEINFO state{};
  state.id = b;
  for (int32_t i = 0; i < 2; ++i)
    ASSERT_EQ(DB_registered_table_mark_modified(admin.get(), &registration, &state), 0)
        << admin->error.err_msg2;
  EXPECT_EQ(admin->mvtable_modified.active, 1);
  state.id = 4242;
  EXPECT_EQ(DB_registered_table_mark_modified(admin.get(), &registration, &state), -172);
  EXPECT_STREQ(admin->error.err_msg1,
               "Error executing stored procedure vlm.version_util.flag_mvtable_modified");
  EXPECT_EQ(DB_registered_table_mark_modified(admin.get(), &registration, nullptr), 0);
  EXPECT_EQ(admin->mvtable_modified.active, 0);
  EXPECT_EQ(scalar(admin.get(), "SELECT string_agg(state_id || ':' || registration_id, ' ') "
                                "FROM vlm.mvtables_modified"),
            std::to_string(b) + ":7");
}

} // namespace
} // namespace vlmdb::test
