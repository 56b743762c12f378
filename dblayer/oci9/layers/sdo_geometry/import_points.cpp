// Point and multipoint geometries into shape buffers; their type codes
// follow the layer's z values and measures.
#include <algorithm>

#include "layers/sdo_geometry/sdo_import.h"
#include "layers/sdo_geometry/shape_buffer.h"

namespace
{

// The z and measure blocks of a multipoint: range, then the values.
void write_block(sdo::ShapeBufferWriter &out, const std::vector<double> &values)
{
  const auto range = std::minmax_element(values.begin(), values.end());
  out.f64(values.empty() ? 0 : *range.first);
  out.f64(values.empty() ? 0 : *range.second);
  out.f64s(values);
}

int32_t general_type(int32_t code, bool z, bool m)
{
  return static_cast<int32_t>(static_cast<uint32_t>(code) | sdo::kIdsBit | (z ? sdo::kHasZBit : 0) |
                              (m ? sdo::kHasMBit : 0));
}

} // namespace

extern "C" {

void ImportFromSDOPoint(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size, int32_t *type,
                        uint8_t **buffer)
{
  const sdo::OrdinateLayout layout =
      sdo::ordinate_layout(record->gtype, record->has_z != 0, record->has_m != 0);
  if (!sdo::counts_fit(record))
    return;
  // The layer's measures, and its z values; a 3D point (3001) in a layer
  // without measures keeps its z value too.
  const bool m = record->has_m != 0;
  const bool z = record->has_z != 0 || (record->gtype == 3001 && !m);
  const bool element_form = record->ordinate_count > 0;
  const double *ordinates = record->ordinates;
  auto value = [&](int32_t index, double point_value) {
    return !element_form ? point_value : (index >= 0 ? ordinates[index] : 0);
  };

  const bool ids = record->has_ids != 0;
  const int32_t code = ids ? general_type(sdo::kGeneralPoint, z, m)
                           : sdo::plain_type_code(sdo::ShapeFamily::kPoint, z, m);
  sdo::ShapeBufferWriter out;
  out.i32(code);
  out.f64(element_form ? ordinates[0] : record->point_x);
  out.f64(element_form ? ordinates[1] : record->point_y);
  if (z)
    out.f64(value(layout.z, record->point_z));
  if (m)
    out.f64(value(layout.m, record->point_m));
  if (ids)
    out.i32(record->point_id);
  if (sdo::deliver(out.data(), static_cast<int64_t>(out.data().size()), capacity, buffer, size))
    *type = code;
}

void ImportFromSDOMultipoint(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size,
                             int32_t *type, uint8_t **buffer)
{
  const bool z = record->has_z != 0, m = record->has_m != 0, ids = record->has_ids != 0;
  const sdo::OrdinateLayout layout = sdo::ordinate_layout(record->gtype, z, m);
  if (!sdo::counts_fit(record))
    return;
  const int32_t count = record->ordinate_count / layout.dimension;
  if (ids && record->id_count < count)
    return;

  const int32_t code = ids ? general_type(sdo::kGeneralMultipoint, z, m)
                           : sdo::plain_type_code(sdo::ShapeFamily::kMultipoint, z, m);
  std::vector<double> xy, z_values, m_values;
  double box[4] = {0, 0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const double *point = record->ordinates + static_cast<size_t>(i) * layout.dimension;
    xy.push_back(point[0]);
    xy.push_back(point[1]);
    if (z)
      z_values.push_back(layout.z >= 0 ? point[layout.z] : 0);
    if (m)
      m_values.push_back(layout.m >= 0 ? point[layout.m] : 0);
    if (i == 0) {
      box[0] = box[2] = point[0];
      box[1] = box[3] = point[1];
    }
    box[0] = std::min(box[0], point[0]);
    box[1] = std::min(box[1], point[1]);
    box[2] = std::max(box[2], point[0]);
    box[3] = std::max(box[3], point[1]);
  }
  sdo::ShapeBufferWriter out;
  out.i32(code);
  for (const double edge : box)
    out.f64(edge);
  out.i32(count);
  out.f64s(xy);
  if (z)
    write_block(out, z_values);
  if (m)
    write_block(out, m_values);
  if (ids)
    out.i32s(std::vector<int32_t>(record->ids, record->ids + count));
  if (sdo::deliver(out.data(), static_cast<int64_t>(out.data().size()), capacity, buffer, size))
    *type = code;
}

} // extern "C"
