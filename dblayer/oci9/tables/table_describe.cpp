// The columns of a table, from the column registry or the dictionary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "tables/table_describe.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kRegistryRowId = 0x1;
constexpr int32_t kRegistrySystemRowId = 0x2;
constexpr int32_t kRegistryNulls = 0x4;
constexpr int32_t kRegistrationXml = 0x2000;

int16_t row_id_kind(int32_t flags)
{
  if ((flags & kRegistryRowId) == 0)
    return 3;
  return (flags & kRegistrySystemRowId) ? 1 : 2;
}

// The registered columns as column definitions; a registered column that
// is a shape, raster or XML reads as the integer stored for it when the
// caller gave no registration.
int32_t from_registry(const VL_COLUMNINFO *list, int16_t count, const VL_REGINFO *registration,
                      VL_COLUMN_DEF **columns)
{
  auto *out = static_cast<VL_COLUMN_DEF *>(std::calloc(count, sizeof(VL_COLUMN_DEF)));
  if (!out)
    return -12;
  for (int16_t i = 0; i < count; ++i) {
    const VL_COLUMNINFO &registered = list[i];
    VL_COLUMN_DEF &column = out[i];
    std::snprintf(column.column_name, sizeof column.column_name, "%s", registered.column_name);
    column.decimal_digits = static_cast<int16_t>(registered.decimal_digits);
    column.size = registered.size;
    column.nulls_allowed = (registered.column_flags & kRegistryNulls) ? 1 : 0;
    column.vlm_type = registered.vlm_type;
    column.row_id_type = 3;
    if (registration) {
      column.row_id_type = row_id_kind(registered.column_flags);
    } else if (column.vlm_type == VL_SHAPE_TYPE || column.vlm_type == VL_RASTER_TYPE ||
               column.vlm_type == VL_XML_TYPE) {
      column.vlm_type = VL_INT32_TYPE;
    }
  }
  *columns = out;
  return 0;
}

void mark_row_id(const VL_REGINFO *registration, int16_t count, VL_COLUMN_DEF *columns)
{
  const bool row_ids = registration && (registration->flags & DB_REG_ROW_ID);
  bool found = false;
  for (int16_t i = 0; i < count; ++i) {
    columns[i].row_id_type = 3;
    if (row_ids && !found && std::strcmp(columns[i].column_name, registration->rowid_column) == 0) {
      columns[i].row_id_type = (registration->flags & DB_REG_SYSTEM_ROW_ID) ? 1 : 2;
      found = true;
    }
  }
}

// Describes "SELECT * FROM table" and marks its special columns (the XML
// ones when asked); with `descriptions` also Oracle's description of each
// column (malloc'd).
int32_t describe_table(DB_INSTANCE *instance, const char *table, const VL_REGINFO *registration,
                       bool mark_xml, int16_t *count, VL_COLUMN_DEF **columns,
                       DB_PARAM_DESC **descriptions)
{
  *count = 0;
  *columns = nullptr;
  if (!db_is_plain_object_name(table))
    return -66;
  std::string sql;
  try {
    sql = std::string("SELECT * FROM ") + table;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  DB_SDA statement;
  db_sda_init(instance, &statement);
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  int32_t described = 0;
  VL_COLUMN_DEF *out = nullptr;
  DB_PARAM_DESC *params = nullptr;
  int32_t *sizes = nullptr, *types = nullptr;
  if (status == 0)
    status = db_describe_select(instance, nullptr, &statement, &described, &out, &sizes, &types);
  std::free(sizes);
  std::free(types);
  if (status == 0 && described > INT16_MAX)
    status = -66;
  if (status == 0 && descriptions) {
    params = static_cast<DB_PARAM_DESC *>(
        std::calloc(static_cast<size_t>(described > 0 ? described : 1), sizeof(DB_PARAM_DESC)));
    if (!params)
      status = -12;
    for (int32_t i = 0; status == 0 && i < described; ++i)
      status = db_sda_describe_params(&statement, &params[i], i + 1);
  }
  if (status == 0) {
    const auto n = static_cast<int16_t>(described);
    mark_row_id(registration, n, out);
    if (registration && (registration->flags & DB_REG_LAYER))
      status = db_find_spatial_column(instance, n, out, table, &statement);
    if (status == 0 && registration && (registration->flags & DB_REG_RASTER))
      status = db_find_raster_column(instance, n, out, table);
    if (status == 0 && mark_xml && registration && (registration->flags & kRegistrationXml))
      status = db_find_xml_column(instance, registration, n, out);
    if (status == 0) {
      *count = n;
      *columns = out;
      out = nullptr;
      if (descriptions) {
        *descriptions = params;
        params = nullptr;
      }
    }
  }
  std::free(params);
  std::free(out);
  db_sda_free(&statement);
  return status;
}

} // namespace

int32_t db_table_describe_from_dbms(DB_INSTANCE *instance, const char *table,
                                    const VL_REGINFO *registration, int16_t *count,
                                    VL_COLUMN_DEF **columns)
{
  return describe_table(instance, table, registration, true, count, columns, nullptr);
}

int32_t db_table_describe_dbmstypes(DB_INSTANCE *instance, const char *table,
                                    const VL_REGINFO *registration, int16_t *count,
                                    VL_COLUMN_DEF **columns, DB_PARAM_DESC **descriptions)
{
  *descriptions = nullptr;
  return describe_table(instance, table, registration, false, count, columns, descriptions);
}

extern "C" VL_ERROR_CODE DB_table_describe(DB_INSTANCE *instance, const char *table,
                                           const VL_REGINFO *registration, int16_t *count,
                                           VL_COLUMN_DEF **columns)
{
  *count = 0;
  *columns = nullptr;
  VL_COLUMNINFO *list = nullptr;
  int16_t registered = 0;
  int32_t status = -66;
  if (instance->init.registered_column_get_list && instance->init.server_context)
    status = db_get_reg_cols_list(instance, table, &list, &registered);
  if (status == 0) {
    if (registered > 0)
      status = from_registry(list, registered, registration, columns);
    if (status == 0)
      *count = registered;
    db_free_reg_cols_list(instance, list, registered);
    return status;
  }
  db_free_reg_cols_list(instance, list, registered);
  return db_table_describe_from_dbms(instance, table, registration, count, columns);
}
