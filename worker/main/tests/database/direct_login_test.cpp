// A client's direct connection: the worker library loaded from the home
// folder runs on a thread of the client and logs in to the live cluster.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "vlm_build_paths.h"
#include "vlm_connection_api.h"
#include "vlm_temp_folder.h"
#include "worker_login.h"

namespace
{

// A home folder whose lib holds the build's worker library, as VLMHOME for
// the life of the holder.
struct DirectHome {
  VlmTempFolder folder{"direct-home"};
  std::string saved;
  bool had = false;
  DirectHome()
  {
    EXPECT_EQ(mkdir(folder.file("lib").c_str(), 0700), 0);
    EXPECT_EQ(mkdir(folder.file("etc").c_str(), 0700), 0);
    EXPECT_EQ(symlink(vlm_build::vlmworker_library, folder.file("lib/libvlmworker.so").c_str()), 0);
    if (const char *home = std::getenv("VLMHOME"))
      saved = home, had = true;
    setenv("VLMHOME", folder.path().c_str(), 1);
  }
  ~DirectHome()
  {
    if (had)
      setenv("VLMHOME", saved.c_str(), 1);
    else
      unsetenv("VLMHOME");
  }
};

VL_ERROR_CODE connect(const char *user, const std::string &password)
{
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;
  const VL_ERROR_CODE status = VL_connection_create(nullptr, "vlm:oracle9i:", nullptr, user,
                                                    password.c_str(), &error, &connection);
  if (connection != nullptr)
    VL_connection_free(connection);
  return status;
}

TEST(DirectConnection, TheDatabaseSuperuserIsRefusedAsAWrongPasswordIs)
{
  const DirectHome home;
  const std::string role = "WMSU_" + vlmdb::test::random_hex(4);
  const std::string password = vlmdb::test::random_hex(12);
  ASSERT_EQ(worker_test::worker_database->superuser("CREATE ROLE " + role +
                                                    " SUPERUSER LOGIN PASSWORD '" + password + "'"),
            "");
  const struct {
    const char *user;
    std::string password;
    VL_ERROR_CODE status;
  } cases[] = {
      {DB_TEST_USER, worker_test::login_password(), 0},
      {DB_TEST_USER, "WRONG", -9},
      {"POSTGRES", "ANY", -9},
      {"postgres", "ANY", -9},
      {role.c_str(), password, -9},
  };
  for (const auto &c : cases)
    EXPECT_EQ(connect(c.user, c.password), c.status) << c.user;
  // Started for maintenance, the superuser's own password lets it in.
  setenv("VLM_ALLOW_SUPERUSER_LOGIN", "1", 1);
  EXPECT_EQ(connect(role.c_str(), password), 0);
  unsetenv("VLM_ALLOW_SUPERUSER_LOGIN");
  worker_test::worker_database->superuser("DROP ROLE " + role);
}

} // namespace
