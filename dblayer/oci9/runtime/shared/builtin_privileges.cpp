// Whether the connected user may run the built-in packages the server
// packages need.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/shared/shared_tables.h"

namespace
{

constexpr const char *kPackages[] = {"DBMS_PIPE", "DBMS_LOCK"};
constexpr const char *kConstant = "maxwait";
constexpr int32_t kNotVisible = 6550;

void name_package(char *out, const char *package)
{
  std::snprintf(out, DB_BUILTIN_PACKAGE_NAME_SIZE, "%s", package);
}

// Runs the probe block reading the package's constant: 0, -404 when the
// block does not compile, -51 (recorded and logged), or the preparation's
// status as `prepare_status` (the test goes on).
int32_t probe(DB_INSTANCE *instance, const char *package, int32_t *prepare_status)
{
  char block[128];
  std::snprintf(block, sizeof block, "BEGIN /* Velmor plsql */ :fetched_value := %s.%s; END;",
                package, kConstant);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  *prepare_status = db_sda_prepare_stmt(&sda, block);
  int32_t result = 0;
  if (*prepare_status == 0) {
    uint32_t value = 0;
    int32_t status = db_sda_bind_by_name(&sda, ":fetched_value", &value, sizeof value, SQLT_UIN,
                                         nullptr, nullptr);
    if (status == 0)
      db_sda_execute_nrows(&sda, 1);
    if (status == 0 && sda.last_status == kNotVisible) {
      result = -404;
    } else if (status != 0 || sda.last_status != 0) {
      if (sda.last_status == 0)
        sda.last_status = -1;
      DB_ORA_ERROR error = db_sda_oci_error(&sda);
      VLS_print_vlmerr(instance->log, 0, "DBS_system_privileges_check OCI Execute error (%d).\n",
                       error.code);
      dberr(instance, error);
      result = -51;
    }
  }
  db_sda_free(&sda);
  return result;
}

// A stored procedure reading the constant compiles only with the privilege
// granted directly; the procedure is dropped whatever the outcome.
bool compiles_in_procedure(DB_INSTANCE *instance, const char *package)
{
  const int pid = static_cast<int>(getpid());
  char sql[256];
  std::snprintf(sql, sizeof sql,
                "CREATE OR REPLACE PROCEDURE VLM%d_TEST AS /* Test EXECUTE Access to %s.%s */ "
                "pvalue  INTEGER; BEGIN /* Velmor plsql */ pvalue := %s.%s; END;",
                pid, package, kConstant, package, kConstant);
  const int32_t created = db_execute_ddlsql(instance, sql, 1, DB_EXEC_RESET);
  std::snprintf(sql, sizeof sql, "DROP PROCEDURE VLM%d_TEST", pid);
  db_execute_ddlsql(instance, sql, 1, DB_EXEC_RESET);
  return created == 0;
}

} // namespace

int32_t DBS_system_privileges_check(DB_INSTANCE *instance, char *package)
{
  char user[DB_USER_NAME_SIZE];
  DB_instance_get_current_user(instance, user);
  const bool administrator = DB_instance_user_is_vlm_admin(instance, user) != 0;
  int32_t result = 0;
  for (const char *name : kPackages) {
    if (int32_t status = probe(instance, name, &result); status != 0) {
      if (status == -404)
        name_package(package, name);
      return status;
    }
    if (!administrator)
      continue;
    if (!compiles_in_procedure(instance, name)) {
      name_package(package, name);
      return -403;
    }
    result = 0;
  }
  return result;
}
