// Grants and revokes made through the client's own calls are seen at once
// by another login's session: its next write after a grant goes in, its
// next write after a revoke is refused, however soon they come.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client_statements.h"
#include "hub_session.h"
#include "second_login.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace grant_visibility_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kTable[] = "E2E_GRANTED";
constexpr int32_t kWrite = VL_TABLE_SELECT_PRIVILEGE | VL_TABLE_INSERT_PRIVILEGE;

// One row inserted by `connection` into the test login's table.
VL_ERROR_CODE insert_row(VL_CONNECTION *connection, int32_t id)
{
  const std::string table = std::string(DB_TEST_USER) + "." + kTable;
  return stream_test::insert_id(connection, table.c_str(), id);
}

// The set-up of a query of the test login's table by `connection`.
VL_ERROR_CODE query_table(VL_CONNECTION *connection)
{
  VL_STREAM *stream = nullptr;
  VL_ERROR_CODE status = VL_stream_create(connection, &stream);
  std::string table = std::string(DB_TEST_USER) + "." + kTable;
  char column[] = "ID";
  char *columns[] = {column}, *tables[] = {table.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  if (status == 0)
    status = VL_stream_query(stream, 1, columns, &construct);
  if (stream != nullptr)
    VL_stream_free(stream);
  return status;
}

// The owner's connection with a new table of one ID column made through
// the client, and the second login's connection.
class GrantVisibility : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    owner = connect_client(hub);
    other = connect_client(hub, kSecondUser, second_password());
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(other, nullptr);
    VL_table_delete(owner, kTable);
    VL_COLUMN_DEF id{};
    std::strcpy(id.column_name, "ID");
    id.vlm_type = VL_INT32_TYPE;
    id.nulls_allowed = 1;
    id.row_id_type = 3;
    ASSERT_EQ(VL_table_create(owner, kTable, 1, &id, nullptr), 0) << owner->error.err_msg1;
  }
  void TearDown() override
  {
    if (owner != nullptr)
      EXPECT_EQ(VL_table_delete(owner, kTable), 0) << owner->error.err_msg1;
    for (VL_CONNECTION *connection : {other, owner})
      if (connection != nullptr)
        VL_connection_free(connection);
  }
  Hub &hub = plain_hub();
  VL_CONNECTION *owner = nullptr;
  VL_CONNECTION *other = nullptr;
};

TEST_F(GrantVisibility, AnotherSessionSeesARevokeAndAGrantAtOnce)
{
  EXPECT_EQ(query_table(other), -25);
  ASSERT_EQ(VL_table_grant_access(owner, kTable, kWrite, 0, kSecondUser), 0)
      << owner->error.err_msg1;
  EXPECT_EQ(query_table(other), 0) << other->error.err_msg1;
  ASSERT_EQ(insert_row(other, 1), 0) << other->error.err_msg1;
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(VL_table_revoke_access(owner, kTable, VL_TABLE_INSERT_PRIVILEGE, kSecondUser), 0)
        << owner->error.err_msg1;
    EXPECT_EQ(insert_row(other, 10 + round), -25);
    ASSERT_EQ(VL_table_grant_access(owner, kTable, VL_TABLE_INSERT_PRIVILEGE, 0, kSecondUser), 0)
        << owner->error.err_msg1;
    EXPECT_EQ(insert_row(other, 20 + round), 0) << other->error.err_msg1;
  }
  EXPECT_EQ(other->link_lost, 0);
}

// A table made through the client and granted for reading only is read
// first by the grantee: its columns are there for the grantee to read
// before the owner ever read them.
TEST_F(GrantVisibility, AGranteeReadsANewTableBeforeItsOwner)
{
  ASSERT_EQ(VL_table_grant_access(owner, kTable, VL_TABLE_SELECT_PRIVILEGE, 0, kSecondUser), 0)
      << owner->error.err_msg1;

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(other, &stream), 0);
  std::string table = std::string(DB_TEST_USER) + "." + kTable;
  char column[] = "ID";
  char *columns[] = {column}, *tables[] = {table.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  EXPECT_EQ(VL_stream_query(stream, 1, columns, &construct), 0) << other->error.err_msg1;
  EXPECT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  VL_stream_free(stream);
  EXPECT_EQ(insert_row(other, 1), -25);
}

} // namespace

} // namespace grant_visibility_end_to_end_test
