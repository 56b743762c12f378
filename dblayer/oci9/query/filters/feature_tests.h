// The spatial filters of a stream tested against candidate features: first
// by envelope, then exactly, the filters combined with AND.
#pragma once

#include <stdint.h>

#include "core/stream/parts/filter_set.h"
#include "shape/gks_staging.h"
#include "vlm_filter.h"
#include "vlm_shape.h"

// A candidate as the spatial index delivers it: its feature id and its
// envelope in system units (min x, min y, max x, max y).
struct DB_ENVELOPE_CANDIDATE {
  int32_t fid;
  int64_t envelope[4];
};

// The result word of a candidate whose envelope lies inside the filter:
// the relation holds for certain (computed, interiors meet).
constexpr int32_t DB_RELATION_CERTAIN = 0x9080;

// count zeroed specs, each pointing at its filter's shape. 0; -12 (*specs
// null); -119 for a filter that carries no shape (the specs made so far
// are kept, the rest stay zeroed).
int32_t VLS_generate_feature_specs(int16_t count, const VL_FILTER *filters, FeatureSpec **specs);
// Frees every spec's staging buffer, then the array; nothing for null.
void VLS_free_feature_specs(int16_t count, const VL_FILTER *filters, FeatureSpec *specs);

// The envelope stage. results holds one word per candidate and filter
// (candidate-major), each set to 0 or DB_RELATION_CERTAIN. The ids of the
// candidates no filter rejects go to passed_ids in candidate order and
// their number to *passed, also when a failure stops the test. 0 or a
// mapped geometry status.
int32_t VLS_test_envelopes(int32_t count, const DB_ENVELOPE_CANDIDATE *candidates,
                           FilterSet *set, int32_t *results, int32_t *passed,
                           int32_t *passed_ids);
// The exact stage over the candidates' shapes (compressed: still to be
// unpacked from their buffers). envelopes (4 per candidate, may be null)
// gives the envelopes of unpacked shapes; without it they are computed.
// Decides the filters the envelope stage left open and, with calc_masks,
// writes every candidate's relation word. Results as VLS_test_envelopes;
// -30 for relation code that cannot be run; a failure ends the test.
int32_t VLS_test_features(int32_t count, VL_SHAPE *candidates, const int64_t *envelopes,
                          int32_t compressed, FilterSet *set, int32_t *results, int32_t *passed,
                          int32_t *passed_ids);
