// The column registry operations the worker calls: rows of a new
// registration or view, rows brought in line, one column altered, and a
// table's rows in column order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/table_describe.h"
#include "versions/columns/registered_ddl.h"
#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_errlog.h"
#include "vlm_instance_records.h"
#include "vlm_layerinfo.h"

namespace
{

constexpr int32_t rowid_pair = DB_COLREG_ROWID | DB_COLREG_SYSTEM_ROWID;

bool numeric(int32_t type)
{
  return type == 1 || type == 2 || type == 3 || type == 4 || type == 11;
}

std::string qualified_table(const VL_REGINFO *registration)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  return table;
}

VL_COLUMNINFO blank_row(const VL_REGINFO *registration, const VL_COLUMN_DEF &described)
{
  VL_COLUMNINFO row{};
  std::memcpy(row.tag, "CoL", 4);
  std::snprintf(row.owner, sizeof row.owner, "%s", registration->owner);
  std::snprintf(row.table_name, sizeof row.table_name, "%s", registration->table_name);
  std::snprintf(row.column_name, sizeof row.column_name, "%s", described.column_name);
  row.vlm_type = described.vlm_type;
  row.size = described.size;
  row.decimal_digits = described.decimal_digits;
  return row;
}

bool int64_types(DB_INSTANCE *instance)
{
  return instance->server_info && instance->server_info->Int64_types != 0;
}

int32_t check_alter(DB_INSTANCE *instance, const VL_COLUMNINFO &row, const VL_COLUMNINFO &to,
                    int32_t oracle_size)
{
  if (to.vlm_type == 11 && row.vlm_type != 11 && !int64_types(instance))
    return -53;
  if (to.size != row.size || to.decimal_digits != row.decimal_digits)
    return -53;
  if (to.vlm_type != row.vlm_type &&
      (!numeric(to.vlm_type) || !numeric(row.vlm_type) ||
       !db_column_type_change_allowed(row.vlm_type, to.vlm_type, to.decimal_digits, oracle_size,
                                      to.size))) {
    return -53;
  }
  const int32_t alterable = DB_COLREG_NULLABLE | DB_COLREG_CLIENT_FLAGS;
  if ((to.column_flags & ~alterable) != (row.column_flags & ~alterable))
    return -53;
  if (to.object_id != row.object_id)
    return -53;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_column_metadata_create(DB_INSTANCE *instance,
                                                              const VL_REGINFO *registration,
                                                              const VL_COLUMN_DEF *columns,
                                                              int16_t count)
{
  const std::string table = qualified_table(registration);
  int16_t n = 0;
  VL_COLUMN_DEF *described = nullptr;
  DB_PARAM_DESC *oracle = nullptr;
  if (int32_t status = db_table_describe_dbmstypes(instance, table.c_str(), registration, &n,
                                                   &described, &oracle);
      status != 0) {
    return status;
  }
  auto *rows = static_cast<VL_COLUMNINFO *>(std::calloc(n > 0 ? n : 1, sizeof(VL_COLUMNINFO)));
  int32_t status = rows ? 0 : -12;
  for (int16_t i = 0; status == 0 && i < n; ++i) {
    VL_COLUMNINFO &row = rows[i];
    row = blank_row(registration, described[i]);
    std::snprintf(row.description, sizeof row.description, "%s", registration->description);
    for (int16_t c = 0; columns && c < count; ++c) {
      if (strcasecmp(columns[c].column_name, described[i].column_name) == 0) {
        row.vlm_type = columns[c].vlm_type;
        if (row.vlm_type == 11 && row.size == 0)
          row.size = 18;
        break;
      }
    }
    if (std::strcmp(row.column_name, registration->rowid_column) == 0)
      row.column_flags |= registration->flags & rowid_pair;
    if (described[i].nulls_allowed)
      row.column_flags |= DB_COLREG_NULLABLE;
    if (described[i].vlm_type == 6) {
      switch (oracle[i].data_type) {
      case 24:
        row.column_flags |= DB_COLREG_LONG_RAW;
        break;
      case 113:
        row.column_flags |= DB_COLREG_BLOB;
        break;
      case 112:
        row.column_flags |= DB_COLREG_CLOB;
        break;
      }
    }
    if (described[i].vlm_type == 10)
      row.column_flags |= DB_COLREG_XML;
    status = db_registered_column_set_object(instance, &row);
  }
  if (status == 0)
    status = DB_column_registry_def_insert(instance, rows, n);
  std::free(rows);
  std::free(described);
  std::free(oracle);
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_column_metadata_update(DB_INSTANCE *instance,
                                                              const VL_REGINFO *registration,
                                                              const VL_COLUMN_DEF *column)
{
  const std::string table = qualified_table(registration);
  VL_COLUMNINFO *rows = nullptr;
  int16_t count = 0;
  if (int32_t status = db_get_reg_cols_list(instance, table.c_str(), &rows, &count); status != 0)
    return status;
  int32_t changed = 0;
  VL_COLUMN_DEF *described = nullptr;
  int16_t described_count = 0;
  const int32_t status =
      db_registered_columns_sync(instance, registration, column, table.c_str(), rows, count,
                                 &changed, &described, &described_count);
  db_free_reg_cols_list(instance, rows, count);
  std::free(described);
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_column_metadata_alter(DB_INSTANCE *instance,
                                                             const VL_REGINFO *registration,
                                                             const VL_COLUMNINFO *column)
{
  const std::string table = qualified_table(registration);
  if (!db_is_plain_identifier(column->column_name, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  VL_COLUMNINFO *rows = nullptr;
  int16_t count = 0;
  if (int32_t status = db_get_reg_cols_list(instance, table.c_str(), &rows, &count); status != 0)
    return status;
  VL_COLUMN_DEF *definition = nullptr;
  const char *names[] = {column->column_name};
  int32_t status = db_table_get_column_defs_from_dbms(instance, nullptr, table.c_str(),
                                                      registration, 1, names, &definition, nullptr);
  const VL_COLUMNINFO *row = nullptr;
  for (int16_t i = 0; status == 0 && i < count && !row; ++i) {
    if (std::strcmp(rows[i].column_name, column->column_name) == 0)
      row = &rows[i];
  }
  if (status == 0 && !row)
    status = -38;
  if (status == 0)
    status = check_alter(instance, *row, *column, definition->size);
  if (status == 0 && (row->column_flags ^ column->column_flags) & DB_COLREG_NULLABLE) {
    const std::string sql = "ALTER TABLE " + table + " MODIFY (" + column->column_name +
                            ((column->column_flags & DB_COLREG_NULLABLE) ? " NULL)" : " NOT NULL)");
    DB_ORA_ERROR error{};
    if (db_registered_ddl(instance, sql, DB_EXEC_COMMIT, &error) != 0) {
      VLS_print_vlmerr(instance->log, 0, "'%s' failed.\n", sql.c_str());
      status = db_registered_ddl_fail(instance, error);
    }
  }
  if (status == 0)
    status = DB_column_registry_def_update(instance, column);
  std::free(definition);
  db_free_reg_cols_list(instance, rows, count);
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_column_metadata_view(DB_INSTANCE *instance, const char *view,
                                                            const VL_COLUMNINFO *columns,
                                                            int16_t count)
{
  VL_REGINFO registration{};
  if (int32_t status = db_registration_get_by_name(instance, view, &registration); status != 0)
    return status;
  VL_COLUMNINFO *built = nullptr;
  int16_t built_count = 0;
  int32_t status = 0;
  if (registration.flags & VL_REG_LAYER) {
    VL_LAYERINFO *layer = nullptr;
    status = DB_layer_get_info_by_table_name(instance, nullptr, view, nullptr, registration.owner,
                                             &layer);
    int16_t n = 0;
    VL_COLUMN_DEF *described = nullptr;
    if (status == 0 && (static_cast<uint32_t>(layer->eflags) & 0x08000000u))
      status = db_table_describe_from_dbms(instance, view, &registration, &n, &described);
    if (status == 0 && n > count) {
      built = static_cast<VL_COLUMNINFO *>(std::calloc(n, sizeof(VL_COLUMNINFO)));
      status = built ? 0 : -12;
      for (int16_t i = 0; status == 0 && i < n; ++i) {
        VL_COLUMNINFO &row = built[i];
        row = blank_row(&registration, described[i]);
        if (row.vlm_type == 8) {
          row.column_flags = DB_COLREG_SDO_SHAPES | DB_COLREG_NULLABLE;
          row.object_id = layer->layer_id;
        } else if (std::strcmp(row.column_name, "VL_ANNO_CAD_DATA") == 0) {
          row.column_flags = DB_COLREG_NULLABLE | DB_COLREG_BLOB;
        } else {
          if (described[i].row_id_type == 1)
            row.column_flags |= rowid_pair;
          if (described[i].nulls_allowed)
            row.column_flags |= DB_COLREG_NULLABLE;
        }
      }
      built_count = n;
    }
    std::free(described);
  }
  if (status == 0) {
    status = built ? DB_column_registry_def_insert(instance, built, built_count)
                   : DB_column_registry_def_insert(instance, columns, count);
  }
  std::free(built);
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_columns_get_list(DB_INSTANCE *instance, const char *table,
                                                        VL_COLUMNINFO **columns, int16_t *count)
{
  *columns = nullptr;
  *count = 0;
  VL_COLUMNINFO *rows = nullptr;
  int16_t row_count = 0;
  const int32_t read = db_column_registry_read(instance, table, &rows, &row_count);
  if (read != 0 && read != -220)
    return read;
  // A registered table without rows (registered before the registry kept
  // its columns) gets them now rather than reading as a table without
  // columns; a table that is not registered stays -220.
  VL_REGINFO registration{};
  int32_t status = db_registration_get_by_name(instance, table, &registration);
  VL_COLUMN_DEF *described = nullptr;
  int16_t described_count = 0;
  int32_t changed = 0;
  if (status == 0) {
    const std::string qualified = qualified_table(&registration);
    status = db_registered_columns_sync(instance, &registration, nullptr, qualified.c_str(), rows,
                                        row_count, &changed, &described, &described_count);
  }
  if (status == -25) {
    db_clear_vlm_error(instance);
    instance->error.vlm_error = -407;
    instance->error.ext_error = 0;
    std::snprintf(instance->error.err_msg1, sizeof instance->error.err_msg1, "%s",
                  "Schema metadata is out of date Retry operation as Owner or Vlmadmin");
    VLS_print_vlmerr(instance->log, 0,
                     "Column metadata is out of date for %s Retry operation as Owner or "
                     "Vlmadmin. \n\n",
                     table);
    status = -407;
  }
  if (status == 0 && changed) {
    std::free(rows);
    rows = nullptr;
    status = db_column_registry_read(instance, table, &rows, &row_count);
  }
  VL_COLUMNINFO *out = nullptr;
  if (status == 0) {
    out = static_cast<VL_COLUMNINFO *>(
        std::calloc(row_count > 0 ? row_count : 1, sizeof(VL_COLUMNINFO)));
    status = out ? 0 : -12;
  }
  for (int16_t i = 0; status == 0 && i < row_count; ++i) {
    const VL_COLUMNINFO *row = nullptr;
    for (int16_t r = 0; i < described_count && r < row_count && !row; ++r) {
      if (strcasecmp(rows[r].column_name, described[i].column_name) == 0)
        row = &rows[r];
    }
    if (!row) {
      status = -1;
      break;
    }
    out[i] = *row;
    std::memcpy(out[i].tag, "CoL", 4);
  }
  std::free(rows);
  std::free(described);
  if (status != 0) {
    std::free(out);
    return status;
  }
  *columns = out;
  *count = row_count;
  return 0;
}
