// The life of log files: deletion, reuse of a deleted log file's table,
// alteration, and the purges at a connection's start and end.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"
#include "vlm_dblog_connection.h"

namespace vlmdb::test::lifecycle_test
{
namespace
{

constexpr int32_t kConnection = 7402;
constexpr int32_t kLiveTag = 555;
// A connection whose process row cannot be read.
constexpr int32_t kUnreadableTag = 77;
constexpr int32_t kLookUpFailed = -51;

class Lifecycle : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_tables();
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    // Connections alive: this one and kLiveTag.
    c->init.pinfo_find_by_id = [](void *, int32_t id, void **) {
      if (id == kUnreadableTag)
        return kLookUpFailed;
      return id == kConnection || id == kLiveTag ? 0 : -1;
    };
    c->connection_id = kConnection;
    c->logfiles.enabled = 0;
    ASSERT_EQ(DB_log_init(c.get()), 0);
    ASSERT_EQ(c->logfiles.session_tag, kConnection);
  }
  void TearDown() override
  {
    DB_log_end(c.get());
    drop_tables();
  }
  void drop_tables()
  {
    drop_catalogue(c);
    for (const char *table : {"vlm_logdata7402_1", "vlm_logdata7402_2", "vlm_session_7402",
                              "vlm_logdata99_1", "vlm_logdata555_1", "vlm_logdata77_1"}) {
      c.sql(std::string("DROP TABLE ") + table);
    }
  }
  VL_LOGINFO logfile(const char *name, int32_t flags = DB_LOG_TABLE_TARGET)
  {
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
    loginfo.flags = flags;
    return loginfo;
  }
  // Opens, buffers the ids and closes.
  void write(VL_LOGINFO *loginfo, int32_t mode, std::initializer_list<int32_t> ids)
  {
    VL_LOG id = 0;
    ASSERT_EQ(DB_log_open(c.get(), loginfo, mode, &id), 0) << c->error.err_msg1 << c.log.text();
    DB_LOGFILE_DESC *d = db_log_find_descriptor(c.get(), id);
    int32_t *row_ids = nullptr, *data_ids = nullptr;
    ASSERT_EQ(db_log_add_arrays(c.get(), d, &row_ids, &data_ids), 0);
    for (int32_t value : ids) {
      row_ids[d->buffered] = value;
      if (data_ids)
        data_ids[d->buffered] = d->loginfo.logfile_data_id;
      ++d->buffered;
    }
    ASSERT_EQ(DB_log_close(c.get(), id), 0) << c->error.err_msg1;
  }
  std::string query(const std::string &sql)
  {
    std::string schema = test_user();
    for (char &ch : schema)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string text = sql;
    for (std::size_t at; (at = text.find('$')) != std::string::npos;)
      text.replace(at, 1, schema);
    return superuser(text);
  }
  // The connection's id tables in the test user's schema.
  std::string tables()
  {
    return query("SELECT coalesce(string_agg(tablename, ',' ORDER BY tablename), '') FROM "
                 "pg_tables WHERE schemaname = '$' AND tablename ~ "
                 "'^vlm_(logdata|session_)(7402|99|555|77)'");
  }
  LogConnection c;
};

TEST_F(Lifecycle, DeletingAnOpenOrAnotherOwnersLogFileIsRefused)
{
  VL_LOGINFO loginfo = logfile("KEPT", DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET);
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0);
  EXPECT_EQ(DB_log_delete(c.get(), "KEPT"), -253);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  EXPECT_EQ(DB_log_delete(c.get(), "SOMEONE.KEPT"), -44);
  EXPECT_EQ(DB_log_delete(c.get(), ""), -66);
  ASSERT_EQ(DB_log_delete(c.get(), "KEPT"), 0);
  VL_LOGINFO found{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), "KEPT", &found), -43);
  EXPECT_EQ(DB_log_delete(c.get(), "KEPT"), 0);
}

TEST_F(Lifecycle, ADeletedStandaloneTableServesTheNextSessionLogFile)
{
  c->logfiles.max_standalone_tables = 1;
  VL_LOGINFO first = logfile("FIRST");
  write(&first, DB_LOG_OPEN_NEW, {1, 2});
  ASSERT_EQ(DB_log_delete(c.get(), "FIRST"), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logdata7402_1"), "0");
  VL_LOGINFO second = logfile("SECOND");
  write(&second, DB_LOG_OPEN_NEW, {3});
  EXPECT_STREQ(second.idtable_name, "VLM_logdata7402_1");
  EXPECT_EQ(second.logfile_id, first.logfile_id);
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfiles"), "0");
  VL_LOGINFO found{};
  ASSERT_EQ(DB_log_get_by_name(c.get(), "SECOND", &found), 0);
  EXPECT_EQ(query("SELECT string_agg(vlm_row_id::text, ',') FROM $.vlm_logdata7402_1"), "3");
  // The connection's end drops the table with the log file.
  ASSERT_EQ(DB_log_end(c.get()), 0);
  EXPECT_EQ(tables(), "");
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
}

TEST_F(Lifecycle, TheStartPurgesSessionLogFilesOfDeadConnectionsOnly)
{
  for (const char *table : {"vlm_logdata99_1", "vlm_logdata555_1"})
    ASSERT_EQ(c.sql(std::string("CREATE TABLE ") + table + " (vlm_row_id INTEGER NOT NULL)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('DEAD', 901, 901, 7, 18, 99, NULL, '" +
                  std::string(test_user()) + "', 'VLM_logdata99_1')"),
            0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('LIVE', 902, 902, 7, 18, 555, NULL, '" +
                  std::string(test_user()) + "', 'VLM_logdata555_1')"),
            0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('DEADSHARED', 903, 903, 7, 10, 99, NULL, "
                  "NULL, NULL)"),
            0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (903, 1)"), 0);
  ASSERT_EQ(DB_log_end(c.get()), 0);
  ASSERT_EQ(DB_log_init(c.get()), 0);
  EXPECT_EQ(query("SELECT string_agg(logfile_name, ',') FROM $.vlm_logfiles"), "LIVE");
  EXPECT_EQ(tables(), "vlm_logdata555_1");
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfile_data"), "0");
}

// Only a connection the look-up finds gone loses its session table: one
// whose look-up fails may be alive and working in it.
TEST_F(Lifecycle, TheStartKeepsTheSessionTableOfAConnectionWhoseLookUpFails)
{
  struct Case {
    const char *name;
    int32_t tag;
    bool kept;
  };
  const Case cases[] = {
      {"GONE", 99, false}, {"UNREADABLE", kUnreadableTag, true}, {"LIVE", kLiveTag, true}};
  for (const Case &k : cases) {
    const std::string table = "vlm_logdata" + std::to_string(k.tag) + "_1";
    ASSERT_EQ(c.sql("CREATE TABLE " + table + " (vlm_row_id INTEGER NOT NULL)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO " + table + " VALUES (1)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('" + std::string(k.name) + "', " +
                    std::to_string(900 + k.tag) + ", " + std::to_string(900 + k.tag) + ", 7, 18, " +
                    std::to_string(k.tag) + ", NULL, '" + test_user() + "', 'VLM_" +
                    table.substr(4) + "')"),
              0);
  }
  ASSERT_EQ(DB_log_end(c.get()), 0);
  ASSERT_EQ(DB_log_init(c.get()), 0);
  const std::string catalogue =
      query("SELECT string_agg(logfile_name, ',' ORDER BY logfile_name) FROM $.vlm_logfiles");
  const std::string kept_tables = tables();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const std::string table = "vlm_logdata" + std::to_string(k.tag) + "_1";
    EXPECT_EQ(catalogue.find(k.name) != std::string::npos, k.kept) << catalogue;
    EXPECT_EQ(kept_tables.find(table) != std::string::npos, k.kept) << kept_tables;
    if (k.kept)
      EXPECT_EQ(query("SELECT count(*) FROM $." + table), "1");
  }
}

TEST_F(Lifecycle, TheEndPurgesTheConnectionsOwnSessionLogFiles)
{
  c->logfiles.session_tables_allowed = 1;
  VL_LOGINFO session = logfile("MINE");
  write(&session, DB_LOG_OPEN_NEW, {4, 5});
  VL_LOGINFO kept = logfile("KEPT", DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET);
  write(&kept, DB_LOG_OPEN_NEW, {6});
  EXPECT_EQ(tables(), "vlm_session_7402");
  ASSERT_EQ(DB_log_end(c.get()), 0);
  EXPECT_EQ(tables(), "");
  EXPECT_EQ(query("SELECT string_agg(logfile_name, ',') FROM $.vlm_logfiles"), "KEPT");
  VL_LOGINFO found{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), "KEPT", &found), -44);
}

TEST_F(Lifecycle, AlteringMovesIdsToTheSharedTableAndBackTiesToTheConnection)
{
  c->logfiles.max_standalone_tables = 1;
  VL_LOGINFO loginfo = logfile("MOVED");
  write(&loginfo, DB_LOG_OPEN_NEW, {7, 8});
  VL_LOGINFO altered = loginfo;
  altered.flags |= DB_LOG_PERSISTENT;
  ASSERT_EQ(DB_log_alter(c.get(), &altered), 0) << c->error.err_msg1 << c.log.text();
  EXPECT_EQ(altered.flags & DB_LOG_STANDALONE_TABLE, 0);
  EXPECT_EQ(tables(), "");
  EXPECT_EQ(query("SELECT string_agg(vlm_row_id::text, ',' ORDER BY vlm_row_id) FROM "
                  "$.vlm_logfile_data WHERE logfile_data_id = " +
                  std::to_string(loginfo.logfile_data_id)),
            "7,8");
  EXPECT_EQ(query("SELECT flags FROM $.vlm_logfiles"), "3");
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
  // Back to a session log file: it lives as long as this connection.
  ASSERT_EQ(c.sql("UPDATE vlm_logfiles SET session_tag = 0"), 0);
  altered.flags &= ~DB_LOG_PERSISTENT;
  ASSERT_EQ(DB_log_alter(c.get(), &altered), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT flags || ':' || session_tag FROM $.vlm_logfiles"), "2:7402");
  ASSERT_EQ(DB_log_end(c.get()), 0);
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfiles"), "0");
}

// A temporary log file made the way searches and combinations make theirs:
// its catalogue row is inserted at once, so a name still in use fails.
std::string create_temporary(DB_INSTANCE *instance)
{
  VL_LOGINFO loginfo{};
  if (DB_log_make_name(instance, loginfo.logfile_name) != 0)
    return "make_name failed";
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
  loginfo.flags = DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE;
  if (DB_log_create(instance, &loginfo) != 0)
    return std::string("create failed: ") + instance->error.err_msg1;
  return loginfo.logfile_name;
}

TEST_F(Lifecycle, TemporaryNamesPassOverNamesWhoseRowsLive)
{
  const std::string user = test_user();
  // A kept row under the name the counter gives next.
  c->logfiles.temporary_name_counter = 3;
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('XX00007402_3', 904, 904, 7, 3, 0, NULL, "
                  "NULL, NULL)"),
            0);
  const std::string first = create_temporary(c.get());
  const std::string second = create_temporary(c.get());
  EXPECT_EQ(first, user + ".XX00007402_4");
  EXPECT_EQ(second, user + ".XX00007402_5");
  EXPECT_EQ(query("SELECT string_agg(logfile_name, ',' ORDER BY logfile_name) FROM "
                  "$.vlm_logfiles"),
            "XX00007402_3,XX00007402_4,XX00007402_5");
  // Deleted, a name may come again; the counter does not go back.
  ASSERT_EQ(DB_log_delete(c.get(), first.c_str()), 0);
  EXPECT_EQ(create_temporary(c.get()), user + ".XX00007402_6");
}

TEST_F(Lifecycle, AStartUnderADeadConnectionsTagPurgesItsLogFilesFirst)
{
  // The connection dies without its end: a shared-table and a session-table
  // log file are left behind under its tag.
  VL_LOGINFO shared = logfile("");
  ASSERT_EQ(DB_log_make_name(c.get(), shared.logfile_name), 0);
  shared.flags |= DB_LOG_DELETE_IMMEDIATE;
  write(&shared, DB_LOG_OPEN_NEW, {1, 2, 3});
  c->logfiles.session_tables_allowed = 1;
  VL_LOGINFO session = logfile("SESSION");
  write(&session, DB_LOG_OPEN_NEW, {4, 5});
  while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
    db_log_free_descriptor(c.get(), d);
  c->logfiles = DB_LOGFILE_STATE{};
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfile_data"), "3");
  EXPECT_EQ(tables(), "vlm_session_7402");

  // The next connection gets the same id, which the look-up finds alive.
  ASSERT_EQ(DB_log_init(c.get()), 0);
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfiles"), "0");
  EXPECT_EQ(query("SELECT count(*) FROM $.vlm_logfile_data"), "0");
  EXPECT_EQ(tables(), "");
  EXPECT_EQ(create_temporary(c.get()), std::string(test_user()) + ".XX00007402_0");
  c->logfiles.session_tables_allowed = 1;
  VL_LOGINFO again = logfile("SESSION");
  write(&again, DB_LOG_OPEN_NEW, {6});
}

TEST_F(Lifecycle, WorkerlessConnectionsOfOneProcessKeepApartTags)
{
  // Both started in the same second, neither with a connection id.
  ASSERT_EQ(DB_log_end(c.get()), 0);
  c->connection_id = 0;
  ASSERT_EQ(DB_log_init(c.get()), 0);
  LogConnection other;
  ASSERT_EQ(other.status, 0);
  other->logfiles.enabled = 0;
  ASSERT_EQ(DB_log_init(other.get()), 0);
  EXPECT_GT(c->logfiles.session_tag, 0);
  EXPECT_NE(c->logfiles.session_tag, other->logfiles.session_tag);
  const std::string mine = create_temporary(c.get());
  const std::string theirs = create_temporary(other.get());
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(theirs.find("create failed"), std::string::npos) << theirs;
  // Each end purges its own log file only.
  ASSERT_EQ(DB_log_end(other.get()), 0);
  EXPECT_EQ(query("SELECT string_agg('" + std::string(test_user()) +
                  ".' || logfile_name, ',') FROM $.vlm_logfiles"),
            mine);
}

} // namespace
} // namespace vlmdb::test::lifecycle_test
