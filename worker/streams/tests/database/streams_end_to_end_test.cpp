// Streams, states and versions through the public interface: a client
// connected through the listener to a worker on the live cluster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_query_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_version_api.h"

namespace
{

using StreamsEndToEnd = hub_test::SocketSession;

TEST_F(StreamsEndToEnd, StreamsGetRisingIdsAndTheirSettingsAreChecked)
{
  VL_STREAM *first = nullptr, *second = nullptr;
  ASSERT_EQ(VL_stream_create(conn, &first), 0);
  ASSERT_EQ(VL_stream_create(conn, &second), 0);
  EXPECT_GT(first->server_stream_id, 0);
  EXPECT_EQ(second->server_stream_id, first->server_stream_id + 1);

  VL_STREAM_SPEC settings{};
  ASSERT_EQ(VL_connection_get_stream_spec(conn, &settings), 0);
  VL_STREAM_SPEC wrong{};
  wrong.min_size = 8192;
  wrong.max_size = 4096;
  wrong.stream_pool_size = settings.stream_pool_size;
  EXPECT_EQ(VL_connection_set_stream_spec(conn, &wrong), -66);
  wrong = VL_STREAM_SPEC{};
  wrong.max_array_size = settings.max_array_size + 1;
  wrong.stream_pool_size = settings.stream_pool_size;
  EXPECT_EQ(VL_connection_set_stream_spec(conn, &wrong), -159);

  EXPECT_EQ(VL_stream_set_state(first, 0, 0, 0), 0);
  EXPECT_EQ(VL_stream_set_state(first, 987654, 0, 0), -172);
  EXPECT_EQ(VL_stream_set_state(first, 0, 0, 11), -66);
  EXPECT_EQ(VL_stream_set_state(first, -2, 0, 0), 0);
  EXPECT_EQ(VL_stream_set_invalidshape_mode(first, 1), 0);
  EXPECT_EQ(VL_stream_close(first, 1), 0);
  EXPECT_EQ(VL_stream_free(first), 0);
  EXPECT_EQ(VL_stream_free(second), 0);

  VL_STREAM *third = nullptr;
  ASSERT_EQ(VL_stream_create(conn, &third), 0);
  EXPECT_EQ(VL_stream_free(third), 0);
}

TEST_F(StreamsEndToEnd, StatesAreReadAndListedUnderAPlainCondition)
{
  VL_STATEINFO *root = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&root), 0);
  ASSERT_EQ(VL_state_get_info(conn, 0, root), 0);
  int32_t id = -1;
  EXPECT_EQ(VL_stateinfo_get_id(root, &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(VL_stateinfo_is_open(root), 0);
  EXPECT_EQ(VL_state_get_info(conn, 987654, root), -172);
  VL_stateinfo_free(root);

  VL_STATEINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_state_get_info_list(conn, "state_id >= 0 AND state_id < 7000", &list, &count), 0);
  EXPECT_EQ(count, 1);
  VL_state_free_info_list(count, list);
  ASSERT_EQ(VL_state_get_info_list(conn, "state_id > 0 AND state_id < 7000", &list, &count), 0);
  EXPECT_EQ(count, 0);
  VL_state_free_info_list(count, list);

  // A second statement is refused and nothing of it runs.
  ASSERT_EQ(worker_test::worker_database->superuser("CREATE TABLE IF NOT EXISTS public.x (a int)"),
            "");
  EXPECT_EQ(VL_state_get_info_list(conn, "1=1; drop table x", &list, &count), -66);
  EXPECT_EQ(worker_test::worker_database->superuser("SELECT count(*) FROM public.x"), "0");
}

TEST_F(StreamsEndToEnd, StateChangesKeepTheAccessRules)
{
  // The base state takes no exclusive lock, so it is never opened or closed.
  EXPECT_EQ(VL_state_close(conn, 0), -396);
  EXPECT_EQ(VL_state_open(conn, 0), -396);
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  EXPECT_EQ(VL_state_create(conn, state, 987654, state), -172);
  // Under the closed base state: a new state whose parent is 0, read back
  // by its id.
  ASSERT_EQ(VL_state_create(conn, state, 0, state), 0);
  int32_t id = 0, parent = -1;
  EXPECT_EQ(VL_stateinfo_get_id(state, &id), 0);
  EXPECT_GT(id, 0);
  EXPECT_EQ(VL_stateinfo_get_parent(state, &parent), 0);
  EXPECT_EQ(parent, 0);
  VL_STATEINFO *read = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&read), 0);
  EXPECT_EQ(VL_state_get_info(conn, id, read), 0);
  int32_t read_id = 0;
  EXPECT_EQ(VL_stateinfo_get_id(read, &read_id), 0);
  EXPECT_EQ(read_id, id);
  VL_stateinfo_free(read);
  VL_stateinfo_free(state);
}

TEST_F(StreamsEndToEnd, VersionsAreReadAndLockedUnderTheReadRule)
{
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_version_get_info(conn, "VLM.DEFAULT", version), 0);
  int32_t state = -1, id = 0;
  EXPECT_EQ(VL_versioninfo_get_state_id(version, &state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(VL_versioninfo_get_id(version, &id), 0);
  ASSERT_EQ(VL_version_get_info_by_id(conn, id, version), 0);
  // Without an owner the name is the user's own.
  EXPECT_EQ(VL_version_get_info(conn, "DEFAULT", version), -126);
  EXPECT_EQ(VL_version_get_info(conn, "a.b.c", version), -66);

  EXPECT_EQ(VL_version_lock(conn, "VLM.DEFAULT", 0), 0);
  int32_t count = 0;
  VL_VERSION_LOCK *locks = nullptr;
  ASSERT_EQ(VL_version_get_locks(conn, "VLM.DEFAULT", &count, &locks), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(locks[0].username, DB_TEST_USER);
  EXPECT_EQ(locks[0].lock_type, 0);
  VL_version_free_locks(locks, count);
  EXPECT_EQ(VL_version_free_lock(conn, "VLM.DEFAULT"), 0);
  EXPECT_EQ(VL_version_free_lock(conn, "VLM.DEFAULT"), -48);
  VL_versioninfo_free(version);
}

TEST_F(StreamsEndToEnd, VersionsAreCreatedMovedRenamedAndDeleted)
{
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(conn, state, 0, state), 0);
  int32_t state_id = 0;
  EXPECT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_state_close(conn, state_id), 0);

  VL_VERSIONINFO *request = nullptr, *made = nullptr, *read = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&request), 0);
  ASSERT_EQ(VL_versioninfo_create(&made), 0);
  ASSERT_EQ(VL_versioninfo_create(&read), 0);
  EXPECT_EQ(VL_versioninfo_set_name(request, "WORK"), 0);
  EXPECT_EQ(VL_versioninfo_set_access(request, VL_VERSION_PROTECTED), 0);
  EXPECT_EQ(VL_versioninfo_set_description(request, "end to end"), 0);
  EXPECT_EQ(VL_versioninfo_set_state_id(request, 0), 0);
  ASSERT_EQ(VL_version_create(conn, request, 0, made), 0);
  char name[64] = "";
  EXPECT_EQ(VL_versioninfo_get_name(made, name), 0);
  EXPECT_STREQ(name, DB_TEST_USER ".WORK");
  // A taken name is refused, or made unique on request.
  EXPECT_EQ(VL_version_create(conn, request, 0, read), -177);
  ASSERT_EQ(VL_version_create(conn, request, 1, read), 0);
  EXPECT_EQ(VL_versioninfo_get_name(read, name), 0);
  EXPECT_STREQ(name, DB_TEST_USER ".WORK01");

  // The version moves from the state the client saw, once.
  ASSERT_EQ(VL_version_change_state(conn, made, state_id), 0);
  EXPECT_EQ(VL_version_change_state(conn, made, state_id), -174);
  ASSERT_EQ(VL_version_get_info(conn, "WORK", read), 0);
  int32_t read_state = -1;
  EXPECT_EQ(VL_versioninfo_get_state_id(read, &read_state), 0);
  EXPECT_EQ(read_state, state_id);

  VL_VERSIONINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_version_get_info_list(conn, "name LIKE 'WORK%'", &list, &count), 0);
  EXPECT_EQ(count, 2);
  VL_version_free_info_list(count, list);
  EXPECT_EQ(VL_version_get_info_list(conn, "1=1; drop table x", &list, &count), -66);

  EXPECT_EQ(VL_version_rename(conn, "WORK", "WORK01"), -177);
  ASSERT_EQ(VL_version_rename(conn, "WORK", "DONE"), 0);
  EXPECT_EQ(VL_version_get_info(conn, "WORK", read), -126);
  EXPECT_EQ(VL_version_rename(conn, "VLM.DEFAULT", "MINE"), -25);
  for (const char *gone : {"DONE", "WORK01"}) {
    EXPECT_EQ(VL_version_delete(conn, gone), 0) << gone;
    EXPECT_EQ(VL_version_get_info(conn, gone, read), -126) << gone;
  }
  VL_versioninfo_free(request);
  VL_versioninfo_free(made);
  VL_versioninfo_free(read);
}

} // namespace
