// XPath constraints and XML document properties of a query information
// record: at most one entry per table and XML column each.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

// -65 for a null name; -66 for an empty table or column, or one too long.
VL_ERROR_CODE check_place(const char *table, const char *column)
{
  if (table == nullptr || column == nullptr)
    return queryinfo::invalid_pointer;
  const size_t table_length = std::strlen(table);
  const size_t column_length = std::strlen(column);
  if (table_length == 0 || table_length > queryinfo::kTableNameMax || column_length == 0 ||
      column_length > queryinfo::kColumnNameMax)
    return queryinfo::invalid_value;
  return 0;
}

int32_t find(char *const *tables, char *const *columns, int32_t count, const char *table,
             const char *column)
{
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(tables[i], table) == 0 && std::strcmp(columns[i], column) == 0)
      return i;
  return -1;
}

// Grows `array` to `count` entries; false when memory runs out (the array
// stays as it was).
template <typename T> bool grow(T *&array, int32_t count)
{
  void *grown = std::realloc(array, sizeof(T) * static_cast<size_t>(count));
  if (grown == nullptr)
    return false;
  array = static_cast<T *>(grown);
  return true;
}

// Moves the entries after `index` down one place.
template <typename T> void close_gap(T *array, int32_t index, int32_t count)
{
  std::memmove(array + index, array + index + 1,
               sizeof(T) * static_cast<size_t>(count - index - 1));
}

} // namespace

extern "C" VL_ERROR_CODE VL_queryinfo_set_xpath_constraint_API(VL_QUERYINFO *query_info,
                                                               const char *table,
                                                               const char *column,
                                                               const char *xpath_expr)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_place(table, column); status != 0)
    return status;
  VL_QUERYINFO &info = *query_info;
  const bool removes = xpath_expr == nullptr || xpath_expr[0] == '\0';
  const int32_t count = info.num_xpath_exprs;
  const int32_t found = find(info.xpath_tables, info.xpath_columns, count, table, column);
  if (found >= 0 && !removes) {
    char *expression = strdup(xpath_expr); // the old one stays when this fails
    if (expression == nullptr)
      return queryinfo::no_memory;
    std::free(info.xpath_exprs[found]);
    info.xpath_exprs[found] = expression;
    return 0;
  }
  if (found >= 0) {
    std::free(info.xpath_exprs[found]);
    std::free(info.xpath_tables[found]);
    std::free(info.xpath_columns[found]);
    close_gap(info.xpath_exprs, found, count);
    close_gap(info.xpath_tables, found, count);
    close_gap(info.xpath_columns, found, count);
    info.num_xpath_exprs = count - 1;
    return 0;
  }
  if (removes)
    return 0;
  if (!grow(info.xpath_exprs, count + 1) || !grow(info.xpath_tables, count + 1) ||
      !grow(info.xpath_columns, count + 1))
    return queryinfo::no_memory;
  char *expression = strdup(xpath_expr);
  char *table_copy = strdup(table);
  char *column_copy = strdup(column);
  if (expression == nullptr || table_copy == nullptr || column_copy == nullptr) {
    std::free(expression);
    std::free(table_copy);
    std::free(column_copy);
    return queryinfo::no_memory;
  }
  info.xpath_exprs[count] = expression;
  info.xpath_tables[count] = table_copy;
  info.xpath_columns[count] = column_copy;
  info.num_xpath_exprs = count + 1;
  return 0;
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_xml_doc_property_API(VL_QUERYINFO *query_info,
                                                               const char *table,
                                                               const char *column,
                                                               int32_t doc_property)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_place(table, column); status != 0)
    return status;
  if (static_cast<uint32_t>(doc_property) > 1)
    return queryinfo::invalid_value;
  VL_QUERYINFO &info = *query_info;
  const int32_t count = info.num_doc_props;
  const int32_t found = find(info.doc_prop_tables, info.doc_prop_columns, count, table, column);
  if (found >= 0 && doc_property == 1) {
    info.doc_props[found] = doc_property;
    return 0;
  }
  if (found >= 0) {
    std::free(info.doc_prop_tables[found]);
    std::free(info.doc_prop_columns[found]);
    close_gap(info.doc_props, found, count);
    close_gap(info.doc_prop_tables, found, count);
    close_gap(info.doc_prop_columns, found, count);
    info.num_doc_props = count - 1;
    return 0;
  }
  if (doc_property == 0)
    return 0;
  if (!grow(info.doc_props, count + 1) || !grow(info.doc_prop_tables, count + 1) ||
      !grow(info.doc_prop_columns, count + 1))
    return queryinfo::no_memory;
  char *table_copy = strdup(table);
  char *column_copy = strdup(column);
  if (table_copy == nullptr || column_copy == nullptr) {
    std::free(table_copy);
    std::free(column_copy);
    return queryinfo::no_memory;
  }
  info.doc_props[count] = doc_property;
  info.doc_prop_tables[count] = table_copy;
  info.doc_prop_columns[count] = column_copy;
  info.num_doc_props = count + 1;
  return 0;
}
