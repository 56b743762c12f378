// Seeds of fuzz_gkgeom_staging: the entries of the sample lines and areas
// as the generators leave them, with and without z values and a filter.
#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"

#include <cstring>

VLM_FUZZ_SEEDS(fuzz_gkgeom_staging)
{
  for (auto &[name, shape] : vlm_fuzz::sample_shapes()) {
    if ((shape->kind & (GK_SHAPE_LINE | GK_SHAPE_SIMPLE_LINE | GK_SHAPE_AREA)) == 0)
      continue;
    for (int filtered = 0; filtered < 2; ++filtered) {
      const bool with_z = shape->zValues != nullptr;
      vlm_fuzz::Bytes bytes{static_cast<uint8_t>(shape->kind & 0xff),
                            static_cast<uint8_t>(shape->kind >> 8),
                            static_cast<uint8_t>((with_z ? 1 : 0) | filtered << 1)};
      const auto *points = reinterpret_cast<const uint8_t *>(shape->points);
      bytes.insert(bytes.end(), points, points + 16 * static_cast<size_t>(shape->numPoints));
      if (with_z) {
        const auto *z = reinterpret_cast<const uint8_t *>(shape->zValues);
        bytes.insert(bytes.end(), z, z + 8 * static_cast<size_t>(shape->numPoints));
      }
      seeds.add(name + (filtered != 0 ? "-filtered" : ""), std::move(bytes));
    }
  }
}
