#include "layers/access/table_access.h"

#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/access/global_privileges.h"
#include "layers/access/privilege_words.h"
#include "layers/scan/layer_scan.h"

namespace
{

constexpr const char *kGrantsQuery =
    "SELECT DISTINCT PRIVILEGE FROM ALL_TAB_PRIVS_RECD WHERE OWNER = :owner AND TABLE_NAME = "
    ":table_name AND PRIVILEGE IN ('SELECT','UPDATE','INSERT','DELETE')";
constexpr int32_t kRows = 4;

int32_t prepare(DB_STREAM *stream, LayerAccessState &access)
{
  DB_SDA *sda = &access.statement;
  sda->binds_requested = 2;
  sda->defines_requested = 1;
  if (int32_t status = db_stream_prepare_stmt(stream, sda, kGrantsQuery); status != 0)
    return status;
  if (db_sda_bind_by_name(sda, ":owner", access.owner, sizeof access.owner, SQLT_STR, nullptr,
                          nullptr) != 0 ||
      db_sda_bind_by_name(sda, ":table_name", access.table, sizeof access.table, SQLT_STR,
                          nullptr, nullptr) != 0 ||
      db_sda_define_array_by_pos(sda, 1, access.privileges, DB_PRIVILEGE_NAME_SIZE, SQLT_STR,
                                 nullptr, nullptr, DB_PRIVILEGE_NAME_SIZE, nullptr) != 0) {
    return -51;
  }
  access.prepared = 1;
  return 0;
}

// The grants received on the table in the access buffers; -51 on an Oracle
// failure (not recorded yet).
int32_t read_grants(DB_STREAM *stream, LayerAccessState &access, int32_t *word)
{
  if (!access.prepared) {
    if (int32_t status = prepare(stream, access); status != 0)
      return status;
  }
  std::memset(access.privileges, 0, sizeof access.privileges);
  const int32_t status = db_sda_execute_and_fetch(&access.statement, kRows);
  if (status != 0 && status != 1403)
    return -51;
  for (int32_t i = 0; i < access.statement.rows_processed && i < kRows; ++i)
    *word |= db_privilege_bit(access.privileges[i]);
  return 0;
}

void grants_failed(DB_INSTANCE *instance, DB_STREAM *stream, const char *table)
{
  LayerAccessState &access = instance->layer_access;
  const DB_ORA_ERROR error = db_sda_oci_error(&access.statement);
  db_sda_free(&access.statement);
  access.prepared = 0;
  VLS_print_vlmerr(instance->log, 0, "Error in db_get_access_info_table (%s)\n", table);
  dberr(instance, error);
  if (stream)
    db_stream_err(stream, error);
}

} // namespace

int32_t db_get_access_info_table(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                 int32_t *privileges)
{
  *privileges = 0;
  LayerAccessState &access = instance->layer_access;
  if (!access.prepared)
    db_sda_init(instance, &access.statement);
  // The statement prepared below is freed by the instance's close.
  db_instance_keep_release(instance, DB_PART_LAYER_ACCESS, db_get_access_info_clear);
  db_parse_table_name(instance, table, instance->user_name, nullptr, access.owner, access.table);
  if (!db_is_plain_identifier(access.owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(access.table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  if (std::strcmp(access.owner, instance->user_name) == 0) {
    *privileges = DB_PRIVILEGE_ALL;
    return 0;
  }
  int32_t global = 0;
  if (int32_t status = db_global_privileges_once(instance, &global); status != 0)
    return status;
  if (global == DB_PRIVILEGE_ALL) {
    *privileges = global;
    return 0;
  }
  int32_t word = 0;
  if (db_layer_scan_holds_layers(instance)) {
    word = db_layer_scan_find_privileges(instance, access.owner, access.table);
  } else if (int32_t status = read_grants(stream, access, &word); status != 0) {
    grants_failed(instance, stream, table);
    return -51;
  }
  *privileges = word | global;
  return *privileges == 0 ? -25 : 0;
}

void db_get_access_info_clear(DB_INSTANCE *instance)
{
  LayerAccessState &access = instance->layer_access;
  if (access.prepared)
    db_sda_free(&access.statement);
  access.prepared = 0;
}
