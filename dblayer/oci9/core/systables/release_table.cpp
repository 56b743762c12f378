// The release table VLM.VERSION: one row with the release of the system
// tables and the lowest worker release that may use them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/systables/systab_builtin.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr int32_t kDescriptionSize = sizeof(VL_RELEASE::desc);

std::string release_table()
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_release_table_name(name);
  return name;
}

// The six values of the row bound by name; the description without the
// zero bytes after its text.
int32_t bind_row(DB_SDA *sda, const DB_RELEASE_ROW *row)
{
  auto *values = const_cast<DB_RELEASE_ROW *>(row);
  const int32_t description_length =
      static_cast<int32_t>(strnlen(row->release.desc, kDescriptionSize));
  int32_t status = db_sda_bind_by_name(sda, ":major", &values->release.major, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":minor", &values->release.minor, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":bugfix", &values->release.bug, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":description", values->release.desc, description_length,
                                 SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":release", &values->release.release, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":vlmsvr_rel_low", &values->vlmsvr_rel_low, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  return status;
}

// The Oracle error of a failed statement, recorded on the instance; the
// statement freed.
int32_t fail(DB_INSTANCE *instance, DB_SDA *sda)
{
  dberr(instance, db_sda_oci_error(sda));
  db_sda_free(sda);
  return -51;
}

int32_t insert_row(DB_INSTANCE *instance, const std::string &table, const DB_RELEASE_ROW *row)
{
  const std::string sql =
      "INSERT INTO " + table +
      " (major, minor, bugfix, description, release, vlmsvr_rel_low) VALUES (:major, :minor, "
      ":bugfix, :description, :release, :vlmsvr_rel_low)";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 6;
  if (db_sda_prepare_stmt(&sda, sql.c_str()) != 0 || bind_row(&sda, row) != 0 ||
      db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) != 0) {
    return fail(instance, &sda);
  }
  db_sda_free(&sda);
  return 0;
}

// One read of the row with the five or six columns: 0, -88, 1403, 904
// (the older layout, to read again) or -51.
int32_t read_row(DB_INSTANCE *instance, DB_RELEASE_ROW *row, bool with_low_release)
{
  db_clear_vlm_error(instance);
  const std::string sql = std::string("SELECT major, minor, bugfix, description, release") +
                          (with_low_release ? ", vlmsvr_rel_low" : "") + " FROM VLM.version";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = with_low_release ? 6 : 5;
  if (db_sda_prepare_stmt(&sda, sql.c_str()) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    if (error.code == 942)
      return -88;
    VLS_print_vlmerr(instance->log, 0, "DB_instance_get_release() OCI Parse Error(%d).\n",
                     error.code);
    dberr(instance, error);
    return -51;
  }
  std::memset(row->release.desc, 0, kDescriptionSize);
  int32_t *integers[] = {&row->release.major, &row->release.minor, &row->release.bug};
  int32_t status = 0;
  for (int32_t i = 0; i < 3 && status == 0; ++i) {
    status = db_sda_define_by_pos(&sda, i + 1, integers[i], sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 4, row->release.desc, kDescriptionSize, SQLT_CHR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 5, &row->release.release, sizeof(int32_t), SQLT_INT,
                                  nullptr, nullptr, nullptr);
  if (status == 0 && with_low_release)
    status = db_sda_define_by_pos(&sda, 6, &row->vlmsvr_rel_low, sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 0) {
    db_sda_free(&sda);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  switch (error.code) {
  case 1403:
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_get_release() Error fetching Release record. (%d)\n", 1403);
    return 1403;
  case 942:
    return -88;
  case 904:
    if (with_low_release)
      return 904;
    break;
  }
  dberr(instance, error);
  return -51;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_release_table_create(DB_INSTANCE *instance, const DB_RELEASE_ROW *row,
                                               const DB_SYSTAB_CONFIG *config)
{
  const std::string table = release_table();
  const std::string sql =
      "CREATE TABLE " + table +
      " (MAJOR integer not null,MINOR integer not null,BUGFIX integer not null,DESCRIPTION "
      "varchar2(96) not null,RELEASE integer not null,VLMSVR_REL_LOW integer not null) " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  if (db_sda_prepare_stmt(&sda, sql.c_str()) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_create_release_table() OCI Prepare Error(%d).\n",
                     sda.last_status);
    db_sda_free(&sda);
    return -51;
  }
  if (db_sda_execute_stmt(&sda, 1, DB_EXEC_RESET) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    if (error.code == 955)
      return -89;
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_create_release_table() OCI execute Error(%d).\n", error.code);
    dberr(instance, error);
    return -51;
  }
  db_sda_free(&sda);
  if (int32_t status = insert_row(instance, table, row); status != 0)
    return status;
  if (int32_t status =
          DB_table_grant_access(instance, table.c_str(), DB_PRIVILEGE_SELECT, 0, "PUBLIC");
      status != 0) {
    return status;
  }
  return DB_trans_updt_commit(instance);
}

VL_ERROR_CODE DB_instance_get_release(DB_INSTANCE *instance, DB_RELEASE_ROW *row)
{
  const int32_t status = read_row(instance, row, true);
  return status == 904 ? read_row(instance, row, false) : status;
}

VL_ERROR_CODE DB_instance_update_release(DB_INSTANCE *instance, int32_t old_release,
                                         const DB_RELEASE_ROW *row)
{
  const std::string sql = "UPDATE VLM.version SET major = :major, minor = :minor, bugfix = "
                          ":bugfix, description = :description, release = :release, "
                          "vlmsvr_rel_low = :vlmsvr_rel_low WHERE release = " +
                          std::to_string(old_release);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 6;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  const bool prepared = status == 0;
  if (status == 0)
    status = bind_row(&sda, row);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status == 0) {
    db_sda_free(&sda);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  // The stand-in may find the table missing at the execute rather than at
  // the prepare; either way it is the missing table.
  if (error.code == 942) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_update_release() OCI Parse Error (%d)\nRELEASE table does not exist.\n",
                     942);
    return -88;
  }
  if (!prepared)
    VLS_print_vlmerr(instance->log, 0, "db_update_release() OCI Parse Error(%d).\n", error.code);
  dberr(instance, error);
  return -51;
}

VL_ERROR_CODE DB_instance_release_table_drop(DB_INSTANCE *instance)
{
  return DB_table_drop(instance, "version");
}

VL_ERROR_CODE DB_instance_release_table_exists(DB_INSTANCE *instance)
{
  const std::string table = release_table();
  const std::string sql =
      "SELECT major,minor,bugfix,release,description,vlmsvr_rel_low FROM " + table;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 6;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;
  const int32_t status =
      db_describe_select(instance, nullptr, &sda, &count, &columns, &sizes, &types);
  db_sda_free(&sda);
  std::free(columns);
  std::free(sizes);
  std::free(types);
  if (status != 0)
    return status;
  return DB_table_grant_access(instance, table.c_str(), DB_PRIVILEGE_SELECT, 0, "PUBLIC");
}

} // extern "C"
