// The log: written only while verbose, its file, header and lines.
#include "instance_fixture.h"

#include "vlm_temp_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

class Log : public EngineInstance
{
protected:
  void SetUp() override
  {
    unsetenv(LE_VERBOSE_VARIABLE);
    unsetenv("VLMHOME");
    path = folder.file("engine.log");
    setenv(LE_ERRLOG_VARIABLE, path.c_str(), 1);
    EngineInstance::SetUp();
  }
  void TearDown() override
  {
    EngineInstance::TearDown();
    unsetenv(LE_VERBOSE_VARIABLE);
    unsetenv(LE_ERRLOG_VARIABLE);
  }
  std::vector<std::string> lines() const
  {
    std::ifstream file(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(file, line);)
      out.push_back(line);
    return out;
  }

  VlmTempFolder folder;
  std::string path;
};

TEST_F(Log, NothingIsWrittenUnlessVerbose)
{
  _Error("%s\n", "quiet");
  LE_set_error(-501, "");
  EXPECT_EQ(LE_instance_check_verbose(instance), 0);
  EXPECT_FALSE(fs::exists(path));
  setenv(LE_VERBOSE_VARIABLE, "0", 1);
  _Error("%s\n", "still quiet");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(Log, AHeaderOnceThenEveryLine)
{
  setenv(LE_VERBOSE_VARIABLE, "true", 1);
  _Error("first %d\n", 1);
  LE_error_log(instance, "second\n");
  const std::vector<std::string> written = lines();
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(written[0], std::string(66, '#'));
  EXPECT_EQ(written[1].size(),
            44u); // asctime's 24 characters right-aligned in 45 with its line end
  EXPECT_EQ(written[1].substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(written[2], std::string(66, '#'));
  EXPECT_EQ(written[3], "first 1");
  EXPECT_EQ(written[4], "second");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_STREQ(LE_instance_get_error_file_name(instance), path.c_str());
}

TEST_F(Log, TraceLinesAndClientErrors)
{
  setenv(LE_VERBOSE_VARIABLE, "1", 1);
  EXPECT_EQ(LE_check_error(nullptr, nullptr, 0, "label"), 0);
  EXPECT_EQ(LE_check_error(nullptr, nullptr, LE_NO_MATCH, "label"), LE_NO_MATCH);
  EXPECT_EQ(LE_check_error(nullptr, nullptr, -9999, "in step"), -9999);
  print_error(-4, "fetch");
  const std::vector<std::string> written = lines();
  ASSERT_EQ(written.size(), 3u + 5u);
  EXPECT_EQ(written[3], "No match found");
  EXPECT_EQ(written[4], "Error: invalid or custom error (-9999).");
  EXPECT_EQ(written[5], "in step");
  EXPECT_EQ(written[6].rfind("Error: ", 0), 0u);
  EXPECT_EQ(written[6].substr(written[6].size() - 6), " (-4).");
  EXPECT_EQ(written[7], "fetch");
}

TEST_F(Log, DoesNotFollowASymbolicLink)
{
  setenv(LE_VERBOSE_VARIABLE, "TRUE", 1);
  const std::string target = folder.file("target");
  std::ofstream(target) << "kept\n";
  fs::create_symlink(target, path);
  _Error("%s\n", "line");
  std::ifstream file(target);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "kept\n");
}

TEST(LogFileName, FromTheHomeFolderElseTheCurrentFolder)
{
  unsetenv(LE_ERRLOG_VARIABLE);
  ASSERT_EQ(LE_init(), 0);
  setenv("VLMHOME", "/opt/vlm", 1);
  LE_INSTANCE *home = nullptr;
  ASSERT_EQ(LE_instance_init(&home), 0);
  EXPECT_STREQ(LE_instance_get_error_file_name(home), "/opt/vlm/etc/location.errlog");
  unsetenv("VLMHOME");
  EXPECT_STREQ(LE_instance_get_error_file_name(home), "/opt/vlm/etc/location.errlog"); // settled
  LE_INSTANCE *here = nullptr;
  ASSERT_EQ(LE_instance_init(&here), 0);
  EXPECT_STREQ(LE_instance_get_error_file_name(here), "location.errlog");
  EXPECT_EQ(LE_instance_done(here), 0);
  EXPECT_EQ(LE_instance_done(home), 0);
  EXPECT_EQ(LE_done(), 0);
}

} // namespace
