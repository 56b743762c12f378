// Attach, session begin and end, commit and rollback.
#include <cctype>
#include <cstring>

#include "client/handles.h"
#include "client/oracle_names.h"
#include "client/statement.h"

using vlmoci::checked;
using vlmoci::fail;
using vlmoci::ora_error;

namespace {

// The connection of a service context with an open session, or null with ORA-01012.
vlmoci::Connection* session_connection(OCISvcCtx* svc, OCIError* error) {
  if (!svc->server || !svc->server->connection) {
    error->last = ora_error(1012);
    return nullptr;
  }
  return svc->server->connection.get();
}

}  // namespace

namespace vlmoci {

Connection* connection_of(OCISvcCtx* svc, OCIError* error) { return session_connection(svc, error); }

}  // namespace vlmoci

extern "C" {

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblink_len,
                      ub4) {
  auto* server = checked<OCIServer>(srvhp, OCI_HTYPE_SERVER);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!server || !error) return OCI_INVALID_HANDLE;
  std::string_view connect_string;
  if (dblink && dblink_len > 0) {
    connect_string = std::string_view(reinterpret_cast<const char*>(dblink),
                                      static_cast<size_t>(dblink_len));
  }
  if (auto e = vlmoci::resolve_connect_string(connect_string, server->target); !e.ok()) {
    return fail(error, e);
  }
  server->attached = true;
  return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer* srvhp, OCIError* errhp, ub4) {
  auto* server = checked<OCIServer>(srvhp, OCI_HTYPE_SERVER);
  if (!server || !checked<OCIError>(errhp, OCI_HTYPE_ERROR)) return OCI_INVALID_HANDLE;
  server->connection.reset();
  server->attached = false;
  return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt, ub4) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* session = checked<OCISession>(usrhp, OCI_HTYPE_SESSION);
  if (!svc || !error || !session) return OCI_INVALID_HANDLE;
  OCIServer* server = svc->server;
  if (!server || !server->attached) return fail(error, ora_error(12154));
  if (server->connection) return fail(error, ora_error(600, "session already begun"));

  vlmoci::Login login;
  login.external = credt == OCI_CRED_EXT;
  if (!(login.external && session->user == "/")) login.role = vlmoci::postgres_name(session->user);
  if (!login.external) {
    if (session->password.empty()) return fail(error, ora_error(1005));
    login.password = vlmoci::oracle_password(session->password);
  }
  vlmoci::OraError outcome = vlmoci::Connection::open(server->target, login, server->connection);
  explicit_bzero(login.password.data(), login.password.size());
  explicit_bzero(session->password.data(), session->password.size());
  session->password.clear();
  if (!outcome.ok()) return fail(error, outcome);
  session->server = server;
  svc->session = session;
  return OCI_SUCCESS;
}

sword OCISessionEnd(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* session = usrhp ? checked<OCISession>(usrhp, OCI_HTYPE_SESSION) : svc ? svc->session : nullptr;
  if (!svc || !error || !session) return OCI_INVALID_HANDLE;
  OCIServer* server = session->server ? session->server : svc->server;
  if (!server || !server->connection) return fail(error, ora_error(1012));
  // A normal end of session commits, as Oracle does.
  vlmoci::OraError committed = server->connection->lost() ? vlmoci::OraError{}
                                                           : server->connection->commit();
  server->connection.reset();
  session->server = nullptr;
  if (!committed.ok()) return fail(error, committed);
  return OCI_SUCCESS;
}

sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!svc || !error) return OCI_INVALID_HANDLE;
  vlmoci::Connection* connection = session_connection(svc, error);
  if (!connection) return OCI_ERROR;
  if (auto e = connection->commit(); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

sword OCITransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!svc || !error) return OCI_INVALID_HANDLE;
  vlmoci::Connection* connection = session_connection(svc, error);
  if (!connection) return OCI_ERROR;
  if (auto e = connection->rollback(); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

}  // extern "C"
