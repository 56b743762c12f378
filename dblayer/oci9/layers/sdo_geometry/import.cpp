// Geometry records into shape buffers: the dispatch by gtype, the unknown
// geometry, and what every importer shares.
#include <cstdlib>
#include <cstring>
#include <new>

#include "layers/sdo_geometry/sdo_import.h"
#include "layers/sdo_geometry/shape_buffer.h"

namespace
{

// What a gtype asks of the importer.
enum class Importer { kUnknown, kPoint, kMultipoint, kLine, kPolygon, kCollection, kNone };

// The gtypes DLTT with D 2 to 4, L 0 or (from D 3 on) the measure's
// position 3 or 4, TT 0 to 7; TT 0 and 4 only as the unmeasured 2000,
// 3000, 4000 and the collections 2004, 3004, 3304.
Importer importer_of(uint32_t gtype)
{
  const uint32_t dimension = gtype / 1000, measure = gtype / 100 % 10, kind = gtype % 100;
  if (dimension < 2 || dimension > 4 || kind > 7 ||
      !(measure == 0 || (measure == 3 && dimension >= 3) || (measure == 4 && dimension == 4)))
    return Importer::kNone;
  switch (kind) {
  case SDO_GTYPE_UNKNOWN:
    return measure == 0 ? Importer::kUnknown : Importer::kNone;
  case SDO_GTYPE_POINT:
    return Importer::kPoint;
  case SDO_GTYPE_MULTIPOINT:
    return Importer::kMultipoint;
  case SDO_GTYPE_LINE:
  case SDO_GTYPE_MULTILINE:
    return Importer::kLine;
  case SDO_GTYPE_POLYGON:
  case SDO_GTYPE_MULTIPOLYGON:
    return Importer::kPolygon;
  case SDO_GTYPE_COLLECTION:
    return gtype == 2004 || gtype == 3004 || gtype == 3304 ? Importer::kCollection
                                                           : Importer::kNone;
  default:
    return Importer::kNone;
  }
}

} // namespace

namespace sdo
{

OrdinateLayout ordinate_layout(uint32_t gtype, bool layer_z, bool layer_m)
{
  const auto dimension = static_cast<int32_t>(gtype / 1000);
  const bool measure_third = gtype / 100 % 10 == 3;
  if (dimension == 3)
    return measure_third || (layer_m && !layer_z) ? OrdinateLayout{3, -1, 2}
                                                  : OrdinateLayout{3, 2, -1};
  if (dimension == 4)
    return measure_third ? OrdinateLayout{4, 3, 2} : OrdinateLayout{4, 2, 3};
  return {dimension, -1, -1};
}

bool counts_fit(const sdoGEOMETRY *record)
{
  const auto dimension = static_cast<int32_t>(record->gtype / 1000);
  return record->element_count >= 0 && record->ordinate_count >= 0 && record->id_count >= 0 &&
         (record->element_count == 0 || record->elements != nullptr) &&
         (record->ordinate_count == 0 || record->ordinates != nullptr) &&
         (record->id_count == 0 || record->ids != nullptr) && dimension >= 2 && dimension <= 4 &&
         record->ordinate_count % dimension == 0;
}

bool deliver(const std::vector<uint8_t> &bytes, int64_t needed, int32_t *capacity, uint8_t **buffer,
             int32_t *size)
{
  if (needed > INT32_MAX)
    return false;
  if (needed > *capacity || *buffer == nullptr) {
    std::free(*buffer);
    *buffer = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(needed)));
    *capacity = *buffer != nullptr ? static_cast<int32_t>(needed) : 0;
    if (*buffer == nullptr)
      return false;
  }
  std::memcpy(*buffer, bytes.data(), bytes.size());
  *size = static_cast<int32_t>(bytes.size());
  return true;
}

} // namespace sdo

extern "C" {

void ImportFromSDOUnknown(int32_t *capacity, int32_t *size, int32_t *type, uint8_t **buffer)
{
  sdo::ShapeBufferWriter out;
  out.i32(0);
  if (sdo::deliver(out.data(), sdo::kTypeSize, capacity, buffer, size))
    *type = 0;
}

void ImportFromSDOGeometry(sdoGEOMETRY *record, int32_t *capacity, uint8_t **buffer, int32_t *size,
                           int32_t *type, int32_t *orientation_unknown)
{
  *orientation_unknown = 0;
  *size = 0;
  const int32_t previous_type = *type;
  *type = 0;
  try {
    switch (importer_of(record->gtype)) {
    case Importer::kUnknown:
      ImportFromSDOUnknown(capacity, size, type, buffer);
      break;
    case Importer::kPoint:
      ImportFromSDOPoint(record, capacity, size, type, buffer);
      break;
    case Importer::kMultipoint:
      ImportFromSDOMultipoint(record, capacity, size, type, buffer);
      break;
    case Importer::kLine:
      ImportFromSDOPoly(record, capacity, size, type, buffer);
      break;
    case Importer::kPolygon:
      if (sdoGEOMETRY_OrientationKnown(record)) {
        sdoGEOMETRY_ReverseOrientation(record);
      } else {
        *orientation_unknown = 1;
      }
      ImportFromSDOPoly(record, capacity, size, type, buffer);
      break;
    case Importer::kCollection:
      *type = previous_type;
      break;
    case Importer::kNone:
      break;
    }
  } catch (const std::bad_alloc &) {
    *size = 0;
    *type = 0;
  }
}

} // extern "C"
