// Spatial constraints: an entity-type mask, a primary shape source, and a
// search method relating it to a secondary shape source.
#include "connection/querybuilder/builder_common.h"
#include "connection/queryinfo/query_parts.h"

#include "vlm_filter.h"
#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr VL_ERROR_CODE invalid_method = -30;
constexpr VL_ERROR_CODE invalid_entity_mask = -31;

// Point, line, simple line, area and nil shapes, and multipart ones.
constexpr int32_t entity_kinds = 0x1f;
constexpr int32_t entity_bits = 0x4001f;
constexpr int32_t unused_method = 14;

VL_ERROR_CODE started_with(const VL_SPATIALCONSTRAINT *constraint)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_spatialconstraint_ok(constraint);
}

// Not inside out; bounds that cannot be compared count as ordered.
bool ordered(const VL_ENVELOPE &envelope)
{
  return !(envelope.minx > envelope.maxx) && !(envelope.miny > envelope.maxy);
}

// The primary filter takes the source's column, row, envelope and shape
// through the setters, each setting the source type in turn.
VL_ERROR_CODE take_primary(VL_SHAPESOURCE *filter, const VL_SHAPESOURCE &source)
{
  if (const VL_ERROR_CODE status =
          VL_shapesource_set_column_API(filter, source.table, source.column);
      status != 0)
    return status;
  if (source.shape_id != 0)
    if (const VL_ERROR_CODE status =
            VL_shapesource_set_id_API(filter, source.table, source.column, source.shape_id);
        status != 0)
      return status;
  if (ordered(source.envelope))
    if (const VL_ERROR_CODE status = VL_shapesource_set_envelope_API(filter, &source.envelope);
        status != 0)
      return status;
  if (source.num_shapes > 0 && source.shapes != nullptr)
    return VL_shapesource_set_shape_API(filter, source.shapes[0]);
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_spatialconstraint_create_API(VL_SPATIALCONSTRAINT **constraint)
{
  if (const VL_ERROR_CODE status = create(constraint, VL_SPATIALCONSTRAINT_TAG); status != 0)
    return status;
  VL_SPATIALCONSTRAINT *made = *constraint;
  VL_ERROR_CODE status = VL_shapesource_create_API(&made->primary_filter);
  if (status == 0)
    status = VL_shapesource_create_API(&made->secondary_filter);
  if (status != 0) {
    VL_spatialconstraint_free_API(made);
    *constraint = nullptr;
  }
  return status;
}

void VL_spatialconstraint_free_API(VL_SPATIALCONSTRAINT *constraint)
{
  if (VLS_spatialconstraint_ok(constraint) != 0)
    return;
  queryparts::free_shapesource(constraint->primary_filter);
  queryparts::free_shapesource(constraint->secondary_filter);
  std::free(constraint->optional_filter);
  discard(constraint, VL_SPATIALCONSTRAINT_FREED_TAG);
}

VL_ERROR_CODE VL_spatialconstraint_set_entity_type_API(VL_SPATIALCONSTRAINT *constraint,
                                                       int32_t entity_type)
{
  if (const VL_ERROR_CODE status = started_with(constraint); status != 0)
    return status;
  if ((entity_type & ~entity_bits) != 0 || (entity_type & entity_kinds) == 0)
    return invalid_entity_mask;
  constraint->entity_type = entity_type;
  return 0;
}

VL_ERROR_CODE VL_spatialconstraint_set_shapesource_API(VL_SPATIALCONSTRAINT *constraint,
                                                       const VL_SHAPESOURCE *primary_shapesrc)
{
  if (const VL_ERROR_CODE status = started_with(constraint); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_shapesource_ok(primary_shapesrc); status != 0)
    return status;
  return take_primary(constraint->primary_filter, *primary_shapesrc);
}

VL_ERROR_CODE VL_spatialconstraint_set_predicate_API(VL_SPATIALCONSTRAINT *constraint,
                                                     int32_t predicate, const char *predicate_spec,
                                                     const VL_SHAPESOURCE *secondary_shapesrc)
{
  if (const VL_ERROR_CODE status = started_with(constraint); status != 0)
    return status;
  if (predicate < 0 || predicate > SM_CBM || predicate == unused_method)
    return invalid_method;
  if (predicate == SM_CBM && predicate_spec == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_shapesource_ok(secondary_shapesrc); status != 0)
    return status;
  constraint->predicate = predicate;
  if (predicate_spec != nullptr && predicate_spec[0] != '\0')
    if (const VL_ERROR_CODE status = replace_text(constraint->optional_filter, predicate_spec);
        status != 0)
      return status;
  return VLS_shapesource_copy(secondary_shapesrc, &constraint->secondary_filter);
}

} // extern "C"
