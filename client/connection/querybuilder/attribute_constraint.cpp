// Attribute constraints: a where text and the caller's values bound to
// its parameter markers.
#include "connection/querybuilder/builder_common.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr VL_ERROR_CODE invalid_type = -53;

VL_ERROR_CODE started_with(const VL_ATTRIBUTECONSTRAINT *constraint)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_attributeconstraint_ok(constraint);
}

// Small and large integers, floats, doubles, strings, dates, UUIDs and
// national strings.
bool bindable(int32_t vlm_type)
{
  switch (vlm_type) {
  case 1:
  case 2:
  case 3:
  case 4:
  case 5:
  case 7:
  case 11:
  case 12:
  case 14:
    return true;
  default:
    return false;
  }
}

// Both arrays hold at least `count` entries, new ones zeroed; -13.
template <typename T> VL_ERROR_CODE grow(T *&array, int16_t old_count, int16_t count)
{
  auto *grown = static_cast<T *>(std::realloc(array, static_cast<size_t>(count) * sizeof(T)));
  if (grown == nullptr)
    return no_memory;
  std::memset(grown + old_count, 0, static_cast<size_t>(count - old_count) * sizeof(T));
  array = grown;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_attributeconstraint_create_API(VL_ATTRIBUTECONSTRAINT **attr_constraint)
{
  return create(attr_constraint, VL_ATTRIBUTECONSTRAINT_TAG);
}

void VL_attributeconstraint_free_API(VL_ATTRIBUTECONSTRAINT *attr_constraint)
{
  if (VLS_attributeconstraint_ok(attr_constraint) != 0)
    return;
  std::free(attr_constraint->param_descs);
  std::free(attr_constraint->param_values);
  std::free(attr_constraint->where_clause);
  discard(attr_constraint, VL_ATTRIBUTECONSTRAINT_FREED_TAG);
}

VL_ERROR_CODE VL_attributeconstraint_set_where_clause_API(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                          const char *where_clause)
{
  if (const VL_ERROR_CODE status = started_with(attr_constraint); status != 0)
    return status;
  if (where_clause == nullptr)
    return invalid_pointer;
  if (where_clause[0] == '\0')
    return invalid_value;
  return replace_text(attr_constraint->where_clause, where_clause);
}

VL_ERROR_CODE VL_attributeconstraint_set_dynamic_bind_API(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                          int16_t position, int32_t vlm_type,
                                                          int32_t length, void *data,
                                                          int16_t *indicator)
{
  if (const VL_ERROR_CODE status = started_with(attr_constraint); status != 0)
    return status;
  if (position < 1)
    return invalid_value;
  if (indicator == nullptr)
    return invalid_pointer;
  if (!bindable(vlm_type))
    return invalid_type;
  VL_ATTRIBUTECONSTRAINT &c = *attr_constraint;
  if (position > c.num_parameters) {
    if (const VL_ERROR_CODE status = grow(c.param_descs, c.num_parameters, position); status != 0)
      return status;
    if (const VL_ERROR_CODE status = grow(c.param_values, c.num_parameters, position); status != 0)
      return status;
    c.num_parameters = position;
  }
  c.param_descs[position - 1] = VL_INPUT_DESC{vlm_type, length};
  c.param_values[position - 1] = VL_INPUT_VALUE{data, indicator};
  return 0;
}

} // extern "C"
