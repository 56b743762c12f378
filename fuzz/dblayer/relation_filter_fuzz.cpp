// Runs arbitrary relation code, as a spatial filter brings it from the
// wire in its slot, through the exact stage of the feature tests.
// Byte 0 picks the candidate (a point inside, a line across, an area
// across or inside the filter's square); byte 1 bit 0 the truth and bit 1
// whether the relation masks are asked for. The rest fills the relation
// slot, unended when the input fills it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/filters/feature_tests.h"

namespace
{

struct Shape {
  std::vector<GkSysPoint> points;
  VL_SHAPE shape{};
  Shape(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts, int32_t fid) : points(std::move(pts))
  {
    shape.geometry.kind = kind;
    shape.geometry.numPoints = static_cast<int32_t>(points.size());
    shape.geometry.capacity = shape.geometry.numPoints;
    shape.geometry.points = points.data();
    GksNvelop(&shape.geometry);
    shape.geometry.reserved[1] = static_cast<uint32_t>(fid);
  }
};

std::vector<GkSysPoint> square(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2)
    return 0;
  Shape filter_shape(GK_SHAPE_AREA, square(0, 0, 100, 100), 0);
  Shape candidates[] = {
      Shape(GK_SHAPE_POINT, {{50, 50}}, 1),
      Shape(GK_SHAPE_LINE, {{-10, 50}, {110, 50}}, 2),
      Shape(GK_SHAPE_AREA, square(50, 50, 150, 150), 3),
      Shape(GK_SHAPE_AREA, square(20, 20, 30, 30), 4),
  };
  Shape &candidate = candidates[data[0] % 4];

  const auto slot = std::make_unique<char[]>(VL_CBM_OBJECT_SIZE);
  std::memset(slot.get(), 0, VL_CBM_OBJECT_SIZE);
  std::memcpy(slot.get(), data + 2, std::min<size_t>(size - 2, VL_CBM_OBJECT_SIZE));

  VL_FILTER filter{};
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = &filter_shape.shape;
  filter.method = GK_SEARCH_CBM;
  filter.truth = data[1] & 1;
  filter.cbm_object = slot.get();
  FilterSet set{1, &filter, (data[1] >> 1) & 1, nullptr, nullptr};
  if (VLS_generate_feature_specs(1, &filter, &set.specs) != 0)
    return 0;
  int32_t word = 0, passed = 0, passed_id = 0;
  VLS_test_features(1, &candidate.shape, nullptr, 0, &set, &word, &passed, &passed_id);
  VLS_free_feature_specs(1, &filter, set.specs);
  return 0;
}
