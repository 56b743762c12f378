// A table's column registry rows brought in line with the table as Oracle
// describes it now.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "tables/describe/describe_cache.h"
#include "tables/table_describe.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"

namespace
{

constexpr int32_t rowid_pair = DB_COLREG_ROWID | DB_COLREG_SYSTEM_ROWID;

bool numeric(int32_t type)
{
  return type == 1 || type == 2 || type == 3 || type == 4 || type == 11;
}

int32_t blob_storage_flag(int32_t oracle_type)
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

bool names_definition(const VL_COLUMN_DEF *definition, const char *name)
{
  return definition && strcasecmp(definition->column_name, name) == 0;
}

void forget_descriptions(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  db_describe_cache_remove_reg_id(instance->describe_cache, registration->reg_id);
}

// The row-id flags a described column's row-id kind asks of a row.
int32_t rowid_flags(const VL_REGINFO *registration, const VL_COLUMN_DEF &described, int32_t flags)
{
  if (std::strcmp(described.column_name, registration->rowid_column) == 0) {
    switch (described.row_id_type) {
    case 1:
      if ((flags & rowid_pair) != rowid_pair)
        flags |= rowid_pair;
      break;
    case 2:
      flags = (flags & ~rowid_pair) | DB_COLREG_ROWID;
      break;
    case 3:
      if (flags & DB_COLREG_ROWID)
        flags &= ~rowid_pair;
      break;
    }
  }
  if (described.row_id_type == 3 && (flags & DB_COLREG_ROWID))
    flags &= ~DB_COLREG_ROWID;
  return flags;
}

// The row of a found column, changed where the description moved; *modified
// set when it did.
int32_t align_row(DB_INSTANCE *instance, const VL_REGINFO *registration,
                  const VL_COLUMN_DEF *definition, const VL_COLUMN_DEF &described,
                  int32_t oracle_type, VL_COLUMNINFO *row, int32_t *modified)
{
  if (described.vlm_type != row->vlm_type &&
      !(numeric(described.vlm_type) && numeric(row->vlm_type)) && row->vlm_type != 12) {
    row->vlm_type = described.vlm_type;
    if (int32_t status = db_registered_column_set_object(instance, row); status != 0)
      return status;
    *modified = 1;
  }
  if (described.vlm_type == 6)
    db_registered_column_set_blob_storage(row, oracle_type, modified);
  int32_t flags = rowid_flags(registration, described, row->column_flags);
  if (((flags & DB_COLREG_NULLABLE) != 0) != (described.nulls_allowed != 0))
    flags ^= DB_COLREG_NULLABLE;
  if (described.vlm_type == 10)
    flags |= DB_COLREG_XML;
  if (flags != row->column_flags) {
    row->column_flags = flags;
    *modified = 1;
  }
  if ((described.vlm_type == 5 || described.vlm_type == 14) && row->size != described.size) {
    row->size = described.size;
    *modified = 1;
  }
  if (names_definition(definition, row->column_name) && definition->vlm_type != row->vlm_type) {
    row->vlm_type = definition->vlm_type;
    *modified = 1;
  }
  return 0;
}

int32_t new_row(DB_INSTANCE *instance, const VL_REGINFO *registration,
                const VL_COLUMN_DEF *definition, const VL_COLUMN_DEF &described,
                int32_t oracle_type, VL_COLUMNINFO *row)
{
  *row = VL_COLUMNINFO{};
  std::memcpy(row->tag, "CoL", 4);
  std::snprintf(row->database, sizeof row->database, "%s", registration->database);
  std::snprintf(row->owner, sizeof row->owner, "%s", registration->owner);
  std::snprintf(row->table_name, sizeof row->table_name, "%s", registration->table_name);
  std::snprintf(row->column_name, sizeof row->column_name, "%s", described.column_name);
  row->vlm_type = names_definition(definition, described.column_name) ? definition->vlm_type
                                                                      : described.vlm_type;
  row->size = described.size;
  row->decimal_digits = described.decimal_digits;
  if (std::strcmp(described.column_name, registration->rowid_column) == 0)
    row->column_flags |= registration->flags & rowid_pair;
  if (described.nulls_allowed)
    row->column_flags |= DB_COLREG_NULLABLE;
  if (int32_t status = db_registered_column_set_object(instance, row); status != 0)
    return status;
  if (described.vlm_type == 6)
    row->column_flags |= blob_storage_flag(oracle_type);
  if (described.vlm_type == 10)
    row->column_flags |= DB_COLREG_XML;
  return 0;
}

} // namespace

int32_t db_registered_columns_sync(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                   const VL_COLUMN_DEF *column, const char *table,
                                   VL_COLUMNINFO *rows, int16_t count, int32_t *changed,
                                   VL_COLUMN_DEF **described, int16_t *described_count)
{
  *changed = 0;
  *described = nullptr;
  *described_count = 0;
  int16_t n = 0;
  VL_COLUMN_DEF *defs = nullptr;
  DB_PARAM_DESC *oracle = nullptr;
  if (int32_t status =
          db_table_describe_dbmstypes(instance, table, registration, &n, &defs, &oracle);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  if (registration->flags & VL_REG_XML)
    status = db_find_xml_column(instance, registration, n, defs);
  std::vector<bool> matched(count > 0 ? count : 0, false);
  for (int16_t i = 0; status == 0 && i < n; ++i) {
    VL_COLUMNINFO *row = nullptr;
    for (int16_t r = 0; r < count && !row; ++r) {
      if (std::strcmp(rows[r].column_name, defs[i].column_name) == 0) {
        row = &rows[r];
        matched[r] = true;
      }
    }
    if (row) {
      int32_t modified = 0;
      status =
          align_row(instance, registration, column, defs[i], oracle[i].data_type, row, &modified);
      if (status == 0 && modified) {
        status = DB_column_registry_def_update(instance, row);
        forget_descriptions(instance, registration);
      }
      continue;
    }
    *changed = 1;
    VL_COLUMNINFO added;
    status = new_row(instance, registration, column, defs[i], oracle[i].data_type, &added);
    if (status == 0) {
      status = DB_column_registry_def_insert(instance, &added, 1);
      forget_descriptions(instance, registration);
    }
  }
  for (int16_t r = 0; status == 0 && r < count; ++r) {
    if (matched[r])
      continue;
    *changed = 1;
    status = DB_column_registry_def_delete(instance, &rows[r]);
    forget_descriptions(instance, registration);
  }
  std::free(oracle);
  if (status != 0) {
    std::free(defs);
    return status;
  }
  *described = defs;
  *described_count = n;
  return 0;
}
