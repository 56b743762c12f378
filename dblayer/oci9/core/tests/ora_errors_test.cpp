// Mappings and rules that need no database.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

TEST(OracleErrors, TableAndExecuteMappingsDiffer)
{
  struct Case {
    int32_t ora;
    int32_t table;   // db_oracle_to_vlm_error
    int32_t execute; // inside execute; 0 counts as success or unmapped
    int32_t stored;  // ext_error after the table function
  };
  const Case cases[] = {
      {942, -20, -37, 942},     {904, -42, -38, 904},
      {-904, -42, -38, 904},    {955, -89, -62, 955},
      {920, -42, -42, 920},     {1031, -51, -25, 1031},
      {1403, -4, 0, 1403},      {1406, -51, 0, 1406},
      {1453, -51, -68, 1453},   {2289, -51, -37, 2289},
      {3113, -409, -409, 3113}, {8002, -51, -62, 8002},
      {24347, -51, 0, 24347},   {0, 0, 0, 0},
      {12345, -51, 0, 12345},
  };
  for (const Case &c : cases) {
    DB_INSTANCE instance{};
    EXPECT_EQ(db_oracle_to_vlm_error(&instance, c.ora), c.table) << c.ora;
    EXPECT_EQ(instance.error.ext_error, c.stored) << c.ora;
    EXPECT_EQ(instance.error.vlm_error, 0) << c.ora;
    EXPECT_EQ(db_execute_error_to_vlm(c.ora < 0 ? -c.ora : c.ora), c.execute) << c.ora;
  }
}

TEST(OracleErrors, RecordingSetsTheInstanceRecordAndAppendsContext)
{
  DB_INSTANCE instance{};
  std::snprintf(instance.error.err_msg2, sizeof instance.error.err_msg2, "old context");
  DB_ORA_ERROR error{942, "ORA-00942: table or view does not exist"};
  dberr(&instance, error);
  EXPECT_EQ(instance.error.vlm_error, -51);
  EXPECT_EQ(instance.error.ext_error, 942);
  EXPECT_STREQ(instance.error.err_msg1, "ORA-00942: table or view does not exist");
  EXPECT_STREQ(instance.error.err_msg2, "");

  EXPECT_EQ(dberr_append_msg(&instance, "abc"), 0);
  EXPECT_STREQ(instance.error.err_msg1, "ORA-00942: table or view does not exist(abc)");

  // A message that would overflow is cut and stays terminated.
  std::string long_text(600, 'x');
  EXPECT_EQ(dberr_append_msg(&instance, long_text.c_str()), 0);
  EXPECT_EQ(std::strlen(instance.error.err_msg1), sizeof instance.error.err_msg1 - 1);

  dberr(nullptr, error); // only the log line
  db_clear_vlm_error(&instance);
  EXPECT_EQ(instance.error.vlm_error, 0);
  EXPECT_EQ(instance.error.ext_error, 0);
  EXPECT_STREQ(instance.error.err_msg1, "");
}

TEST(Release, VersionPrefixesGiveReleaseCodes)
{
  struct Case {
    const char *version;
    int32_t code;
  };
  const Case cases[] = {{"9.2.0.4.0", 12}, {"10.1.0.2.0", 13}, {"10.2.0.1.0", 0}, {"8.1.7.4.1", 8},
                        {"8.0.5", 2},      {"9.0.1", 10},      {"8.1.1", 0},      {"", 0}};
  for (const Case &c : cases)
    EXPECT_EQ(db_dbms_release_code(c.version), c.code) << c.version;
}

TEST(CursorCache, BudgetIsFourFifthsOfOpenCursors)
{
  const int32_t cases[][2] = {{300, 240}, {299, 239}, {50, 40}, {1, 0}, {0, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(db_cache_max_cursors(c[0]), c[1]) << c[0];
}

TEST(Instance, ServerTraceLevels)
{
  struct Case {
    const char *setting;
    int32_t level;
  };
  const Case cases[] = {{"abc", 1}, {"-3", 1}, {"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}, {"", 1}};
  for (const Case &c : cases)
    EXPECT_EQ(db_session_trace_level(c.setting), c.level) << c.setting;
}

TEST(Instance, PasswordAndAdministratorChecks)
{
  EXPECT_EQ(DB_instance_check_password("secret@remote"), -9);
  EXPECT_EQ(DB_instance_check_password("secret"), 0);

  DB_INSTANCE instance{};
  EXPECT_EQ(DB_instance_check_dba_password(&instance, "anything"), -1);
  instance.opened_as_dba = 1;
  EXPECT_EQ(DB_instance_check_dba_password(&instance, "anything"), -93); // nothing kept
  ASSERT_EQ(db_password_verifier_make(&instance.dba_password, "Secret"), 0);
  EXPECT_EQ(DB_instance_check_dba_password(&instance, "SECRET"), 0);
  EXPECT_EQ(DB_instance_check_dba_password(&instance, "secret"), 0);
  for (const char *other : {"Secre", "SECRETS", "", "SECRET "})
    EXPECT_EQ(DB_instance_check_dba_password(&instance, other), -93) << other;
  EXPECT_EQ(DB_instance_check_dba_password(&instance, nullptr), -93);

  for (const char *name : {"vlm", "VLM", "vLm"})
    EXPECT_EQ(DB_instance_user_is_vlm_admin(&instance, name), 1);
  for (const char *name : {"", "VLMX", "scott"})
    EXPECT_EQ(DB_instance_user_is_vlm_admin(&instance, name), 0);
  EXPECT_EQ(DB_instance_user_is_vlm_admin(&instance, nullptr), 0);

  DB_INSTANCE_INIT init{};
  init.lock_skip = 1;
  instance.init = init;
  EXPECT_EQ(DB_instance_lock(&instance), 0); // no statement: the instance has no session
}

TEST(Statement, BindSlotsByNameIgnoreCaseAndGrow)
{
  DB_INSTANCE instance{};
  DB_SDA sda;
  db_sda_init(&instance, &sda);
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":ID"), 0);
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":id"), 0);
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":idx"), 1);
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":Idx"), 1);
  EXPECT_EQ(sda.binds_used, 2);
  EXPECT_EQ(db_sda_get_bind_index(&sda, std::string(32, 'n').c_str()), -66);

  // After an execute, all slots are searched; a reset starts again.
  sda.executed = 1;
  sda.binds_used = 0;
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":IDX"), 1);
  sda.binds_requested = 2;
  db_sda_reset_bind_by_name_index(&sda);
  EXPECT_EQ(sda.executed, 0);
  EXPECT_EQ(db_sda_get_bind_index(&sda, ":other"), 0);

  // Names sharing their last character, their length or all but the case
  // of their last character.
  for (const char *name : {":fid1", ":fid11", ":f1", ":FIDX"})
    db_sda_get_bind_index(&sda, name);
  const struct {
    const char *name;
    int32_t slot;
  } lookups[] = {{":FID11", 2}, {":fidx", 4}, {":F1", 3}, {":fid1", 1}, {":id1", 5}, {":fid2", 6}};
  for (const auto &lookup : lookups)
    EXPECT_EQ(db_sda_get_bind_index(&sda, lookup.name), lookup.slot) << lookup.name;
  db_sda_free(&sda);
  EXPECT_EQ(sda.instance, &instance);
  EXPECT_EQ(sda.binds_allocated, 0);
}

} // namespace
