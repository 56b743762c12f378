// Relations of two shapes: the tests, the relation bits and record, and
// relation expressions evaluated against a recorded relation.
#include "gk_compare.h"
#include "gk_relate.h"
#include "ops/relation.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_relate_api.h"

#include <cstdlib>

namespace
{

using namespace vls::shapes;

// A test of two shapes: 0 without a connection or either shape.
template <typename Test> int32_t relation_test(VL_SHAPE *primary, VL_SHAPE *secondary, Test test)
{
  if (VLS_any_connections() != 0 || primary == nullptr || secondary == nullptr)
    return 0;
  return test(&primary->geometry, &secondary->geometry);
}

} // namespace

extern "C" {

int32_t VL_shape_is_touching_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsTouching);
}

int32_t VL_shape_is_within_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsWithin);
}

int32_t VL_shape_is_containing_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsContaining);
}

int32_t VL_shape_is_crossing_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsCrossing);
}

int32_t VL_shape_is_overlapping_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsOverlapping);
}

int32_t VL_shape_is_disjoint_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  return relation_test(primary_shape, secondary_shape, GkShapeIsDisjoint);
}

int32_t VL_shape_is_equal_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape)
{
  if (VLS_any_connections() != 0)
    return 0;
  if (primary_shape == nullptr || secondary_shape == nullptr)
    return primary_shape == secondary_shape ? 1 : 0;
  return GkShapeIsEqual(&primary_shape->geometry, &secondary_shape->geometry);
}

VL_ERROR_CODE VL_shape_find_relation_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                         int32_t *mask)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (primary_shape == nullptr || secondary_shape == nullptr)
    return invalid_shape;
  int32_t matrix[GK_RELATION_CELLS] = {};
  return mapped(GkShapeFindRelation(&primary_shape->geometry, &secondary_shape->geometry, matrix,
                                    reinterpret_cast<uint32_t *>(mask)));
}

VL_ERROR_CODE VL_shape_find_CBM_relation_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                             VL_CBM_INFO *info)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (primary_shape == nullptr || secondary_shape == nullptr)
    return invalid_shape;
  if (info == nullptr)
    return invalid_pointer;
  const GK_ERROR_CODE status =
      GkShapeFindRelation(&primary_shape->geometry, &secondary_shape->geometry,
                          &info->sectdims[0][0], reinterpret_cast<uint32_t *>(&info->mask));
  // The kinds are 16-bit codes, widened with their sign.
  info->primary_entity_type = static_cast<int16_t>(primary_shape->geometry.kind);
  info->secondary_entity_type = static_cast<int16_t>(secondary_shape->geometry.kind);
  return mapped(status);
}

VL_ERROR_CODE VL_shape_evaluate_CBM_API(const VL_CBM_INFO *info, const char *scltext,
                                        int32_t *testresult)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (info == nullptr || testresult == nullptr)
    return invalid_pointer;
  GK_RELATION_CODE *code = nullptr;
  // A text that does not compile whole is refused before anything is written.
  if (const GK_ERROR_CODE status = GkCompareCompile(scltext, &code); status != GK_SUCCESS) {
    std::free(code);
    return mapped(status == GK_FAILURE ? GK_COMPILE_SYNTAX_ERROR : status);
  }
  const int32_t answer = GkEvaluateRelation(
      static_cast<GK_SHAPE_KIND>(info->primary_entity_type),
      static_cast<GK_SHAPE_KIND>(info->secondary_entity_type),
      static_cast<GK_RELATION_WORD>(info->mask), &info->sectdims[0][0], code);
  std::free(code);
  if (answer == 0 || answer == 1) {
    *testresult = answer;
    return 0;
  }
  *testresult = 0;
  return mapped(answer);
}

} // extern "C"
