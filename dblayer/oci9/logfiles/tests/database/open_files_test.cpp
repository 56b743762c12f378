// Open log files: temporary names, the open modes, buffered ids written
// through the held inserts and the descriptor's own, and closing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test::open_files_test
{
namespace
{

constexpr int32_t kConnection = 7401;

class OpenFiles : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    for (const char *table : {"vlm_logdata7401_1", "vlm_logdata7401_2", "vlm_session_7401"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    c->connection_id = kConnection;
    c->logfiles.temporary_id_counter = 0x7fffffff;
  }
  void TearDown() override
  {
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
    for (const char *table : {"vlm_logdata7401_1", "vlm_logdata7401_2", "vlm_session_7401"})
      c.sql(std::string("DROP TABLE ") + table);
  }
  VL_LOGINFO logfile(const char *name, int32_t flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET)
  {
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
    loginfo.flags = flags;
    return loginfo;
  }
  // Puts ids into the descriptor's buffer as the buffered add does.
  void buffer(VL_LOG id, std::vector<int32_t> ids)
  {
    DB_LOGFILE_DESC *d = db_log_find_descriptor(c.get(), id);
    ASSERT_NE(d, nullptr);
    int32_t *row_ids = nullptr, *data_ids = nullptr;
    ASSERT_EQ(db_log_add_arrays(c.get(), d, &row_ids, &data_ids), 0) << c->error.err_msg1;
    for (int32_t value : ids) {
      row_ids[d->buffered] = value;
      if (data_ids)
        data_ids[d->buffered] = d->loginfo.logfile_data_id;
      ++d->buffered;
    }
  }
  // The ids of an id table of the test user, in order ("1,2"), read as
  // the cluster's superuser.
  std::string ids_of(const std::string &table, int32_t data_id = 0)
  {
    std::string schema = test_user();
    for (char &ch : schema)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return superuser(
        "SELECT coalesce(string_agg(vlm_row_id::text, ',' ORDER BY vlm_row_id), '') "
        "FROM " +
        schema + "." + table +
        (data_id ? " WHERE logfile_data_id = " + std::to_string(data_id) : std::string()));
  }
  LogConnection c;
};

TEST_F(OpenFiles, TemporaryNamesCountUp)
{
  c->logfiles.temporary_name_counter = 7;
  char name[VL_LOG_NAME_SIZE];
  ASSERT_EQ(DB_log_make_name(c.get(), name), 0);
  EXPECT_EQ(std::string(name), std::string(test_user()) + ".XX00012345_7");
  ASSERT_EQ(DB_log_make_name(c.get(), name), 0);
  EXPECT_EQ(std::string(name), std::string(test_user()) + ".XX00012345_8");
  c->logfiles.enabled = 0;
  EXPECT_EQ(DB_log_make_name(c.get(), name), -44);
  c->logfiles.enabled = 1;
}

TEST_F(OpenFiles, OpenModesOnPresentAndMissingLogFiles)
{
  VL_LOGINFO made = logfile("MADE");
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &made, DB_LOG_OPEN_NEW, &id), 0) << c->error.err_msg1;
  EXPECT_GT(id, 0);
  EXPECT_EQ(made.logfile_data_id, made.logfile_id);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  EXPECT_EQ(DB_log_close(c.get(), id), -45);

  struct Case {
    const char *name;
    int32_t mode;
    int32_t status;
  } cases[] = {{"MADE", DB_LOG_OPEN_NEW, -252},
               {"MISSING", DB_LOG_OPEN_READ, -43},
               {"MISSING", DB_LOG_OPEN_APPEND, -43},
               {"MADE", 4, -66},
               {"MADE", -1, -66}};
  for (const Case &t : cases) {
    VL_LOGINFO loginfo = logfile(t.name);
    id = 99;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, t.mode, &id), t.status) << t.name << t.mode;
    EXPECT_EQ(id, 0);
  }
  // Present on another table.
  VL_LOGINFO other = logfile("MADE");
  std::snprintf(other.table_name, sizeof other.table_name, "%s.ROADS", test_user());
  EXPECT_EQ(DB_log_open(c.get(), &other, DB_LOG_OPEN_APPEND, &id), -252);
  EXPECT_EQ(DB_log_open(c.get(), &made, DB_LOG_OPEN_READ, nullptr), -65);
  EXPECT_EQ(DB_log_open(c.get(), nullptr, DB_LOG_OPEN_READ, &id), -65);
}

TEST_F(OpenFiles, ASecondWriterIsRefusedAndAReaderSeesTheWritersIds)
{
  VL_LOGINFO loginfo = logfile("SHARED");
  VL_LOG writer = 0, reader = 0, other = 0;
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &writer), 0) << c->error.err_msg1;
  buffer(writer, {5, 6, 7});
  EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_APPEND, &other), -46);
  EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &other), -46);
  EXPECT_EQ(ids_of("vlm_logfile_data", loginfo.logfile_data_id), "");
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_READ, &reader), 0);
  EXPECT_NE(reader, writer);
  EXPECT_EQ(ids_of("vlm_logfile_data", loginfo.logfile_data_id), "5,6,7");
  VL_LOGINFO found{};
  ASSERT_EQ(DB_log_get_by_fdes(c.get(), reader, &found), 0);
  EXPECT_STREQ(found.logfile_name, loginfo.logfile_name);
  EXPECT_EQ(db_log_is_open(c.get(), "SHARED"), 1);
  // A reader is passed over by the flush of every buffer.
  buffer(writer, {8});
  EXPECT_EQ(db_log_flush_buffers(c.get()), 0);
  EXPECT_EQ(ids_of("vlm_logfile_data", loginfo.logfile_data_id), "5,6,7,8");
  ASSERT_EQ(DB_log_close(c.get(), reader), 0);
  ASSERT_EQ(DB_log_close(c.get(), writer), 0);
  EXPECT_EQ(db_log_is_open(c.get(), "SHARED"), 0);
  EXPECT_EQ(DB_log_get_by_fdes(c.get(), reader, &found), -45);
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
  // Clearing mode empties it.
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &writer), 0);
  ASSERT_EQ(DB_log_close(c.get(), writer), 0);
  EXPECT_EQ(ids_of("vlm_logfile_data", loginfo.logfile_data_id), "");
}

TEST_F(OpenFiles, TwoWritersOfOneHeldInsertKeepTheirIdsApart)
{
  VL_LOGINFO first = logfile("FIRST"), second = logfile("SECOND");
  VL_LOG a = 0, b = 0;
  ASSERT_EQ(DB_log_open(c.get(), &first, DB_LOG_OPEN_NEW, &a), 0);
  ASSERT_EQ(DB_log_open(c.get(), &second, DB_LOG_OPEN_NEW, &b), 0);
  buffer(a, {1, 2});
  buffer(b, {3});
  buffer(a, {4});
  ASSERT_EQ(DB_log_close(c.get(), b), 0);
  ASSERT_EQ(DB_log_close(c.get(), a), 0);
  EXPECT_EQ(ids_of("vlm_logfile_data", first.logfile_data_id), "1,2,4");
  EXPECT_EQ(ids_of("vlm_logfile_data", second.logfile_data_id), "3");
}

TEST_F(OpenFiles, TheHeldInsertOfOneOwnerIsNotUsedForAnother)
{
  LogConnection admin("VLM", &admin_password());
  ASSERT_EQ(admin.status, 0);
  drop_catalogue(admin);
  ASSERT_EQ(DB_log_system_tables_create(admin.get()), 0) << admin.log.text();
  VL_LOGINFO users = logfile("USERS");
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &users, DB_LOG_OPEN_NEW, &id), 0);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  ASSERT_EQ(c.sql("GRANT INSERT ON vlm_logfile_data TO VLM"), 0);

  VL_LOGINFO own = logfile("OWN");
  ASSERT_EQ(DB_log_open(admin.get(), &own, DB_LOG_OPEN_NEW, &id), 0) << admin->error.err_msg1;
  DB_LOGFILE_DESC *d = db_log_find_descriptor(admin.get(), id);
  int32_t *row_ids = nullptr, *data_ids = nullptr;
  ASSERT_EQ(db_log_add_arrays(admin.get(), d, &row_ids, &data_ids), 0);
  row_ids[0] = 1;
  data_ids[0] = own.logfile_data_id;
  d->buffered = 1;
  ASSERT_EQ(DB_log_close(admin.get(), id), 0);

  VL_LOGINFO theirs = logfile((std::string(test_user()) + ".USERS").c_str());
  ASSERT_EQ(DB_log_open(admin.get(), &theirs, DB_LOG_OPEN_APPEND, &id), 0) << admin->error.err_msg1;
  d = db_log_find_descriptor(admin.get(), id);
  ASSERT_EQ(db_log_add_arrays(admin.get(), d, &row_ids, &data_ids), 0);
  row_ids[0] = 2;
  data_ids[0] = theirs.logfile_data_id;
  d->buffered = 1;
  ASSERT_EQ(DB_log_close(admin.get(), id), 0) << admin->error.err_msg1 << admin->error.err_msg2;
  EXPECT_EQ(ids_of("vlm_logfile_data", users.logfile_data_id), "2");
  EXPECT_EQ(superuser("SELECT string_agg(vlm_row_id::text, ',') FROM vlm.vlm_logfile_data"), "1");
  drop_catalogue(admin);
}

TEST_F(OpenFiles, SessionLogFilesGoToStandaloneTablesThenTheSessionTable)
{
  DB_LOGFILE_STATE &state = c->logfiles;
  state.max_standalone_tables = 2;
  state.session_tables_allowed = 1;
  std::vector<VL_LOGINFO> made;
  for (const char *name : {"S1", "S2", "S3", "S4"}) {
    VL_LOGINFO loginfo = logfile(name, DB_LOG_TABLE_TARGET);
    VL_LOG id = 0;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0)
        << name << c->error.err_msg1 << c.log.text();
    buffer(id, {static_cast<int32_t>(made.size()) + 10});
    ASSERT_EQ(DB_log_close(c.get(), id), 0);
    made.push_back(loginfo);
  }
  EXPECT_STREQ(made[0].idtable_name, "VLM_logdata7401_1");
  EXPECT_STREQ(made[1].idtable_name, "VLM_logdata7401_2");
  EXPECT_EQ(made[0].flags & DB_LOG_STANDALONE_TABLE, DB_LOG_STANDALONE_TABLE);
  EXPECT_EQ(made[2].flags & DB_LOG_SESSION_TABLE, DB_LOG_SESSION_TABLE);
  EXPECT_EQ(ids_of("vlm_logdata7401_1"), "10");
  EXPECT_EQ(ids_of("vlm_logdata7401_2"), "11");
  EXPECT_EQ(ids_of("vlm_session_7401", made[2].logfile_data_id), "12");
  EXPECT_EQ(ids_of("vlm_session_7401", made[3].logfile_data_id), "13");
  // Closed, each stays on the list; opening again takes the same descriptor.
  const int32_t kept = state.open_logfiles->id;
  VL_LOGINFO again = logfile("S4", DB_LOG_TABLE_TARGET);
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &again, DB_LOG_OPEN_APPEND, &id), 0);
  EXPECT_EQ(id, kept);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
}

TEST_F(OpenFiles, WithoutOwnTablesEverySessionLogFileUsesTheSharedTable)
{
  for (const char *name : {"T1", "T2", "T3"}) {
    VL_LOGINFO loginfo = logfile(name, DB_LOG_TABLE_TARGET);
    VL_LOG id = 0;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0);
    EXPECT_EQ(loginfo.flags & (DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE), 0);
    EXPECT_STREQ(loginfo.idtable_name, "VLM_logfile_data");
    EXPECT_EQ(loginfo.session_tag, static_cast<uint32_t>(kSessionTag));
    ASSERT_EQ(DB_log_close(c.get(), id), 0);
  }
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
}

TEST_F(OpenFiles, AFailedFlushLeavesTheDescriptorUnprepared)
{
  c->logfiles.max_standalone_tables = 1;
  VL_LOGINFO loginfo = logfile("LOST", DB_LOG_TABLE_TARGET);
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0);
  buffer(id, {1, 2});
  ASSERT_EQ(c.sql("DROP TABLE vlm_logdata7401_1"), 0);
  DB_LOGFILE_DESC *d = db_log_find_descriptor(c.get(), id);
  EXPECT_EQ(db_log_flush_adds(c.get(), d), -51);
  EXPECT_EQ(d->statement_ready, 0);
  EXPECT_EQ(d->last_status, -51);
  EXPECT_EQ(db_log_flush_adds(c.get(), d), -45);
  EXPECT_EQ(DB_log_close(c.get(), id), 0);
}

TEST_F(OpenFiles, TemporaryLogFilesCountDownFromTheTop)
{
  VL_LOGINFO loginfo = logfile("TEMP", DB_LOG_TABLE_TARGET | DB_LOG_TEMPORARY_TABLE);
  c->logfiles.max_standalone_tables = 1;
  ASSERT_EQ(DB_log_create(c.get(), &loginfo), 0) << c->error.err_msg1;
  EXPECT_EQ(loginfo.logfile_id, 2147483646);
  EXPECT_EQ(loginfo.logfile_data_id, 2147483646);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfiles"), "0");
}

} // namespace
} // namespace vlmdb::test::open_files_test
