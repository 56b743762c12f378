#include "setup/column_registry_fill.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "layers/cache/layers_cache.h"
#include "tables/table_describe.h"
#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_reginfo.h"

namespace
{

constexpr int32_t kRowIdFlags = DB_COLREG_ROWID | DB_COLREG_SYSTEM_ROWID;

int32_t blob_flag(int32_t oracle_type)
{
  switch (oracle_type) {
  case 24:
    return DB_COLREG_LONG_RAW;
  case 113:
    return DB_COLREG_BLOB;
  case 112:
    return DB_COLREG_CLOB;
  default:
    return 0;
  }
}

// The rows of one registered table, from Oracle's description.
int32_t fill_registration(DB_INSTANCE *instance, const VL_REGINFO &registration)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration.owner, registration.table_name, table);
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  DB_PARAM_DESC *oracle = nullptr;
  if (int32_t status =
          db_table_describe_dbmstypes(instance, table, &registration, &count, &described, &oracle);
      status != 0) {
    VLS_print_vlmerr(
        instance->log, 0,
        "Table %s either does not exist or cannot be accessed by the VLM user account.\nIf the "
        "table exists, grant select privileges on the table to the VLM user.\nIf the table does "
        "not exist, either recreate it or remove the references from VLM.TABLE_REGISTRY using "
        "the vlmtable -o delete administration tool.\nThe upgrade process can not continue until "
        "you have resolved this problem.\n",
        table);
    return status;
  }
  auto *rows =
      static_cast<VL_COLUMNINFO *>(std::calloc(count > 0 ? count : 1, sizeof(VL_COLUMNINFO)));
  int32_t status = rows ? 0 : -12;
  const bool has_row_id =
      registration.rowid_column[0] != '\0' && (registration.flags & DB_COLREG_ROWID) != 0;
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    VL_COLUMNINFO &row = rows[i];
    std::memcpy(row.tag, "CoL", 4);
    std::snprintf(row.owner, sizeof row.owner, "%s", registration.owner);
    std::snprintf(row.table_name, sizeof row.table_name, "%s", registration.table_name);
    std::snprintf(row.column_name, sizeof row.column_name, "%s", described[i].column_name);
    row.vlm_type = described[i].vlm_type;
    row.size = described[i].size;
    row.decimal_digits = described[i].decimal_digits;
    if (described[i].nulls_allowed)
      row.column_flags |= DB_COLREG_NULLABLE;
    if (has_row_id && std::strcmp(row.column_name, registration.rowid_column) == 0)
      row.column_flags |= registration.flags & kRowIdFlags;
    if (row.vlm_type == 6)
      row.column_flags |= blob_flag(oracle[i].data_type);
    if (row.vlm_type == 10)
      row.column_flags |= DB_COLREG_XML;
    status = db_registered_column_set_object(instance, &row);
  }
  if (status == 0)
    status = DB_column_registry_def_direct_insert(instance, rows, count);
  std::free(rows);
  std::free(described);
  std::free(oracle);
  return status;
}

} // namespace

int32_t db_column_registry_fill(DB_INSTANCE *instance)
{
  // The set-up's connection has no server configuration and so no layers
  // cache, which the shape columns' layer look-ups go through.
  if (instance->layers_cache.slots == nullptr) {
    if (int32_t status = db_layers_cache_create(instance, DB_LAYERS_CACHE_BLOCK); status != 0)
      return status;
  }
  VL_REGINFO registration{};
  for (int32_t first = 1;; first = 0) {
    const int32_t status = DB_registration_scan(instance, first, &registration);
    if (status == -4)
      return 0;
    if (status != 0)
      return status;
    if (int32_t filled = fill_registration(instance, registration); filled != 0)
      return filled;
  }
}
