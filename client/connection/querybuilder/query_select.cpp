// Query columns and the select objects that list copies of them.
#include "connection/querybuilder/builder_common.h"
#include "connection/queryinfo/query_parts.h"

#include "vlm_query_builder_api.h"

using namespace builder;

extern "C" {

VL_ERROR_CODE VL_querycolumn_create_API(VL_QUERYCOLUMN **column)
{
  return create(column, VL_QUERYCOLUMN_TAG);
}

void VL_querycolumn_free_API(VL_QUERYCOLUMN *column)
{
  if (VLS_querycolumn_ok(column) != 0)
    return;
  std::free(column->name);
  discard(column, VL_QUERYCOLUMN_FREED_TAG);
}

VL_ERROR_CODE VL_querycolumn_set_name_API(VL_QUERYCOLUMN *column, const char *name)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_querycolumn_ok(column); status != 0)
    return status;
  if (name == nullptr)
    return invalid_pointer;
  return replace_text(column->name, name);
}

VL_ERROR_CODE VL_queryselect_create_API(VL_QUERYSELECT **select)
{
  return create(select, VL_QUERYSELECT_TAG);
}

void VL_queryselect_free_API(VL_QUERYSELECT *select)
{
  if (VLS_queryselect_ok(select) != 0)
    return;
  queryparts::release_select(*select);
  discard(select, VL_QUERYSELECT_FREED_TAG);
}

VL_ERROR_CODE VL_queryselect_add_column_API(VL_QUERYSELECT *select, const VL_QUERYCOLUMN *column)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_queryselect_ok(select); status != 0)
    return status;
  if (column == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_querycolumn_ok(column); status != 0)
    return status;
  if (column->name == nullptr)
    return invalid_value;
  const auto count = static_cast<size_t>(select->num_columns);
  auto *columns = static_cast<VL_QUERYCOLUMN *>(
      std::realloc(select->columns, (count + 1) * sizeof(VL_QUERYCOLUMN)));
  if (columns == nullptr)
    return no_memory;
  select->columns = columns;
  VL_QUERYCOLUMN &entry = columns[count];
  std::memcpy(entry.tag, VL_QUERYCOLUMN_TAG, sizeof entry.tag);
  entry.name = strdup(column->name);
  if (entry.name == nullptr)
    return no_memory;
  ++select->num_columns;
  return 0;
}

} // extern "C"
