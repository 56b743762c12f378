// vlmsetup end to end on a database of its own without server packages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "core/tests/database/fresh_database.h"
#include "vlm_build_paths.h"
#include "vlm_temp_folder.h"

namespace
{

using vlmdb::test::superuser;

struct SetupRun {
  int status;
  std::string out;
  std::string err;
};

std::string read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// vlmsetup with VLM's password on standard input and the build's home.
SetupRun run_vlmsetup()
{
  VlmTempFolder folder;
  {
    std::ofstream password(folder.file("password"));
    password << vlmdb::test::fresh_database->admin_password() << "\n";
  }
  const std::string command = std::string("VLMHOME=") + vlm_build::home_dir + " " + vlm_build::vlmsetup + " < " +
                              folder.file("password") + " > " + folder.file("out") + " 2> " +
                              folder.file("err");
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder.file("out")),
          read_file(folder.file("err"))};
}

// The lines of the output that end in "created...".
std::string progress_lines(const std::string &out)
{
  std::istringstream lines(out);
  std::string progress;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() >= 10 && line.compare(line.size() - 10, 10, "created...") == 0)
      progress += line + "\n";
  }
  return progress;
}

// The lines of the output that begin with `start`.
std::string lines_starting(const std::string &out, const std::string &start)
{
  std::istringstream lines(out);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) == 0)
      found += line + "\n";
  }
  return found;
}

constexpr const char *kTables[] = {"SPATIAL_REFERENCES table",
                                   "GEOMETRY_COLUMNS table",
                                   "LAYERS table",
                                   "METADATA table",
                                   "RASTER_COLUMNS table",
                                   "TABLE_REGISTRY table",
                                   "COLUMN_REGISTRY table",
                                   "STATES table",
                                   "VERSIONS table",
                                   "MVTABLES_MODIFIED table",
                                   "STATE_LINEAGES table",
                                   "LOCATORS table",
                                   "XML tables"};

TEST(Vlmsetup, FreshDatabaseThenNothingLeftToDo)
{
  const SetupRun first = run_vlmsetup();
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  std::string expected = "VERSION table created...\n";
  for (const char *table : kTables)
    expected += std::string(table) + " being created...\n" + table + " created...\n";
  EXPECT_EQ(progress_lines(first.out), expected) << first.out;
  // Before the DBTUNE table exists the storage clauses come from the
  // home folder's keyword file, which then fills the new table whole.
  EXPECT_EQ(lines_starting(first.out, "DB_read_system_tab_storage_config() Warning"), "")
      << first.out;
  EXPECT_EQ(lines_starting(first.out, "WARNING"), "") << first.out;
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune WHERE keyword = 'DEFAULTS'"), "47");
  EXPECT_EQ(lines_starting(first.out, "ERROR"), "") << first.out;
  EXPECT_EQ(superuser("SELECT major || '.' || minor || '.' || bugfix || ' ' || release || ' ' || "
                      "vlmsvr_rel_low || ' [' || description || ']' FROM vlm.version"),
            "9.1.0 91003 90000 [Oracle9i  Build 1269 Thu Mar  3 18:54:58 PST 2005]");
  EXPECT_EQ(superuser("SELECT count(*) > 30 FROM vlm.server_config"), "t");
  EXPECT_EQ(superuser("SELECT to_regclass('vlm.dbtune') IS NOT NULL"), "t");
  EXPECT_EQ(superuser("SELECT vlm_util.c_package_release() + logfile_util.c_package_release()"),
            "2015");

  const SetupRun second = run_vlmsetup();
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_EQ(second.out.find("being created"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("Warning"), std::string::npos) << second.out;
}

TEST(Vlmsetup, AnotherMajorReleaseTouchesNoTable)
{
  ASSERT_EQ(run_vlmsetup().status, 0);
  superuser("UPDATE vlm.version SET major = 8, minor = 3, bugfix = 0, release = 83000");
  superuser("DROP TABLE vlm.locators");
  const SetupRun refused = run_vlmsetup();
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.out.find("\nPrevious VLM Server Release 8.3.0 is not compatible with the "
                             "current Release 9.1.0.\n\n"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(refused.out.find("created"), std::string::npos);
  EXPECT_NE(refused.err.find("(-88)"), std::string::npos) << refused.err;
  EXPECT_EQ(superuser("SELECT to_regclass('vlm.locators') IS NULL"), "t");
  superuser("UPDATE vlm.version SET major = 9, minor = 1, bugfix = 0, release = 91003");
  const SetupRun mended = run_vlmsetup();
  EXPECT_EQ(mended.status, 0) << mended.out << mended.err;
  EXPECT_NE(mended.out.find("\nLOCATORS table being created...\nLOCATORS table created...\n"),
            std::string::npos)
      << mended.out;
  EXPECT_EQ(mended.out.find("being created"), mended.out.rfind("being created"));
}

TEST(VlmsetupLogin, WrongPasswordFails)
{
  VlmTempFolder folder;
  std::ofstream(folder.file("password")) << "WRONG\n";
  const std::string command =
      std::string(vlm_build::vlmsetup) + " < " + folder.file("password") + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

} // namespace
