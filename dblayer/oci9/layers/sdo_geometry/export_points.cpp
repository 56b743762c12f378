// Points and multipoints into geometry records.
#include "layers/sdo_geometry/sdo_export.h"

namespace
{

sdo::ExportDimensions dimensions_of(int32_t type, int32_t layer_has_z, int32_t layer_has_m)
{
  const sdo::ShapeTypeFlags flags = sdo::shape_type_flags(type);
  return {flags.z, flags.m, flags.ids, layer_has_z != 0, layer_has_m != 0};
}

void set_shape_flags(sdoGEOMETRY *record, const sdo::ExportDimensions &dims)
{
  record->has_z = dims.shape_z;
  record->has_m = dims.shape_m;
  record->has_ids = dims.shape_ids;
}

sdoGEOMETRY *fail(int32_t *status, int32_t code)
{
  *status = code;
  return nullptr;
}

} // namespace

extern "C" {

sdoGEOMETRY *ExportToSDOPoint(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                              int32_t layer_has_m, int32_t *status)
{
  sdo::ShapeBufferReader reader(buffer, size);
  int32_t type = 0;
  reader.i32(&type);
  const sdo::ExportDimensions dims = dimensions_of(type, layer_has_z, layer_has_m);
  std::vector<double> values;
  std::vector<int32_t> id;
  if (!reader.f64s(values, 2 + dims.shape_z + dims.shape_m) ||
      (dims.shape_ids && !reader.i32s(id, 1)))
    return fail(status, SDO_INVALID_SHAPE);
  const double z = dims.shape_z ? values[2] : 0;
  const double m = dims.shape_m ? values[dims.shape_z ? 3 : 2] : 0;

  const uint32_t gtype = sdo::export_dimension(dims) + SDO_GTYPE_POINT;
  const auto dimension = static_cast<int32_t>(gtype / 1000);
  double point[4];
  sdo::point_ordinates(dimension, dims, values[0], values[1], z, m, point);
  std::vector<double> ordinates;
  sdo::append_ordinates(ordinates, dimension, point);
  sdoGEOMETRY *record =
      sdo::make_record(gtype, {{1, SDO_ETYPE_POINT, 1}}, ordinates, std::vector<int32_t>{});
  if (record == nullptr)
    return fail(status, SDO_OUT_OF_MEMORY);
  set_shape_flags(record, dims);
  record->point_x = values[0];
  record->point_y = values[1];
  record->point_z = z;
  record->point_m = m;
  record->point_id = dims.shape_ids ? id[0] : 0;
  return record;
}

sdoGEOMETRY *ExportToSDOMultipoint(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                                   int32_t layer_has_m, int32_t *status)
{
  sdo::ShapeBufferReader reader(buffer, size);
  int32_t type = 0, count = 0;
  reader.i32(&type);
  const sdo::ExportDimensions dims = dimensions_of(type, layer_has_z, layer_has_m);
  std::vector<double> xy, z, m;
  std::vector<int32_t> ids;
  if (!reader.skip(sdo::kBoxSize) || !reader.i32(&count) || count < 0 || count > INT32_MAX / 4 ||
      !reader.f64s(xy, 2 * count) ||
      (dims.shape_z && (!reader.skip(sdo::kRangeSize) || !reader.f64s(z, count))) ||
      (dims.shape_m && (!reader.skip(sdo::kRangeSize) || !reader.f64s(m, count))) ||
      (dims.shape_ids && !reader.i32s(ids, count)))
    return fail(status, SDO_INVALID_SHAPE);

  // The dimension follows the shape alone.
  const sdo::ExportDimensions shape_only{dims.shape_z, dims.shape_m, dims.shape_ids, false, false};
  const uint32_t gtype = sdo::export_dimension(shape_only) + SDO_GTYPE_MULTIPOINT;
  const auto dimension = static_cast<int32_t>(gtype / 1000);
  std::vector<double> ordinates;
  ordinates.reserve(static_cast<size_t>(count) * static_cast<size_t>(dimension));
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    double point[4];
    sdo::point_ordinates(dimension, shape_only, xy[2 * i], xy[2 * i + 1], z.empty() ? 0 : z[i],
                         m.empty() ? 0 : m[i], point);
    sdo::append_ordinates(ordinates, dimension, point);
  }
  sdoGEOMETRY *record = sdo::make_record(gtype, {{1, SDO_ETYPE_POINT, count}}, ordinates, ids);
  if (record == nullptr)
    return fail(status, SDO_OUT_OF_MEMORY);
  set_shape_flags(record, dims);
  return record;
}

} // extern "C"
