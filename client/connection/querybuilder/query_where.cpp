// Where objects: one attribute constraint, one spatial constraint and XML
// constraints one per column, each kept as a copy in an entry.
#include "connection/querybuilder/builder_common.h"
#include "connection/querybuilder/where_entries.h"
#include "connection/queryinfo/query_parts.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr VL_ERROR_CODE not_implemented = -83;

VL_ERROR_CODE started_with(const VL_QUERYWHERE *where)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_querywhere_ok(where);
}

// The first entry of `type` that `same` accepts, else a new zero-filled
// one; NULL when out of memory.
template <typename Same>
VL_QUERYWHERE_ENTRY *entry_for(VL_QUERYWHERE &where, int32_t type, const Same &same)
{
  for (int32_t i = 0; i < where.num_constraints; ++i)
    if (where.constraints[i].constraint_type == type && same(where.constraints[i]))
      return &where.constraints[i];
  const auto count = static_cast<size_t>(where.num_constraints);
  auto *entries = static_cast<VL_QUERYWHERE_ENTRY *>(
      std::realloc(where.constraints, (count + 1) * sizeof(VL_QUERYWHERE_ENTRY)));
  if (entries == nullptr)
    return nullptr;
  std::memset(&entries[count], 0, sizeof(VL_QUERYWHERE_ENTRY));
  entries[count].constraint_type = type;
  where.constraints = entries;
  ++where.num_constraints;
  return &entries[count];
}

VL_QUERYWHERE_ENTRY *entry_for(VL_QUERYWHERE &where, int32_t type)
{
  return entry_for(where, type, [](const VL_QUERYWHERE_ENTRY &) { return true; });
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_querywhere_create_API(VL_QUERYWHERE **where)
{
  return create(where, VL_QUERYWHERE_TAG);
}

void VL_querywhere_free_API(VL_QUERYWHERE *where)
{
  if (VLS_querywhere_ok(where) != 0)
    return;
  queryparts::release_where(*where);
  discard(where, VL_QUERYWHERE_FREED_TAG);
}

VL_ERROR_CODE
VL_querywhere_set_attribute_constraint_API(VL_QUERYWHERE *where,
                                           const VL_ATTRIBUTECONSTRAINT *attribute_constraint)
{
  if (const VL_ERROR_CODE status = started_with(where); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_attributeconstraint_ok(attribute_constraint); status != 0)
    return status;
  VL_QUERYWHERE_ENTRY *entry = entry_for(*where, VL_CONSTRAINT_ATTRIBUTE);
  if (entry == nullptr)
    return no_memory;
  return whereentries::copy_attribute(*attribute_constraint, entry->constraint.attribute);
}

VL_ERROR_CODE
VL_querywhere_set_spatial_constraint_API(VL_QUERYWHERE *where,
                                         const VL_SPATIALCONSTRAINT *spatial_constraint)
{
  if (const VL_ERROR_CODE status = started_with(where); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_spatialconstraint_ok(spatial_constraint); status != 0)
    return status;
  VL_QUERYWHERE_ENTRY *entry = entry_for(*where, VL_CONSTRAINT_SPATIAL);
  if (entry == nullptr)
    return no_memory;
  return whereentries::copy_spatial(*spatial_constraint, entry->constraint.spatial);
}

VL_ERROR_CODE VL_querywhere_set_xml_constraint_API(VL_QUERYWHERE *where,
                                                   const VL_XMLCONSTRAINT *xml_constraint)
{
  if (const VL_ERROR_CODE status = started_with(where); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_xmlconstraint_ok(xml_constraint); status != 0)
    return status;
  if (xml_constraint->xpath_expr == nullptr)
    return invalid_value;
  const VL_XMLCONSTRAINT &given = *xml_constraint;
  VL_QUERYWHERE_ENTRY *entry =
      entry_for(*where, VL_CONSTRAINT_XML, [&given](const VL_QUERYWHERE_ENTRY &e) {
        return std::strcmp(e.constraint.xml.table, given.table) == 0 &&
               std::strcmp(e.constraint.xml.column, given.column) == 0;
      });
  if (entry == nullptr)
    return no_memory;
  return whereentries::copy_xml(given, entry->constraint.xml);
}

VL_ERROR_CODE VL_querywhere_set_raster_constraint_API(VL_QUERYWHERE *, struct VL_RASCONSTRAINT *)
{
  return not_implemented;
}

} // extern "C"
