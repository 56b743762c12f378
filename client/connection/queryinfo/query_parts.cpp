// Releasing what the select, from and where parts own.
#include "connection/queryinfo/query_parts.h"

#include "gk_coordref.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape.h"

#include <cstdlib>
#include <cstring>

void queryparts::release_select(VL_QUERYSELECT &select)
{
  for (int32_t i = 0; select.columns != nullptr && i < select.num_columns; ++i)
    std::free(select.columns[i].name);
  std::free(select.columns);
  select.columns = nullptr;
  select.num_columns = 0;
}

void queryparts::release_from(VL_QUERYFROM &from)
{
  for (int32_t i = 0; from.elements != nullptr && i < from.num_elements; ++i) {
    VL_QUERYJOIN &element = from.elements[i];
    std::free(element.left_table);
    std::free(element.right_table);
    std::free(element.constraint_spec);
  }
  std::free(from.elements);
  from.elements = nullptr;
  from.num_elements = 0;
  from.join_mode = 0;
}

void queryparts::free_kept_shape(VL_SHAPE *shape)
{
  if (shape == nullptr)
    return;
  GkCoordRefFree(shape->geometry.coordRef);
  VLS_comp_feature_free(shape);
  std::free(shape);
}

void queryparts::release_kept_shapes(VL_SHAPESOURCE &source)
{
  for (int32_t i = 0; source.shapes != nullptr && i < source.num_shapes; ++i)
    free_kept_shape(source.shapes[i]);
  std::free(source.shapes);
  source.shapes = nullptr;
  source.num_shapes = 0;
}

void queryparts::free_shapesource(VL_SHAPESOURCE *source)
{
  if (source == nullptr || std::memcmp(source->tag, VL_SHAPESOURCE_TAG, sizeof source->tag) != 0)
    return;
  release_kept_shapes(*source);
  std::memcpy(source->tag, VL_SHAPESOURCE_FREED_TAG, sizeof source->tag);
  std::free(source);
}

void queryparts::release_where(VL_QUERYWHERE &where)
{
  for (int32_t i = 0; where.constraints != nullptr && i < where.num_constraints; ++i) {
    VL_QUERYWHERE_ENTRY &entry = where.constraints[i];
    switch (entry.constraint_type) {
    case VL_CONSTRAINT_ATTRIBUTE:
      std::free(entry.constraint.attribute.where_clause);
      std::free(entry.constraint.attribute.param_descs);
      std::free(entry.constraint.attribute.param_values);
      break;
    case VL_CONSTRAINT_SPATIAL:
      std::free(entry.constraint.spatial.optional_filter);
      free_shapesource(entry.constraint.spatial.primary_filter);
      free_shapesource(entry.constraint.spatial.secondary_filter);
      break;
    case VL_CONSTRAINT_XML:
      std::free(entry.constraint.xml.xpath_expr);
      break;
    default: // a raster entry refers to its caller's constraint
      break;
    }
  }
  std::free(where.constraints);
  where.constraints = nullptr;
  where.num_constraints = 0;
}
