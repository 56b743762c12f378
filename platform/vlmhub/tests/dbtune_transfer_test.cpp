// The DBTUNE file requests end to end: the administrator exports the
// keyword table into the etc folder of the home the listener serves, edits
// the file and imports it back through the listener and a worker; other
// users, other files and values too long for the table are refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

// A listener whose environment names another folder as VLMHOME, as the
// plug-ins' engine home does: the keyword files are the listener's home's.
struct TransferHub {
  VlmTempFolder elsewhere{"dbtune-elsewhere"};
  Hub hub{"", {"VLMHOME=" + elsewhere.path()}};
  TransferHub()
  {
    EXPECT_EQ(mkdir(elsewhere.file("etc").c_str(), 0700), 0);
  }
};

TransferHub &transfer_hub()
{
  static TransferHub hub;
  return hub;
}

std::string text_of(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const std::string &path, const std::string &text)
{
  std::ofstream(path, std::ios::trunc) << text;
}

std::string stored(const char *keyword, const char *parameter)
{
  return worker_test::worker_database->superuser(
      std::string("SELECT config_string FROM vlm.dbtune WHERE keyword = '") + keyword +
      "' AND parameter_name = '" + parameter + "'");
}

// Every row of the table as one text, in a fixed order.
std::string table_rows()
{
  return worker_test::worker_database->superuser(
      "SELECT count(*) || ':' || md5(string_agg(keyword || '|' || parameter_name || '|' || "
      "coalesce(config_string, '<null>'), E'\\n' ORDER BY keyword, parameter_name)) FROM "
      "vlm.dbtune");
}

// The administrator on the transfer listener, with the table as it was
// before the test.
class AdministratorTransfer : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(place.hub.pid, 0);
    admin = std::make_unique<Session>(place.hub, "VLM",
                                      worker_test::worker_database->admin_password());
    ASSERT_NE(admin->connection, nullptr);
    before = table_rows();
  }
  TransferHub &place = transfer_hub();
  const VlmTempFolder &home = place.hub.home;
  std::unique_ptr<Session> admin;
  std::string before;
};

TEST_F(AdministratorTransfer, ExportsEditsAndImportsTheTable)
{
  const std::string file = home.file("etc/dbtune.vlm");
  write(file, "an older file\n");

  ASSERT_EQ(VL_connection_export_dbtune(admin->connection, "dbtune.vlm"), 0);
  EXPECT_FALSE(std::filesystem::exists(place.elsewhere.file("etc/dbtune.vlm")));
  const std::string exported = text_of(file);
  VL_DBTUNE_ERROR error{};
  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "dbtune.vlm", &error), 0)
      << error.keyword << " " << error.parameter_name;
  EXPECT_EQ(table_rows(), before);

  std::string text = exported;
  const std::string old_line = "F_STORAGE\t\"" + stored("DEFAULTS", "F_STORAGE") + "\"\n";
  const std::size_t at = text.find("##DEFAULTS\n");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t line = text.find(old_line, at);
  ASSERT_NE(line, std::string::npos) << text;
  text.replace(line, old_line.size(), "F_STORAGE\t\"PCTFREE 7 INITRANS 3\"\n");
  write(file, text);
  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "dbtune.vlm", &error), 0)
      << error.keyword << " " << error.parameter_name;
  EXPECT_EQ(stored("DEFAULTS", "F_STORAGE"), "PCTFREE 7 INITRANS 3");

  write(file, exported);
  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "dbtune.vlm", &error), 0);
  EXPECT_EQ(table_rows(), before);
}

// The file is the name as given in the home's etc, made owner-only; a
// link, a name leaving etc and the server's own files are refused both
// ways, leaving the table and the files as they were.
TEST_F(AdministratorTransfer, OnlyAPlainNameUnderEtcAndNoLink)
{

  ASSERT_EQ(VL_connection_export_dbtune(admin->connection, "Keywords Copy.VLM"), 0);
  struct stat status{};
  ASSERT_EQ(lstat(home.file("etc/Keywords Copy.VLM").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777u, 0600u);
  EXPECT_NE(text_of(home.file("etc/Keywords Copy.VLM")).find("##DEFAULTS\n"), std::string::npos);
  VL_DBTUNE_ERROR error{};
  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "Keywords Copy.VLM", &error), 0);
  EXPECT_EQ(table_rows(), before);

  write(place.elsewhere.file("outside.vlm"), "##K\nCOMMENT \"outside\"\nEND\n");
  ASSERT_EQ(symlink(place.elsewhere.file("outside.vlm").c_str(), home.file("etc/linked.vlm").c_str()),
            0);
  write(home.file("etc/ssa_allow.list"), "libgeocodeext.so\n");
  struct Case {
    const char *name;
    int32_t export_status;
  };
  for (const Case &c :
       {Case{"linked.vlm", -156}, Case{"../x", -287}, Case{"/etc/passwd", -287}}) {
    EXPECT_EQ(VL_connection_export_dbtune(admin->connection, c.name), c.export_status) << c.name;
    EXPECT_EQ(VL_connection_import_dbtune(admin->connection, c.name, &error), -287) << c.name;
  }
  EXPECT_EQ(VL_connection_export_dbtune(admin->connection, "ssa_allow.list"), -156);
  EXPECT_EQ(text_of(place.elsewhere.file("outside.vlm")), "##K\nCOMMENT \"outside\"\nEND\n");
  EXPECT_EQ(text_of(home.file("etc/ssa_allow.list")), "libgeocodeext.so\n");
  EXPECT_FALSE(std::filesystem::exists(home.file("x")));
  EXPECT_EQ(table_rows(), before);
}

// A configuration string of 2047 characters travels both ways whole; one
// of 2048 refuses the import with its row named and the table unchanged.
TEST_F(AdministratorTransfer, AConfigurationStringIsHeldUpTo2047Characters)
{
  ASSERT_EQ(VL_connection_export_dbtune(admin->connection, "original.vlm"), 0);
  const std::string original = text_of(home.file("etc/original.vlm"));
  const std::string held(2047, 'c');
  auto with_comment = [&](const std::string &value) {
    return original + "\n##TRANSFER_LIMIT\nCOMMENT \"" + value + "\"\nEND\n";
  };

  write(home.file("etc/limit.vlm"), with_comment(held));
  VL_DBTUNE_ERROR error{};
  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "limit.vlm", &error), 0)
      << error.keyword << " " << error.parameter_name;
  EXPECT_EQ(stored("TRANSFER_LIMIT", "COMMENT"), held);
  ASSERT_EQ(VL_connection_export_dbtune(admin->connection, "limit-back.vlm"), 0);
  EXPECT_NE(text_of(home.file("etc/limit-back.vlm"))
                .find("##TRANSFER_LIMIT\nCOMMENT\t\"" + held + "\"\n"),
            std::string::npos);

  const std::string at_limit = table_rows();
  write(home.file("etc/limit.vlm"), with_comment(held + "c"));
  error = VL_DBTUNE_ERROR{};
  EXPECT_EQ(VL_connection_import_dbtune(admin->connection, "limit.vlm", &error), -41);
  EXPECT_STREQ(error.keyword, "TRANSFER_LIMIT");
  EXPECT_STREQ(error.parameter_name, "COMMENT");
  EXPECT_EQ(table_rows(), at_limit);

  ASSERT_EQ(VL_connection_import_dbtune(admin->connection, "original.vlm", &error), 0);
  EXPECT_EQ(table_rows(), before);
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
