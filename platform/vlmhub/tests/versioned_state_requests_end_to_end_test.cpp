// States as two client connections of one login see them through the
// listener and its workers: a state deleted by the other connection is
// gone at once for its maker, a stream in no state reads the state the
// other connection has just moved DEFAULT to, and a new state leaves no
// transaction open in the worker's session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The E2E_ID keys a query on the stream answers, in order.
std::string keys_in(VL_STREAM *stream, const char *table)
{
  char id[] = "E2E_ID";
  char *columns[] = {id};
  std::string table_name = table;
  char *tables[] = {table_name.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  EXPECT_EQ(VL_stream_query(stream, 1, columns, &construct), 0) << error_of(stream);
  EXPECT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
  std::vector<int32_t> keys;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t key = -1;
    EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0) << error_of(stream);
    keys.push_back(key);
  }
  EXPECT_EQ(status, -4) << error_of(stream);
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  std::sort(keys.begin(), keys.end());
  std::string out;
  for (const int32_t key : keys)
    out += (out.empty() ? "" : ",") + std::to_string(key);
  return out;
}

// A stream in no state follows DEFAULT: each query reads the state DEFAULT
// points at when it runs, also when the other connection moved DEFAULT
// within the second in which this connection last read it. Both a stream
// made before the moves and one made after each move are read.
TEST_F(VersionedStateRequests, AStreamInNoStateReadsTheStateDefaultPointsAtNow)
{
  const char *table = "E2E_VS_FOLLOWS";
  VL_COORDREF *coordref = layer_coordref();
  ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table, VL_STORAGE_VLMBINARY, coordref));
  VL_coordref_free(coordref);
  ASSERT_EQ(register_rowids(connection, table, true), 0) << error_of(connection);
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_version_get_info(other, "VLM.DEFAULT", version), 0) << error_of(other);
  int32_t base = -1;
  ASSERT_EQ(VL_versioninfo_get_state_id(version, &base), 0);
  VL_STREAM *held = nullptr, *writer = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &held), 0);
  ASSERT_EQ(VL_stream_create(other, &writer), 0);
  EXPECT_EQ(keys_in(held, table), "");
  std::vector<int32_t> states;
  std::string expected;
  for (int32_t key = 1; key <= 5; ++key) {
    SCOPED_TRACE(key);
    // The other connection adds a row in a new child of DEFAULT's state.
    VL_STATEINFO *made = nullptr;
    ASSERT_EQ(VL_stateinfo_create(&made), 0);
    const VL_ERROR_CODE created =
        VL_state_create(other, made, states.empty() ? base : states.back(), made);
    int32_t state = -1;
    VL_stateinfo_get_id(made, &state);
    VL_stateinfo_free(made);
    ASSERT_EQ(created, 0) << error_of(other);
    states.push_back(state);
    ASSERT_NO_FATAL_FAILURE(in_state(writer, state));
    char id[] = "E2E_ID";
    char *columns[] = {id};
    ASSERT_EQ(VL_stream_insert_table(writer, table, 1, columns), 0) << error_of(writer);
    ASSERT_EQ(VL_stream_set_integer(writer, 1, &key), 0);
    ASSERT_EQ(VL_stream_execute(writer), 0) << error_of(writer);
    ASSERT_EQ(VL_stream_close(writer, 1), 0);
    ASSERT_EQ(VL_state_close(other, state), 0) << error_of(other);
    // This connection reads DEFAULT's state, then the other moves DEFAULT.
    EXPECT_EQ(keys_in(held, table), expected);
    ASSERT_EQ(VL_version_get_info(other, "VLM.DEFAULT", version), 0) << error_of(other);
    ASSERT_EQ(VL_version_change_state(other, version, state), 0) << error_of(other);
    expected += (expected.empty() ? "" : ",") + std::to_string(key);
    EXPECT_EQ(keys_in(held, table), expected);
    VL_STREAM *fresh = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &fresh), 0);
    EXPECT_EQ(keys_in(fresh, table), expected);
    VL_stream_free(fresh);
  }
  EXPECT_EQ(connection->link_lost, 0);
  VL_stream_free(writer);
  VL_stream_free(held);
  EXPECT_EQ(VL_version_get_info(other, "VLM.DEFAULT", version), 0) << error_of(other);
  EXPECT_EQ(VL_version_change_state(other, version, base), 0) << error_of(other);
  VL_versioninfo_free(version);
  VL_layer_delete(connection, table, "SHAPE");
  EXPECT_EQ(VL_table_delete(connection, table), 0) << error_of(connection);
  for (auto state = states.rbegin(); state != states.rend(); ++state)
    EXPECT_EQ(VL_state_delete(other, *state), 0) << error_of(other);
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
