// Copies of constraints into where entries.
#include "connection/querybuilder/where_entries.h"

#include "connection/querybuilder/builder_common.h"

#include "vlm_query_builder_api.h"

#include <algorithm>

using namespace builder;

namespace
{

template <typename T> VL_ERROR_CODE copy_array(T *&field, const T *source, int16_t count)
{
  auto *copy = static_cast<T *>(std::realloc(field, static_cast<size_t>(count) * sizeof(T)));
  if (copy == nullptr)
    return no_memory;
  std::memcpy(copy, source, static_cast<size_t>(count) * sizeof(T));
  field = copy;
  return 0;
}

} // namespace

VL_ERROR_CODE whereentries::copy_attribute(const VL_ATTRIBUTECONSTRAINT &source,
                                           VL_ATTRIBUTECONSTRAINT &entry)
{
  if (const VL_ERROR_CODE status = replace_text(entry.where_clause, source.where_clause);
      status != 0)
    return status;
  if (source.num_parameters <= 0 || source.param_descs == nullptr ||
      source.param_values == nullptr) {
    std::free(entry.param_descs);
    std::free(entry.param_values);
    entry.param_descs = nullptr;
    entry.param_values = nullptr;
    entry.num_parameters = 0;
    return 0;
  }
  // The count grows only once both arrays hold it.
  entry.num_parameters = std::min(entry.num_parameters, source.num_parameters);
  if (const VL_ERROR_CODE status =
          copy_array(entry.param_descs, source.param_descs, source.num_parameters);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          copy_array(entry.param_values, source.param_values, source.num_parameters);
      status != 0)
    return status;
  entry.num_parameters = source.num_parameters;
  return 0;
}

VL_ERROR_CODE whereentries::copy_spatial(const VL_SPATIALCONSTRAINT &source,
                                         VL_SPATIALCONSTRAINT &entry)
{
  entry.entity_type = source.entity_type;
  entry.predicate = source.predicate;
  if (const VL_ERROR_CODE status = replace_text(entry.optional_filter, source.optional_filter);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          VLS_shapesource_copy(source.primary_filter, &entry.primary_filter);
      status != 0)
    return status;
  return VLS_shapesource_copy(source.secondary_filter, &entry.secondary_filter);
}

VL_ERROR_CODE whereentries::copy_xml(const VL_XMLCONSTRAINT &source, VL_XMLCONSTRAINT &entry)
{
  std::memcpy(entry.table, source.table, sizeof entry.table);
  std::memcpy(entry.column, source.column, sizeof entry.column);
  return replace_text(entry.xpath_expr, source.xpath_expr);
}

VL_ERROR_CODE whereentries::copy_entry(const VL_QUERYWHERE_ENTRY &source,
                                       VL_QUERYWHERE_ENTRY &entry)
{
  entry.constraint_type = source.constraint_type;
  switch (source.constraint_type) {
  case VL_CONSTRAINT_ATTRIBUTE:
    return copy_attribute(source.constraint.attribute, entry.constraint.attribute);
  case VL_CONSTRAINT_SPATIAL:
    return copy_spatial(source.constraint.spatial, entry.constraint.spatial);
  case VL_CONSTRAINT_XML:
    return copy_xml(source.constraint.xml, entry.constraint.xml);
  default:
    entry.constraint = source.constraint;
    return 0;
  }
}
