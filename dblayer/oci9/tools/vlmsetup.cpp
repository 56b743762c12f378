// vlmsetup: brings the administrator's schema of a database to the current
// release.
//
//   printf '%s\n' "$PASSWORD" | vlmsetup
//
// Reads the password of the administrator VLM as one line from standard
// input (never from the arguments), opens the instance as VLM (the
// database of TWO_TASK or of the libpq environment), creates the DBTUNE
// table, the missing system tables in their order and the server
// configuration table with its default properties when they are missing,
// and installs or upgrades the server packages from $VLMHOME/lib; once the
// packages are in place, a new DBTUNE table is loaded from
// $VLMHOME/etc/dbtune.vlm (the built-in rows without it) and a new
// configuration table gets its rows. The set-up's lines go to standard
// output. Exit status 0 only when the system tables
// and the packages are then all in place.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string.h>

#include "core/db_sda.h"
#include "core/systables/systab_config.h"
#include "vlm_codepage.h"
#include "vlm_dbinstance.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"
#include "vlm_mutex.h"
#include "vlm_password.h"

namespace
{

constexpr int32_t kPasswordSize = 256;

// The failing step on standard error; always 1, the exit status.
int fail(const char *step, int32_t status)
{
  std::fprintf(stderr, "vlmsetup: %s failed (%d)\n", step, status);
  return 1;
}

struct InstanceCloser {
  void operator()(DB_INSTANCE *instance) const
  {
    DB_instance_close(instance);
  }
};
using Instance = std::unique_ptr<DB_INSTANCE, InstanceCloser>;

// The server configuration table when it is missing; *empty tells whether
// it still needs its rows.
int32_t make_server_config(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config, bool *empty)
{
  int32_t status = DB_instance_svr_config_table_exists(instance);
  if (status == -37)
    status = DB_instance_svr_config_tables_create(instance, config);
  if (status != 0)
    return status;
  uint32_t rows = 0;
  status =
      db_select_uint32(instance, "SELECT COUNT(*) FROM VLM.SERVER_CONFIG", &rows, nullptr, nullptr);
  *empty = rows == 0;
  return status;
}

// The rows of an empty server configuration: the defaults of the
// configuration read, written through the server package.
int32_t load_server_config(DB_INSTANCE *instance)
{
  VL_SERVERINFO info{};
  if (int32_t status = DB_server_config_read(instance, 0, &info); status != 0)
    return status;
  VL_SVRCONFIG_PROPERTY failed{};
  if (int32_t status = DB_instance_load_svr_config_table(instance, &info, &failed); status != 0) {
    std::fprintf(stderr, "vlmsetup: property %s not written\n", failed.prop_name);
    DB_trans_def_rollback(instance);
    return status;
  }
  return DB_trans_def_commit(instance);
}

int32_t make_dbtune(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config, bool *created)
{
  const int32_t status = DB_instance_dbtune_table_exists(instance);
  if (status != -37)
    return status;
  *created = true;
  return DB_instance_dbtune_table_create(instance, "dbtune.vlm", config);
}

// The new table's rows: the home folder's keyword file, or the built-in
// rows without it.
int32_t load_dbtune(DB_INSTANCE *instance)
{
  DB_DBTUNE_ROW failed{};
  const int32_t status = DB_instance_load_dbtune_table(instance, "dbtune.vlm", &failed, 0);
  if (status != 0 && status != -287) {
    std::fprintf(stderr, "vlmsetup: the DBTUNE row %.32s %.32s was not loaded\n", failed.keyword,
                 failed.parameter_name);
    return status;
  }
  return 0;
}

} // namespace

constexpr const char *kHelp =
    "usage: vlmsetup < PASSWORD_FILE\n"
    "Brings the administrator VLM's schema of a database to the current release: the\n"
    "storage keyword table DBTUNE, the missing system tables in their order, the server\n"
    "configuration table and the server packages from $VLMHOME/lib. A new DBTUNE table\n"
    "is loaded from $VLMHOME/etc/dbtune.vlm (the built-in rows without it).\n"
    "Standard input: the password of VLM on its first line (never an argument).\n"
    "Database: TWO_TASK, or the libpq settings (PGHOST, PGPORT, PGDATABASE).\n"
    "Answers: one line per table it creates (\"LAYERS table being created...\", ...) on\n"
    "standard output; a failure names its step and status on standard error. Run it\n"
    "again at any time: with everything in place it prints nothing.\n"
    "Exit status: 0 when the system tables and the packages are all in place; 1 when a\n"
    "step fails; 2 for wrong arguments.\n";

int main(int argc, char **argv)
{
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: vlmsetup < password (--help)\n");
    return 2;
  }
  char password[kPasswordSize] = {};
  if (VLS_get_password(password, sizeof password) <= 0) {
    std::fprintf(stderr, "vlmsetup: no password of VLM on standard input\n");
    return 1;
  }
  VLS_ERROR_LOG log{};
  log.log_file = stdout;
  VLS_Mutex_Create(0, 0, &log.mutex);
  CODEPAGE codepage{};
  CODEPAGE_get(&codepage.native, 0);
  DB_INSTANCE_INIT init{};
  init.codepage = &codepage;
  init.lock_skip = 1;
  DB_INSTANCE *opened = nullptr;
  const VL_ERROR_CODE open_status =
      DB_instance_open_as_dba(nullptr, password, &init, &opened, &log);
  explicit_bzero(password, sizeof password);
  Instance instance(opened);
  if (open_status != 0) {
    const VL_ERROR error = DB_instance_get_xerr(instance.get());
    std::fprintf(stderr, "vlmsetup: cannot open VLM (%d): %s\n", open_status, error.err_msg1);
    return 1;
  }

  auto config = std::make_unique<DB_SYSTAB_CONFIG>();
  // Without parameters of its own the set-up takes the built-in clauses;
  // a first set-up, with neither the DBTUNE table nor its file, is warned
  // of here once.
  DB_read_system_tab_storage_config(instance.get(), "DATA_DICTIONARY", "dbtune.vlm", config.get());

  // The DBTUNE table comes first: the system tables read their storage
  // clauses from it. The server configuration's rows are written through
  // its server package, so they come after the packages.
  bool config_empty = false;
  bool dbtune_created = false;
  int exit_status = 0;
  if (int32_t status = make_dbtune(instance.get(), config.get(), &dbtune_created); status != 0) {
    exit_status = fail("the DBTUNE table", status);
  } else if (int32_t status = DB_instance_system_tables_create(instance.get(), config.get());
             status != 0) {
    exit_status = fail("the system tables", status);
  } else if (int32_t status = make_server_config(instance.get(), config.get(), &config_empty);
             status != 0) {
    exit_status = fail("the server configuration table", status);
  } else if (int32_t status = DB_instance_stored_procedures_exists(instance.get()); status < 0) {
    exit_status = fail("the check of the server packages", status);
  } else if (status == 1 && (status = DB_instance_stored_procedures_create(instance.get())) != 0) {
    exit_status = fail("the installation of the server packages", status);
  } else if (config_empty && (status = load_server_config(instance.get())) != 0) {
    exit_status = fail("the server configuration's rows", status);
  } else if (dbtune_created && (status = load_dbtune(instance.get())) != 0) {
    exit_status = fail("the DBTUNE table's rows", status);
  } else if (int32_t status = DB_instance_system_tables_exists(instance.get()); status != 0) {
    exit_status = fail("the test of the system tables", status);
  } else if (int32_t status = DB_instance_stored_procedures_exists(instance.get()); status != 0) {
    exit_status = fail("the test of the server packages", status);
  }
  instance.reset();
  std::fflush(stdout);
  VLS_Mutex_Destroy(log.mutex);
  return exit_status;
}
