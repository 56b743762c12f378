// From objects: a plain list of tables, or join elements built by a
// table, a join type, a second table and the join condition.
#include "connection/querybuilder/builder_common.h"
#include "connection/queryinfo/query_parts.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr VL_ERROR_CODE join_constraint_missing = -384;
constexpr VL_ERROR_CODE join_conflict = -385;
constexpr VL_ERROR_CODE join_table_missing = -386;

constexpr int32_t mode_joins = 1;
constexpr int32_t mode_list = 2;
// The only join type and join condition type known.
constexpr int32_t inner_join = 1;
constexpr int32_t attribute_condition = 1;

VL_ERROR_CODE started_with(const VL_QUERYFROM *from)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_queryfrom_ok(from);
}

VL_QUERYJOIN *last_element(VL_QUERYFROM &from)
{
  return from.num_elements > 0 ? &from.elements[from.num_elements - 1] : nullptr;
}

// A new zero-filled last element; -13.
VL_ERROR_CODE grow(VL_QUERYFROM &from)
{
  const auto count = static_cast<size_t>(from.num_elements);
  auto *elements =
      static_cast<VL_QUERYJOIN *>(std::realloc(from.elements, (count + 1) * sizeof(VL_QUERYJOIN)));
  if (elements == nullptr)
    return no_memory;
  elements[count] = VL_QUERYJOIN{};
  from.elements = elements;
  ++from.num_elements;
  return 0;
}

VL_ERROR_CODE append_table(VL_QUERYFROM &from, const VL_QUERYTABLE *table)
{
  if (const VL_ERROR_CODE status = grow(from); status != 0)
    return status;
  return VLS_querytable_duplicate(table, &last_element(from)->left_table);
}

VL_ERROR_CODE add_table(VL_QUERYFROM &from, const VL_QUERYTABLE *table)
{
  VL_QUERYJOIN *last = last_element(from);
  if (last == nullptr)
    return append_table(from, table);
  if (last->join_type == 0) {
    if (from.join_mode == mode_joins)
      return join_conflict;
    from.join_mode = mode_list;
    return append_table(from, table);
  }
  if (last->right_table == nullptr)
    return VLS_querytable_duplicate(table, &last->right_table);
  if (last->constraint_type == 0)
    return join_constraint_missing;
  return append_table(from, table);
}

VL_ERROR_CODE add_join_type(VL_QUERYFROM &from, int32_t join_type)
{
  if (join_type != inner_join)
    return invalid_value;
  if (from.join_mode == mode_list)
    return join_conflict;
  VL_QUERYJOIN *last = last_element(from);
  if (last == nullptr || (from.num_elements == 1 && last->left_table == nullptr) ||
      (last->join_type != 0 && last->right_table == nullptr))
    return join_table_missing;
  if (last->left_table == nullptr) {
    if (const VL_ERROR_CODE status = grow(from); status != 0)
      return status;
    last = last_element(from);
  }
  last->join_type = join_type;
  from.join_mode = mode_joins;
  return 0;
}

VL_ERROR_CODE add_join_condition(VL_QUERYFROM &from, int32_t constraint, const char *condition)
{
  if (constraint != attribute_condition)
    return invalid_value;
  if (condition == nullptr)
    return invalid_pointer;
  if (condition[0] == '\0')
    return invalid_value;
  if (from.join_mode == mode_list)
    return join_conflict;
  VL_QUERYJOIN *last = last_element(from);
  if (last == nullptr || last->right_table == nullptr || last->constraint_type != 0)
    return join_table_missing;
  last->constraint_type = constraint;
  return replace_text(last->constraint_spec, condition);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_queryfrom_create_API(VL_QUERYFROM **from)
{
  return create(from, VL_QUERYFROM_TAG);
}

void VL_queryfrom_free_API(VL_QUERYFROM *from)
{
  if (VLS_queryfrom_ok(from) != 0)
    return;
  queryparts::release_from(*from);
  discard(from, VL_QUERYFROM_FREED_TAG);
}

VL_ERROR_CODE VL_queryfrom_add_table_API(VL_QUERYFROM *from, const VL_QUERYTABLE *table)
{
  if (const VL_ERROR_CODE status = started_with(from); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_querytable_ok(table); status != 0)
    return status;
  return add_table(*from, table);
}

VL_ERROR_CODE VL_queryfrom_add_join_type_API(VL_QUERYFROM *from, int32_t join_type)
{
  if (const VL_ERROR_CODE status = started_with(from); status != 0)
    return status;
  return add_join_type(*from, join_type);
}

VL_ERROR_CODE VL_queryfrom_add_attribute_join_constraint_API(VL_QUERYFROM *from, int32_t constraint,
                                                             const char *constraint_spec)
{
  if (const VL_ERROR_CODE status = started_with(from); status != 0)
    return status;
  return add_join_condition(*from, constraint, constraint_spec);
}

} // extern "C"
