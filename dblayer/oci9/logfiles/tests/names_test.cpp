// Log-file names, the owner rule, the Oracle-code mapping and the look-ups
// answered from the connection's open log files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "vlm_dblog.h"

namespace
{

DB_INSTANCE *make_instance(const char *user)
{
  auto *instance = new DB_INSTANCE{};
  std::strcpy(instance->user_name, user);
  return instance;
}

TEST(LogfileNames, SeparatorsNameTheSameLogfile)
{
  DB_INSTANCE *instance = make_instance("SCOTT");
  struct Case {
    const char *name, *owner, *plain;
  };
  const Case cases[] = {
      {"bob:sites", "BOB", "SITES"}, {"bob|sites", "BOB", "SITES"},
      {"bob.sites", "BOB", "SITES"}, {"sites", "SCOTT", "SITES"},
      {"bob sites", "BOB", "SITES"}, {"a:b|c", "A:B", "C"}, // '|' comes before ':'
      {"a\\b|c", "A", "B|C"},        {"x.y:z", "X.Y", "Z"},
  };
  for (const Case &c : cases) {
    char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], plain[DB_TABLE_NAME_SIZE];
    ASSERT_EQ(db_log_split_name(instance, c.name, nullptr, database, owner, plain), 0) << c.name;
    EXPECT_STREQ(owner, c.owner) << c.name;
    EXPECT_STREQ(plain, c.plain) << c.name;
  }
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], plain[DB_TABLE_NAME_SIZE];
  EXPECT_EQ(db_log_split_name(instance, nullptr, nullptr, database, owner, plain), -66);
  ASSERT_EQ(db_log_split_name(instance, "sites", "ann", database, owner, plain), 0);
  EXPECT_STREQ(owner, "ANN");
  delete instance;
}

TEST(LogfileNames, OwnerOrAdministrator)
{
  DB_INSTANCE *scott = make_instance("SCOTT");
  DB_INSTANCE *vlm = make_instance("VLM");
  EXPECT_EQ(db_log_check_owner(scott, "SCOTT"), 0);
  EXPECT_EQ(db_log_check_owner(scott, "BOB"), -44);
  EXPECT_EQ(db_log_check_owner(vlm, "BOB"), 0);
  delete scott;
  delete vlm;
}

TEST(LogfileNames, OracleCodes)
{
  const int32_t codes[][2] = {{0, 0},      {942, -37},  {955, -62}, {1403, -43},
                              {1031, -44}, {1418, -64}, {904, -51}, {1, -51}};
  for (const auto &c : codes)
    EXPECT_EQ(db_log_map_ora_error(c[0]), c[1]) << c[0];
}

TEST(LogfileNames, SystemTablesAlwaysAnswerPresent)
{
  EXPECT_EQ(DB_log_system_tables_exist(nullptr), 0);
}

// Open log files of a connection, without a database: the look-ups that
// find a match there never ask the catalogue.
class OpenLogfiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    instance = make_instance("SCOTT");
    instance->logfiles.enabled = 1;
    add("SCOTT.SITES", 7, 70, DB_LOG_SESSION_TABLE, 1);
    add("SCOTT.ROADS", 8, 80, DB_LOG_PERSISTENT, 1);
    add("BOB.SITES", 7, 90, 0, 1);
    add("SCOTT.GONE", 9, 99, 0, 1)->closed = 1;
  }
  void TearDown() override
  {
    while (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles) {
      instance->logfiles.open_logfiles = d->next;
      delete d;
    }
    delete instance;
  }
  DB_LOGFILE_DESC *add(const char *name, int32_t registration, int32_t data_id, int32_t flags,
                       int32_t open)
  {
    auto *d = new DB_LOGFILE_DESC{};
    std::strcpy(d->loginfo.logfile_name, name);
    d->loginfo.registration_id = registration;
    d->loginfo.logfile_data_id = data_id;
    d->loginfo.flags = flags;
    d->open = open;
    d->next = instance->logfiles.open_logfiles;
    instance->logfiles.open_logfiles = d;
    return d;
  }
  std::string names(const char *logfile, const char *owner, int32_t registration, int32_t data)
  {
    VL_LOGINFO *found = nullptr;
    int32_t count = 0;
    EXPECT_EQ(db_log_find_open(instance, logfile, owner, registration, data, &found, &count), 0);
    std::string out;
    for (int32_t i = 0; i < count; ++i)
      out += std::string(found[i].logfile_name) + ";";
    std::free(found);
    return out;
  }
  DB_INSTANCE *instance = nullptr;
};

TEST_F(OpenLogfiles, MatchesByNameOwnerRegistrationAndDataId)
{
  EXPECT_EQ(names("sites", nullptr, 0, 0), "SCOTT.SITES;");
  EXPECT_EQ(names("bob|sites", nullptr, 0, 0), "BOB.SITES;");
  EXPECT_EQ(names(nullptr, "SCOTT", 0, 0), "SCOTT.ROADS;SCOTT.SITES;");
  EXPECT_EQ(names(nullptr, nullptr, 7, 0), "BOB.SITES;SCOTT.SITES;");
  EXPECT_EQ(names(nullptr, nullptr, 0, 80), "SCOTT.ROADS;");
  // A descriptor of a deleted log file is never found.
  EXPECT_EQ(names("gone", nullptr, 0, 0), "");
  EXPECT_EQ(names(nullptr, nullptr, 9, 0), "");
}

TEST_F(OpenLogfiles, LookUpsAnswerFromMemory)
{
  VL_LOGINFO loginfo{};
  ASSERT_EQ(DB_log_get_by_name(instance, "scott:sites", &loginfo), 0);
  EXPECT_EQ(loginfo.logfile_data_id, 70);
  ASSERT_EQ(db_log_get_by_data_id(instance, 90, &loginfo), 0);
  EXPECT_STREQ(loginfo.logfile_name, "BOB.SITES");

  EXPECT_EQ(DB_log_get_by_name(instance, "", &loginfo), -66);
  EXPECT_EQ(DB_log_get_by_name(instance, "sites", nullptr), -66);
  EXPECT_EQ(db_log_get_by_data_id(instance, 0, &loginfo), -66);
  VL_LOGINFO *list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(DB_log_get_by_owner(instance, nullptr, nullptr, &count), -66);
  EXPECT_EQ(DB_log_get_by_table(instance, nullptr, "", &list, &count), -66);
}

TEST_F(OpenLogfiles, NothingAnswersWhileLogfilesAreNotEnabled)
{
  instance->logfiles.enabled = 0;
  VL_LOGINFO loginfo{};
  VL_LOGINFO *list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(DB_log_get_by_name(instance, "sites", &loginfo), -44);
  EXPECT_EQ(db_log_get_by_data_id(instance, 70, &loginfo), -44);
  EXPECT_EQ(DB_log_get_by_owner(instance, nullptr, &list, &count), -44);
  EXPECT_EQ(DB_log_get_by_table(instance, nullptr, "T", &list, &count), -44);
}

TEST_F(OpenLogfiles, GrantsOnAnotherOwnersLogfilesNeedTheAdministrator)
{
  EXPECT_EQ(DB_log_grant_access(instance, "BOB", "ANN"), -44);
  EXPECT_EQ(DB_log_revoke_access(instance, "BOB", "ANN"), -44);
  EXPECT_EQ(DB_log_grant_access(instance, nullptr, "ANN"), -66);
}

} // namespace

#include "logfiles/id_tables.h"

namespace
{

TEST(LogfileIdTables, OnlyTablesOfLogFilesAreNamed)
{
  const std::pair<const char *, bool> cases[] = {
      {"SCOTT.VLM_logfile_data", true}, {"scott.vlm_session_12", true},
      {"SCOTT.VLM_logdata12_3", true},  {"VLM.VLM_logpool_4", true},
      {"VLM_logfile_data", false},      {"SCOTT.VLM_session_", false},
      {"SCOTT.VLM_logdata12", false},   {"SCOTT.VLM_logdata_12_3", false},
      {"SCOTT.PARCELS", false},         {"A B.VLM_logpool_1", false},
      {"SCOTT.VLM_logpool_1 x", false}, {nullptr, false},
  };
  for (const auto &[name, made] : cases)
    EXPECT_EQ(db_log_is_id_table_name(name), made) << (name ? name : "null");
  VL_LOGINFO loginfo{};
  EXPECT_TRUE(db_log_has_data_id_column(loginfo));
  loginfo.flags = DB_LOG_STANDALONE_TABLE;
  EXPECT_FALSE(db_log_has_data_id_column(loginfo));
  loginfo.pool_id = 2;
  EXPECT_TRUE(db_log_has_data_id_column(loginfo));
}

} // namespace
