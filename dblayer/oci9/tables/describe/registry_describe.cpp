// A single-table select described from the table's registered columns,
// without a call to the database.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/describe/select_describe.h"
#include "vlm_row.h"

namespace
{

// The registered columns of a table, given back on every path.
struct RegisteredColumns {
  DB_INSTANCE *instance;
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ~RegisteredColumns()
  {
    db_free_reg_cols_list(instance, list, count);
  }
  const VL_COLUMNINFO *begin() const
  {
    return list;
  }
  const VL_COLUMNINFO *end() const
  {
    return list + count;
  }
};

struct Described {
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<int32_t> sizes, types;
  void add(const VL_COLUMN_DEF &column, int32_t size, int32_t type)
  {
    columns.push_back(column);
    sizes.push_back(size);
    types.push_back(type);
  }
};

bool is_star(const std::string &entry)
{
  const size_t n = entry.size();
  return entry == "*" || (n >= 2 && entry.compare(n - 2, 2, ".*") == 0);
}

int16_t row_id_kind(int32_t flags)
{
  if (!(flags & DB_COLUMN_ROW_ID))
    return 3;
  return (flags & DB_COLUMN_SYSTEM_ROW_ID) ? 1 : 2;
}

// One registered column at `position`, with the special positions it
// gives the entry.
int32_t add_registered(SelectDescription &entry, Described &out, const VL_COLUMNINFO &registered)
{
  const auto position = static_cast<int32_t>(out.columns.size());
  VL_COLUMN_DEF column{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", registered.column_name);
  column.vlm_type = registered.vlm_type;
  column.size = registered.size;
  column.decimal_digits = static_cast<int16_t>(registered.decimal_digits);
  column.nulls_allowed = (registered.column_flags & DB_COLUMN_NULLS) ? 1 : 0;
  column.row_id_type = row_id_kind(registered.column_flags);
  int32_t size = 0, type = 0;
  if (int32_t status = db_map_dbtype_and_dbsize(&registered, &size, &type); status != 0)
    return status;
  if (registered.vlm_type == VL_SHAPE_TYPE)
    entry.shape_position = position;
  else if (registered.vlm_type == VL_RASTER_TYPE)
    entry.raster_position = position;
  else if (registered.vlm_type == VL_XML_TYPE)
    entry.xml_positions.push_back(position);
  if (registered.column_flags & DB_COLUMN_ROW_ID) {
    if (entry.row_id_position >= 0 && entry.row_id_position != position)
      entry.flags |= DB_DESC_TWO_ROW_IDS;
    entry.row_id_position = position;
    entry.row_id_text =
        std::string(registered.owner) + "." + registered.table_name + "." + registered.column_name;
    entry.flags |= DB_DESC_ROW_ID;
  }
  out.add(column, size, type);
  return 0;
}

// A shape pseudo-column, VL_ROW_ID or VLM_STATE_ID; false for other names.
bool add_special(DB_INSTANCE *instance, const SelectDescription &entry, Described &out,
                 const char *name, bool has_shape_column)
{
  VL_COLUMN_DEF column{};
  const auto position = static_cast<int32_t>(out.columns.size());
  if (has_shape_column &&
      db_describe_pseudo_shape_columns(instance, position, name, &column, nullptr) == 0) {
    VL_COLUMNINFO as_registered{};
    as_registered.vlm_type = column.vlm_type;
    as_registered.size = column.size;
    int32_t size = 0, type = 0;
    db_map_dbtype_and_dbsize(&as_registered, &size, &type);
    out.add(column, size, type);
    return true;
  }
  const bool state_id = (entry.flags & DB_DESC_VERSIONED) && strcasecmp(name, "VLM_STATE_ID") == 0;
  if (strcasecmp(name, "VL_ROW_ID") != 0 && !state_id)
    return false;
  int32_t size = 0, type = 0;
  db_set_vlm_col_info(instance, name, &column, &size, &type);
  out.add(column, size, type);
  return true;
}

const VL_COLUMNINFO *find_registered(const RegisteredColumns &registered, const char *name)
{
  for (const VL_COLUMNINFO &column : registered)
    if (strcasecmp(column.column_name, name) == 0)
      return &column;
  return nullptr;
}

} // namespace

const char *db_check_for_aliased_feature_columns(const char *spatial_column, const char *clause)
{
  if (!spatial_column || spatial_column[0] == '\0' || !clause)
    return nullptr;
  const std::string qualifier = std::string(spatial_column) + ".";
  for (const char *at = clause; *at; ++at)
    if (strncasecmp(at, qualifier.c_str(), qualifier.size()) == 0)
      return at;
  return nullptr;
}

int32_t db_describe_from_registry(DB_INSTANCE *instance, SelectDescription &entry,
                                  const VL_QUERYINFO *query)
{
  const char *table = query->construct->tables[0];
  RegisteredColumns registered{instance};
  if (int32_t status = db_get_reg_cols_list(instance, table, &registered.list, &registered.count);
      status != 0) {
    return status;
  }
  for (const std::string &name : entry.column_names)
    if (name.find('(') != std::string::npos && name.find(')') != std::string::npos)
      entry.flags |= DB_DESC_PARENTHESES;
  const char *shape_column = nullptr;
  for (const VL_COLUMNINFO &column : registered)
    if (column.vlm_type == VL_SHAPE_TYPE)
      shape_column = column.column_name;
  const bool has_shape_column = shape_column != nullptr;
  int32_t extra = 0;
  if (int32_t status = db_get_num_cols_from_dbms_types(instance, table, registered.list, nullptr,
                                                       registered.count, &extra);
      status != 0) {
    return status;
  }

  Described out;
  if (entry.column_names.size() == 1 && is_star(entry.column_names[0])) {
    for (const VL_COLUMNINFO &column : registered)
      if (int32_t status = add_registered(entry, out, column); status != 0)
        return status;
    entry.flags |= DB_DESC_STAR;
  } else {
    for (const std::string &name : entry.column_names) {
      char owner[DB_OWNER_NAME_SIZE], table_part[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE];
      db_parse_column_name(instance, name.c_str(), instance->user_name, nullptr, owner, table_part,
                           column);
      if (std::strcmp(column, "*") == 0) {
        for (const VL_COLUMNINFO &registered_column : registered)
          if (int32_t status = add_registered(entry, out, registered_column); status != 0)
            return status;
      } else if (add_special(instance, entry, out, column, has_shape_column)) {
        continue;
      } else if (const VL_COLUMNINFO *found = find_registered(registered, column)) {
        if (int32_t status = add_registered(entry, out, *found); status != 0)
          return status;
      } else {
        return -1;
      }
    }
  }
  if (has_shape_column && query->construct->where &&
      db_check_for_aliased_feature_columns(shape_column, query->construct->where)) {
    entry.flags |= DB_DESC_ALIASED_FEATURE;
  }
  entry.described_count = static_cast<int32_t>(out.columns.size());
  out.columns.resize(out.columns.size() + static_cast<size_t>(extra));
  out.sizes.resize(out.columns.size());
  out.types.resize(out.columns.size());
  entry.columns = std::move(out.columns);
  entry.fetch_sizes = std::move(out.sizes);
  entry.fetch_types = std::move(out.types);
  return 0;
}
