#include "layers/sdo/sdo_stream_section.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/oci_objects.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "gk_shape.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

DB_SQLTYPE_BUFFERS::~DB_SQLTYPE_BUFFERS()
{
  GkShapeFree(work_shape);
  if (feature) {
    VLS_comp_feature_free(feature);
    GkCoordRefFree(feature->geometry.coordRef);
    std::free(feature);
  }
}

DB_SQLTYPE_BUFFERS *db_sqltype_section(DB_STREAM *stream)
{
  if (!stream->sdo.buffers)
    stream->sdo.buffers = new (std::nothrow) DB_SQLTYPE_BUFFERS();
  return static_cast<DB_SQLTYPE_BUFFERS *>(stream->sdo.buffers);
}

int32_t db_sqltype_init(DB_STREAM *stream)
{
  db_sqltype_free(stream);
  return db_sqltype_section(stream) ? 0 : -12;
}

void db_sqltype_free(DB_STREAM *stream)
{
  auto *section = static_cast<DB_SQLTYPE_BUFFERS *>(stream->sdo.buffers);
  if (!section)
    return;
  // The fetch made the objects; the section frees them.
  for (SDO_GEOMETRY *object : section->objects) {
    if (object)
      db_oci_free_object(stream->instance, object);
  }
  const DbSdoWriteSlots &w = section->writes;
  for (int32_t row = 0; row < w.rows; ++row) {
    db_oci_free_object(stream->instance, w.elem_infos[row]);
    db_oci_free_object(stream->instance, w.ordinates[row]);
    db_oci_free_object(stream->instance, w.points[row]);
  }
  delete section;
  stream->sdo.buffers = nullptr;
}

int32_t db_sqltype_check_feature_coordrefs(DB_STREAM *stream)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  const VL_COORDREF *coordref = stream->layer ? stream->layer->coordref : nullptr;
  if (!coordref)
    return 0;
  if (section->work_shape && section->work_shape->coordRef &&
      GkCoordRefIsEqual(section->work_shape->coordRef, coordref)) {
    return 0;
  }
  GkShapeFree(section->work_shape);
  section->work_shape = nullptr;
  return VLS_map_shape_error_to_vlm(GkShapeCreate(coordref, &section->work_shape));
}

int32_t db_sqltype_release(DB_STREAM *stream, int32_t *release)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (section->release == 0)
    section->release = stream->instance->dbms_release;
  if (section->release == 0) {
    if (int32_t status = db_get_dbms_release(stream->instance, &section->release); status != 0)
      return status;
  }
  stream->instance->dbms_release = section->release;
  *release = section->release;
  return 0;
}

VL_SHAPE *db_sqltype_feature(DB_STREAM *stream)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return nullptr;
  if (section->feature)
    return section->feature;
  auto *feature = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  GkShape *geometry = nullptr;
  const VL_COORDREF *coordref = stream->layer ? stream->layer->coordref : nullptr;
  if (!feature || GkShapeCreate(coordref, &geometry) != GK_SUCCESS) {
    std::free(feature);
    return nullptr;
  }
  // The shape record moves into the feature with what it owns.
  std::memcpy(&feature->geometry, geometry, sizeof(GkShape));
  std::free(geometry);
  section->feature = feature;
  return feature;
}
