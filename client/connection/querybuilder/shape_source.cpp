// Shape sources: where the shapes of a spatial constraint come from (a
// table column, a stored row, an envelope, or one kept shape), and their
// whole copies.
#include "connection/querybuilder/builder_common.h"
#include "connection/queryinfo/query_parts.h"

#include "gk_shape.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_query_builder_api.h"
#include "vlm_shape_api.h"

using namespace builder;

namespace
{

constexpr VL_ERROR_CODE invalid_shape = -134;
constexpr VL_ERROR_CODE multiple_shapes = -380;

constexpr int32_t source_column = 0;
constexpr int32_t source_row = 1;
constexpr int32_t source_envelope = 2;
constexpr int32_t source_shape = 3;

constexpr size_t table_longest = VL_SHAPESOURCE_TABLE_SIZE - 1;
constexpr size_t column_longest = VL_SHAPESOURCE_COLUMN_SIZE - 1;
// The empty envelope: every bound beyond every coordinate.
constexpr double empty_bound = 9.999e35;

VL_ERROR_CODE started_with(const VL_SHAPESOURCE *source)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_shapesource_ok(source);
}

VL_ERROR_CODE check_names(const char *table, const char *column)
{
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  return fits(table, table_longest) && fits(column, column_longest) ? 0 : invalid_value;
}

void set_names(VL_SHAPESOURCE &source, const char *table, const char *column)
{
  set_field(source.table, sizeof source.table, table);
  set_field(source.column, sizeof source.column, column);
}

// A new record holding a copy of the geometry of `shape` (annotation and
// CAD data stay behind); the compressed form is the caller's to copy or
// make. 0, -13 or a mapped geometry status, nothing kept on failure.
VL_ERROR_CODE copy_geometry(const VL_SHAPE &shape, VL_SHAPE **copy)
{
  auto *record = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  if (record == nullptr)
    return no_memory;
  GkShape *geometry = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(shape.geometry.coordRef, &geometry);
  if (rc == GK_SUCCESS) {
    // The new shape's record and what it owns move into ours.
    std::memcpy(&record->geometry, geometry, sizeof(GkShape));
    std::free(geometry);
    rc = GkShapeDuplicate(&shape.geometry, &record->geometry);
  }
  if (rc != GK_SUCCESS) {
    queryparts::free_kept_shape(record);
    return VLS_map_shape_error_to_client(rc);
  }
  *copy = record;
  return 0;
}

// The kept shape of a shape source: the geometry, its compressed form and
// its coordinate system's transmission text.
VL_ERROR_CODE prepare_kept(const VL_SHAPE &shape, VL_SHAPE **kept)
{
  VL_SHAPE *copy = nullptr;
  if (const VL_ERROR_CODE status = copy_geometry(shape, &copy); status != 0)
    return status;
  const int32_t flags = (GkShapeIs3D(&copy->geometry) ? VL_ENTITY_Z : 0) |
                        (GkShapeIsMeasured(&copy->geometry) ? VL_ENTITY_MEASURES : 0);
  VL_ERROR_CODE status = VLS_comp_feature_alloc(copy, copy->geometry.numPoints, flags, 0);
  if (status == 0)
    status = VLS_feature_compress(copy, flags);
  if (status == VLS_NO_MEMORY_INTERNAL)
    status = no_memory;
  if (status == 0)
    status = VLS_prepare_coordsys_for_transmission(copy->geometry.coordRef);
  if (status != 0) {
    queryparts::free_kept_shape(copy);
    return status;
  }
  *kept = copy;
  return 0;
}

// A kept shape copied with its compressed form as it is.
VL_ERROR_CODE copy_kept(const VL_SHAPE &shape, VL_SHAPE **kept)
{
  VL_SHAPE *copy = nullptr;
  if (const VL_ERROR_CODE status = copy_geometry(shape, &copy); status != 0)
    return status;
  if (shape.compressed != nullptr && shape.compressed_capacity > 0) {
    copy->compressed = static_cast<unsigned char *>(std::malloc(shape.compressed_capacity));
    if (copy->compressed == nullptr) {
      queryparts::free_kept_shape(copy);
      return no_memory;
    }
    std::memcpy(copy->compressed, shape.compressed, shape.compressed_capacity);
    copy->compressed_capacity = shape.compressed_capacity;
  }
  *kept = copy;
  return 0;
}

void initialize(VL_SHAPESOURCE &source)
{
  source.source_type = source_column;
  source.envelope = VL_ENVELOPE{empty_bound, empty_bound, -empty_bound, -empty_bound};
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shapesource_create_API(VL_SHAPESOURCE **shapesource)
{
  const VL_ERROR_CODE status = create(shapesource, VL_SHAPESOURCE_TAG);
  if (status == 0)
    initialize(**shapesource);
  return status;
}

void VL_shapesource_free_API(VL_SHAPESOURCE *shapesource)
{
  queryparts::free_shapesource(shapesource);
}

VL_ERROR_CODE VL_shapesource_set_column_API(VL_SHAPESOURCE *shapesource, const char *table,
                                            const char *column)
{
  if (const VL_ERROR_CODE status = started_with(shapesource); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_names(table, column); status != 0)
    return status;
  shapesource->source_type = source_column;
  set_names(*shapesource, table, column);
  return 0;
}

VL_ERROR_CODE VL_shapesource_set_id_API(VL_SHAPESOURCE *shapesource, const char *table,
                                        const char *column, int32_t shape_id)
{
  if (const VL_ERROR_CODE status = started_with(shapesource); status != 0)
    return status;
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  if (shape_id < 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_names(table, column); status != 0)
    return status;
  shapesource->source_type = source_row;
  set_names(*shapesource, table, column);
  shapesource->shape_id = shape_id;
  return 0;
}

VL_ERROR_CODE VL_shapesource_set_envelope_API(VL_SHAPESOURCE *shapesource,
                                              const VL_ENVELOPE *envelope)
{
  if (const VL_ERROR_CODE status = started_with(shapesource); status != 0)
    return status;
  if (envelope == nullptr)
    return invalid_pointer;
  shapesource->source_type = source_envelope;
  shapesource->envelope = *envelope;
  return 0;
}

VL_ERROR_CODE VL_shapesource_set_shape_API(VL_SHAPESOURCE *shapesource, const VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = started_with(shapesource); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_pointer;
  if (!VLS_shape_is_live(shape))
    return invalid_shape;
  if (shapesource->num_shapes > 0)
    return multiple_shapes;
  if (shapesource->shapes == nullptr) {
    shapesource->shapes = static_cast<VL_SHAPE **>(std::calloc(1, sizeof(VL_SHAPE *)));
    if (shapesource->shapes == nullptr)
      return no_memory;
  }
  if (const VL_ERROR_CODE status = prepare_kept(*shape, &shapesource->shapes[0]); status != 0)
    return status;
  shapesource->num_shapes = 1;
  shapesource->source_type = source_shape;
  return 0;
}

VL_ERROR_CODE VLS_shapesource_copy(const VL_SHAPESOURCE *source, VL_SHAPESOURCE **destination)
{
  if (destination == nullptr)
    return invalid_pointer;
  VL_SHAPESOURCE *copy = *destination;
  if (copy != nullptr)
    queryparts::release_kept_shapes(*copy);
  if (source == nullptr) {
    queryparts::free_shapesource(copy);
    *destination = nullptr;
    return 0;
  }
  if (copy == nullptr) {
    copy = static_cast<VL_SHAPESOURCE *>(std::calloc(1, sizeof(VL_SHAPESOURCE)));
    if (copy == nullptr)
      return no_memory;
    *destination = copy;
  }
  std::memcpy(copy, source, sizeof(VL_SHAPESOURCE));
  std::memcpy(copy->tag, VL_SHAPESOURCE_TAG, sizeof copy->tag);
  copy->shapes = nullptr;
  copy->num_shapes = 0;
  if (source->num_shapes <= 0 || source->shapes == nullptr)
    return 0;
  copy->shapes = static_cast<VL_SHAPE **>(
      std::calloc(static_cast<size_t>(source->num_shapes), sizeof(VL_SHAPE *)));
  if (copy->shapes == nullptr)
    return no_memory;
  for (int32_t i = 0; i < source->num_shapes; ++i) {
    if (const VL_ERROR_CODE status = copy_kept(*source->shapes[i], &copy->shapes[i]); status != 0)
      return status;
    copy->num_shapes = i + 1;
  }
  return 0;
}

} // extern "C"
