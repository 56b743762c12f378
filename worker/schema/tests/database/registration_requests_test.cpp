// Registration, row-id range and layer-time requests served on the live
// cluster: a registered table of the connection's own user.
#include <gtest/gtest.h>

#include <cstring>

#include "main/handlers/tests/handler_harness.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "schema/registry.h"
#include "vlm_channel_records.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"

namespace vlmdb::test::registration_requests_test
{
namespace
{

constexpr int32_t kOwned = 5311;

struct RegistrationRequests : ::testing::Test {
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    recreate_table_registry();
    register_table(kOwned, DB_TEST_USER, "OWNED", 2);
  }
  static void TearDownTestSuite()
  {
    superuser("SELECT dbms_pipe.remove_pipe('Velmor_IdPipe5311')");
  }
  void SetUp() override
  {
    Server_Connection &conn = h.conn;
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    for (const char *sql : {"DROP SEQUENCE R5311", "DROP TABLE owned"})
      db_execute_ddlsql(conn.dbms, sql, 0, DB_EXEC_RESET);
    ASSERT_EQ(
        db_execute_ddlsql(conn.dbms, "CREATE TABLE owned (objectid INTEGER)", 0, DB_EXEC_RESET), 0);
    ASSERT_EQ(
        DBS_sequence_create(conn.dbms, "R5311", 1, 16, DB_ROWID_MAXIMUM, 0, DBS_SEQUENCE_NO_CACHE),
        0)
        << conn.dbms->error.err_msg2;
    ASSERT_EQ(DBS_registration_clear_rowids(conn.dbms, kOwned), 0);
    ASSERT_EQ(SM_server_open(conn.dbms, "worker", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
  }
  void TearDown() override
  {
    registry_free(h.conn.registry);
    SM_server_close(h.conn.sm_server);
    DBS_registration_clear_rowids(h.conn.dbms, kOwned);
    DB_instance_close(h.conn.dbms);
  }
  DB_INSTANCE_INIT init{};
  handler_test::Harness h;
};

TEST_F(RegistrationRequests, ARegisteredTableIsAnsweredWithItsRecord)
{
  ASSERT_EQ(CH_write_string(h.client, "OWNED"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(80), 0) << h.conn.error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  VL_REGINFO reg{};
  ASSERT_EQ(CH_read_registration(h.client, &reg), 0);
  EXPECT_EQ(reg.reg_id, kOwned);
  EXPECT_STREQ(reg.table_name, "OWNED");
  EXPECT_STREQ(reg.owner, test_user());
  EXPECT_EQ(reg.privileges, 30);
  h.expect_next_command(43);
}

TEST_F(RegistrationRequests, ARangeOfIdsIsTakenAndGivenBack)
{
  ASSERT_EQ(CH_write_string(h.client, "OWNED"), 0);
  ASSERT_EQ(CH_write_long(h.client, 10), 0);
  EXPECT_EQ(h.run(205), 0) << h.conn.error.err_msg1;
  ASSERT_EQ(h.read_long(), 0);
  const int32_t first = h.read_long();
  const int32_t count = h.read_long();
  EXPECT_GE(first, 1);
  EXPECT_GE(count, 10);

  ASSERT_EQ(CH_write_string(h.client, "OWNED"), 0);
  ASSERT_EQ(CH_write_long(h.client, first), 0);
  ASSERT_EQ(CH_write_long(h.client, count), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(206), 0) << h.conn.error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(RegistrationRequests, WithoutLayersTheLayersTimeIsZeroAndNothingElse)
{
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(75), 0);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace
} // namespace vlmdb::test::registration_requests_test
