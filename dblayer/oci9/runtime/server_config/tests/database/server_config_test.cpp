// The server configuration table read, written and migrated on the live
// cluster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "vlm_dbserver_config.h"

namespace vlmdb::test
{
namespace
{

class ServerConfig : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
    for (const char *sql : {"DROP TABLE server_config", "DROP TABLE layers"})
      db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_RESET);
    for (const char *sql :
         {"CREATE TABLE server_config (prop_name VARCHAR2(32) NOT NULL, char_prop_value "
          "VARCHAR2(512) NULL, num_prop_value INTEGER NULL, CONSTRAINT server_config_uk UNIQUE "
          "(prop_name))",
          "GRANT SELECT ON server_config TO PUBLIC",
          "CREATE TABLE layers (layer_id INTEGER NOT NULL, owner VARCHAR2(32))",
          "GRANT SELECT ON layers TO PUBLIC"}) {
      ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.server_config; DELETE FROM vlm.layers");
    c.open_test_user();
  }
  static void row(const std::string &name, const std::string &text, const std::string &number)
  {
    superuser("INSERT INTO vlm.server_config VALUES ('" + name + "', " + text + ", " + number +
              ")");
  }
  VL_SERVERINFO read(int32_t threaded = 0)
  {
    VL_SERVERINFO info;
    std::memset(&info, 0x5a, sizeof info);
    EXPECT_EQ(DB_server_config_read(c.get(), threaded, &info), 0) << c->error.err_msg2;
    return info;
  }
  static std::string count_rows()
  {
    return superuser("SELECT count(*) FROM vlm.server_config");
  }

  Instance c;
};

TEST_F(ServerConfig, AnEmptyTableGivesEveryDefault)
{
  unsetenv("VLMTMP");
  const VL_SERVERINFO info = read();
  EXPECT_EQ(info.Max_connections, 64);
  EXPECT_EQ(info.Child_timeout, 10);
  EXPECT_EQ(info.Min_net_obj_count, 200);
  EXPECT_EQ(info.Max_blob_size, 1000000);
  EXPECT_EQ(info.Auto_commit_freq, 1000);
  EXPECT_EQ(info.Max_array_size, 100);
  EXPECT_EQ(info.Max_time_diff, -1);
  EXPECT_EQ(info.Default_precision, 32);
  EXPECT_EQ(info.State_caching, 1);
  EXPECT_EQ(info.Hold_log_pool_tables, 1);
  EXPECT_EQ(info.SmallIdBlock, 16);
  EXPECT_EQ(info.Errlog_mode, 7);
  EXPECT_EQ(info.Procstats, -1);
  EXPECT_EQ(info.DisableAutoReg, 1);
  EXPECT_EQ(info.DisableDC, 0);
  EXPECT_EQ(info.Min_standalone_logs, 0);
  EXPECT_EQ(info.client_count, 0);
  EXPECT_STREQ(info.log_path, "");
  EXPECT_STREQ(info.tmp_path, "/tmp");
  EXPECT_EQ(VL_SERVERINFO_LAYERS_CACHE_SIZE(&info), 10);
  {
    ScopedEnv tmp("VLMTMP", "/var/tmp/velmor");
    EXPECT_STREQ(read().tmp_path, "/var/tmp/velmor");
  }
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_READ_SERVER_CONFIG].hits, 2);
}

TEST_F(ServerConfig, TheLayersCacheFollowsTheLayerCount)
{
  int32_t layers = 0;
  for (auto [count, cache] : {std::pair{0, 10}, {4, 10}, {5, 15}, {12, 20}}) {
    for (; layers < count; ++layers)
      superuser("INSERT INTO vlm.layers VALUES (" + std::to_string(layers + 1) + ", 'A')");
    const VL_SERVERINFO info = read();
    EXPECT_EQ(VL_SERVERINFO_LAYERS_CACHE_SIZE(&info), cache) << count;
  }
}

TEST_F(ServerConfig, RowsAreMatchedByTheBeginningOfTheirNameInAnyCase)
{
  row("temporary", "'/srv/velmor/tmp'", "NULL");
  row("MINSTANDALONELOGS", "NULL", "9");
  row("SESSIONLOGPOOLSIZE", "NULL", "9");
  row("DEFAULTPRECISION", "NULL", "0");
  row("READONLY", "NULL", "5");
  row("LOGS", "'/x'", "NULL");
  row("Connections", "NULL", "12");
  row("MAXBLOBSIZE", "NULL", "-3");
  const VL_SERVERINFO info = read();
  EXPECT_STREQ(info.tmp_path, "/srv/velmor/tmp");
  EXPECT_EQ(info.Min_standalone_logs, 0);
  EXPECT_EQ(info.Max_standalone_logs, 0);
  EXPECT_EQ(info.Default_precision, 32);
  EXPECT_EQ(info.Instance_read_only, 1);
  EXPECT_STREQ(info.log_path, "UNUSED");
  EXPECT_EQ(info.Max_connections, 12);
  EXPECT_EQ(info.Max_blob_size, -3);
}

TEST_F(ServerConfig, ADirectConnectionKeepsAUsableTemporaryFolder)
{
  row("TEMP", "'/srv/velmor/tmp'", "NULL");
  char usable[] = "/tmp/vlmcfgXXXXXX";
  ASSERT_NE(mkdtemp(usable), nullptr);
  {
    ScopedEnv tmp("VLMTMP", (std::string(usable) + "/").c_str());
    EXPECT_STREQ(read(1).tmp_path, usable); // the trailing '/' removed by the check
    EXPECT_STREQ(read(0).tmp_path, "/srv/velmor/tmp");
  }
  {
    ScopedEnv tmp("VLMTMP", (std::string(usable) + "/missing").c_str());
    EXPECT_STREQ(read(1).tmp_path, "/srv/velmor/tmp");
  }
  rmdir(usable);
  // A TEMP row without a folder keeps the one chosen before.
  superuser("UPDATE vlm.server_config SET char_prop_value = NULL");
  unsetenv("VLMTMP");
  EXPECT_STREQ(read().tmp_path, "/tmp");
}

TEST_F(ServerConfig, MoreThanABatchOfRowsIsReadWhole)
{
  superuser(
      "INSERT INTO vlm.server_config SELECT 'X' || g, NULL, g FROM generate_series(1, 250) g");
  row("MINBUFOBJECTS", "NULL", "300");
  row("MAXBUFCOUNT", "NULL", "400");
  const VL_SERVERINFO info = read();
  EXPECT_EQ(info.Min_net_obj_count, 400); // the row fetched later wins
}

class ServerConfigWrite : public ServerConfig
{
protected:
  void SetUp() override
  {
    ServerConfig::SetUp();
    ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  }
  Instance admin;
};

TEST_F(ServerConfigWrite, AnEmptyTableGetsAll39PropertiesAndTheyReadBack)
{
  unsetenv("VLMTMP");
  VL_SERVERINFO info = read();
  info.Max_connections = 32;
  info.Default_precision = 0;
  info.Int64_types = 1;
  std::strcpy(info.tmp_path, "/srv/velmor/tmp");
  VL_SVRCONFIG_PROPERTY failed;
  std::memset(&failed, 0x5a, sizeof failed);
  ASSERT_EQ(DB_instance_load_svr_config_table(admin.get(), &info, &failed), 0)
      << admin->error.err_msg2;
  const VL_SVRCONFIG_PROPERTY cleared{};
  EXPECT_EQ(std::memcmp(&failed, &cleared, sizeof failed), 0);
  db_transaction_commit(admin.get());
  EXPECT_EQ(count_rows(), "39");
  EXPECT_EQ(superuser("SELECT num_prop_value FROM vlm.server_config WHERE prop_name = "
                      "'DEFAULTPRECISION'"),
            "32");
  EXPECT_EQ(superuser("SELECT char_prop_value FROM vlm.server_config WHERE prop_name = 'TEMP'"),
            "/srv/velmor/tmp");

  // Every property has a row now: the second write updates each.
  info.Max_connections = 48;
  info.DisableDC = 1;
  ASSERT_EQ(DB_instance_load_svr_config_table(admin.get(), &info, &failed), 0)
      << admin->error.err_msg2;
  db_transaction_commit(admin.get());
  EXPECT_EQ(count_rows(), "39");
  const VL_SERVERINFO back = read();
  info.Default_precision = 32;
  VL_SERVERINFO_LAYERS_CACHE_SIZE(&info) = 10;
  EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
}

TEST_F(ServerConfigWrite, OnlyTheAdministratorWrites)
{
  VL_SERVERINFO info = read();
  VL_SVRCONFIG_PROPERTY failed{};
  CapturedLog log;
  c->log = log.get();
  // The write answers -51; the error record keeps the package's refusal.
  EXPECT_EQ(DB_instance_load_svr_config_table(c.get(), &info, &failed), -51);
  EXPECT_EQ(c->error.vlm_error, -25);
  EXPECT_EQ(c->error.ext_error, 0) << c->error.err_msg2;
  EXPECT_STREQ(c->error.err_msg1,
               "Error executing stored procedure svr_config_util.insert/update_server_config");
  EXPECT_STREQ(failed.prop_name, "CONNECTIONS");
  EXPECT_EQ(failed.num_prop_value, 64);
  EXPECT_NE(log.text().find("Property name: CONNECTIONS\n\tNumeric property value : 64"),
            std::string::npos)
      << log.text();
  c->log = nullptr;
  EXPECT_EQ(count_rows(), "0");
}

TEST_F(ServerConfigWrite, MigrationReplacesTheObsoleteRowWithTheMissingProperties)
{
  VL_SVRCONFIG_PROPERTY failed{};
  row("CONNECTIONS", "NULL", "20");
  ASSERT_EQ(DB_svr_config_table_migrate(admin.get(), &failed), 0) << admin->error.err_msg2;
  db_transaction_commit(admin.get());
  EXPECT_EQ(count_rows(), "1"); // current: nothing changes

  row("SESSIONLOGPOOLSIZE", "NULL", "4");
  ASSERT_EQ(DB_svr_config_table_migrate(admin.get(), &failed), 0) << admin->error.err_msg2;
  db_transaction_commit(admin.get());
  EXPECT_EQ(count_rows(), "39");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.server_config WHERE prop_name = "
                      "'SESSIONLOGPOOLSIZE'"),
            "0");
  EXPECT_EQ(superuser("SELECT num_prop_value FROM vlm.server_config WHERE prop_name = "
                      "'CONNECTIONS'"),
            "20");
}

} // namespace
} // namespace vlmdb::test
