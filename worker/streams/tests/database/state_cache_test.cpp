// The state cache and a stream's state selection on the live cluster, on a
// connection of the test login with its server cache, beside a second
// connection that changes what the first relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "main/server_connection.h"
#include "streams/state_selection.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/state_cache.h"
#include "streams/versions/states.h"
#include "vlm_smserver.h"
#include "worker_login.h"

namespace
{

// A worker's connection record over its own session and server cache.
struct CacheConnection {
  Server_Connection conn{};
  CacheConnection()
  {
    DB_INSTANCE_INIT init{};
    EXPECT_EQ(DB_instance_open(nullptr, "vlm", DB_TEST_USER, worker_test::login_password().c_str(),
                               &init, 0, &conn.dbms, nullptr),
              0);
    EXPECT_EQ(SM_server_open(conn.dbms, "statecache", 0, 1, 0, 0, 0, &conn.sm_server, nullptr), 0);
    conn.vlm_id = static_cast<int32_t>(SM_shared_info(conn.sm_server, SM_INFO_CONNECTION_ID));
    conn.state_caching = 1;
    conn.state_auto_locking = 1;
    conn.peer_release = SV_RELEASE_NUMBER;
  }
  ~CacheConnection()
  {
    std::free(conn.state_slot.state.lineage);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
};

std::string sql(const std::string &statement)
{
  return worker_test::worker_database->superuser(statement);
}

// A state row of the test login under state 0, on a lineage of its own.
void store_state(int32_t id, bool closed)
{
  const std::string n = std::to_string(id);
  ASSERT_EQ(sql("INSERT INTO vlm.states VALUES (" + n + ", '" DB_TEST_USER "', now(), " +
                (closed ? "now()" : "NULL") + ", 0, " + n + ")"),
            "");
  ASSERT_EQ(sql("INSERT INTO vlm.state_lineages VALUES (" + n + ", 0), (" + n + ", " + n + ")"),
            "");
}

// Ends a stream the test made on its own stack: closed, its states freed.
void end_stream(Server_Stream &stream)
{
  stream_close(&stream, 1);
  std::free(stream.primary.state.lineage);
  std::free(stream.difference.state.lineage);
}

// Another process stamps the lineage as changed.
void stamp_lineage(int32_t lineage)
{
  const std::string n = std::to_string(lineage);
  ASSERT_EQ(sql("DELETE FROM vlm.lineages_modified WHERE lineage_name = " + n), "");
  ASSERT_EQ(sql("INSERT INTO vlm.lineages_modified VALUES (" + n + ", now() + interval '1 hour')"),
            "");
  sleep(2); // a lineage's time is read again at most once a second
}

TEST(StateCache, ACreatedStateIsAnsweredWithoutAReadUntilItsLineageIsStamped)
{
  CacheConnection c;
  VL_STATEINFO root{};
  VL_STATEINFO created{};
  created.id = 7000;
  created.lineage_name = 7000;
  created.lineage_length = 1;
  ASSERT_EQ(sv_lineage_child(&root, &created.lineage), 0);
  ASSERT_EQ(state_cache_put(&c.conn, &created, static_cast<uint32_t>(std::time(nullptr))), 0);
  std::free(created.lineage);

  // No STATES row exists: only the cache can answer.
  VL_STATEINFO got{};
  ASSERT_EQ(state_get(&c.conn, 7000, 1, &got), 0);
  EXPECT_EQ(got.lineage_length, 1);
  EXPECT_NE(got.lineage, nullptr);
  std::free(got.lineage);
  ASSERT_EQ(state_get(&c.conn, 7000, 0, &got), 0);
  EXPECT_EQ(got.lineage, nullptr);

  stamp_lineage(7000);
  EXPECT_EQ(state_get(&c.conn, 7000, 1, &got), -172);
}

TEST(StateSelection, AClosedStateRefusesWritesAndAHeldStateIsNotReadAgain)
{
  store_state(7101, true);
  CacheConnection c;
  Server_Stream stream{};
  stream.connection = &c.conn;
  stream.open_log = -1;
  c.conn.streams = &stream;
  ASSERT_EQ(set_state(&stream, 7101, 0, 0), 0);
  EXPECT_EQ(stream.primary.state.id, 7101);
  EXPECT_EQ(stream.primary.refresh_mode, SV_STATE_FIXED);
  EXPECT_EQ(user_state_write_access(&stream, 0), -395);
  c.conn.peer_release = 89001;
  EXPECT_EQ(user_state_write_access(&stream, 0), -25);

  // The row gone, the unchanged lineage lets the stream keep its state.
  ASSERT_EQ(sql("DELETE FROM vlm.states WHERE state_id = 7101"), "");
  EXPECT_EQ(set_state(&stream, 7101, 0, 0), 0);
  stamp_lineage(7101);
  EXPECT_EQ(set_state(&stream, 7101, 0, 0), -172);
  end_stream(stream);
}

TEST(StateSelection, AStateAStreamReadsUnderItsAutomaticLockCannotBeChangedByAnother)
{
  store_state(7201, false);
  CacheConnection reader, other;
  Server_Stream stream{};
  stream.connection = &reader.conn;
  stream.open_log = -1;
  reader.conn.streams = &stream;
  ASSERT_EQ(set_state(&stream, 7201, 0, 0), 0);
  ASSERT_EQ(stream_lock_filter_state(&stream), 0);
  EXPECT_EQ(stream.primary.lock_held, 1);
  EXPECT_EQ(state_close(&other.conn, 7201), -191);
  stream_unlock_filter_state(&stream);
  EXPECT_EQ(stream.primary.lock_held, 0);
  // Free of the lock, the other connection closes the state.
  EXPECT_EQ(state_close(&other.conn, 7201), 0);
  EXPECT_EQ(sql("SELECT count(*) FROM vlm.states WHERE state_id = 7201 AND closing_time IS NOT "
                "NULL"),
            "1");
  end_stream(stream);
}

TEST(StateSelection, ReadOnlyInstancesAnswerTheStoredStatusAndShareLocksAreNotTaken)
{
  CacheConnection c;
  c.conn.read_only = 1;
  c.conn.read_only_status = -302;
  EXPECT_EQ(state_close(&c.conn, 0), -302);
  EXPECT_EQ(state_lock(&c.conn, 0, 1), -302);
  EXPECT_EQ(state_lock(&c.conn, 0, 0), 0);
  EXPECT_EQ(sql("SELECT count(*) FROM vlm.state_locks"), "0");
  EXPECT_EQ(state_unlock(&c.conn, 0), 0);
}

} // namespace
