// The DBTUNE file requests end to end: the administrator exports the
// keyword table into the home folder's etc, edits the file and imports it
// back through the listener and a worker; other users and other files are
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"

namespace
{

using namespace hub_test;

struct Session {
  VL_CONNECTION *connection = nullptr;
  Session(const Hub &hub, const char *user, const std::string &password)
  {
    VL_ERROR error{};
    EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "vlm", user, password.c_str(),
                                   &error, &connection),
              0)
        << error.vlm_error << " " << error.err_msg1;
  }
  ~Session()
  {
    if (connection)
      VL_connection_free(connection);
  }
};

std::string text_of(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string stored(const char *keyword, const char *parameter)
{
  return worker_test::worker_database->superuser(
      std::string("SELECT config_string FROM vlm.dbtune WHERE keyword = '") + keyword +
      "' AND parameter_name = '" + parameter + "'");
}

TEST(DbtuneTransfer, TheAdministratorExportsEditsAndImportsTheTable)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  Session admin(hub, "VLM", worker_test::worker_database->admin_password());
  ASSERT_NE(admin.connection, nullptr);
  const std::string file = hub.home.file("etc/dbtune.vlm");
  std::ofstream(file) << "an older file\n";

  ASSERT_EQ(VL_connection_export_dbtune(admin.connection, "dbtune.vlm"), 0);
  std::string text = text_of(file);
  const std::string old_line = "F_STORAGE\t\"" + stored("DEFAULTS", "F_STORAGE") + "\"\n";
  const std::size_t at = text.find("##DEFAULTS\n");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t line = text.find(old_line, at);
  ASSERT_NE(line, std::string::npos) << text;
  text.replace(line, old_line.size(), "F_STORAGE\t\"PCTFREE 7 INITRANS 3\"\n");
  std::ofstream(file, std::ios::trunc) << text;

  VL_DBTUNE_ERROR error{};
  ASSERT_EQ(VL_connection_import_dbtune(admin.connection, "dbtune.vlm", &error), 0)
      << error.keyword << " " << error.parameter_name;
  EXPECT_EQ(stored("DEFAULTS", "F_STORAGE"), "PCTFREE 7 INITRANS 3");

  for (const char *name : {"../x", "/etc/passwd"}) {
    EXPECT_EQ(VL_connection_export_dbtune(admin.connection, name), -287) << name;
    EXPECT_EQ(VL_connection_import_dbtune(admin.connection, name, &error), -287) << name;
  }
  std::ofstream(hub.home.file("etc/ssa_allow.list")) << "libgeocodeext.so\n";
  EXPECT_EQ(VL_connection_export_dbtune(admin.connection, "ssa_allow.list"), -156);
  EXPECT_EQ(text_of(hub.home.file("etc/ssa_allow.list")), "libgeocodeext.so\n");
}

TEST(DbtuneTransfer, AnotherUserGetsNeitherTransfer)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  Session user(hub, DB_TEST_USER, worker_test::login_password());
  ASSERT_NE(user.connection, nullptr);
  std::ofstream(hub.home.file("etc/dbtune.vlm")) << "##K\nCOMMENT \"x\"\nEND\n";
  VL_DBTUNE_ERROR error{};
  EXPECT_EQ(VL_connection_import_dbtune(user.connection, "dbtune.vlm", &error), -25);
  EXPECT_EQ(stored("K", "COMMENT"), "");
  EXPECT_EQ(VL_connection_export_dbtune(user.connection, "other.vlm"), -25);
  EXPECT_FALSE(std::filesystem::exists(hub.home.file("etc/other.vlm")));
}

} // namespace
