// Listings and look-ups of log files: batches of 100 rows, the rows of
// session and standalone log files left out, registration data, another
// owner's catalogue, and the grants on an owner's catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "logfiles/catalog.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test::lookups_test
{
namespace
{

class Lookups : public ::testing::Test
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
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    // 150 table log files L1..L150 of registration 7 (L150 a layer log
    // file), a session and a standalone one, one of an unregistered table.
    const std::string out =
        superuser("INSERT INTO dbcore_rows_logfiles.vlm_logfiles SELECT 'L' || g, g, g, 7, CASE "
                  "WHEN g = 150 THEN 5 "
                  "ELSE 3 END, 0, NULL, NULL, NULL FROM generate_series(1, 150) g");
    ASSERT_EQ(out, "");
    ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('S', 201, 201, 7, 34, 12345, NULL, '" +
                    std::string(test_user()) + "', 'VLM_session_1')"),
              0);
    ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('A', 202, 202, 7, 16, 12345, NULL, '" +
                    std::string(test_user()) + "', 'VLM_logdata1_1')"),
              0);
    ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('U', 203, 203, 99, 3, 0, NULL, NULL, NULL)"),
              0);
  }
  struct List {
    VL_LOGINFO *loginfos = nullptr;
    int32_t count = 0;
    ~List()
    {
      std::free(loginfos);
    }
  };
  LogConnection c;
};

TEST_F(Lookups, ListingsLeaveSessionAndStandaloneLogfilesOut)
{
  List owner;
  ASSERT_EQ(DB_log_get_by_owner(c.get(), "", &owner.loginfos, &owner.count), 0)
      << c->error.err_msg1;
  EXPECT_EQ(owner.count, 151);
  List table;
  ASSERT_EQ(DB_log_get_by_table(c.get(), nullptr, "parcels", &table.loginfos, &table.count), 0);
  EXPECT_EQ(table.count, 150);
  const VL_LOGINFO &first = table.loginfos[0];
  EXPECT_EQ(std::string(first.table_name), std::string(test_user()) + ".PARCELS");
  EXPECT_EQ(first.registration.reg_id, 7);
  EXPECT_STREQ(first.idtable_name, "");
  // A layer log file whose layer is not found keeps empty layer fields.
  const VL_LOGINFO &layer = table.loginfos[149];
  EXPECT_EQ(layer.flags, 5);
  EXPECT_STREQ(layer.spatial_column, "");
  EXPECT_EQ(DB_LOG_LAYER_ID(&layer), 0);
  EXPECT_EQ(std::string(layer.table_name), std::string(test_user()) + ".PARCELS");

  VL_LOGINFO found{};
  EXPECT_EQ(db_log_get_by_data_id(c.get(), 201, &found), -43);
  ASSERT_EQ(db_log_get_by_data_id(c.get(), 120, &found), 0);
  EXPECT_EQ(std::string(found.logfile_name), std::string(test_user()) + ".L120");
  // Unregistered: the record stays, without registration data.
  ASSERT_EQ(DB_log_get_by_name(c.get(), "U", &found), 0);
  EXPECT_STREQ(found.table_name, "");
  EXPECT_EQ(found.registration_id, 99);
  List none;
  EXPECT_EQ(DB_log_get_by_table(c.get(), nullptr, "NOWHERE", &none.loginfos, &none.count), -220);
}

TEST_F(Lookups, ByNameInTheOwnSchemaFindsSessionLogfiles)
{
  VL_LOGINFO found{};
  ASSERT_EQ(DB_log_get_by_name(c.get(), std::string(test_user()).append(":s").c_str(), &found), 0);
  EXPECT_EQ(found.flags, 34);
  EXPECT_EQ(found.session_tag, 12345u);
  EXPECT_STREQ(found.idtable_owner, test_user());
  EXPECT_STREQ(found.idtable_name, "VLM_session_1");
  EXPECT_EQ(DB_log_get_by_name(c.get(), "missing", &found), -43);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_LOG_SELECT_BY_NAME].hits, 2);
}

TEST_F(Lookups, AnotherOwnersCatalogue)
{
  LogConnection admin("VLM", &admin_password());
  ASSERT_EQ(admin.status, 0);
  const std::string owner = test_user();
  VL_LOGINFO found{};
  ASSERT_EQ(DB_log_get_by_name(admin.get(), (owner + ".L3").c_str(), &found), 0)
      << admin->error.err_msg1;
  EXPECT_EQ(found.logfile_id, 3);
  EXPECT_EQ(DB_log_get_by_name(admin.get(), (owner + ".S").c_str(), &found), -43);
  // The name is bound: a quote in it is part of the name.
  EXPECT_EQ(DB_log_get_by_name(admin.get(), (owner + ".L3'OR'X'='X").c_str(), &found), -43);
  // An owner that is no identifier is refused before any statement.
  EXPECT_EQ(DB_log_get_by_name(admin.get(), "A'B.L3", &found), -66);
  List list;
  ASSERT_EQ(DB_log_get_by_owner(admin.get(), owner.c_str(), &list.loginfos, &list.count), 0);
  EXPECT_EQ(list.count, 151);
}

TEST_F(Lookups, ASchemaWithoutCatalogueHasNoLogfiles)
{
  drop_catalogue(c);
  List list;
  list.count = 3;
  ASSERT_EQ(DB_log_get_by_owner(c.get(), nullptr, &list.loginfos, &list.count), 0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.loginfos, nullptr);
  VL_LOGINFO found{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), "L1", &found), -43);
  EXPECT_EQ(c->error.vlm_error, 0);
}

TEST_F(Lookups, LongNamesAreReadBackCut)
{
  const std::string name(200, 'N');
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfiles VALUES ('" + name +
                  "', 300, 300, 7, 3, 0, NULL, NULL, NULL)"),
            0);
  VL_LOGINFO found{};
  ASSERT_EQ(db_log_get_by_data_id(c.get(), 300, &found), 0);
  EXPECT_EQ(std::string(found.logfile_name), std::string(test_user()) + "." + name.substr(0, 159));
}

TEST_F(Lookups, GrantAndRevokeOnTheCatalogue)
{
  const std::string grantee = "DBCORE_ROWS_LOGFILES_READER";
  login_password(grantee);
  const std::string granted =
      "SELECT count(*) FROM information_schema.table_privileges WHERE grantee = '" +
      std::string("dbcore_rows_logfiles_reader") +
      "' AND privilege_type = 'SELECT' AND table_name = ";
  // The shared table is granted as the id table of an open log file.
  DB_LOGFILE_DESC open{};
  open.open = 1;
  c->logfiles.open_logfiles = &open;
  ASSERT_EQ(DB_log_grant_access(c.get(), test_user(), grantee.c_str()), 0) << c->error.err_msg1;
  EXPECT_EQ(superuser(granted + "'vlm_logfiles'"), "1");
  EXPECT_EQ(superuser(granted + "'vlm_logfile_data'"), "1");
  EXPECT_EQ(DB_log_grant_access(c.get(), test_user(), grantee.c_str()), 0);
  ASSERT_EQ(DB_log_revoke_access(c.get(), test_user(), grantee.c_str()), 0) << c->error.err_msg1;
  EXPECT_EQ(superuser(granted + "'vlm_logfiles'"), "0");
  EXPECT_EQ(superuser(granted + "'vlm_logfile_data'"), "0");
  // Nothing left to revoke is no failure.
  EXPECT_EQ(DB_log_revoke_access(c.get(), test_user(), grantee.c_str()), 0);
  c->logfiles.open_logfiles = nullptr;
  EXPECT_EQ(DB_log_grant_access(c.get(), test_user(), "NO ONE"), -66);
  EXPECT_EQ(DB_log_grant_access(c.get(), "OTHER_OWNER", grantee.c_str()), -44);
}

} // namespace
} // namespace vlmdb::test::lookups_test
