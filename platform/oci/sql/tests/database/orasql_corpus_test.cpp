// Runs the files of sql/tests/orasql through the orasql command, logged on
// as VLM with external credentials, and compares what it prints.
//
// File format: entries one after the other, run in order in one session;
// '#' lines between entries are comments.
//   statement text, one or more lines (no blank line)
//   /
//   the lines orasql prints for it (none for a query without rows),
//   up to a blank line or the end of the file
// Each file starts with an empty schema VLM in a database of this program,
// prepared by vlmoci-setup.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/database/administrator_login.h"
#include "vlm_build_paths.h"

namespace vlmoci::sql
{
namespace
{

struct Entry {
  int line = 0;
  std::string statement;
  std::vector<std::string> expected;
};

std::vector<Entry> read_entries(const std::filesystem::path &path)
{
  std::ifstream in(path);
  std::vector<Entry> entries;
  enum { Between, Statement, Output } state = Between;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (state == Between) {
      if (line.empty() || line[0] == '#')
        continue;
      entries.push_back(Entry{number, {}, {}});
      state = Statement;
    }
    Entry &e = entries.back();
    if (state == Statement) {
      if (line == "/") {
        state = Output;
      } else {
        e.statement += line + "\n";
      }
    } else if (line.empty()) {
      state = Between;
    } else {
      e.expected.push_back(line);
    }
  }
  EXPECT_NE(state, Statement) << path << ": statement without a closing /";
  return entries;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

class OrasqlCorpus : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin_ = Connection(PQconnectdb(""), &PQfinish);
    ASSERT_EQ(PQstatus(admin_.get()), CONNECTION_OK) << PQerrorMessage(admin_.get());
    PQsetNoticeProcessor(
        admin_.get(), [](void *, const char *) {}, nullptr);
    database_ = "vlm_orasql_" + std::to_string(getpid());
    run(admin_.get(), "DROP DATABASE IF EXISTS " + database_);
    run(admin_.get(), "CREATE DATABASE " + database_);
    std::string setup = "PGDATABASE=" + database_ + " " + vlm_build::vlmoci_setup + " </dev/null";
    ASSERT_EQ(std::system(setup.c_str()), 0) << "vlmoci-setup failed";
    const char *keys[] = {"dbname", nullptr};
    const char *values[] = {database_.c_str(), nullptr};
    session_ = Connection(PQconnectdbParams(keys, values, 1), &PQfinish);
    ASSERT_EQ(PQstatus(session_.get()), CONNECTION_OK) << PQerrorMessage(session_.get());
    PQsetNoticeProcessor(
        session_.get(), [](void *, const char *) {}, nullptr);
    folder_ = (std::filesystem::temp_directory_path() / "vlmoci-orasql-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
  }

  void TearDown() override
  {
    session_.reset();
    if (admin_)
      run(admin_.get(), "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    if (!folder_.empty())
      std::filesystem::remove_all(folder_);
  }

  static void run(PGconn *pg, const std::string &sql)
  {
    PGresult *result = PQexec(pg, sql.c_str());
    auto status = PQresultStatus(result);
    PQclear(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(pg);
  }

  // What orasql prints for the statements, one string per line.
  std::vector<std::string> orasql(const std::vector<Entry> &entries)
  {
    const std::string input = folder_ + "/input.sql";
    {
      std::ofstream out(input);
      for (const Entry &e : entries)
        out << e.statement << "/\n";
    }
    std::string command = "PGDATABASE=" + database_ + " " + vlm_build::orasql + " < " + input + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
      output += buffer;
    if (pipe)
      pclose(pipe);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = output.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(output.substr(start, nl - start));
    }
    if (start < output.size())
      lines.push_back(output.substr(start));
    return lines;
  }

  Connection admin_{nullptr, &PQfinish};
  Connection session_{nullptr, &PQfinish};
  std::string database_;
  std::string folder_;
};

TEST_F(OrasqlCorpus, EveryStatementPrintsItsExpectedLines)
{
  std::filesystem::path dir =
      std::filesystem::path(vlm_build::source_dir) / "platform/oci/sql/tests/orasql";
  std::vector<std::filesystem::path> files;
  for (const auto &e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".txt")
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const auto &file : files) {
    run(session_.get(), "DROP SCHEMA IF EXISTS vlm CASCADE; CREATE SCHEMA vlm AUTHORIZATION vlm");
    std::vector<Entry> entries = read_entries(file);
    std::vector<std::string> printed = orasql(entries);
    std::size_t at = 0;
    for (const Entry &e : entries) {
      std::vector<std::string> got;
      for (std::size_t i = 0; i < e.expected.size() && at < printed.size(); ++i)
        got.push_back(printed[at++]);
      if (got != e.expected) {
        ADD_FAILURE() << file.filename().string() << ":" << e.line << "\n"
                      << e.statement << "printed:\n"
                      << ::testing::PrintToString(got) << "\nexpected:\n"
                      << ::testing::PrintToString(e.expected);
        break; // the lines after it no longer line up
      }
    }
    if (at <= printed.size() && !HasFailure()) {
      EXPECT_EQ(at, printed.size())
          << file.filename().string() << ": more lines printed than expected";
    }
  }
}

} // namespace
} // namespace vlmoci::sql
