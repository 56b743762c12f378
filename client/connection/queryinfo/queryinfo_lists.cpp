// The column names and the tables of a query information record.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"
#include "vlm_record_checks.h"

#include <cstdlib>
#include <cstring>

namespace
{

// -65 for a null name, -66 for an empty one or one longer than `limit`.
VL_ERROR_CODE check_name(const char *name, size_t limit)
{
  if (name == nullptr)
    return queryinfo::invalid_pointer;
  const size_t length = std::strlen(name);
  return length == 0 || length > limit ? queryinfo::invalid_value : 0;
}

// A copy of `count` names in a new block of rows of `width` bytes.
VL_ERROR_CODE copy_rows(char *const *names, int32_t count, int32_t width, char ***block)
{
  char **rows = nullptr;
  if (const VL_ERROR_CODE status = VLS_allocate_string_array(&rows, count, width); status != 0)
    return status;
  for (int32_t i = 0; i < count; ++i)
    std::strncpy(rows[i], names[i], static_cast<size_t>(width) - 1);
  *block = rows;
  return 0;
}

VL_ERROR_CODE hand_out(char *const *names, int32_t count, int32_t *out_count, char ***out)
{
  if (out_count == nullptr || out == nullptr)
    return queryinfo::invalid_pointer;
  *out = nullptr;
  *out_count = count;
  if (count < 1 || names == nullptr)
    return 0;
  if (const VL_ERROR_CODE status = copy_rows(names, count, VL_QUERYINFO_COLUMN_SIZE, out);
      status != 0) {
    *out_count = 0;
    return status;
  }
  return 0;
}

// The new construct's slots: each name, then a blank and its alias.
VL_ERROR_CODE check_tables(int32_t count, char *const *tables, char *const *aliases)
{
  for (int32_t i = 0; i < count; ++i) {
    if (const VL_ERROR_CODE status = check_name(tables[i], queryinfo::kTableSlotMax); status != 0)
      return status;
    const char *alias = aliases != nullptr ? aliases[i] : nullptr;
    if (alias != nullptr && alias[0] != '\0' &&
        std::strlen(tables[i]) + 1 + std::strlen(alias) > queryinfo::kTableSlotMax)
      return queryinfo::invalid_value;
  }
  return 0;
}

VL_ERROR_CODE make_construct(int32_t count, char *const *tables, char *const *aliases,
                             VL_SQL_CONSTRUCT **made)
{
  if (const VL_ERROR_CODE status = check_tables(count, tables, aliases); status != 0)
    return status;
  VL_SQL_CONSTRUCT *construct = nullptr;
  if (const VL_ERROR_CODE status = VL_sql_construct_alloc_API(count, &construct); status != 0) {
    VL_sql_construct_free_API(construct);
    return status;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::strcpy(construct->tables[i], tables[i]);
    const char *alias = aliases != nullptr ? aliases[i] : nullptr;
    if (alias != nullptr && alias[0] != '\0') {
      std::strcat(construct->tables[i], " ");
      std::strcat(construct->tables[i], alias);
    }
  }
  *made = construct;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_queryinfo_set_columns_API(VL_QUERYINFO *query_info, int32_t num_columns,
                                                      char **columns)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  // The new block is made before the old one goes: the names may be the
  // record's own.
  char **block = nullptr;
  VL_ERROR_CODE status = 0;
  if (num_columns >= 1) {
    status = columns == nullptr ? queryinfo::invalid_pointer : 0;
    for (int32_t i = 0; status == 0 && i < num_columns; ++i)
      status = check_name(columns[i], queryinfo::kColumnNameMax);
    if (status == 0)
      status = copy_rows(columns, num_columns, VL_QUERYINFO_COLUMN_SIZE, &block);
  }
  std::free(query_info->columns);
  query_info->columns = block;
  query_info->num_columns = block != nullptr ? num_columns : 0;
  return status;
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_columns_API(VL_QUERYINFO *query_info,
                                                      int32_t *num_columns, char ***columns)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  return hand_out(query_info->columns, query_info->num_columns, num_columns, columns);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_tables_API(VL_QUERYINFO *query_info, int32_t num_tables,
                                                     char **tables, char **aliases)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (num_tables < 1)
    return queryinfo::invalid_value;
  if (tables == nullptr)
    return queryinfo::invalid_pointer;
  VL_SQL_CONSTRUCT *made = nullptr;
  const VL_ERROR_CODE status = make_construct(num_tables, tables, aliases, &made);
  VL_SQL_CONSTRUCT *old = query_info->construct;
  char *where = old != nullptr ? old->where : nullptr;
  VL_sql_construct_free_API(old);
  if (status != 0) {
    std::free(where); // a failed change leaves no tables and no where clause
    query_info->construct = nullptr;
    return status;
  }
  made->where = where;
  query_info->construct = made;
  return 0;
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_tables_API(VL_QUERYINFO *query_info, int32_t *num_tables,
                                                     char ***tables)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  const VL_SQL_CONSTRUCT *construct = query_info->construct;
  if (construct == nullptr)
    return hand_out(nullptr, 0, num_tables, tables);
  return hand_out(construct->tables, construct->num_tables, num_tables, tables);
}

extern "C" VL_ERROR_CODE VLS_queryinfo_set_construct(VL_QUERYINFO *query_info,
                                                     const VL_SQL_CONSTRUCT *construct)
{
  if (construct == nullptr)
    return queryinfo::invalid_pointer;
  if (VLS_query_info_ok(query_info) == 0 && construct == query_info->construct)
    return 0; // the record's own
  if (const VL_ERROR_CODE status = VL_queryinfo_set_tables_API(query_info, construct->num_tables,
                                                               construct->tables, nullptr);
      status != 0)
    return status;
  if (construct->where == nullptr)
    return 0;
  return VL_queryinfo_set_where_clause_API(query_info, construct->where);
}
