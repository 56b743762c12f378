// States as two client connections of one login see them through the
// listener and its workers: a state deleted by the other connection is
// gone at once for its maker, and a new state leaves no transaction open
// in the worker's session.
#include <gtest/gtest.h>

#include <string>

#include "hub_session.h"
#include "versioned_layers.h"
#include "vlm_version_api.h"

namespace versioned_state_requests_end_to_end_test
{
namespace
{

using namespace hub_test;
using namespace versioned_layers;

class VersionedStateRequests : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    other = connect_client(hub);
    ASSERT_NE(other, nullptr);
  }
  void TearDown() override
  {
    if (other)
      VL_connection_free(other);
    ClientSession::TearDown();
  }
  VL_CONNECTION *other = nullptr;
};

// The maker reads a state the other connection deleted right after its
// creation, within the same second of the lineage's change, as gone.
TEST_F(VersionedStateRequests, AStateDeletedByAnotherConnectionIsGoneForItsMaker)
{
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  VL_STATEINFO *read = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&read), 0);
  for (int32_t attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE(attempt);
    const int32_t state = new_state(connection, 0);
    ASSERT_GT(state, 0);
    ASSERT_EQ(VL_state_get_info(connection, state, read), 0) << error_of(connection);
    ASSERT_EQ(VL_state_delete(other, state), 0) << error_of(other);
    EXPECT_EQ(VL_state_get_info(connection, state, read), -172);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    EXPECT_EQ(VL_stream_set_state(stream, state, 0, 0), -172);
  }
  VL_stateinfo_free(read);
  VL_stream_free(stream);
  EXPECT_EQ(connection->link_lost, 0);
}

// No session of the login stays in a transaction once a state is made, so
// that another login's change of the state tree does not wait behind it.
TEST_F(VersionedStateRequests, ANewStateLeavesNoTransactionOpen)
{
  const auto idle_in_transaction = [] {
    return worker_test::worker_database->superuser(
        "SELECT count(*) FROM pg_stat_activity WHERE usename = lower('" DB_TEST_USER
        "') AND state LIKE 'idle in transaction%'");
  };
  const int32_t first = new_state(connection, 0);
  ASSERT_GT(first, 0);
  EXPECT_EQ(idle_in_transaction(), "0");
  const int32_t second = new_state(connection, first);
  ASSERT_GT(second, 0);
  EXPECT_EQ(idle_in_transaction(), "0");
  // The other connection changes the tree at once.
  EXPECT_EQ(VL_state_delete(other, second), 0) << error_of(other);
  EXPECT_EQ(VL_state_open(other, first), 0) << error_of(other);
  EXPECT_EQ(idle_in_transaction(), "0");
  EXPECT_EQ(VL_state_delete(connection, first), 0) << error_of(connection);
}

// The administrator logs in through the client with the cluster's
// password and compresses the state tree: the edits of the state DEFAULT
// points at go into the base table, and the states go.
TEST_F(VersionedStateRequests, TheAdministratorCompressesTheTreeThroughTheClient)
{
  const char *table = "E2E_VS_COMPRESSED";
  VL_COORDREF *coordref = layer_coordref();
  ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table, VL_STORAGE_VLMBINARY, coordref));
  ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
  const int32_t edit = new_state(connection, 0);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_NO_FATAL_FAILURE(in_state(stream, edit));
  char id[] = "E2E_ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, table, 2, columns), 0) << error_of(stream);
  int32_t key = 7;
  VL_SHAPE *shape = point(coordref, 70, 70);
  ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
  ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
  VL_shape_free(shape);
  VL_stream_free(stream);
  ASSERT_EQ(VL_state_close(connection, edit), 0);
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_version_get_info(connection, "VLM.DEFAULT", version), 0) << error_of(connection);
  ASSERT_EQ(VL_version_change_state(connection, version, edit), 0) << error_of(connection);

  VL_CONNECTION *admin =
      connect_client(hub, "VLM", worker_test::worker_database->admin_password());
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(VL_state_compress_tree(admin), 0) << error_of(admin);
  EXPECT_EQ(VL_version_get_info(connection, "VLM.DEFAULT", version), 0);
  int32_t state = -1;
  EXPECT_EQ(VL_versioninfo_get_state_id(version, &state), 0);
  EXPECT_EQ(state, 0);
  VL_versioninfo_free(version);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM " + std::string(DB_TEST_USER) + "." + table +
                " WHERE e2e_id = 7"),
            "1");
  EXPECT_EQ(admin->link_lost, 0);
  VL_connection_free(admin);
  VL_layer_delete(connection, table, "SHAPE");
  EXPECT_EQ(VL_table_delete(connection, table), 0) << error_of(connection);
  VL_coordref_free(coordref);
}

} // namespace
} // namespace versioned_state_requests_end_to_end_test
