// Runs every corpus entry's translation on the live cluster, in a database
// of its own prepared with orafce and the compatibility SQL files; each file
// runs in a new schema VLM. PL/SQL blocks run through the call layer (a
// block becomes a function of the connection), logged on as VLM: their
// binds are numbers when the value is an integer, else text, and
// "@expect result" gives the binds' values after the call in @bind order.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "client/tests/database/administrator_login.h"
#include "corpus.h"
#include "oci.h"
#include "sql/translate.h"
#include "vlm_build_paths.h"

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

bool integer_text(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  std::size_t first = text[0] == '-' ? 1 : 0;
  if (first == text.size()) return false;
  for (std::size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A session of the call layer, logged on as VLM with external credentials.
struct OciLogin {
  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  OCIServer* server = nullptr;
  OCISvcCtx* svc = nullptr;
  OCISession* session = nullptr;
  OCIStmt* stmt = nullptr;

  explicit OciLogin(const std::string& connect) {
    OCIEnvCreate(&env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&server), OCI_HTYPE_SERVER, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&session), OCI_HTYPE_SESSION, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
    EXPECT_EQ(OCIServerAttach(server, err, reinterpret_cast<const OraText*>(connect.c_str()),
                              static_cast<sb4>(connect.size()), OCI_DEFAULT),
              OCI_SUCCESS)
        << error_text();
    OCIAttrSet(svc, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, err);
    OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<char*>("VLM"), 3, OCI_ATTR_USERNAME, err);
    EXPECT_EQ(OCISessionBegin(svc, err, session, OCI_CRED_EXT, OCI_DEFAULT), OCI_SUCCESS) << error_text();
    OCIAttrSet(svc, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, err);
  }
  ~OciLogin() {
    OCIHandleFree(stmt, OCI_HTYPE_STMT);
    OCISessionEnd(svc, err, session, OCI_DEFAULT);
    OCIServerDetach(server, err, OCI_DEFAULT);
    OCIHandleFree(session, OCI_HTYPE_SESSION);
    OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
    OCIHandleFree(server, OCI_HTYPE_SERVER);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }
  OciLogin(const OciLogin&) = delete;
  OciLogin& operator=(const OciLogin&) = delete;

  std::string error_text() const {
    char text[1024] = "";
    sb4 code = 0;
    OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OraText*>(text), sizeof text, OCI_HTYPE_ERROR);
    return text;
  }
};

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
    // The server module's functions (package state), made by the set-up
    // from a folder of SQL files that holds nothing more; the compatibility
    // files make theirs from the same module.
    std::string folder = (std::filesystem::temp_directory_path() / "vlmoci-corpus-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::ofstream(folder + "/bootstrap.sql") << "CREATE SCHEMA IF NOT EXISTS oracompat\n";
    const std::string setup = "PGDATABASE=" + database_ + " " + vlm_build::vlmoci_setup +
                              " --no-packages --sql-dir " + folder + " </dev/null";
    const int status = std::system(setup.c_str());
    std::filesystem::remove_all(folder);
    ASSERT_EQ(status, 0) << setup;
    Result module = exec(session_.get(),
                         "SELECT probin FROM pg_proc WHERE oid = 'oracompat.dynamic_sql(text)'::regprocedure");
    ASSERT_TRUE(succeeded(module.get()) && PQntuples(module.get()) == 1) << PQerrorMessage(session_.get());
    char* path = PQescapeLiteral(session_.get(), PQgetvalue(module.get(), 0, 0), PQgetlength(module.get(), 0, 0));
    ASSERT_NE(path, nullptr);
    run_setup(std::string("SET vlmoci.server_module = ") + path);
    PQfreemem(path);
    std::filesystem::path compat = std::filesystem::path(vlm_build::source_dir) / "platform/pgsql/compat";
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
    // EXECUTE on the built-in packages, which each login holds directly.
    run_setup("GRANT USAGE ON SCHEMA dbms_lock, dbms_pipe TO vlm");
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
    oci_.reset();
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
    if (tr.plsql) {
      run_block(e);
      return;
    }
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

  // Runs a PL/SQL block through the call layer in a transaction of its own.
  void run_block(const corpus::Entry& e) {
    if (!oci_) {
      std::string alias = "VLM_PGCONNECT_CORPUS_" + std::to_string(getpid());
      setenv(alias.c_str(), ("dbname=" + database_).c_str(), 1);
      oci_ = std::make_unique<OciLogin>(alias.substr(std::strlen("VLM_PGCONNECT_")));
    }
    OciLogin& o = *oci_;
    ASSERT_EQ(OCIStmtPrepare(o.stmt, o.err, reinterpret_cast<const OraText*>(e.sql.c_str()),
                             static_cast<ub4>(e.sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << o.error_text();
    struct Value {
      bool number = false;
      long long integer = 0;
      char text[4000] = {};
      sb2 indicator = 0;
      ub2 length = 0;
    };
    std::vector<std::unique_ptr<Value>> values;
    for (std::size_t b = 0; b < e.binds.size(); ++b) {
      auto v = std::make_unique<Value>();
      const std::string& given = e.binds[b].second;
      v->indicator = e.bind_null[b] ? -1 : 0;
      v->number = !e.bind_null[b] && integer_text(given);
      if (v->number) v->integer = std::atoll(given.c_str());
      else std::snprintf(v->text, sizeof v->text, "%s", given.c_str());
      const std::string name = ":" + e.binds[b].first;
      OCIBind* bind = nullptr;
      ASSERT_EQ(OCIBindByName(o.stmt, &bind, o.err, reinterpret_cast<const OraText*>(name.c_str()),
                              static_cast<sb4>(name.size()), v->number ? static_cast<void*>(&v->integer) : v->text,
                              v->number ? static_cast<sb4>(sizeof v->integer) : static_cast<sb4>(sizeof v->text),
                              v->number ? SQLT_INT : SQLT_STR, &v->indicator, nullptr, nullptr, 0, nullptr,
                              OCI_DEFAULT),
                OCI_SUCCESS)
          << name << ": " << o.error_text();
      values.push_back(std::move(v));
    }
    sword status = OCIStmtExecute(o.svc, o.stmt, o.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    std::string message = status == OCI_SUCCESS ? "" : o.error_text();
    if (status == OCI_SUCCESS) OCITransCommit(o.svc, o.err, OCI_DEFAULT);
    else OCITransRollback(o.svc, o.err, OCI_DEFAULT);
    if (e.expect == "error") {
      EXPECT_NE(status, OCI_SUCCESS);
      EXPECT_NE(message.find(e.argument), std::string::npos) << "error was: " << message;
      return;
    }
    ASSERT_EQ(status, OCI_SUCCESS) << message;
    if (e.expect == "result") {
      std::string line;
      for (std::size_t b = 0; b < values.size(); ++b) {
        if (b > 0) line += '|';
        const Value& v = *values[b];
        if (v.indicator < 0) continue;
        line += v.number ? std::to_string(v.integer) : std::string(v.text);
      }
      EXPECT_EQ(std::vector<std::string>{line}, e.result);
    }
  }

  std::unique_ptr<OciLogin> oci_;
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
