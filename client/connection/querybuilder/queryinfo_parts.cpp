// The select, from and where parts of a query information record: whole
// copies of the builder's objects, kept by the record and never sent.
#include "connection/querybuilder/builder_common.h"
#include "connection/querybuilder/where_entries.h"
#include "connection/queryinfo/query_parts.h"
#include "connection/queryinfo/queryinfo_common.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

// -5, -259, then the object's own check when there is one.
template <typename T>
VL_ERROR_CODE checked(const VL_QUERYINFO *info, const T *part, VL_ERROR_CODE (*part_ok)(const T *))
{
  if (const VL_ERROR_CODE status = queryinfo::check(info); status != 0)
    return status;
  return part == nullptr ? 0 : part_ok(part);
}

// A zero-filled list of `count` entries; NULL for none or out of memory.
template <typename T> T *new_list(int32_t count)
{
  return count > 0 ? static_cast<T *>(std::calloc(static_cast<size_t>(count), sizeof(T))) : nullptr;
}

VL_ERROR_CODE copy_select(const VL_QUERYSELECT &source, VL_QUERYSELECT &part)
{
  if (source.num_columns <= 0 || source.columns == nullptr)
    return 0;
  part.columns = new_list<VL_QUERYCOLUMN>(source.num_columns);
  if (part.columns == nullptr)
    return no_memory;
  part.num_columns = source.num_columns;
  for (int32_t i = 0; i < source.num_columns; ++i) {
    std::memcpy(part.columns[i].tag, VL_QUERYCOLUMN_TAG, sizeof part.columns[i].tag);
    if (const VL_ERROR_CODE status = replace_text(part.columns[i].name, source.columns[i].name);
        status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE copy_from(const VL_QUERYFROM &source, VL_QUERYFROM &part)
{
  part.join_mode = source.join_mode;
  if (source.num_elements <= 0 || source.elements == nullptr)
    return 0;
  part.elements = new_list<VL_QUERYJOIN>(source.num_elements);
  if (part.elements == nullptr)
    return no_memory;
  part.num_elements = source.num_elements;
  for (int32_t i = 0; i < source.num_elements; ++i) {
    const VL_QUERYJOIN &from = source.elements[i];
    VL_QUERYJOIN &to = part.elements[i];
    to.join_type = from.join_type;
    to.constraint_type = from.constraint_type;
    if (from.left_table != nullptr)
      if (const VL_ERROR_CODE status = VLS_querytable_duplicate(from.left_table, &to.left_table);
          status != 0)
        return status;
    if (from.right_table != nullptr)
      if (const VL_ERROR_CODE status = VLS_querytable_duplicate(from.right_table, &to.right_table);
          status != 0)
        return status;
    if (const VL_ERROR_CODE status = replace_text(to.constraint_spec, from.constraint_spec);
        status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE copy_where(const VL_QUERYWHERE &source, VL_QUERYWHERE &part)
{
  if (source.num_constraints <= 0 || source.constraints == nullptr)
    return 0;
  part.constraints = new_list<VL_QUERYWHERE_ENTRY>(source.num_constraints);
  if (part.constraints == nullptr)
    return no_memory;
  part.num_constraints = source.num_constraints;
  for (int32_t i = 0; i < source.num_constraints; ++i)
    if (const VL_ERROR_CODE status =
            whereentries::copy_entry(source.constraints[i], part.constraints[i]);
        status != 0)
      return status;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_queryinfo_set_select_API(VL_QUERYINFO *query_info, const VL_QUERYSELECT *select)
{
  if (const VL_ERROR_CODE status = checked(query_info, select, VLS_queryselect_ok); status != 0)
    return status;
  queryparts::release_select(query_info->select_info);
  return select == nullptr ? 0 : copy_select(*select, query_info->select_info);
}

VL_ERROR_CODE VL_queryinfo_set_from_API(VL_QUERYINFO *query_info, const VL_QUERYFROM *from)
{
  if (const VL_ERROR_CODE status = checked(query_info, from, VLS_queryfrom_ok); status != 0)
    return status;
  queryparts::release_from(query_info->from_info);
  return from == nullptr ? 0 : copy_from(*from, query_info->from_info);
}

VL_ERROR_CODE VL_queryinfo_set_where_API(VL_QUERYINFO *query_info, const VL_QUERYWHERE *where)
{
  if (const VL_ERROR_CODE status = checked(query_info, where, VLS_querywhere_ok); status != 0)
    return status;
  queryparts::release_where(query_info->where_info);
  return where == nullptr ? 0 : copy_where(*where, query_info->where_info);
}

} // extern "C"
