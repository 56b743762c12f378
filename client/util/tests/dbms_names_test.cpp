#include "vlm_dbms_names.h"
#include "vlm_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

TEST(DbmsId, DecidedByFirstMatchingReleaseText)
{
  const struct {
    const char *desc;
    int32_t id;
  } cases[] = {
      {"ORACLE", 1},
      {"Oracle9i Enterprise", 1},
      {"Informix/UDO 9.2", 7},
      {"Informix Dynamic Server", 2},
      {"Sybase ASE", 3},
      {"Microsoft SQL Server 2000", 5},
      {"DB2 Extended Edition", 8},
      {"DB2/NT Extended", 8},
      {"DB2 V7", 4},
      {"Ingres II", -1},
      {"Kelvane 2", 6},
      {"", -1},
  };
  for (const auto &c : cases) {
    VL_RELEASE release = {};
    std::strncpy(release.desc, c.desc, sizeof release.desc - 1);
    EXPECT_EQ(VLS_dbms_id_of_release(&release), c.id) << c.desc;
  }
}

TEST(DbmsId, OfAConnection)
{
  VL_CONNECTION *live = nullptr;
  ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(1, &live), 1, &live), 0);
  auto destroyed = std::make_unique<VL_CONNECTION>();
  VLS_connection_init(destroyed.get());
  std::memcpy(destroyed->tag, "!!!", 4);
  auto never_made = std::make_unique<VL_CONNECTION>(); // zero-filled, not prepared
  const struct {
    VL_CONNECTION *connection;
    const char *desc;
    VL_ERROR_CODE rc;
    int32_t id;
    int32_t extended;
  } cases[] = {
      {live, "Oracle9i Enterprise", 0, 1, 0},
      {live, "Informix/UDO 9.2", 0, 7, 1},
      {live, "DB2/NT Extended", 0, 8, 1},
      {live, "DB2 V7", 0, 4, 0},
      {live, "Ingres II", 0, -1, 0},
      {destroyed.get(), "Oracle", -92, -1, 0},
      {never_made.get(), "Oracle", -92, -1, 0},
      {nullptr, "", -92, -1, 0},
  };
  for (const auto &c : cases) {
    if (c.connection != nullptr)
      std::strncpy(c.connection->release.desc, c.desc, sizeof c.connection->release.desc - 1);
    int32_t id = 99;
    EXPECT_EQ(VLS_get_dbms_id(c.connection, &id), c.rc) << c.desc;
    EXPECT_EQ(id, c.id) << c.desc;
    id = 99;
    EXPECT_EQ(VLS_is_extended_dbms(c.connection, &id), c.extended) << c.desc;
    EXPECT_EQ(id, c.id) << c.desc;
  }
  EXPECT_EQ(VLS_get_dbms_id(live, nullptr), -65);
  EXPECT_EQ(VLS_is_extended_dbms(live, nullptr), 0);

  // Read through the release request: it clears the connection's error
  // record, and nothing answers while no connection is listed.
  live->error.vlm_error = -51;
  int32_t id = 0;
  EXPECT_EQ(VLS_get_dbms_id(live, &id), 0);
  EXPECT_EQ(live->error.vlm_error, 0);
  VLS_connections_free_all();
  EXPECT_EQ(VLS_get_dbms_id(destroyed.get(), &id), -5);
  EXPECT_EQ(id, -1);
}

struct Parsed {
  VL_ERROR_CODE rc;
  std::string dbms, server, service, database;
  std::vector<std::string> entries;
  int32_t direct;
};

Parsed parse(const char *text, int32_t set_env)
{
  char dbms[VLS_URL_NAME_SIZE], server[VLS_URL_NAME_SIZE], service[VLS_URL_NAME_SIZE];
  char database[VLS_URL_DATABASE_SIZE];
  int32_t count = -1, direct = -1;
  char **list = nullptr;
  Parsed p;
  p.rc =
      VLS_parse_url_string(text, dbms, server, service, database, &count, &list, &direct, set_env);
  p.dbms = dbms;
  p.server = server;
  p.service = service;
  p.database = database;
  p.direct = direct;
  for (int32_t i = 0; i < count; ++i) {
    p.entries.emplace_back(list[i]);
    std::free(list[i]);
  }
  std::free(list);
  return p;
}

TEST(InstanceString, FormsAndErrors)
{
  const std::string long_name(32, 'h');
  const std::string long_rest = "vlm:oracle:" + std::string(510, 'x');
  const std::string long_server = "vlm:" + long_name + ":5151";
  const struct {
    const char *text;
    Parsed want;
  } cases[] = {
      {"5151", {0, "", "", "5151", "", {}, 0}},
      {"vlm:oracle9i:orcl;NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1",
       {0, "oracle9i", "", "", "orcl", {"NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1"}, 1}},
      {"vlm:///sqlserver:", {0, "sqlserver", "", "", "", {}, 1}},
      {"VLM:ORACLE:db/;a;;b;", {0, "ORACLE", "", "", "db", {"a", "", "b"}, 1}},
      {"vlm:myhost:5151/mydb/;NLS_LANG=x", {0, "", "myhost", "5151", "mydb", {"NLS_LANG=x"}, 0}},
      {"vlm:myhost", {0, "", "myhost", "", "", {}, 0}},
      {"vlm:myhost:5151", {0, "", "myhost", "5151", "", {}, 0}},
      {"vlm:h:s/d;1;2;3;4;5;6;7;8;9;10;11",
       {0, "", "h", "s", "d", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0}},
      {"vlm:", {-66, "", "", "", "", {}, 0}},
      {"vlm::x", {-66, "", "", "", "", {}, 0}},
      {"", {-66, "", "", "", "", {}, 0}},
      {long_server.c_str(), {-66, "", "", "", "", {}, 0}},
      {long_rest.c_str(), {-269, "oracle", "", "", "", {}, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed got = parse(c.text, 0);
    EXPECT_EQ(got.rc, c.want.rc);
    EXPECT_EQ(got.dbms, c.want.dbms);
    EXPECT_EQ(got.server, c.want.server);
    EXPECT_EQ(got.service, c.want.service);
    EXPECT_EQ(got.database, c.want.database);
    EXPECT_EQ(got.entries, c.want.entries);
    EXPECT_EQ(got.direct, c.want.direct);
  }
  EXPECT_EQ(VLS_is_direct_connect_url("vlm:db2:sample"), 1);
  EXPECT_EQ(VLS_is_direct_connect_url("vlm:myhost:5151/mydb"), 0);
  EXPECT_EQ(VLS_is_direct_connect_url("vlm:"), 0);
}

TEST(InstanceString, DirectFormSetsOnlyCharacterSetVariables)
{
  VLS_unsetenv("NLS_LANG");
  VLS_unsetenv("LD_PRELOAD_VLM_TEST");
  parse("vlm:myhost:5151/mydb;NLS_LANG=REMOTE", 1);
  EXPECT_EQ(VLS_getenv("NLS_LANG"), nullptr);

  parse("vlm:oracle:orcl;NLS_LANG=AMERICAN;LD_PRELOAD_VLM_TEST=/tmp/x.so;DB2CODEPAGE=1208", 1);
  ASSERT_NE(VLS_getenv("NLS_LANG"), nullptr);
  EXPECT_STREQ(VLS_getenv("NLS_LANG"), "AMERICAN"); // still valid after the list was freed
  EXPECT_STREQ(VLS_getenv("DB2CODEPAGE"), "1208");
  EXPECT_EQ(VLS_getenv("LD_PRELOAD_VLM_TEST"), nullptr);
  VLS_unsetenv("NLS_LANG");
  VLS_unsetenv("DB2CODEPAGE");
}

TEST(EnvSettings, CopiesAndLookups)
{
  ASSERT_EQ(VLS_setenv("VLM_TEST_CHARSET", "0123456789012345678901234567890123456789"), 0);
  VLS_unsetenv("VLM_TEST_UNSET");
  char *cell = nullptr;
  EXPECT_EQ(VLS_alloc_and_copy_env_var(&cell, "VLM_TEST_UNSET"), -65);
  EXPECT_EQ(cell, nullptr);
  ASSERT_EQ(VLS_alloc_and_copy_env_var(&cell, "VLM_TEST_CHARSET"), 0);
  EXPECT_STREQ(cell, "01234567890123456789012345678901");
  EXPECT_EQ(VLS_alloc_and_copy_env_var(&cell, "VLM_TEST_CHARSET"), -65); // cell must hold NULL
  std::free(cell);

  char buffer[VLS_URL_DATABASE_SIZE];
  EXPECT_EQ(VLS_copy_env_var(buffer, "VLM_TEST_UNSET"), -65);
  EXPECT_EQ(VLS_copy_env_var(nullptr, "VLM_TEST_CHARSET"), -65);
  EXPECT_EQ(VLS_copy_env_var(buffer, "VLM_TEST_CHARSET"), 0);
  EXPECT_STREQ(buffer, "0123456789012345678901234567890123456789");
  EXPECT_EQ(VLS_clntgetchar(""), nullptr);
  VLS_unsetenv("VLM_TEST_CHARSET");

  char a[] = "PLAIN", b[] = "nls_lang=FIRST", c[] = "NLS_LANG=SECOND";
  char *const list[] = {a, b, c};
  EXPECT_EQ(VLS_copy_env_var_from_list(buffer, "NLS_LANG", 3, list), 0);
  EXPECT_STREQ(buffer, "FIRST");
  EXPECT_EQ(VLS_copy_env_var_from_list(buffer, "PLAIN", 3, list), -1);
  EXPECT_EQ(VLS_copy_env_var_from_list(buffer, "NLS_LANG", 0, list), -66);
  EXPECT_EQ(VLS_copy_env_var_from_list(buffer, nullptr, 3, list), -65);
}

} // namespace
