// Opening and closing a connection's DB_INSTANCE, its error record and the
// questions about its user.
#include "core/instance.h"
#include "core/metadata/metadata_scan.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "core/cache/edit_cache.h"
#include "core/cache/held_cursor.h"
#include "core/dbms/dbms_release.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/session_env_mutex.h"
#include "vlm_env.h"

namespace
{

constexpr const char *kAdminUser = "VLM";
constexpr std::size_t kNlsEntrySize = 128; // "NLS_LANG=" and at most 118 characters

// Puts NLS_LANG from the part of the NLS text after its first ';'. The
// environment keeps the entry itself, so every entry made stays here for
// the rest of the process (one per distinct value).
void set_nls_lang(const char *nls)
{
  const char *separator = nls ? std::strchr(nls, ';') : nullptr;
  if (!separator)
    return;
  static std::mutex mutex;
  static std::unordered_set<std::string> entries;
  char entry[kNlsEntrySize];
  std::snprintf(entry, sizeof entry, "NLS_LANG=%s", separator + 1);
  std::lock_guard<std::mutex> guard(mutex);
  const std::string &kept = *entries.insert(entry).first;
  VLS_putenv(const_cast<char *>(kept.c_str()));
}

void upper_case_user(DB_INSTANCE *instance, const char *user)
{
  std::snprintf(instance->user_name, sizeof instance->user_name, "%s", user ? user : "");
  UPPERCASE(instance, instance->user_name, sizeof instance->user_name);
}

} // namespace

void db_instance_set_xerr(DB_INSTANCE *instance, VL_ERROR error)
{
  instance->error = error;
}

extern "C" {

VL_ERROR_CODE DB_instance_open(const char *, const char *nls, const char *user,
                               const char *password, const DB_INSTANCE_INIT *init, int32_t threaded,
                               DB_INSTANCE **out, VLS_ERROR_LOG *log)
{
  auto *instance = new (std::nothrow) DB_INSTANCE{};
  *out = instance;
  if (!instance)
    return -12;
  if (init)
    instance->init = *init;
  instance->log = log;
  instance->clock_offset = DB_CLOCK_NOT_MEASURED;
  instance->trace_level = -1;

  set_nls_lang(nls);
  instance->separate_process = threaded == 0 ? 1 : 0;
  if (instance->separate_process) {
    if (int32_t status = db_oci_env_mutex_create(); status != 0) {
      VLS_print_vlmerr(nullptr, 0, "Unable to create connection mutex, error = %d\n", status);
      std::exit(1);
    }
  }

  DB_ORA_ERROR connected = db_connect(instance, user, password);
  if (connected.code != 0) {
    dberr(instance, connected);
    if (connected.code == 1017 || connected.code == 1005)
      return -9;
    VLS_print_vlmerr(log, 0, "DB_open_instance()::db_connect (OCI8) error: %d\n", connected.code);
    return -51;
  }

  upper_case_user(instance, user);
  DB_instance_get_real_user(instance, instance->user_name);
  // The login's name goes into SQL text as the default owner of every
  // name it uses: a name that is not a plain identifier could change what
  // that SQL does, so such a login is refused.
  if (!db_is_plain_identifier(instance->user_name, sizeof instance->user_name)) {
    VLS_print_vlmerr(log, 0, "DB_instance_open(): a login may not be named %s.\n",
                     instance->user_name);
    return -9;
  }

  if (int32_t status = db_get_dbms_release(instance, &instance->dbms_release); status != 0)
    return status;
  db_get_unicode_env(instance);
  if (int32_t status = db_cache_init(&instance); status != 0)
    return status;
  if (int32_t status = db_instance_make_part(instance, DB_PART_DESCRIBE_CACHE); status != 0)
    return status;

  if (const char *trace = VLS_getenv("VLMSERVERTRACE")) {
    instance->trace_level = db_session_trace_level(trace);
    if (int32_t status = db_session_trace_init(instance, instance->trace_level); status != 0)
      return status;
  }
  instance->held_cursor_switch = std::getenv("VLMDISLOGCUR") ? 1 : 0;

  VLS_print_vlmerr(log, 0, "Instance initialized for %s . . .\n", user ? user : "");
  return 0;
}

VL_ERROR_CODE DB_instance_open_as_dba(const char *, const char *password,
                                      const DB_INSTANCE_INIT *init, DB_INSTANCE **out,
                                      VLS_ERROR_LOG *log)
{
  VL_ERROR_CODE status = DB_instance_open(nullptr, "vlm", kAdminUser, password, init, 0, out, log);
  if (status == -9)
    return -93;
  if (status != 0)
    return status;
  DB_INSTANCE *instance = *out;
  // Only a salted verifier stays, for the later checks; without one (no
  // salt could be drawn) no password is ever confirmed.
  db_password_verifier_make(&instance->dba_password, password);
  instance->opened_as_dba = 1;
  return 0;
}

VL_ERROR_CODE DB_instance_close(DB_INSTANCE *instance)
{
  if (!instance)
    return 0;
  VLS_print_vlmerr(instance->log, 1, "In DB_close_instance...\n");
  for (DbInstancePart part :
       {DB_PART_LAYER_SCAN, DB_PART_LAYER_ACCESS, DB_PART_LAYER_FILL, DB_PART_LAYERS_CACHE,
        DB_PART_RASTER_COLUMN_CACHE, DB_PART_RASTER_COLUMN_SCAN, DB_PART_RASTER_BAND_SCAN,
        DB_PART_XML_COLUMN_CACHE, DB_PART_DESCRIBE_CACHE}) {
    db_instance_release_part(instance, part);
  }
  // Open log files DB_log_end did not end: their memory only.
  db_instance_release_part(instance, DB_PART_OPEN_LOGFILES);
  db_held_cursor_free(instance, &instance->mark_test);
  db_held_cursor_free(instance, &instance->times_last_modified);
  db_held_cursor_free(instance, &instance->mvtable_modified);
  db_held_cursor_free(instance, &instance->lineage_times);
  db_instance_release_part(instance, DB_PART_REGISTRATION_SCAN);
  db_metadata_scan_free(instance);
  for (DbInstancePart part : {DB_PART_PARENTAGE_SCAN, DB_PART_STATE_SCAN, DB_PART_OLD_STATE_SCAN,
                              DB_PART_VERSION_SCAN}) {
    db_instance_release_part(instance, part);
  }
  db_held_cursor_free(instance, &instance->lineage_statement);
  db_instance_release_part(instance, DB_PART_STATE_LISTS);
  db_session_trace_complete(instance);
  if (instance->cursor_cache.attribute_pool || instance->cursor_cache.points_only) {
    db_cache_free(instance);
  }
  db_cache_edit_free(instance);
  // A closing row that cannot be written is left out: the close goes on.
  db_session_trace_insert(instance);
  db_session_trace_free(instance);
  db_free_SQLstring_pool(instance);
  db_disconnect(instance);
  db_password_verifier_clear(&instance->dba_password);
  delete instance;
  return 0;
}

VL_ERROR DB_instance_get_xerr(const DB_INSTANCE *instance)
{
  return instance->error;
}

void DB_instance_clear_xerr(DB_INSTANCE *instance)
{
  db_clear_vlm_error(instance);
}

VL_ERROR_CODE DB_instance_check_password(const char *password)
{
  return password && std::strchr(password, '@') ? -9 : 0;
}

VL_ERROR_CODE DB_instance_check_dba_password(const DB_INSTANCE *instance, const char *password)
{
  if (!instance->opened_as_dba)
    return -1;
  return db_password_verifier_matches(&instance->dba_password, password) != 0 ? 0 : -93;
}

int32_t DB_instance_user_is_vlm_admin(const DB_INSTANCE *, const char *name)
{
  return name && name[0] != '\0' && strcasecmp(name, kAdminUser) == 0 ? 1 : 0;
}

VL_ERROR_CODE DB_instance_get_real_user(DB_INSTANCE *instance, char *name)
{
  if (instance->user_name[0] != '\0' && std::strcmp(instance->user_name, "/") != 0) {
    if (name != instance->user_name)
      std::memmove(name, instance->user_name, sizeof instance->user_name);
    return 0;
  }
  db_clear_vlm_error(instance);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT USER FROM DUAL");
  if (status == 0) {
    status = db_sda_define_by_pos(&sda, 1, instance->user_name, sizeof instance->user_name,
                                  SQLT_STR, nullptr, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  int32_t result = 0;
  if (status < 0 || (status > 0 && status != 1403)) {
    DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == 2289) {
      result = -37;
    } else if (error.code != 0) {
      dberr(instance, error);
      result = -51;
    }
  }
  db_sda_free(&sda);
  return result;
}

VL_ERROR_CODE DB_instance_get_current_user(const DB_INSTANCE *instance, char *name)
{
  std::memcpy(name, instance->user_name, sizeof instance->user_name);
  return 0;
}

void DB_instance_get_admin_user(const DB_INSTANCE *, char *name)
{
  std::strcpy(name, kAdminUser);
}

VL_ERROR_CODE DB_instance_get_admin_database(const DB_INSTANCE *, char *name)
{
  std::strcpy(name, kAdminUser);
  return 0;
}

VL_ERROR_CODE DB_instance_lock(DB_INSTANCE *instance)
{
  if (instance->init.lock_skip != 0)
    return 0;
  int32_t result = db_execute_ddlsql(instance, "LOCK TABLE VERSION IN EXCLUSIVE MODE NOWAIT", 0,
                                     DB_EXEC_DEFAULT);
  if (result == 0)
    return 0;
  if (result == 942 || result == 1403)
    return -1;
  db_commit_ddlsql(instance);
  return result == 54 ? -49 : -51;
}

} // extern "C"
