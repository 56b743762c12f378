#include <cstdlib>

#include "query/filters/feature_tests.h"

int32_t VLS_generate_feature_specs(int16_t count, const VL_FILTER *filters, FeatureSpec **specs)
{
  *specs = static_cast<FeatureSpec *>(std::calloc(count > 0 ? count : 1, sizeof(FeatureSpec)));
  if (!*specs)
    return -12;
  for (int16_t i = 0; i < count; ++i) {
    const VL_FILTER &filter = filters[i];
    if (filter.filter_type != VL_SHAPE_FILTER || !filter.filter.shape)
      return -119;
    (*specs)[i].shape = &filter.filter.shape->geometry;
  }
  return 0;
}

void VLS_free_feature_specs(int16_t count, const VL_FILTER *, FeatureSpec *specs)
{
  if (!specs)
    return;
  for (int16_t i = 0; i < count; ++i)
    std::free(specs[i].work);
  std::free(specs);
}
