// The Oracle session of a connection: environment, handles, attach,
// session begin and their release.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/session_env_mutex.h"
#include "vlm_env.h"

namespace {

DB_ORA_ERROR oci_failure(sword result) {
  DB_ORA_ERROR error{};
  error.code = result;
  return error;
}

DB_ORA_ERROR session_error(DB_INSTANCE *instance) {
  DB_ORA_ERROR error = db_oci_get_trans_error(instance);
  return error;
}

sword create_environment(OCIEnv **env) {
  VLS_MUTEX *mutex = db_oci_env_mutex();
  if (!mutex) {
    return OCIEnvCreate(env, OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  }
  VLS_Mutex_Lock(mutex);
  sword result =
      OCIEnvCreate(env, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  VLS_Mutex_UnLock(mutex);
  return result;
}

sword alloc_handles(DB_INSTANCE *instance) {
  if (sword r = create_environment(&instance->env); r != OCI_SUCCESS) return r;
  void **handles[] = {reinterpret_cast<void **>(&instance->err),
                      reinterpret_cast<void **>(&instance->srv),
                      reinterpret_cast<void **>(&instance->svc),
                      reinterpret_cast<void **>(&instance->session)};
  const ub4 types[] = {OCI_HTYPE_ERROR, OCI_HTYPE_SERVER, OCI_HTYPE_SVCCTX, OCI_HTYPE_SESSION};
  for (int i = 0; i < 4; ++i) {
    if (sword r = OCIHandleAlloc(instance->env, handles[i], types[i], 0, nullptr); r != OCI_SUCCESS) {
      return r;
    }
  }
  return OCI_SUCCESS;
}

bool attach(DB_INSTANCE *instance, const std::string &connect) {
  if (OCIServerAttach(instance->srv, instance->err, reinterpret_cast<const OraText *>(connect.c_str()),
                      static_cast<sb4>(connect.size()), OCI_DEFAULT) != OCI_SUCCESS) {
    return false;
  }
  return OCIAttrSet(instance->svc, OCI_HTYPE_SVCCTX, instance->srv, 0, OCI_ATTR_SERVER,
                    instance->err) == OCI_SUCCESS;
}

bool begin_session(DB_INSTANCE *instance, const char *user, const std::string &password) {
  const bool external =
      !instance->separate_process && (user == nullptr || user[0] == '\0' || std::strcmp(user, "/") == 0);
  ub4 credentials = OCI_CRED_EXT;
  if (!external) {
    credentials = OCI_CRED_RDBMS;
    const char *name = user ? user : "";
    if (OCIAttrSet(instance->session, OCI_HTYPE_SESSION, const_cast<char *>(name),
                   static_cast<ub4>(std::strlen(name)), OCI_ATTR_USERNAME,
                   instance->err) != OCI_SUCCESS ||
        OCIAttrSet(instance->session, OCI_HTYPE_SESSION, const_cast<char *>(password.c_str()),
                   static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD,
                   instance->err) != OCI_SUCCESS) {
      return false;
    }
  }
  if (sword r = OCISessionBegin(instance->svc, instance->err, instance->session, credentials, OCI_DEFAULT);
      r != OCI_SUCCESS) {
    VLS_print_debug(stdout, "\tOCISessionBegin Error (%d)\n", r);
    return false;
  }
  return OCIAttrSet(instance->svc, OCI_HTYPE_SVCCTX, instance->session, 0, OCI_ATTR_SESSION,
                    instance->err) == OCI_SUCCESS;
}

// Overwrites a copy of a password before it is released.
void wipe(std::string &text) {
  volatile char *p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
}

}  // namespace

DB_ORA_ERROR db_connect(DB_INSTANCE *instance, const char *user, const char *password) {
  if (sword r = alloc_handles(instance); r != OCI_SUCCESS) return oci_failure(r);

  std::string secret = password ? password : "";
  std::string connect;
  if (auto at = secret.find('@'); at != std::string::npos) {
    connect = secret.substr(at + 1);
    secret.resize(at);
  } else if (const char *two_task = VLS_getenv("TWO_TASK")) {
    connect = two_task;
  }
  DB_ORA_ERROR result{};
  if (!attach(instance, connect) || !begin_session(instance, user, secret)) {
    result = session_error(instance);
  }
  wipe(secret);
  return result;
}

void db_disconnect(DB_INSTANCE *instance) {
  if (instance->svc && instance->session &&
      OCISessionEnd(instance->svc, instance->err, instance->session, OCI_DEFAULT) != OCI_SUCCESS) {
    DB_ORA_ERROR e = db_oci_get_trans_error(instance);
    VLS_print_vlmerr(instance->log, 0, "db_disconnect::Error ending session: %d\n%s\n", e.code, e.text);
  }
  if (instance->srv && OCIServerDetach(instance->srv, instance->err, OCI_DEFAULT) != OCI_SUCCESS) {
    DB_ORA_ERROR e = db_oci_get_trans_error(instance);
    VLS_print_vlmerr(instance->log, 0, "db_disconnect::Error detaching server session: %d\n%s\n",
                     e.code, e.text);
  }
  if (instance->srv) OCIHandleFree(instance->srv, OCI_HTYPE_SERVER);
  if (instance->svc) OCIHandleFree(instance->svc, OCI_HTYPE_SVCCTX);
  if (instance->err) OCIHandleFree(instance->err, OCI_HTYPE_ERROR);
  if (instance->session) OCIHandleFree(instance->session, OCI_HTYPE_SESSION);
  if (instance->env) OCIHandleFree(instance->env, OCI_HTYPE_ENV);
  instance->srv = nullptr;
  instance->svc = nullptr;
  instance->err = nullptr;
  instance->session = nullptr;
  instance->env = nullptr;
}
