// Runs every corpus entry's translation on the live cluster, in a database
// of its own prepared with orafce and the compatibility SQL files; each file
// runs in a new schema VLM.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "corpus.h"
#include "sql/translate.h"

namespace vlmoci::sql {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection connect(const std::string& database) {
  const char* keys[] = {"dbname", nullptr};
  const char* values[] = {database.c_str(), nullptr};
  return Connection(PQconnectdbParams(keys, values, 1), &PQfinish);
}

Result exec(PGconn* c, const std::string& sql) { return Result(PQexec(c, sql.c_str()), &PQclear); }

bool succeeded(const PGresult* r) {
  ExecStatusType s = PQresultStatus(r);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CorpusRun : public ::testing::Test {
protected:
  void SetUp() override {
    const char* base = std::getenv("PGDATABASE");
    ASSERT_NE(base, nullptr) << "run eval \"$(scripts/pg-cluster env)\" first";
    base_ = base;
    admin_ = connect(base_);
    ASSERT_EQ(PQstatus(admin_.get()), CONNECTION_OK) << PQerrorMessage(admin_.get());
    database_ = "vlm_corpus_" + std::to_string(getpid());
    Result created = exec(admin_.get(), "CREATE DATABASE " + database_);
    ASSERT_TRUE(succeeded(created.get())) << PQerrorMessage(admin_.get());

    session_ = connect(database_);
    ASSERT_EQ(PQstatus(session_.get()), CONNECTION_OK) << PQerrorMessage(session_.get());
    run_setup("SET client_min_messages = warning");
    run_setup("CREATE EXTENSION IF NOT EXISTS orafce");
    std::filesystem::path compat = std::filesystem::path(VLM_SOURCE_DIR) / "platform/pgsql/compat";
    std::vector<std::filesystem::path> scripts;
    for (const auto& e : std::filesystem::directory_iterator(compat)) scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    for (const auto& script : scripts) {
      // Twice: every file must be idempotent.
      run_setup(read_text(script));
      run_setup(read_text(script));
    }
    run_setup(
        "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vlm') THEN CREATE ROLE vlm; "
        "END IF; END $$");
  }

  // Each corpus file starts with an empty schema VLM owned by VLM.
  void start_file() {
    run_setup("RESET SESSION AUTHORIZATION");
    run_setup("DROP SCHEMA IF EXISTS vlm CASCADE");
    run_setup("CREATE SCHEMA vlm AUTHORIZATION vlm");
    run_setup("SET SESSION AUTHORIZATION vlm");
    run_setup("SET search_path = vlm");
  }

  void TearDown() override {
    session_.reset();
    if (admin_ && !database_.empty()) exec(admin_.get(), "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
  }

  void run_setup(const std::string& sql) {
    Result r = exec(session_.get(), sql);
    ASSERT_TRUE(succeeded(r.get())) << sql.substr(0, 80) << ": " << PQerrorMessage(session_.get());
  }

  // Runs one entry in a transaction of its own and checks its expectation.
  void run(const corpus::Entry& e) {
    TranslationResult t = translate(e.sql);
    if (e.expect == "invalid") {
      EXPECT_EQ(t.error.message.substr(0, 9), e.argument);
      return;
    }
    ASSERT_TRUE(t.ok()) << t.error.message;
    const Translation& tr = t.translation;
    std::vector<const char*> values;
    for (const std::string& param : tr.params) {
      const char* value = nullptr;
      bool bound = false;
      for (std::size_t b = 0; b < e.binds.size(); ++b) {
        if (e.binds[b].first == param) {
          value = e.bind_null[b] ? nullptr : e.binds[b].second.c_str();
          bound = true;
        }
      }
      ASSERT_TRUE(bound) << "no @bind for :" << param;
      values.push_back(value);
    }
    Result begin = exec(session_.get(), "BEGIN");
    Result r(nullptr, &PQclear);
    if (tr.params.empty()) {
      r = exec(session_.get(), tr.text);
    } else {
      r = Result(PQexecParams(session_.get(), tr.text.c_str(), static_cast<int>(values.size()), nullptr,
                              values.data(), nullptr, nullptr, 0),
                 &PQclear);
    }
    bool ok = succeeded(r.get());
    std::string message = PQresultErrorMessage(r.get());
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    exec(session_.get(), ok ? "COMMIT" : "ROLLBACK");

    SCOPED_TRACE("translated: " + tr.text);
    if (e.expect == "error") {
      EXPECT_FALSE(ok);
      bool matches = message.find(e.argument) != std::string::npos || (state && e.argument == state);
      EXPECT_TRUE(matches) << "error was: " << message;
      return;
    }
    ASSERT_TRUE(ok) << message;
    if (e.expect == "rows") {
      int rows = PQresultStatus(r.get()) == PGRES_TUPLES_OK ? PQntuples(r.get()) : std::atoi(PQcmdTuples(r.get()));
      EXPECT_EQ(std::to_string(rows), e.argument);
    } else if (e.expect == "result") {
      std::vector<std::string> rows;
      for (int row = 0; row < PQntuples(r.get()); ++row) {
        std::string line;
        bool first = true;
        for (int col = 0; col < PQnfields(r.get()); ++col) {
          if (std::string_view(PQfname(r.get(), col)) == "rowid") continue;  // hidden by the call layer
          if (!first) line += '|';
          first = false;
          line += PQgetvalue(r.get(), row, col);
        }
        rows.push_back(line);
      }
      EXPECT_EQ(rows, e.result);
    }
  }

  std::string base_;
  std::string database_;
  Connection admin_{nullptr, &PQfinish};
  Connection session_{nullptr, &PQfinish};
};

TEST_F(CorpusRun, EveryEntryBehavesAsExpected) {
  for (const std::string& file : corpus::files()) {
    start_file();
    for (const corpus::Entry& e : corpus::read_file(file)) {
      SCOPED_TRACE(file + ":" + std::to_string(e.line) + " " + e.title);
      run(e);
    }
  }
}

}  // namespace
}  // namespace vlmoci::sql
