#include "layers/sdo/sdo_stream_section.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/cache/object_buffer_sets.h"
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

namespace
{

void swap_with_set(DB_SQLTYPE_BUFFERS &section, ObjectBufferSet &set)
{
  section.objects.swap(set.objects);
  section.indicators.swap(set.indicators);
  std::swap(section.geometry_type, set.geometry_type);
  DbSdoWriteSlots &w = section.writes;
  std::swap(w.rows, set.write_rows);
  std::swap(w.elem_info_type, set.elem_info_type);
  std::swap(w.ordinate_type, set.ordinate_type);
  std::swap(w.point_type, set.point_type);
  w.elem_infos.swap(set.elem_infos);
  w.ordinates.swap(set.ordinates);
  w.points.swap(set.points);
}

// The pooled set goes back with the objects the section's fetches made.
void give_back_objects(DB_STREAM *stream, DB_SQLTYPE_BUFFERS &section)
{
  ObjectBufferSet *set = db_buffer_object_set_of(stream->instance, &section);
  if (!set)
    return;
  swap_with_set(section, *set);
  db_buffer_give_back_object_set(set);
}

} // namespace

int32_t db_sqltype_take_objects(DB_STREAM *stream, int32_t rows)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  const auto n = static_cast<std::size_t>(rows > 0 ? rows : 1);
  DB_INSTANCE *instance = stream->instance;
  CursorCache &cache = instance->cursor_cache;
  if (!cache.object_pool) {
    if (section->objects.size() < n) {
      try {
        section->objects.resize(n, nullptr);
        section->indicators.resize(n, nullptr);
      } catch (const std::bad_alloc &) {
        return -12;
      }
    }
    return 0;
  }
  if (cache.pool_pending & DB_POOL_OBJECT_PENDING) {
    if (int32_t status = db_buffer_fill_object_head(instance, rows); status != 0)
      return status;
  }
  ObjectBufferSet *held = db_buffer_object_set_of(instance, section);
  if (held && section->objects.size() >= n)
    return 0;
  // A set too small for the rows goes back before a larger one is taken.
  give_back_objects(stream, *section);
  ObjectBufferSet *set = nullptr;
  if (int32_t status = db_buffer_take_object_set(instance, section, rows, &set); status != 0)
    return status;
  swap_with_set(*section, *set);
  return 0;
}

void db_sqltype_free(DB_STREAM *stream)
{
  auto *section = static_cast<DB_SQLTYPE_BUFFERS *>(stream->sdo.buffers);
  if (!section)
    return;
  give_back_objects(stream, *section);
  // Objects the fetch made outside a pooled set are freed here.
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

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_SDO, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_sqltype_free(stream);
                        }});

} // namespace
