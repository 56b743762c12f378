// The client's shape handle: creating, freeing and copying it with its
// annotation and CAD data, freeing arrays of handles, making it nil.
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace vls::shapes;

constexpr char kShapeTag[4] = {'H', 'i', 'L', '\0'};
constexpr char kCoordrefTag[4] = {'C', 'r', 'S', '\0'};

// Frees what a record holds apart from its annotation and CAD data; the
// tag is cleared.
void free_geometry(VL_SHAPE *shape)
{
  std::free(shape->compressed);
  shape->compressed = nullptr;
  GkShape &g = shape->geometry;
  std::free(g.points);
  std::free(g.zValues);
  std::free(g.mValues);
  g.points = nullptr;
  g.zValues = nullptr;
  g.mValues = nullptr;
  std::memset(g.tag, 0, sizeof g.tag);
  GkCoordRefFree(g.coordRef);
  g.coordRef = nullptr;
}

void free_attachments(VL_SHAPE *shape)
{
  VL_anno_free_API(shape->anno);
  shape->anno = nullptr;
  drop_cad(shape);
}

} // namespace

extern "C" int32_t VLS_shape_is_live(const VL_SHAPE *shape)
{
  return shape != nullptr && std::memcmp(shape->geometry.tag, kShapeTag, sizeof kShapeTag) == 0;
}

extern "C" int32_t VLS_coordref_is_live(const VL_COORDREF *coordref)
{
  return coordref != nullptr && std::memcmp(coordref->tag, kCoordrefTag, sizeof kCoordrefTag) == 0;
}

extern "C" VL_ERROR_CODE VL_shape_create_API(const VL_COORDREF *coord_ref, VL_SHAPE **shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_pointer;
  *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  if (*shape == nullptr)
    return no_memory;
  GkShape *geometry = nullptr;
  if (const GK_ERROR_CODE status = GkShapeCreate(coord_ref, &geometry); status != GK_SUCCESS) {
    std::free(*shape);
    *shape = nullptr;
    return mapped(status);
  }
  // The record and what it owns move into the handle.
  std::memcpy(&(*shape)->geometry, geometry, sizeof(GkShape));
  std::free(geometry);
  return 0;
}

extern "C" void VL_shape_free_API(VL_SHAPE *shape)
{
  if (VLS_any_connections() != 0 || !VLS_shape_is_live(shape) || is_read_only(shape))
    return;
  free_geometry(shape);
  free_attachments(shape);
  std::free(shape);
}

extern "C" void VL_shape_free_array_API(int32_t num_shapes, VL_SHAPE **shapelist)
{
  if (VLS_any_connections() != 0 || shapelist == nullptr || num_shapes < 1)
    return;
  // The records live in one block that the first pointer addresses.
  for (int32_t i = 0; i < num_shapes; ++i) {
    if (shapelist[i] == nullptr)
      continue;
    free_geometry(shapelist[i]);
    free_attachments(shapelist[i]);
  }
  std::free(shapelist[0]);
  std::free(shapelist);
}

extern "C" VL_ERROR_CODE VL_shape_duplicate_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  if (src_shape == tgt_shape) // a copy onto itself changes nothing
    return 0;
  if (const GK_ERROR_CODE status = GkShapeDuplicate(&src_shape->geometry, &tgt_shape->geometry);
      status != GK_SUCCESS)
    return mapped(status);
  if (const VL_ERROR_CODE status = anno_copy_or_free(src_shape->anno, tgt_shape->anno); status != 0)
    return status;
  const VL_CAD *cad = src_shape->cad;
  if (cad == nullptr || cad->cad_length <= 0) {
    drop_cad(tgt_shape);
    return 0;
  }
  if (tgt_shape->cad == nullptr)
    if (const VL_ERROR_CODE status = VL_cad_create_API(&tgt_shape->cad); status != 0)
      return status;
  if (const VL_ERROR_CODE status = VLS_cad_allocate_buffer(tgt_shape->cad, cad->cad_length);
      status != 0)
    return status;
  std::memcpy(tgt_shape->cad->cad_buffer, cad->cad_buffer, static_cast<size_t>(cad->cad_length));
  tgt_shape->cad->cad_length = cad->cad_length;
  return 0;
}

extern "C" VL_ERROR_CODE VL_shape_make_nil_API(VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_shape;
  // Through the traced entry point, so a trace shows the question.
  if (VL_shape_has_cad(shape))
    return cad_locked;
  return mapped(GkShapeMakeNil(&shape->geometry));
}
