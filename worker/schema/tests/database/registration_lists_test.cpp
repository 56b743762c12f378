// Registration lists on the live cluster: the caller's privileges filled
// in, unreadable tables left out for all but the administrator, the
// trailer that frees the block, and the tables that differ between two
// states of a small state tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/handlers/tests/handler_harness.h"
#include "schema/registration_lists.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_channel_records.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

// Registrations 1, 3 and 4 are the test user's tables, 2 the
// administrator's, which the test user may not read.
struct RegistrationLists : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
    superuser("DELETE FROM vlm.table_registry");
    const std::string user = test_user();
    const struct {
      const char *owner;
      std::string password;
      const char *table;
    } tables[] = {{test_user(), test_password(), "LIST_A"},
                  {"VLM", admin_password(), "LIST_B"},
                  {test_user(), test_password(), "LIST_C"},
                  {test_user(), test_password(), "LIST_D"}};
    for (int32_t i = 0; i < 4; ++i) {
      create_table(tables[i].owner, tables[i].password, tables[i].table);
      superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                "object_flags, registration_date) VALUES (" +
                std::to_string(i + 1) + ", '" + tables[i].table + "', '" + tables[i].owner +
                "', 0, 1000)");
    }
    // States 1 and 2 form lineage 1 from the base state; 3 branches off 1.
    superuser("DELETE FROM vlm.mvtables_modified");
    superuser("DELETE FROM vlm.states WHERE state_id > 0");
    superuser("DELETE FROM vlm.state_lineages WHERE lineage_name > 0");
    for (const char *row : {"1, 0, 1", "2, 1, 1", "3, 1, 3"})
      superuser(std::string("INSERT INTO vlm.states (state_id, parent_state_id, lineage_name, "
                            "owner, creation_time, closing_time) VALUES (") +
                row + ", 'VLM', now(), now())");
    for (const char *row : {"1, 0", "1, 1", "1, 2", "3, 0", "3, 1", "3, 3"})
      superuser(std::string("INSERT INTO vlm.state_lineages (lineage_name, lineage_id) VALUES (") +
                row + ")");
    for (const char *row : {"1, 1", "2, 3", "3, 4"})
      superuser(
          std::string("INSERT INTO vlm.mvtables_modified (state_id, registration_id) VALUES (") +
          row + ")");
  }
  static void create_table(const char *user, const std::string &password, const char *table)
  {
    DB_INSTANCE_INIT init{};
    DB_INSTANCE *db = nullptr;
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", user, password.c_str(), &init, 0, &db, nullptr), 0);
    db_execute_ddlsql(db, (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
    EXPECT_EQ(db_execute_ddlsql(
                  db, (std::string("CREATE TABLE ") + table + " (objectid INTEGER)").c_str(), 0,
                  DB_EXEC_RESET),
              0);
    DB_instance_close(db);
  }
  void open(const char *user, const std::string &password)
  {
    ASSERT_EQ(
        DB_instance_open(nullptr, "vlm", user, password.c_str(), &init, 0, &conn.dbms, nullptr), 0);
    ASSERT_EQ(SM_server_open(conn.dbms, "lists", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
  }
  void TearDown() override
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  // The ids of a list, which is then freed.
  static std::vector<int32_t> ids(VL_REGINFO *list, int32_t count)
  {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < count; ++i)
      found.push_back(list[i].reg_id);
    registration_free_list(count, list);
    return found;
  }
  std::vector<int32_t> difference(int32_t first, int32_t second)
  {
    VL_REGINFO *list = nullptr;
    int32_t count = 0;
    EXPECT_EQ(registration_get_difference_list(conn.registry, first, second, &list, &count), 0)
        << conn.error.err_msg1;
    return ids(list, count);
  }
  DB_INSTANCE_INIT init{};
  handler_test::Harness h;
  Server_Connection &conn = h.conn;
};

TEST_F(RegistrationLists, AnUnreadableTableInTheMiddleIsLeftOut)
{
  open(test_user(), test_password());
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(registration_get_masked_list(conn.registry, 0x800, 0, 1, &list, &count), 0);
  ASSERT_EQ(count, 3);
  for (int32_t i = 0; i < count; ++i)
    EXPECT_GT(list[i].privileges, 0) << list[i].table_name;
  // The trailer follows the kept records and still names the whole block.
  EXPECT_EQ(list[3].privileges, 2);
  EXPECT_EQ(list[3].minimum_id, static_cast<uint32_t>(5 * sizeof(VL_REGINFO)));
  EXPECT_EQ(ids(list, count), (std::vector<int32_t>{1, 3, 4}));

  // A second list answers from the cache alike.
  ASSERT_EQ(registration_get_masked_list(conn.registry, 0x800, 0, 1, &list, &count), 0);
  EXPECT_EQ(ids(list, count), (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(RegistrationLists, TheAdministratorSeesEveryTable)
{
  open("VLM", admin_password());
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(registration_get_masked_list(conn.registry, 0x800, 0, 1, &list, &count), 0);
  EXPECT_EQ(ids(list, count), (std::vector<int32_t>{1, 2, 3, 4}));
}

// State 1 changed table 1, state 2 table 3, state 3 (a branch off 1)
// table 4.
TEST_F(RegistrationLists, TheDifferenceFollowsBothLineagesAndLeavesNoLock)
{
  open(test_user(), test_password());
  struct Case {
    int32_t first, second;
    std::vector<int32_t> expected;
  } cases[] = {
      {2, 3, {3, 4}},              // branches: the states after state 1 on either side
      {3, 2, {3, 4}}, {1, 2, {3}}, // one lineage: the states after the lower one
      {0, 3, {1, 4}},              // the base state is an ancestor of state 3
      {3, 0, {1, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " to " << c.second);
    EXPECT_EQ(difference(c.first, c.second), c.expected);
    EXPECT_EQ(SM_shared_info(conn.sm_server, SM_INFO_STATE_LOCK_COUNT), 0u);
  }
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(registration_get_difference_list(conn.registry, 2, 99, &list, &count), -172);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(SM_shared_info(conn.sm_server, SM_INFO_STATE_LOCK_COUNT), 0u);
}

TEST_F(RegistrationLists, TheListRequestAnswersTheReadableTables)
{
  open(test_user(), test_password());
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(82), 0) << conn.error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  ASSERT_EQ(h.read_long(), 3);
  VL_REGINFO records[3]{};
  int32_t count = 3;
  ASSERT_EQ(CH_read_registration_list(h.client, records, &count), 0);
  EXPECT_EQ(records[0].reg_id, 1);
  EXPECT_EQ(records[1].reg_id, 3);
  EXPECT_EQ(records[2].reg_id, 4);
  h.expect_next_command(43);
}

} // namespace
} // namespace vlmdb::test
