#include "layers/sdo/sdo_geometry_read.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/oci_objects.h"
#include "layers/sdo_geometry/sdo_import.h"

namespace
{

constexpr int32_t kInvalidShape = -27;
constexpr int32_t kNoMemory = -12;
constexpr int32_t kFirstFourDigitRelease = 7;

// Ordinates a point of the stored gtype has; two-digit gtypes have two.
int32_t dimension_of(int32_t gtype)
{
  const int32_t dimension = gtype / 1000;
  return dimension >= 2 && dimension <= 4 ? dimension : 2;
}

int32_t read_number(DB_INSTANCE *instance, const OCIColl *collection, int32_t index, double *value,
                    bool *is_null)
{
  int32_t exists = 0;
  int32_t null = 0;
  void *element = nullptr;
  if (int32_t status = db_oci_get_element(instance, collection, index, &exists, &element, &null);
      status != 0) {
    return status;
  }
  *is_null = null != 0 || !exists;
  if (!*is_null)
    return db_oci_NUMBER_to_double(instance, static_cast<const OCINumber *>(element), value);
  return 0;
}

int32_t read_point(DB_INSTANCE *instance, const SDO_GEOMETRY *object,
                   const SDO_GEOMETRY_ind *indicator, bool layer_z, sdoGEOMETRY *record)
{
  if (indicator->sdo_point.x == OCI_IND_NULL || indicator->sdo_point.y == OCI_IND_NULL)
    return kInvalidShape;
  int32_t status = db_oci_NUMBER_to_double(instance, &object->sdo_point.x, &record->point_x);
  if (status == 0)
    status = db_oci_NUMBER_to_double(instance, &object->sdo_point.y, &record->point_y);
  record->point_z = 0.0;
  if (status == 0 && layer_z && indicator->sdo_point.z != OCI_IND_NULL)
    status = db_oci_NUMBER_to_double(instance, &object->sdo_point.z, &record->point_z);
  return status;
}

int32_t read_elements(DB_INSTANCE *instance, const SDO_GEOMETRY *object, int32_t count,
                      std::vector<sdoTRIPLET> *elements)
{
  elements->resize(static_cast<std::size_t>(count / 3));
  for (std::size_t i = 0; i < elements->size(); ++i) {
    int32_t values[3] = {};
    for (int32_t part = 0; part < 3; ++part) {
      double value = 0;
      bool is_null = false;
      if (int32_t status = read_number(instance, object->sdo_elem_info,
                                       static_cast<int32_t>(i * 3 + part), &value, &is_null);
          status != 0) {
        return status;
      }
      if (is_null || !(std::fabs(value) < std::numeric_limits<int32_t>::max()))
        return kInvalidShape;
      values[part] = static_cast<int32_t>(value);
    }
    (*elements)[i] = {values[0], values[1], values[2]};
  }
  return 0;
}

int32_t read_ordinates(DB_INSTANCE *instance, const SDO_GEOMETRY *object, int32_t count,
                       int32_t dimension, std::vector<double> *ordinates)
{
  ordinates->assign(static_cast<std::size_t>(count), 0.0);
  for (int32_t i = 0; i < count; ++i) {
    bool is_null = false;
    if (int32_t status =
            read_number(instance, object->sdo_ordinates, i, &(*ordinates)[i], &is_null);
        status != 0) {
      return status;
    }
    if (is_null) {
      if (i % dimension < 2)
        return kInvalidShape;
      (*ordinates)[i] = std::numeric_limits<double>::quiet_NaN();
    }
  }
  return 0;
}

} // namespace

void DbSdoRecordFree::operator()(sdoGEOMETRY *record) const
{
  sdoGEOMETRY_Free(record);
}

int32_t db_sqltype_normalize_gtype(int32_t gtype, int32_t release)
{
  if (release < kFirstFourDigitRelease || gtype < 2000)
    return gtype;
  if (gtype < 3000)
    return gtype - 2000;
  if (gtype < 4000)
    return gtype - 3000 > 300 ? gtype - 3300 : gtype - 3000;
  const int32_t rest = gtype - 4000;
  if (rest > 300 && rest < 400)
    return gtype - 4300;
  if (rest > 400)
    return gtype - 4400;
  return rest;
}

int32_t db_sqltype_drop_unread_elements(int32_t dimension, std::vector<sdoTRIPLET> *elements,
                                        std::vector<double> *ordinates)
{
  const auto total = static_cast<int32_t>(ordinates->size());
  std::vector<sdoTRIPLET> kept;
  std::vector<double> kept_ordinates;
  int32_t skipped = 0;
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const sdoTRIPLET &element = (*elements)[i];
    const int32_t first = element.offset - 1;
    const int32_t end = i + 1 < elements->size() ? (*elements)[i + 1].offset - 1 : total;
    if (first < 0 || first > end || end > total || first % dimension != 0)
      return kInvalidShape;
    if (element.etype == 0) {
      skipped += end - first;
      continue;
    }
    kept.push_back({element.offset - skipped, element.etype, element.interpretation});
    kept_ordinates.insert(kept_ordinates.end(), ordinates->begin() + first,
                          ordinates->begin() + end);
  }
  *elements = std::move(kept);
  *ordinates = std::move(kept_ordinates);
  return 0;
}

int32_t db_sqltype_read_geometry(DB_INSTANCE *instance, SDO_GEOMETRY *object,
                                 SDO_GEOMETRY_ind *indicator, int32_t release, bool layer_z,
                                 bool layer_m, DbSdoRecord *record)
{
  record->reset();
  DB_GEOMETRY_READ header{};
  const int32_t info = db_oci_get_geom_info(instance, &header, object, indicator);
  if (info == DB_NULL_GEOMETRY)
    return 0;
  if (info != 0)
    return info;
  int32_t gtype = 0;
  if (int32_t status = db_oci_NUMBER_to_int(instance, &object->sdo_gtype, 1, &gtype); status != 0)
    return status;
  const bool from_point = db_sqltype_normalize_gtype(gtype, release) == 1 &&
                          indicator->sdo_point._atomic != OCI_IND_NULL;

  std::vector<sdoTRIPLET> elements;
  std::vector<double> ordinates;
  sdoGEOMETRY point{};
  if (from_point) {
    if (int32_t status = read_point(instance, object, indicator, layer_z, &point); status != 0)
      return status;
    // One point element and no ordinates: the point's values are the shape.
    elements.push_back({1, 1, 1});
  } else {
    const int32_t dimension = dimension_of(gtype);
    if (int32_t status = read_elements(instance, object, header.elem_info_count, &elements);
        status != 0) {
      return status;
    }
    if (int32_t status =
            read_ordinates(instance, object, header.ordinate_count, dimension, &ordinates);
        status != 0) {
      return status;
    }
    if (int32_t status = db_sqltype_drop_unread_elements(dimension, &elements, &ordinates);
        status != 0) {
      return status;
    }
  }
  sdoGEOMETRY *read = sdo::make_record(static_cast<uint32_t>(gtype), elements, ordinates, {});
  if (!read)
    return kNoMemory;
  read->has_z = layer_z;
  read->has_m = layer_m;
  read->srid = static_cast<int32_t>(header.srid);
  if (from_point) {
    read->point_x = point.point_x;
    read->point_y = point.point_y;
    read->point_z = point.point_z;
  }
  record->reset(read);
  return 0;
}

int32_t db_sqltype_import_geometry(sdoGEOMETRY *record, std::vector<uint8_t> *shape, int32_t *type)
{
  int32_t capacity = 0;
  uint8_t *buffer = nullptr;
  int32_t size = 0;
  int32_t orientation_unknown = 0;
  *type = 0;
  ImportFromSDOGeometry(record, &capacity, &buffer, &size, type, &orientation_unknown);
  if (size > 0 && !buffer)
    return kNoMemory;
  shape->assign(buffer, buffer + size);
  std::free(buffer);
  if (size == 0)
    *type = 0;
  return 0;
}
