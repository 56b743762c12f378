// Columns of registered tables, kept alike on a multiversioned table's
// adds table, and the multiversion view made again to show them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "versions/columns/registered_ddl.h"
#include "versions/columns/rowid_update_block.h"
#include "versions/columns/uuid_rowid_fill.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t ora_table_missing = 942;
constexpr const char *nil_uuid = "{00000000-0000-0000-0000-000000000000}";

bool multiversioned(const VL_REGINFO *registration)
{
  return (registration->flags & VL_REG_MULTIVERSION) != 0;
}

bool uuid_not_null(const VL_COLUMN_DEF *column)
{
  return column->vlm_type == VL_UUID_TYPE && column->nulls_allowed == 0;
}

std::string business_table(const VL_REGINFO *registration)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  return table;
}

std::string adds_table(const VL_REGINFO *registration)
{
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, nullptr, adds);
  return adds;
}

int32_t remake_view(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  if (registration->imv_view_name[0] == '\0')
    return 0;
  DB_registered_table_delete_imv_view(instance, registration);
  return DB_registered_table_create_imv_view(instance, registration);
}

// The nil placeholder replaced by a distinct UUID per row: business rows
// get new ones, adds rows their business row's.
int32_t distinct_uuids(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *column)
{
  const int32_t rowid_kind = registration->flags & 0x3;
  if (multiversioned(registration) ||
      (registration->rowid_column[0] != '\0' && (rowid_kind == 1 || rowid_kind == 2))) {
    return DB_table_populate_uuid_column(instance, registration, column);
  }
  // Without row ids the rows are found by ROWID.
  return db_fill_uuids_by_rowid(instance, business_table(registration).c_str(), column);
}

// The column dropped from the business table, then the adds table; when
// the adds table keeps it, the business table gets it back (empty) so
// both keep the same columns.
int32_t drop_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                     const VL_COLUMN_DEF *column)
{
  const std::string table = business_table(registration);
  if (int32_t status = DB_table_drop_column(instance, table.c_str(), column->column_name);
      status != 0) {
    return status;
  }
  if (!multiversioned(registration))
    return 0;
  const int32_t status =
      DB_table_drop_column(instance, adds_table(registration).c_str(), column->column_name);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    VL_COLUMN_DEF nullable = *column;
    nullable.nulls_allowed = 1;
    if (int32_t added = DB_table_add_column(instance, table.c_str(), &nullable); added != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "DB_registered_table_drop_column: Adding column %s back to %s failed, "
                       "rc = %d.\n",
                       column->column_name, table.c_str(), added);
    }
    instance->error = kept;
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE S_alter_uuid_column(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             const char *table, const VL_COLUMN_DEF *column)
{
  if (!uuid_not_null(column))
    return -53;
  if (!db_is_plain_identifier(column->column_name, DB_COLUMN_NAME_SIZE))
    return -66;
  char database[32], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  DB_table_parse_name(instance, table, database, owner, name);
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  char qualified[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(owner, name, qualified);
  DB_ORA_ERROR error{};
  const int32_t interval = static_cast<int32_t>(instance->autocommit_interval);
  if (interval <= 0) {
    if (int32_t result = db_registered_ddl(instance,
                                           std::string("UPDATE ") + qualified + " SET " +
                                               column->column_name + " = '" + nil_uuid + "'",
                                           DB_EXEC_RESET, &error);
        result != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "S_alter_uuid_column: Error updating UUID column.\nresult = %d.\n\n",
                       result);
      return db_registered_ddl_fail(instance, error);
    }
  } else {
    VL_REGINFO target = *registration;
    std::strcpy(target.owner, owner);
    std::strcpy(target.table_name, name);
    char *block = nullptr;
    if (int32_t status =
            db_make_rowid_or_uuid_update_block(&target, interval, 0, column->column_name, &block);
        status != 0) {
      return status;
    }
    const int32_t result = db_registered_ddl(instance, block, DB_EXEC_DEFAULT, &error);
    std::free(block);
    if (result != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "S_alter_uuid_column: Error executing update block.\nresult = %d.\n\n",
                       result);
      return db_registered_ddl_fail(instance, error);
    }
  }
  if (int32_t result = db_registered_ddl(instance,
                                         std::string("ALTER TABLE ") + qualified + " MODIFY (" +
                                             column->column_name + " NOT NULL)",
                                         DB_EXEC_RESET, &error);
      result != 0) {
    VLS_print_vlmerr(instance->log, 1,
                     "S_alter_uuid_column: Error altering UUID column.\nresult = %d.\n\n", result);
    return db_registered_ddl_fail(instance, error);
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_registered_table_add_column(DB_INSTANCE *instance,
                                                        const VL_REGINFO *registration,
                                                        const VL_COLUMN_DEF *column)
{
  const std::string table = business_table(registration);
  if (int32_t status = DB_table_add_column(instance, table.c_str(), column); status != 0)
    return status;
  const bool fill = uuid_not_null(column);
  if (fill) {
    if (int32_t status = S_alter_uuid_column(instance, registration, table.c_str(), column);
        status != 0) {
      return status;
    }
  }
  if (multiversioned(registration)) {
    const std::string adds = adds_table(registration);
    int32_t status = DB_table_add_column(instance, adds.c_str(), column);
    if (status != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "DB_registered_table_add_column: Adding column %s to adds table, %s, "
                       "failed, rc = %d.\n",
                       column->column_name, adds.c_str(), status);
      const VL_ERROR kept = instance->error;
      VL_REGINFO business_only = *registration;
      business_only.flags &= ~VL_REG_MULTIVERSION;
      business_only.imv_view_name[0] = '\0';
      if (int32_t dropped = DB_registered_table_drop_column(instance, &business_only, column);
          dropped != 0) {
        VLS_print_vlmerr(instance->log, 1,
                         "DB_registered_table_add_column: Dropping column %s from %s failed, "
                         "rc = %d.\n",
                         column->column_name, table.c_str(), dropped);
      }
      instance->error = kept;
      return status;
    }
    if (fill) {
      if ((status = S_alter_uuid_column(instance, registration, adds.c_str(), column)) != 0)
        return status;
    }
  }
  if (fill) {
    if (int32_t status = distinct_uuids(instance, registration, column->column_name); status != 0) {
      return status;
    }
  }
  return remake_view(instance, registration);
}

extern "C" VL_ERROR_CODE DB_registered_table_drop_column(DB_INSTANCE *instance,
                                                         const VL_REGINFO *registration,
                                                         const VL_COLUMN_DEF *column)
{
  // The view goes first (it would hold the column) and is made again
  // whatever the drops gave.
  const bool view = registration->imv_view_name[0] != '\0';
  if (view)
    DB_registered_table_delete_imv_view(instance, registration);
  const int32_t status = drop_columns(instance, registration, column);
  if (!view)
    return status;
  const VL_ERROR kept = instance->error;
  const int32_t made = DB_registered_table_create_imv_view(instance, registration);
  if (status != 0) {
    instance->error = kept;
    return status;
  }
  return made;
}

extern "C" VL_ERROR_CODE DB_registered_table_has_delta_rows(DB_INSTANCE *instance,
                                                            const VL_REGINFO *registration,
                                                            int32_t *has_rows)
{
  *has_rows = 0;
  if (!multiversioned(registration))
    return 0;
  char adds[DB_QUALIFIED_NAME_SIZE], deletes[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  db_make_deletes_table_name(registration->reg_id, registration->owner, deletes);
  for (const char *table : {adds, deletes}) {
    uint32_t rows = 0;
    const VL_ERROR kept = instance->error;
    int32_t status = DBS_table_get_row_count(instance, table, &rows);
    if (status == -51 && instance->error.ext_error == ora_table_missing) {
      instance->error = kept;
      status = -37;
    }
    if (status != 0 && status != -37)
      return status;
    if (status == 0 && rows > 0) {
      *has_rows = 1;
      return 0;
    }
  }
  return 0;
}
