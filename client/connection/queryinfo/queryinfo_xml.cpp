// XPath constraints and XML document properties of a query information
// record: at most one entry per table and XML column each.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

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

// A list of entries per table and column: a value (an owned text or a
// number) and copies of the table and column names, in parallel arrays.
template <typename T> struct Entries {
  int32_t &count;
  T *&values;
  char **&tables;
  char **&columns;

  int32_t find(const char *table, const char *column) const
  {
    for (int32_t i = 0; i < count; ++i)
      if (std::strcmp(tables[i], table) == 0 && std::strcmp(columns[i], column) == 0)
        return i;
    return -1;
  }

  void remove(int32_t index)
  {
    if constexpr (std::is_pointer_v<T>)
      std::free(values[index]);
    std::free(tables[index]);
    std::free(columns[index]);
    close_gap(values, index, count);
    close_gap(tables, index, count);
    close_gap(columns, index, count);
    --count;
  }

  // Takes `value` over only on success.
  VL_ERROR_CODE append(T value, const char *table, const char *column)
  {
    if (!grow(values, count + 1) || !grow(tables, count + 1) || !grow(columns, count + 1))
      return queryinfo::no_memory;
    char *table_copy = strdup(table);
    char *column_copy = strdup(column);
    if (table_copy == nullptr || column_copy == nullptr) {
      std::free(table_copy);
      std::free(column_copy);
      return queryinfo::no_memory;
    }
    values[count] = value;
    tables[count] = table_copy;
    columns[count] = column_copy;
    ++count;
    return 0;
  }
};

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
  Entries<char *> entries{info.num_xpath_exprs, info.xpath_exprs, info.xpath_tables,
                          info.xpath_columns};
  const bool removes = xpath_expr == nullptr || xpath_expr[0] == '\0';
  const int32_t found = entries.find(table, column);
  if (removes) {
    if (found >= 0)
      entries.remove(found);
    return 0;
  }
  char *expression = strdup(xpath_expr);
  if (expression == nullptr)
    return queryinfo::no_memory; // a replaced expression stays as it was
  if (found >= 0) {
    std::free(info.xpath_exprs[found]);
    info.xpath_exprs[found] = expression;
    return 0;
  }
  const VL_ERROR_CODE status = entries.append(expression, table, column);
  if (status != 0)
    std::free(expression);
  return status;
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
  Entries<int32_t> entries{info.num_doc_props, info.doc_props, info.doc_prop_tables,
                           info.doc_prop_columns};
  const int32_t found = entries.find(table, column);
  if (found >= 0 && doc_property == 1) {
    info.doc_props[found] = doc_property;
    return 0;
  }
  if (found >= 0) {
    entries.remove(found);
    return 0;
  }
  return doc_property == 0 ? 0 : entries.append(doc_property, table, column);
}
