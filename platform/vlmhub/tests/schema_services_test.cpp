// The worker's connection services and instance lists as a client reaches
// them: through the listener, a worker and the live cluster, with the
// public calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"

namespace schema_services_test
{

namespace
{

using namespace hub_test;

// A catalogue whose entry -37 is written over two lines.
void write_catalogue(const Hub &hub)
{
  std::filesystem::create_directories(hub.home.file("locale/msg/english"));
  std::ofstream file(hub.home.file("locale/msg/english/vlm_error.msg"));
  for (int i = 0; i < 37; ++i)
    file << "Catalogue entry " << i << "\n";
  file << "Catalogue: table\n+ not found\n# WARNING MESSAGE\nCatalogue warning\n";
}

struct Session {
  VL_CONNECTION *connection = nullptr;
  explicit Session(const Hub &hub)
  {
    VL_ERROR error{};
    EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "vlm", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &connection),
              0)
        << error.vlm_error << " " << error.err_msg1;
  }
  ~Session()
  {
    if (connection)
      VL_connection_free(connection);
  }
};

TEST(SchemaServices, StatusTextsComeFromTheWorkersCatalogue)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  write_catalogue(hub);
  // The client asks its worker for texts while a language is set.
  setenv("VLM_LANG", "vlm.english", 1);
  Session session(hub);
  ASSERT_NE(session.connection, nullptr);
  char text[VL_ERROR_MSG1_SIZE] = "";
  EXPECT_EQ(VL_connection_get_error_string(session.connection, -37, text), 0);
  EXPECT_STREQ(text, "Catalogue: table not found");
  EXPECT_EQ(VL_connection_get_error_string(session.connection, 0, text), 0);
  EXPECT_STREQ(text, "Catalogue entry 0");
  EXPECT_EQ(VL_connection_get_error_string(session.connection, -1000, text), 0);
  EXPECT_STREQ(text, "Catalogue warning");
  unsetenv("VLM_LANG");
}

TEST(SchemaServices, TheInstanceStatusAndListsAnswerTheLiveConnection)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  Session session(hub);
  ASSERT_NE(session.connection, nullptr);

  VL_INSTANCE_STATUS status{};
  ASSERT_EQ(VL_connection_get_instance_status(session.connection, &status), 0);
  EXPECT_EQ(status.release.release, 91003);
  EXPECT_EQ(status.release.major, 9);
  EXPECT_EQ(status.release.minor, 1);
  EXPECT_EQ(status.release.bug, 0);
  EXPECT_GE(status.connections, 1);

  VL_INSTANCE_USER *users = nullptr;
  int32_t user_count = 0;
  ASSERT_EQ(VL_connection_get_instance_users(session.connection, &users, &user_count), 0);
  bool found = false;
  for (int32_t i = 0; i < user_count; ++i)
    found = found || strcasecmp(users[i].username, DB_TEST_USER) == 0;
  EXPECT_TRUE(found) << user_count << " users";
  VL_instance_free_users(users, user_count);

  VL_INSTANCE_TABLE_LOCK *locks = nullptr;
  int32_t lock_count = -1;
  EXPECT_EQ(VL_connection_get_instance_tablelocks(session.connection, &locks, &lock_count), 0);
  EXPECT_EQ(lock_count, 0);
  EXPECT_EQ(locks, nullptr);
}

TEST(SchemaServices, DbtuneTransfersAndTheApplicationIdOfAnOrdinaryUser)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  Session session(hub);
  ASSERT_NE(session.connection, nullptr);
  EXPECT_EQ(VL_connection_export_dbtune(session.connection, "dbtune.out"), -25);
  EXPECT_EQ(VL_connection_export_dbtune(session.connection, "../x"), -25);
  VL_DBTUNE_ERROR error{};
  EXPECT_EQ(VL_connection_import_dbtune(session.connection, "dbtune.in", &error), -25);
  EXPECT_FALSE(std::filesystem::exists(hub.home.file("etc/dbtune.out")));

  const int32_t ids[] = {VLS_accepted_application_id()};
  EXPECT_EQ(VL_connection_set_application_ids(session.connection, ids, 1), 0);
}

} // namespace

} // namespace schema_services_test
