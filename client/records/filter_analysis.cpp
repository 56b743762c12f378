// Choosing the search envelope of a set of spatial filters.
#include "vlm_filter_analysis.h"
#include "vlm_shape.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr VL_ERROR_CODE invalid_filter_type = -119;
constexpr VL_ERROR_CODE no_truth_filter = -127;
constexpr int64_t far_end = INT64_MAX;
constexpr GkSysEnvelope empty_envelope = {far_end, far_end, 0, 0};
constexpr GkSysEnvelope whole_space = {0, 0, far_end, far_end};

__extension__ typedef __int128 wide;

bool is_shape_filter(const VL_FILTER &filter)
{
  return filter.filter_type == VL_SHAPE_FILTER && filter.filter.shape != nullptr;
}

bool is_empty(const GkSysEnvelope &e)
{
  return e.minx == empty_envelope.minx && e.miny == empty_envelope.miny && e.maxx == 0 && e.maxy == 0;
}

bool is_containment_method(int32_t method)
{
  return method == VLS_SM_SC || method == VLS_SM_SC_NO_ET || method == VLS_SM_IDENTICAL;
}

// Size used to compare envelopes: grid cells covered, or width plus height.
wide envelope_size(const GkSysEnvelope &e, int64_t grid)
{
  if (grid > 0)
    return (wide{e.maxx / grid} - e.minx / grid + 1) * (wide{e.maxy / grid} - e.miny / grid + 1);
  return wide{e.maxx} - e.minx + e.maxy - e.miny;
}

VL_ERROR_CODE intersect_truth_filters(int16_t count, const VL_FILTER *filters,
                                      int32_t *empty_result, GkSysEnvelope *envelope)
{
  *envelope = whole_space;
  for (int16_t i = 0; i < count; ++i) {
    const VL_FILTER &filter = filters[i];
    if (!filter.truth)
      continue;
    if (!is_shape_filter(filter)) {
      *envelope = empty_envelope;
      return invalid_filter_type;
    }
    const GkSysEnvelope &e = filter.filter.shape->geometry.envelope;
    envelope->minx = std::max(envelope->minx, e.minx);
    envelope->miny = std::max(envelope->miny, e.miny);
    envelope->maxx = std::min(envelope->maxx, e.maxx);
    envelope->maxy = std::min(envelope->maxy, e.maxy);
  }
  if (envelope->minx > envelope->maxx || envelope->miny > envelope->maxy)
    *empty_result = 1;
  return 0;
}

VL_ERROR_CODE smallest_truth_filter(int16_t count, const VL_FILTER *filters, int64_t grid,
                                    GkSysEnvelope *envelope)
{
  VL_ERROR_CODE result = 0;
  for (int16_t i = 0; i < count; ++i) {
    const VL_FILTER &filter = filters[i];
    if (!filter.truth)
      continue;
    if (!is_shape_filter(filter)) {
      *envelope = empty_envelope;
      result = invalid_filter_type;
      continue;
    }
    const GkSysEnvelope &e = filter.filter.shape->geometry.envelope;
    if (is_empty(*envelope) || envelope_size(e, grid) < envelope_size(*envelope, grid))
      *envelope = e;
  }
  return result;
}

} // namespace

VL_ERROR_CODE VLS_analyze_filters(int16_t count, const VL_FILTER *filters, uint32_t grid_low,
                                  int32_t grid_high, int32_t *empty_result, GkSysEnvelope *envelope)
{
  for (int16_t i = 0; i < count; ++i)
    if (filters[i].truth && is_shape_filter(filters[i]) && filters[i].filter.shape->geometry.kind == 0) {
      *empty_result = 1;
      return 0;
    }
  *envelope = empty_envelope;
  *empty_result = 0;
  if (count <= 0)
    return 0;

  bool any_truth = false;
  bool containment = false;
  for (int16_t i = 0; i < count && !containment; ++i)
    if (filters[i].truth) {
      any_truth = true;
      containment = is_containment_method(filters[i].method);
    }
  if (containment)
    return intersect_truth_filters(count, filters, empty_result, envelope);
  if (!any_truth)
    return no_truth_filter;
  const int64_t grid = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(grid_high)) << 32) | grid_low);
  return smallest_truth_filter(count, filters, grid, envelope);
}
