#include "layers/sdo/sdo_feature_read.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "gk_binary.h"
#include "gk_inclusions.h"
#include "gk_shape.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_geometry/densify.h"
#include "ops/nvelop.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int32_t kNoMemory = -12;
constexpr int32_t kAllocationFailed = -999;
constexpr GK_SHAPE_KIND kInvalidKindOffset = 1000;

bool is_area_code(int32_t type)
{
  switch (type & 0xff) {
  case GK_BINARY_AREA:
  case GK_BINARY_AREA_Z:
  case GK_BINARY_AREA_M:
  case GK_BINARY_AREA_ZM:
  case GK_BINARY_GENERAL_AREA & 0xff:
    return true;
  default:
    return false;
  }
}

// The envelope rectangle's ordinates: x, y, then z and measure as the layer
// has them, for the lower corner and then the upper one.
void take_extent(const sdoGEOMETRY &record, DB_STREAM_EXTENT *extent)
{
  const int32_t per_corner = 2 + (record.has_z ? 1 : 0) + (record.has_m ? 1 : 0);
  if (record.ordinate_count < 2 * per_corner)
    return;
  const double *corner = record.ordinates;
  for (int32_t k = 0; k < 2; ++k, corner += per_corner) {
    double *x = k == 0 ? &extent->xmin : &extent->xmax;
    double *y = k == 0 ? &extent->ymin : &extent->ymax;
    *x = corner[0];
    *y = corner[1];
    int32_t next = 2;
    if (record.has_z)
      (k == 0 ? extent->zm.minz : extent->zm.maxz) = corner[next++];
    if (record.has_m)
      (k == 0 ? extent->zm.minm : extent->zm.maxm) = corner[next];
  }
}

GK_ERROR_CODE build_shape(const std::vector<uint8_t> &bytes, int32_t type, int32_t keep_invalid,
                          GkShape *shape)
{
  const auto size = static_cast<int32_t>(bytes.size());
  if (is_area_code(type)) {
    GK_ERROR_CODE status = GkShapePolygonFromTrustedBinary(bytes.data(), size, shape);
    if (status == GK_SUCCESS)
      status = GkShapeSetInclusionsAreRings(shape, 1);
    if (status != GK_SUCCESS)
      return status;
    return GkShapeHasJoinedRings(shape) ? GksShapeVerify(shape)
                                        : GkShapeSetInclusionsAreRings(shape, 0);
  }
  int32_t code = type;
  return GkShapeFromBinaryByteOrder(bytes.data(), size, &code, shape, keep_invalid);
}

// A refused shape kept in invalid-shape mode: a point count from the
// ordinates when it has none, its kind marked.
void keep_invalid_shape(const sdoGEOMETRY &record, int32_t release, GkShape *shape)
{
  if (shape->numPoints == 0) {
    const int32_t digit = static_cast<int32_t>(record.gtype) / 1000;
    // Two-digit gtypes name no dimension: their points have two ordinates.
    const int32_t dimension = digit >= 2 && release >= 7 ? digit : 2;
    shape->numPoints = record.ordinate_count / dimension;
  }
  shape->kind = static_cast<GK_SHAPE_KIND>(shape->kind + kInvalidKindOffset);
}

int32_t fill_feature(DB_STREAM *stream, const GkShape &shape)
{
  VL_SHAPE *feature = db_sqltype_feature(stream);
  if (!feature)
    return kNoMemory;
  const int32_t flags = stream->layer->eflags;
  int32_t status = VLS_comp_feature_alloc(feature, shape.numPoints, flags, 1);
  if (status == 0)
    status = VLS_map_shape_error_to_vlm(GksShapeMemcpy(&feature->geometry, &shape));
  // The imported buffer carries no CAD block: the feature has neither
  // annotation nor CAD data.
  if (status == 0)
    status = VLS_feature_compress(feature, flags & ~(DB_LAYER_ANNOTATION | DB_LAYER_CAD));
  return status == kAllocationFailed ? kNoMemory : status;
}

} // namespace

int32_t db_sqltype_get_feature(DB_STREAM *stream, int32_t row)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return kNoMemory;
  if (!stream->layer || row < 0 || static_cast<std::size_t>(row) >= section->objects.size())
    return -66;
  section->layer_z = (stream->layer->eflags & DB_LAYER_3D) != 0;
  section->layer_m = (stream->layer->eflags & DB_LAYER_MEASURED) != 0;
  section->null_shape = false;
  section->invalid_ordinate = false;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  if (kind == DB_LAYER_STORAGE_INVALID)
    return kind;
  int32_t release = 0;
  if (int32_t status = db_sqltype_release(stream, &release); status != 0)
    return status;

  const int32_t read = db_sqltype_read_geometry(
      stream->instance, section->objects[static_cast<std::size_t>(row)],
      section->indicators[static_cast<std::size_t>(row)], release, section->layer_z,
      section->layer_m, &section->read_record);
  if (read == -27)
    section->invalid_ordinate = true;
  if (read != 0)
    return read;
  if (!section->read_record) {
    section->null_shape = true;
    return 0;
  }
  const sdoGEOMETRY &record = *section->read_record;
  if (section->extent_mode) {
    take_extent(record, &stream->extent);
    return 0;
  }

  std::vector<uint8_t> bytes;
  int32_t type = 0;
  if (int32_t status = db_sqltype_import_geometry(section->read_record.get(), &bytes, &type);
      status != 0) {
    return status;
  }
  uint8_t *dense = nullptr;
  int32_t dense_size = 0;
  if (!bytes.empty()) {
    if (int32_t status = DensifyOVRAGeometry(bytes.data(), static_cast<int32_t>(bytes.size()),
                                             &dense, &dense_size);
        status != 0) {
      return status;
    }
  }
  if (dense) {
    bytes.assign(dense, dense + dense_size);
    std::free(dense);
    std::memcpy(&type, bytes.data(), sizeof type);
  }

  if (int32_t status = db_sqltype_check_feature_coordrefs(stream); status != 0)
    return status;
  if (!section->work_shape) {
    if (int32_t status =
            VLS_map_shape_error_to_vlm(GkShapeCreate(nullptr, &section->work_shape));
        status != 0) {
      return status;
    }
  }
  GkShape &shape = *section->work_shape;
  if (GK_ERROR_CODE refused = build_shape(bytes, type, stream->invalid_shape_mode, &shape);
      refused != GK_SUCCESS) {
    const int32_t status = VLS_map_shape_error_to_vlm(refused);
    stream->error.vlm_error = status;
    if (!stream->invalid_shape_mode)
      return status;
    keep_invalid_shape(record, release, &shape);
  }
  if (shape.kind == GK_SHAPE_MULTIPOINT) {
    if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&shape)); status != 0)
      return status;
  }
  return section->shape_wanted ? fill_feature(stream, shape) : 0;
}
