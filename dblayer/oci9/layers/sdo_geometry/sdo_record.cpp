// The geometry record: its life cycle and the orientation of its rings.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "layers/sdo_geometry/sdo_geometry.h"

namespace
{

template <typename T> bool copy_array(const std::vector<T> &values, T **array)
{
  *array = nullptr;
  if (values.empty())
    return true;
  *array = static_cast<T *>(std::malloc(values.size() * sizeof(T)));
  if (*array == nullptr)
    return false;
  std::memcpy(*array, values.data(), values.size() * sizeof(T));
  return true;
}

// Dimension of a gtype: the number of ordinates per point.
int32_t dimension_of(uint32_t gtype)
{
  return static_cast<int32_t>(gtype / 1000);
}

} // namespace

extern "C" {

sdoGEOMETRY *sdoGEOMETRY_Construct()
{
  return static_cast<sdoGEOMETRY *>(std::calloc(1, sizeof(sdoGEOMETRY)));
}

sdoTRIPLET *sdoTRIPLET_Construct(int32_t count)
{
  if (count <= 0)
    return nullptr;
  return static_cast<sdoTRIPLET *>(std::calloc(static_cast<size_t>(count), sizeof(sdoTRIPLET)));
}

void sdoGEOMETRY_Free(sdoGEOMETRY *record)
{
  if (record == nullptr)
    return;
  std::free(record->elements);
  std::free(record->ordinates);
  std::free(record->measures);
  std::free(record->ids);
  std::free(record);
}

void ReverseSDOPoints(double *ordinates, int32_t first, int32_t last_point, int32_t dimension)
{
  for (int32_t low = first, high = last_point; low < high; low += dimension, high -= dimension)
    std::swap_ranges(ordinates + low, ordinates + low + dimension, ordinates + high);
}

void sdoGEOMETRY_ReverseOrientation(sdoGEOMETRY *record)
{
  const int32_t dimension = dimension_of(record->gtype);
  if (dimension < 2 || record->ordinates == nullptr)
    return;
  for (int32_t i = 0; i < record->element_count; ++i) {
    const sdoTRIPLET &element = record->elements[i];
    if ((element.etype != SDO_ETYPE_EXTERIOR && element.etype != SDO_ETYPE_INTERIOR) ||
        element.interpretation == SDO_ARCS || element.interpretation == SDO_RECTANGLE ||
        element.interpretation == SDO_CIRCLE)
      continue;
    const int64_t first = int64_t{element.offset} - 1;
    const int64_t end = i + 1 < record->element_count ? int64_t{record->elements[i + 1].offset} - 1
                                                      : record->ordinate_count;
    const int64_t points =
        first >= 0 && end <= record->ordinate_count && end > first ? (end - first) / dimension : 0;
    if (points > 1)
      ReverseSDOPoints(record->ordinates, static_cast<int32_t>(first),
                       static_cast<int32_t>(first + (points - 1) * dimension), dimension);
  }
}

int32_t sdoGEOMETRY_OrientationKnown(const sdoGEOMETRY *record)
{
  for (int32_t i = 0; i < record->element_count; ++i) {
    switch (record->elements[i].etype) {
    case SDO_ETYPE_OLD_POLYGON:
    case SDO_ETYPE_OLD_COMPOUND_POLYGON:
    case SDO_ETYPE_COMPOUND_EXTERIOR:
    case SDO_ETYPE_COMPOUND_INTERIOR:
      return 0;
    default:
      break;
    }
  }
  return 1;
}

} // extern "C"

namespace sdo
{

sdoGEOMETRY *make_record(uint32_t gtype, const std::vector<sdoTRIPLET> &elements,
                         const std::vector<double> &ordinates, const std::vector<int32_t> &ids)
{
  sdoGEOMETRY *record = sdoGEOMETRY_Construct();
  if (record == nullptr)
    return nullptr;
  record->gtype = gtype;
  const auto count = static_cast<int32_t>(elements.size());
  record->elements = sdoTRIPLET_Construct(count);
  if (record->elements != nullptr)
    std::memcpy(record->elements, elements.data(), elements.size() * sizeof(sdoTRIPLET));
  if ((count > 0 && record->elements == nullptr) || !copy_array(ordinates, &record->ordinates) ||
      !copy_array(ids, &record->ids)) {
    sdoGEOMETRY_Free(record);
    return nullptr;
  }
  record->element_count = count;
  record->ordinate_count = static_cast<int32_t>(ordinates.size());
  record->id_count = static_cast<int32_t>(ids.size());
  return record;
}

} // namespace sdo
