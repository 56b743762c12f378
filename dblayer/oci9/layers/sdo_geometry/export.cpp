// Shape buffers into geometry records: the dispatch by shape family, the
// nil shape and the dimension of the gtype.
#include <new>

#include "layers/sdo_geometry/sdo_export.h"

namespace sdo
{

uint32_t export_dimension(const ExportDimensions &dims)
{
  if ((dims.shape_z && dims.shape_m) || (dims.layer_z && dims.layer_m))
    return 4000;
  if (!dims.shape_z && !dims.shape_m && !dims.layer_z && !dims.layer_m)
    return 2000;
  return 3000;
}

void point_ordinates(int32_t dimension, const ExportDimensions &dims, double x, double y, double z,
                     double m, double values[4])
{
  values[0] = x;
  values[1] = y;
  if (dimension == 3) {
    values[2] = dims.shape_z ? z : (!dims.layer_z && dims.shape_m ? m : 0);
  } else if (dimension == 4) {
    values[2] = dims.shape_z ? z : 0;
    values[3] = dims.shape_m ? m : 0;
  }
}

void append_ordinates(std::vector<double> &ordinates, int32_t dimension, const double values[4])
{
  ordinates.insert(ordinates.end(), values, values + dimension);
}

} // namespace sdo

namespace
{

sdoGEOMETRY *export_shape(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                          int32_t layer_has_m, int32_t rectangle, int32_t *status)
{
  sdo::ShapeBufferReader reader(buffer, size);
  int32_t type = 0;
  if (!reader.i32(&type)) {
    *status = SDO_INVALID_SHAPE;
    return nullptr;
  }
  switch (sdo::shape_family(type)) {
  case sdo::ShapeFamily::kNil:
    return ExportToNil(layer_has_z, layer_has_m, status);
  case sdo::ShapeFamily::kPoint:
    return ExportToSDOPoint(buffer, size, layer_has_z, layer_has_m, status);
  case sdo::ShapeFamily::kMultipoint:
    return ExportToSDOMultipoint(buffer, size, layer_has_z, layer_has_m, status);
  case sdo::ShapeFamily::kLine:
    return ExportToSDOPoly(buffer, size, layer_has_z, layer_has_m, status);
  case sdo::ShapeFamily::kArea: {
    sdoGEOMETRY *area = ExportToSDOPoly(buffer, size, layer_has_z, layer_has_m, status);
    return area != nullptr && rectangle ? ExportToOptRec(area, status) : area;
  }
  case sdo::ShapeFamily::kOther:
    break;
  }
  *status = SDO_INVALID_GEOMETRY_TYPE;
  return nullptr;
}

} // namespace

extern "C" {

sdoGEOMETRY *ExportToSDOGeometry(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                                 int32_t layer_has_m, int32_t rectangle, int32_t *status)
{
  *status = 0;
  try {
    return export_shape(buffer, size, layer_has_z, layer_has_m, rectangle, status);
  } catch (const std::bad_alloc &) {
    *status = SDO_OUT_OF_MEMORY;
    return nullptr;
  }
}

sdoGEOMETRY *ExportToNil(int32_t layer_has_z, int32_t layer_has_m, int32_t *status)
{
  const sdo::ExportDimensions dims{false, false, false, layer_has_z != 0, layer_has_m != 0};
  sdoGEOMETRY *record = sdo::make_record(sdo::export_dimension(dims), {}, {}, {});
  if (record == nullptr)
    *status = SDO_OUT_OF_MEMORY;
  return record;
}

} // extern "C"
