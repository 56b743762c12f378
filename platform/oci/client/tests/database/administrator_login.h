// Test helper: lets this test program log on as the administrator VLM with
// external credentials, as a real account would: VLM gets the cluster's test
// password and the password file of this process (PGPASSFILE, handed to
// children too) names it. The file lives in a private folder removed at
// exit.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "vlm_build_paths.h"
#include "vlm_test_administrator.h"

namespace vlmoci::test
{

class AdministratorLogin : public ::testing::Environment
{
public:
  void SetUp() override
  {
    const std::string &password = vlm_test_administrator_password();
    std::string command = std::string(vlm_build::vlmoci_setup) + " --user VLM >/dev/null";
    FILE *setup = popen(command.c_str(), "w");
    ASSERT_NE(setup, nullptr);
    std::fprintf(setup, "%s\n", password.c_str());
    ASSERT_EQ(pclose(setup), 0) << "vlmoci-setup --user VLM failed";

    std::string folder = (std::filesystem::temp_directory_path() / "vlmoci-pgpass-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    folder_ = folder;
    std::string lines;
    if (const char *current = std::getenv("PGPASSFILE")) {
      previous_ = current;
      std::ifstream in(current);
      std::stringstream text;
      text << in.rdbuf();
      lines = text.str();
      if (!lines.empty() && lines.back() != '\n')
        lines += '\n';
    }
    lines += "*:*:*:vlm:" + password + "\n";
    const std::string file = folder_ + "/pgpass";
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(fd);
    setenv("PGPASSFILE", file.c_str(), 1);
  }

  // The environments set up before this one reach the superuser through
  // the earlier file again.
  void TearDown() override
  {
    if (!folder_.empty())
      std::filesystem::remove_all(folder_);
    if (previous_.empty())
      unsetenv("PGPASSFILE");
    else
      setenv("PGPASSFILE", previous_.c_str(), 1);
  }

private:
  std::string folder_;
  std::string previous_;
};

inline ::testing::Environment *const administrator_login =
    ::testing::AddGlobalTestEnvironment(new AdministratorLogin);

} // namespace vlmoci::test
