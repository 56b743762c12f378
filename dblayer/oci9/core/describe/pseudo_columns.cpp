// Shape pseudo-columns, the row-id columns of the query interface, and
// what the registered columns of a table tell a select.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "vlm_row.h"

namespace
{

struct PseudoColumn {
  const char *name;
  int32_t type;
  int32_t size;
  int32_t nullable;
  int32_t fetch_type;
};

// In the order a name is matched: the first ten are measures fetched as
// floats, the last three integers.
constexpr PseudoColumn kPseudoColumns[] = {
    {"AREA", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"LEN", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"EMINX", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"EMAXX", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"EMINY", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"EMAXY", VL_FLOAT64_TYPE, 19, 0, SQLT_FLT},
    {"EMINZ", VL_FLOAT64_TYPE, 19, 1, SQLT_FLT},
    {"EMAXZ", VL_FLOAT64_TYPE, 19, 1, SQLT_FLT},
    {"MIN_MEASURE", VL_FLOAT64_TYPE, 19, 1, SQLT_FLT},
    {"MAX_MEASURE", VL_FLOAT64_TYPE, 19, 1, SQLT_FLT},
    {"FID", VL_INT32_TYPE, 10, 0, SQLT_INT},
    {"NUMOFPTS", VL_INT32_TYPE, 10, 0, SQLT_INT},
    {"ENTITY", VL_INT32_TYPE, 10, 0, SQLT_INT},
};

constexpr size_t kAreaIndex = 0;
constexpr size_t kLenIndex = 1;

bool same_name(const char *a, const char *b)
{
  return std::strlen(a) == std::strlen(b) && strcasecmp(a, b) == 0;
}

} // namespace

int32_t db_describe_pseudo_shape_columns(DB_INSTANCE *instance, int32_t position, const char *name,
                                         VL_COLUMN_DEF *column, DB_PSEUDO_COLUMNS *select)
{
  for (size_t i = 0; i < std::size(kPseudoColumns); ++i) {
    const PseudoColumn &pseudo = kPseudoColumns[i];
    if (!db_column_is_shape_attribute(instance, name, pseudo.name))
      continue;
    *column = VL_COLUMN_DEF{};
    std::snprintf(column->column_name, sizeof column->column_name, "%s", name);
    column->vlm_type = pseudo.type;
    column->size = pseudo.size;
    column->nulls_allowed = pseudo.nullable;
    column->row_id_type = 3;
    if (select) {
      select->flags |= DB_HAS_PSEUDO_COLUMNS;
      if (i == kAreaIndex)
        select->area_position = position;
      if (i == kLenIndex)
        select->len_position = position;
    }
    return 0;
  }
  return -1;
}

int32_t db_column_is_shape_attribute(DB_INSTANCE *, const char *name, const char *pseudo_name)
{
  return name && name[0] != '\0' && same_name(name, pseudo_name) ? 1 : 0;
}

void db_set_vlm_col_info(DB_INSTANCE *, const char *name, VL_COLUMN_DEF *column,
                         int32_t *fetch_size, int32_t *fetch_type)
{
  for (const char *special : {"VL_ROW_ID", "VLM_STATE_ID"}) {
    if (!same_name(name, special))
      continue;
    *column = VL_COLUMN_DEF{};
    std::snprintf(column->column_name, sizeof column->column_name, "%s", special);
    column->vlm_type = VL_INT32_TYPE;
    column->size = 10;
    column->row_id_type = 3;
    *fetch_size = 4;
    *fetch_type = SQLT_INT;
    return;
  }
}

int32_t db_get_num_cols_from_dbms_types(DB_INSTANCE *instance, const char *table,
                                        const VL_COLUMNINFO *registered, const int32_t *oci_types,
                                        int32_t count, int32_t *extra)
{
  int32_t columns = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (oci_types) {
      const int32_t type = oci_types[i];
      if (type == DB_ORACLE_LONG_RAW || type == DB_ORACLE_NAMED_TYPE)
        columns += 3;
      else if (type == DB_ORACLE_CLOB || type == DB_ORACLE_BLOB)
        columns += 1;
    } else if (registered) {
      const int32_t flags = registered[i].column_flags;
      if (flags & (DB_COLUMN_LONG_RAW | DB_COLUMN_SDO_GEOMETRY))
        columns += 3;
      else if (flags & (DB_COLUMN_LOB | DB_COLUMN_LOB_OTHER))
        columns += 1;
    }
  }
  auto find = instance ? instance->init.registration_find_by_name : nullptr;
  if (!find)
    return -66;
  VL_REGINFO registration{};
  if (int32_t status = find(instance->init.server_context, table, &registration); status != 0)
    return status;
  if (registration.flags & DB_REG_EXTRA_FETCH_COLUMN)
    ++columns;
  *extra = columns;
  return 0;
}

int32_t db_get_reg_cols_list(DB_INSTANCE *instance, const char *table, VL_COLUMNINFO **list,
                             int16_t *count)
{
  *list = nullptr;
  *count = 0;
  auto get = instance ? instance->init.registered_column_get_list : nullptr;
  if (!get)
    return -66;
  void *columns = nullptr;
  int32_t status = get(instance->init.server_context, table, &columns, count);
  *list = static_cast<VL_COLUMNINFO *>(columns);
  return status;
}

void db_free_reg_cols_list(DB_INSTANCE *instance, VL_COLUMNINFO *list, int16_t count)
{
  if (list && instance && instance->init.registered_column_free_list)
    instance->init.registered_column_free_list(count, list);
}
