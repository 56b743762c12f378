// The sixteen server packages: their releases checked, and the older ones
// loaded from the package files, granted and the packages after them
// recompiled.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/shared/shared_tables.h"
#include "setup/package_file.h"
#include "setup/server_packages.h"
#include "vlm_dbsetup.h"

namespace
{

using ServerPackage = DB_SERVER_PACKAGE;

// In the order of installation and recompilation: a package may use those
// before it. The run-time fields belong to the process (set-up tools run
// one check and installation at a time).
ServerPackage packages[] = {
    {"vlm_util", false, true, 1014, 0, false},
    {"metadata_util", true, true, 1003, 0, false},
    {"registry_util", true, true, 1008, 0, false},
    {"pinfo_util", true, true, 1006, 0, false},
    {"lock_util", true, true, 1004, 0, false},
    {"version_util", true, true, 1051, 0, false},
    {"sref_util", true, true, 1002, 0, false},
    {"layers_util", true, true, 1008, 0, false},
    {"rastercolumns_util", true, true, 1002, 0, false},
    {"locator_util", true, true, 1005, 0, false},
    {"dbtune_util", true, true, 1000, 0, false},
    {"version_user_ddl", true, true, 1008, 0, false},
    {"sdo_util", true, true, 1002, 0, false},
    {"svr_config_util", true, true, 1001, 0, false},
    {"xml_util", true, true, 1004, 0, false},
    {"logfile_util", true, true, 1001, 0, false},
};

constexpr int32_t kCompileError = 6550;

// The package's C_package_release; 0 when the package or its constant is
// missing, or when the query fails (logged and recorded).
uint16_t query_release(DB_INSTANCE *instance, const char *package)
{
  const std::string block = std::string("BEGIN /* Velmor plsql */ :package_release := vlm.") +
                            package + ".C_package_release; END;";
  uint16_t release = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.answered_error = kCompileError;
  int32_t status = db_sda_prepare_stmt(&sda, block.c_str());
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":package_release", &release, sizeof release, SQLT_UIN,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    release = 0;
    if (error.code != kCompileError) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_instance_stored_procedures_exists OCI Execute error (%d).\n",
                       error.code);
      dberr(instance, error);
    }
  }
  db_sda_free(&sda);
  return release;
}

// The path of a package file under $VLMHOME/lib; empty without VLMHOME.
std::string package_path(const char *package, const char *extension)
{
  const char *home = std::getenv("VLMHOME");
  if (!home || !*home)
    return {};
  return std::string(home) + "/lib/" + package + extension;
}

// Loads the package's declarations (.sps) and then its body (.spb, when it
// has one); on failure reports it, drops the package again and answers the
// status.
int32_t load_package(DB_INSTANCE *instance, const ServerPackage &package)
{
  const int files = package.has_body ? 2 : 1;
  const char *const extensions[] = {".sps", ".spb"};
  for (int file = 0; file < files; ++file) {
    const std::string path = package_path(package.name, extensions[file]);
    int32_t status = db_package_file_load(instance, path.c_str());
    if (status == 0)
      continue;
    switch (status) {
    case -79:
      VLS_print_vlmerr(instance->log, 0,
                       "Unable to load package %s, file %s not found or badly formatted.\n",
                       package.name, path.c_str());
      break;
    case -12:
      VLS_print_vlmerr(instance->log, 0,
                       "Unable to load package %s, Unable to allocate sufficient memory.\n",
                       package.name);
      break;
    case -51:
      VLS_print_vlmerr(instance->log, 0,
                       "Unable to load package %s, underlying DBMS error encountered.\n",
                       package.name);
      break;
    default:
      break;
    }
    const std::string drop = std::string("DROP PACKAGE ") + package.name;
    db_execute_ddlsql(instance, drop.c_str(), 1, DB_EXEC_RESET);
    return status;
  }
  return 0;
}

int32_t install_package(DB_INSTANCE *instance, ServerPackage &package)
{
  if (int32_t status = load_package(instance, package); status != 0)
    return status;
  package.found_release = query_release(instance, package.name);
  if (package.found_release != package.expected_release) {
    VLS_print_vlmerr(instance->log, 0,
                     "WARNING!! Release %u of package %s found, release %u expected.\n",
                     package.found_release, package.name, package.expected_release);
    return -88;
  }
  if (package.public_execute) {
    const std::string grant =
        std::string("GRANT EXECUTE ON ") + package.name + " TO PUBLIC WITH GRANT OPTION";
    if (db_execute_ddlsql(instance, grant.c_str(), 1, DB_EXEC_RESET) != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "WARNING: unable to make package %s accessible to PUBLIC -- manual action "
                       "required!\n",
                       package.name);
      return -51;
    }
  }
  return 0;
}

} // namespace

VL_ERROR_CODE DB_instance_stored_procedures_exists(DB_INSTANCE *instance)
{
  char builtin[DB_BUILTIN_PACKAGE_NAME_SIZE] = {};
  const int32_t privileges = DBS_system_privileges_check(instance, builtin);
  if (privileges != 0) {
    const VL_ERROR error = DB_instance_get_xerr(instance);
    switch (privileges) {
    case -404:
      VLS_print_vlmerr(instance->log, 0,
                       "No execute privilege for required Oracle builtin package %s.\n", builtin);
      return -25;
    case -403:
      VLS_print_vlmerr(instance->log, 0,
                       "Execute privilege for required Oracle builtin package %s must be directly "
                       "granted for the VLM DBA user, granting them a ROLE with execute access is "
                       "insufficient.\n",
                       builtin);
      return -25;
    case -51:
      VLS_print_vlmerr(instance->log, 0,
                       "ERROR in testing builtin package execute privileges.\nError: %d\nDBMS "
                       "error code: %d\n%s\n%s\n",
                       privileges, error.ext_error, error.err_msg1, error.err_msg2);
      return -51;
    default:
      VLS_print_vlmerr(instance->log, 0,
                       "ERROR in testing builtin package execute privileges.\nError: %d\n",
                       privileges);
      return privileges;
    }
  }
  instance->privileges_tested = 1;
  for (ServerPackage &package : packages) {
    package.found_release = query_release(instance, package.name);
    package.recompile = false;
  }
  int32_t result = 0;
  for (ServerPackage &package : packages) {
    if (result == 1) {
      package.recompile = true;
    } else if (package.expected_release > package.found_release) {
      result = 1;
    }
  }
  return result;
}

VL_ERROR_CODE DB_instance_stored_procedures_create(DB_INSTANCE *instance)
{
  // Without the home folder no package file can be found: nothing is
  // loaded or dropped.
  for (const ServerPackage &package : packages) {
    if (package.expected_release > package.found_release && package_path("", "").empty()) {
      VLS_print_vlmerr(instance->log, 0,
                       "VLMHOME is not set: the server package files under its lib folder cannot "
                       "be found.\n");
      return -79;
    }
  }
  for (ServerPackage &package : packages) {
    if (package.expected_release > package.found_release) {
      if (int32_t status = install_package(instance, package); status != 0)
        return status;
    } else if (package.recompile) {
      const std::string compile = std::string("ALTER PACKAGE ") + package.name + " COMPILE";
      if (db_execute_ddlsql(instance, compile.c_str(), 1, DB_EXEC_RESET) != 0) {
        VLS_print_vlmerr(instance->log, 0, "WARNING: package %s did not compile!\n", package.name);
        return -51;
      }
    }
  }
  return 0;
}

const DB_SERVER_PACKAGE *db_server_packages(int32_t *count)
{
  *count = static_cast<int32_t>(sizeof packages / sizeof packages[0]);
  return packages;
}

VL_ERROR_CODE DB_instance_functions_exists(DB_INSTANCE *)
{
  return 0;
}

VL_ERROR_CODE DB_instance_functions_create(DB_INSTANCE *)
{
  return 0;
}
