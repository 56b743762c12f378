// scripts/pg-cluster run as root with a build folder the server user cannot
// enter puts the cluster in /tmp. Another local user who plants a folder
// there first (a socket folder and a password file anyone may use, at the
// name the script would pick or at the name it picked before) must get
// nothing: the cluster goes to a fresh folder of the server user's, and the
// password file stays the runner's alone.
#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "vlm_build_paths.h"
#include "vlm_command_run.h"

namespace
{

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

// Runs the script with the build folder; its standard output, and the exit
// status in *status.
std::string run_script(const std::string &build, const std::string &command, int *status)
{
  const std::string line = "VLM_BUILD_DIR='" + build + "' '" + vlm_build::source_dir + "/scripts/pg-cluster' " +
                           command + " 2>&1";
  VlmCommandRun run = vlm_run_command(line);
  *status = run.status;
  return run.out;
}

// The settings `env` prints, by name.
std::map<std::string, std::string> settings(const std::string &printed)
{
  std::map<std::string, std::string> found;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (line.rfind("export ", 0) == 0 && eq != std::string::npos && line.size() > eq + 2)
      found[line.substr(7, eq - 7)] = line.substr(eq + 2, line.size() - eq - 3);
  }
  return found;
}

// A folder as another user leaves it: a socket folder and a password file
// that anyone may read and write.
void plant(const std::string &folder)
{
  fs::create_directories(folder + "/socket");
  std::ofstream(folder + "/pgpass") << "";
  for (const std::string &path : {folder, folder + "/socket", folder + "/pgpass"}) {
    ASSERT_EQ(chmod(path.c_str(), path == folder + "/pgpass" ? 0666 : 0777), 0);
    ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  }
}

void expect_untouched(const std::string &folder)
{
  std::ifstream in(folder + "/pgpass");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "") << "nothing was written into the planted password file";
  EXPECT_FALSE(fs::exists(folder + "/data")) << "no cluster in the planted folder";
}

void expect_private(const std::map<std::string, std::string> &env, const std::string &planted)
{
  const std::string host = env.at("PGHOST");
  const std::string cluster = env.at("VLM_PG_CLUSTER");
  EXPECT_NE(cluster, planted);
  struct stat info;
  ASSERT_EQ(lstat(cluster.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_NE(info.st_uid, kOtherUser);
  EXPECT_EQ(info.st_mode & 022, 0u);
  ASSERT_EQ(lstat(host.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the socket folder is the server's alone";
  ASSERT_EQ(lstat(env.at("PGPASSFILE").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PgCluster, PlantedFoldersInTmpAreNeverUsed)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: the cluster moves to /tmp only for a root runner, and another "
                    "user's folder needs root to plant";
  if (getpwnam("postgres") == nullptr)
    GTEST_SKIP() << "no server user";
  const VlmTempFolder build("vlm-pg-cluster"); // mode 0700: the server user cannot enter

  // The name the script once derived from the build path.
  int status = 0;
  FILE *sha = popen(("printf '%s' '" + build.path() + "' | sha1sum | cut -c1-12").c_str(), "r");
  char digits[32] = {};
  ASSERT_NE(std::fgets(digits, sizeof digits, sha), nullptr);
  pclose(sha);
  const std::string derived = "/tmp/velmor-pg-" + std::string(digits, 12);
  plant(derived);

  std::string out = run_script(build.path(), "start", &status);
  ASSERT_EQ(status, 0) << out;
  auto env = settings(run_script(build.path(), "env", &status));
  ASSERT_EQ(status, 0);
  expect_private(env, derived);
  expect_untouched(derived);
  const std::string first = env.at("VLM_PG_CLUSTER");
  run_script(build.path(), "stop", &status);

  // The folder goes (a cleaner of /tmp), and another user makes one of
  // the same name: the script makes a fresh one instead.
  fs::rename(first, first + ".moved");
  plant(first);
  out = run_script(build.path(), "start", &status);
  ASSERT_EQ(status, 0) << out;
  env = settings(run_script(build.path(), "env", &status));
  expect_private(env, first);
  expect_untouched(first);
  run_script(build.path(), "stop", &status);

  for (const std::string &folder : {derived, first, first + ".moved", env.at("VLM_PG_CLUSTER")})
    fs::remove_all(folder);
}

} // namespace
