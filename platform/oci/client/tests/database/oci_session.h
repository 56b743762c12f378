// Test helpers: a login of this test program and OCI sessions on it.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <array>
#include <string>
#include <vector>

#include "oci.h"
#include "vlm_build_paths.h"

namespace vlmoci::test {

// Runs SQL as the PostgreSQL superuser of the libpq environment.
void run_as_superuser(const std::string& sql);



inline std::string random_password() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  unsigned char bytes[12];
  random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  std::string text;
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  return text;
}

// A login per test program, made by the set-up command and dropped at exit.
class Login : public ::testing::Environment {
 public:
  void SetUp() override {
    user_ = "OCIT_" + std::to_string(getpid());
    password_ = random_password();
    std::string command = std::string(vlm_build::vlmoci_setup) + " --user " + user_;
    FILE* setup = popen(command.c_str(), "w");
    ASSERT_NE(setup, nullptr);
    std::fprintf(setup, "%s\n", password_.c_str());
    ASSERT_EQ(pclose(setup), 0) << "vlmoci-setup failed";
  }
  void TearDown() override {
    std::string role = "ocit_" + std::to_string(getpid());
    run_as_superuser("DROP SCHEMA IF EXISTS " + role + " CASCADE; DROP OWNED BY " + role +
                     "; DROP ROLE IF EXISTS " + role);
  }
  std::string user_, password_;
};

inline Login* login = static_cast<Login*>(::testing::AddGlobalTestEnvironment(new Login));

// The Oracle login made for this test program (by vlmoci-setup) and its password.
inline const std::string& test_user() { return login->user_; }
inline const std::string& test_password() { return login->password_; }

inline void run_as_superuser(const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg(PQconnectdb(""), PQfinish);
  ASSERT_EQ(PQstatus(pg.get()), CONNECTION_OK) << PQerrorMessage(pg.get());
  PQsetNoticeProcessor(pg.get(), [](void*, const char*) {}, nullptr);
  PGresult* result = PQexec(pg.get(), sql.c_str());
  auto status = PQresultStatus(result);
  PQclear(result);
  ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << PQerrorMessage(pg.get());
}

class OciSession {
 public:
  OciSession();
  ~OciSession();
  OciSession(const OciSession&) = delete;
  OciSession& operator=(const OciSession&) = delete;

  // Attach and session begin; the OCI result.
  sword logon(const std::string& user, const std::string& password,
              const std::string& connect_string = "");
  void logon_test_user() { ASSERT_EQ(logon(test_user(), test_password()), OCI_SUCCESS) << error_text(); }
  // Attach and session begin with external credentials: the cluster
  // authenticates the role (its password file); the OCI result.
  sword logon_external(const std::string& user);

  // Prepare and execute once; the OCI result.
  sword execute(const std::string& sql, ub4 iterations = 1, ub4 mode = OCI_DEFAULT);
  // Runs a query and returns its rows, each column as text ("" for NULL).
  std::vector<std::vector<std::string>> query(const std::string& sql);

  int error_code() const;
  std::string error_text() const;

  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  OCIServer* server = nullptr;
  OCISvcCtx* svc = nullptr;
  OCISession* session = nullptr;
  OCIStmt* stmt = nullptr;
};

// A test with one session of the test login.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { a.logon_test_user(); }

  OciSession a;
};

inline OciSession::OciSession() {
  OCIEnvCreate(&env, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&server), OCI_HTYPE_SERVER, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&session), OCI_HTYPE_SESSION, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
}

inline OciSession::~OciSession() {
  OCIHandleFree(stmt, OCI_HTYPE_STMT);
  OCISessionEnd(svc, err, session, OCI_DEFAULT);
  OCIServerDetach(server, err, OCI_DEFAULT);
  OCIHandleFree(session, OCI_HTYPE_SESSION);
  OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
  OCIHandleFree(server, OCI_HTYPE_SERVER);
  OCIHandleFree(err, OCI_HTYPE_ERROR);
  OCIHandleFree(env, OCI_HTYPE_ENV);
}

inline sword OciSession::logon(const std::string& user, const std::string& password,
                        const std::string& connect_string) {
  sword status = OCIServerAttach(server, err, reinterpret_cast<const OraText*>(connect_string.c_str()),
                                 static_cast<sb4>(connect_string.size()), OCI_DEFAULT);
  if (status != OCI_SUCCESS) return status;
  OCIAttrSet(svc, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, err);
  OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<char*>(user.c_str()),
             static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, err);
  OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<char*>(password.c_str()),
             static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, err);
  status = OCISessionBegin(svc, err, session, OCI_CRED_RDBMS, OCI_DEFAULT);
  if (status != OCI_SUCCESS) return status;
  return OCIAttrSet(svc, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, err);
}

inline sword OciSession::logon_external(const std::string& user) {
  sword status = OCIServerAttach(server, err, reinterpret_cast<const OraText*>(""), 0, OCI_DEFAULT);
  if (status != OCI_SUCCESS) return status;
  OCIAttrSet(svc, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, err);
  OCIAttrSet(session, OCI_HTYPE_SESSION, const_cast<char*>(user.c_str()),
             static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, err);
  status = OCISessionBegin(svc, err, session, OCI_CRED_EXT, OCI_DEFAULT);
  if (status != OCI_SUCCESS) return status;
  return OCIAttrSet(svc, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, err);
}

inline sword OciSession::execute(const std::string& sql, ub4 iterations, ub4 mode) {
  sword status = OCIStmtPrepare(stmt, err, reinterpret_cast<const OraText*>(sql.c_str()),
                                static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT);
  if (status != OCI_SUCCESS) return status;
  return OCIStmtExecute(svc, stmt, err, iterations, 0, nullptr, nullptr, mode);
}

inline std::vector<std::vector<std::string>> OciSession::query(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  EXPECT_EQ(execute(sql, 0), OCI_SUCCESS) << error_text();
  ub4 columns = 0;
  OCIAttrGet(stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, err);
  std::vector<std::array<char, 256>> values(columns);
  std::vector<sb2> indicators(columns);
  for (ub4 c = 0; c < columns; ++c) {
    OCIDefine* define = nullptr;
    OCIDefineByPos(stmt, &define, err, c + 1, values[c].data(), 256, SQLT_STR, &indicators[c],
                   nullptr, nullptr, OCI_DEFAULT);
  }
  while (OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) {
    std::vector<std::string> row;
    for (ub4 c = 0; c < columns; ++c) row.emplace_back(indicators[c] < 0 ? "" : values[c].data());
    rows.push_back(std::move(row));
  }
  return rows;
}

inline int OciSession::error_code() const {
  sb4 code = 0;
  OCIErrorGet(err, 1, nullptr, &code, nullptr, 0, OCI_HTYPE_ERROR);
  return code;
}

inline std::string OciSession::error_text() const {
  char text[512] = "";
  sb4 code = 0;
  OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OraText*>(text), sizeof text, OCI_HTYPE_ERROR);
  std::string out = text;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace vlmoci::test
