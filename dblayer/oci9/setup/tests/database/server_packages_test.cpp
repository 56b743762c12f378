#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/database/fresh_database.h"

#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "setup/package_file.h"
#include "setup/server_packages.h"
#include "vlm_build_paths.h"
#include "vlm_dbsetup.h"
#include "vlm_temp_folder.h"

namespace
{

using vlmdb::test::open_admin;
using vlmdb::test::ScopedEnv;
using vlmdb::test::superuser;

uint16_t found_release(const char *name)
{
  int32_t count = 0;
  const DB_SERVER_PACKAGE *packages = db_server_packages(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (std::string(packages[i].name) == name)
      return packages[i].found_release;
  }
  return 0xffff;
}

std::string marked()
{
  int32_t count = 0;
  const DB_SERVER_PACKAGE *packages = db_server_packages(&count);
  std::string names;
  for (int32_t i = 0; i < count; ++i) {
    if (packages[i].recompile)
      names += std::string(names.empty() ? "" : " ") + packages[i].name;
  }
  return names;
}

class ServerPackages : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin(log.get());
    ASSERT_TRUE(admin);
  }
  // Installs whatever is missing or older, and checks that all is current.
  void install_all()
  {
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    const int32_t check = DB_instance_stored_procedures_exists(admin.get());
    ASSERT_GE(check, 0);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << log.text();
    ASSERT_EQ(DB_instance_stored_procedures_exists(admin.get()), 0) << log.text();
  }

  vlmdb::test::CapturedLog log;
  vlmdb::test::AdminInstance admin{nullptr, DB_instance_close};
};

TEST_F(ServerPackages, InstalledFromTheHomeFolderAndGrantedToPublic)
{
  superuser("DROP SCHEMA IF EXISTS metadata_util CASCADE");
  ASSERT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
  EXPECT_EQ(found_release("metadata_util"), 0);
  install_all();
  EXPECT_EQ(found_release("vlm_util"), 1014);
  EXPECT_EQ(found_release("logfile_util"), 1001);
  EXPECT_EQ(marked(), "");
  EXPECT_EQ(superuser("SELECT has_schema_privilege('public', 'metadata_util', 'USAGE')"), "t");
  // Nothing older: the installation changes nothing.
  EXPECT_EQ(DB_instance_stored_procedures_create(admin.get()), 0);
}

TEST_F(ServerPackages, AMissingPackageIsProbedWithoutALogLine)
{
  superuser("DROP SCHEMA IF EXISTS sdo_util CASCADE");
  const std::string opened = log.text();
  ::testing::internal::CaptureStderr();
  const int32_t check = DB_instance_stored_procedures_exists(admin.get());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(check, 1);
  EXPECT_EQ(found_release("sdo_util"), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(log.text(), opened);
  install_all();
}

TEST_F(ServerPackages, AnOlderPackageMarksTheLaterOnesAndIsReloaded)
{
  install_all();
  ASSERT_EQ(db_package_file_load(admin.get(), nullptr), -79);
  VlmTempFolder files;
  std::ofstream(files.file("old.sps"))
      << "CREATE OR REPLACE PACKAGE lock_util\nIS\n  C_package_release CONSTANT PLS_INTEGER := "
         "1003;\nEND lock_util;\n/\n";
  ASSERT_EQ(db_package_file_load(admin.get(), files.file("old.sps").c_str()), 0);
  superuser("DROP SCHEMA sref_util CASCADE");

  EXPECT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
  EXPECT_EQ(found_release("lock_util"), 1003);
  EXPECT_EQ(marked(),
            "version_util sref_util layers_util rastercolumns_util locator_util "
            "dbtune_util version_user_ddl sdo_util svr_config_util xml_util logfile_util");
  ScopedEnv home("VLMHOME", vlm_build::home_dir);
  ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << log.text();
  EXPECT_EQ(DB_instance_stored_procedures_exists(admin.get()), 0);
  EXPECT_EQ(found_release("lock_util"), 1004);
  EXPECT_EQ(found_release("sref_util"), 1002);
}

TEST_F(ServerPackages, TheLastSlashLineEndsTheStatement)
{
  VlmTempFolder files;
  std::ofstream(files.file("slash.sps"))
      << "CREATE OR REPLACE PACKAGE slash_test\nIS\n  C_text CONSTANT VARCHAR2(8) := 'a/b';\nEND "
         "slash_test;\n/\n";
  std::ofstream(files.file("inline.sps"))
      << "CREATE OR REPLACE PACKAGE inline_test\nIS\n  C_text CONSTANT VARCHAR2(8) := 'c/d';\nEND "
         "inline_test;";
  EXPECT_EQ(db_package_file_load(admin.get(), files.file("slash.sps").c_str()), 0) << log.text();
  EXPECT_EQ(db_package_file_load(admin.get(), files.file("inline.sps").c_str()), 0) << log.text();
  EXPECT_EQ(superuser("SELECT slash_test.c_text() || inline_test.c_text()"), "a/bc/d");
  superuser("DROP SCHEMA slash_test CASCADE; DROP SCHEMA inline_test CASCADE");
}

TEST_F(ServerPackages, AMissingBodyDropsThePackage)
{
  install_all();
  VlmTempFolder home;
  std::filesystem::create_directories(home.file("lib"));
  std::filesystem::copy_file(std::string(vlm_build::home_dir) + "/lib/xml_util.sps",
                             home.file("lib/xml_util.sps"));
  superuser("DROP SCHEMA xml_util CASCADE");
  ASSERT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
  ScopedEnv vlmhome("VLMHOME", home.path().c_str());
  EXPECT_EQ(DB_instance_stored_procedures_create(admin.get()), -79);
  EXPECT_NE(log.text().find("Unable to load package xml_util, file " + home.path() +
                            "/lib/xml_util.spb not found or badly formatted.\n"),
            std::string::npos)
      << log.text();
  EXPECT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
  EXPECT_EQ(found_release("xml_util"), 0);
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_namespace WHERE nspname = 'xml_util'"), "0");
}

TEST_F(ServerPackages, WithoutTheHomeSettingNothingIsTouched)
{
  install_all();
  superuser("DROP SCHEMA logfile_util CASCADE");
  ASSERT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
  ScopedEnv empty("VLMHOME", "");
  unsetenv("VLMHOME");
  EXPECT_EQ(DB_instance_stored_procedures_create(admin.get()), -79);
  EXPECT_NE(log.text().find("VLMHOME is not set"), std::string::npos);
}

TEST_F(ServerPackages, BuiltinPackagePrivilegesAreChecked)
{
  superuser("REVOKE USAGE ON SCHEMA dbms_pipe FROM vlm");
  admin.reset();
  admin = open_admin(log.get());
  ASSERT_TRUE(admin);
  EXPECT_EQ(DB_instance_stored_procedures_exists(admin.get()), -25);
  EXPECT_NE(
      log.text().find("No execute privilege for required Oracle builtin package DBMS_PIPE.\n"),
      std::string::npos)
      << log.text();
  superuser("GRANT USAGE ON SCHEMA dbms_pipe TO vlm");
}

} // namespace

namespace
{

// The packages act for their callers' own objects only.
TEST_F(ServerPackages, OtherUsersMayNotWriteVlmRows)
{
  install_all();
  superuser("CREATE TABLE IF NOT EXISTS vlm.metadata (record_id integer primary key, object_name "
            "varchar(160), object_owner varchar(32), object_type integer, class_name "
            "varchar(32), property varchar(32), prop_value varchar(255), description "
            "varchar(65), creation_date timestamp(0)); ALTER TABLE vlm.metadata OWNER TO vlm");
  ASSERT_EQ(DB_instance_dbtune_table_create(admin.get(), nullptr, nullptr) == 0 ||
                superuser("SELECT to_regclass('vlm.dbtune') IS NOT NULL") == "t",
            true);
  vlmdb::test::Instance user;
  user.open_test_user();
  const std::string insert =
      "DECLARE m vlm.metadata_util.metadata_record_list_t; BEGIN m(1).record_id := 1; "
      "m(1).object_name := 'T'; m(1).object_owner := '%s'; m(1).object_type := 1; "
      "m(1).creation_date := SYSDATE; vlm.metadata_util.insert_metadata(m); END;";
  char sql[512];
  std::snprintf(sql, sizeof sql, insert.c_str(), "VLM");
  EXPECT_EQ(db_execute_ddlsql(user.get(), sql, 0, DB_EXEC_RESET), 20025);
  std::snprintf(sql, sizeof sql, insert.c_str(), vlmdb::test::test_user());
  EXPECT_EQ(db_execute_ddlsql(user.get(), sql, 0, DB_EXEC_COMMIT), 0);
  EXPECT_EQ(db_execute_ddlsql(user.get(), "BEGIN vlm.dbtune_util.truncate_dbtune; END;", 0,
                              DB_EXEC_RESET),
            20025);
  superuser("DROP TABLE vlm.metadata");
}

} // namespace
