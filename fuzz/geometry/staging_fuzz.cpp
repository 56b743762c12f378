// Feeds arbitrary entries (points and part separators, as a shape's
// stored forms hold them) to the staging of line and area shapes: paths
// and rings parsed into chains and blocks, with and without a filter box,
// then every segment pair of the shape with itself and a point-in-area
// test. Bytes 0-1: the shape kind; byte 2: bit 0 z values, bit 1 the
// filter box; then the entries as little-endian int64 x, y pairs, then as
// many z values. Values are brought into the range a read shape holds
// (0 to 2^53 system units, and -1 of separators and ring markers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gk_shape.h"
#include "ops/point_util.h"
#include "shape/gks_shape.h"
#include "shape/gks_staging.h"

namespace
{

int32_t count_hits(GkCompareHit *)
{
  return 0;
}

int64_t system_unit(const uint8_t *at)
{
  int64_t v;
  std::memcpy(&v, at, sizeof v);
  return v == -1 ? v : static_cast<int64_t>(static_cast<uint64_t>(v) % (gkops::kMaxSystemUnit + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 3 || size > 65536)
    return 0;
  const auto kind = static_cast<GK_SHAPE_KIND>(data[0] | data[1] << 8);
  const bool with_z = (data[2] & 1) != 0;
  const bool filtered = (data[2] & 2) != 0;
  const size_t per_entry = with_z ? 24 : 16;
  const auto count = static_cast<int32_t>((size - 3) / per_entry);
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS)
    return 0;
  if (GksShapeAllocate(shape, count, with_z ? 1 : 0, 0) == GK_SUCCESS) {
    const uint8_t *at = data + 3;
    for (int32_t i = 0; i < count; ++i, at += 16)
      shape->points[i] = GkSysPoint{system_unit(at), system_unit(at + 8)};
    if (with_z)
      for (int32_t i = 0; i < count; ++i, at += 8)
        shape->zValues[i] = system_unit(at);
    shape->numPoints = count;
    shape->kind = kind;
    const int64_t box[4] = {-1000, -1000, 1000, 1000};
    GkStagedShape staged{};
    staged.shape = shape;
    if (GksStageShape(&staged, filtered ? box : nullptr) == GK_SUCCESS) {
      GksCompareShapes(&staged, &staged, count_hits, 1, nullptr);
      const int64_t point[2] = {0, 0};
      if ((kind & GK_SHAPE_AREA) != 0)
        GksPointInArea(point, &staged);
      std::free(staged.work);
    }
  }
  GkShapeFree(shape);
  return 0;
}
