// The public shape, coordinate reference, annotation and CAD operations,
// each passing the call to its implementation.
#include "vlm_shape_api.h"

extern "C" {

VL_ERROR_CODE VL_shape_create(const VL_COORDREF *coord_ref, VL_SHAPE **shape)
{
  return VL_shape_create_API(coord_ref, shape);
}

void VL_shape_free(VL_SHAPE *shape)
{
  VL_shape_free_API(shape);
}

VL_ERROR_CODE VL_shape_duplicate(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return VL_shape_duplicate_API(src_shape, tgt_shape);
}

VL_ERROR_CODE VL_shape_set_anno(VL_SHAPE *shape, const VL_ANNO *anno)
{
  return VL_shape_set_anno_API(shape, anno);
}

VL_ERROR_CODE VL_shape_change_coordref(const VL_SHAPE *src_shape, const VL_COORDREF *coord_ref,
                                       KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape)
{
  return VL_shape_change_coordref_API(src_shape, coord_ref, geog_tran, tgt_shape);
}

VL_ERROR_CODE VL_coordref_create(VL_COORDREF **coordref)
{
  return VL_coordref_create_API(coordref);
}

VL_ERROR_CODE VL_coordref_duplicate(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref)
{
  return VL_coordref_duplicate_API(src_ref, tgt_ref);
}

VL_ERROR_CODE VL_anno_create(VL_ANNO **anno)
{
  return VL_anno_create_API(anno);
}

VL_ERROR_CODE VL_cad_create(VL_CAD **cad)
{
  return VL_cad_create_API(cad);
}

void VL_cad_free(VL_CAD *cad)
{
  VL_cad_free_API(cad);
}

} // extern "C"
