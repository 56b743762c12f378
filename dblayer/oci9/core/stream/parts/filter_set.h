// A stream's spatial filters with their staged shapes.
#pragma once

#include <stdint.h>

#include "vlm_filter.h"

// The staged form of one filter's shape (the geometry library's staging
// record): its shape points at the filter's and its staging buffer is
// owned, grown on first use by the comparisons.
struct GkStagedShape;
using FeatureSpec = GkStagedShape;

// The worker's filter records (not owned) with their specs (owned),
// whether the relation of every candidate is wanted, and then the
// relation words of the row handed out last (owned; one per filter).
struct FilterSet {
  int16_t count;
  VL_FILTER *filters;
  int32_t calc_masks;
  FeatureSpec *specs;
  int32_t *row_words;
};
