// The envelope stage: a candidate's envelope alone rejects what cannot
// satisfy a filter, marks what satisfies it for certain and leaves the
// rest to the exact stage.
#include "ops/srchtest.h"
#include "query/filters/feature_tests.h"
#include "vlm_error.h"

namespace
{

// Touching envelopes overlap.
bool overlaps(const int64_t *candidate, const GkSysEnvelope &filter)
{
  return candidate[0] <= filter.maxx && candidate[1] <= filter.maxy &&
         candidate[2] >= filter.minx && candidate[3] >= filter.miny;
}

enum class Verdict { kReject, kKeep, kFailed };

Verdict test_filter(FeatureSpec &spec, const VL_FILTER &filter, const int64_t *envelope,
                    int32_t &word, int32_t &status)
{
  const bool overlapping = overlaps(envelope, spec.shape->envelope);
  if (overlapping && filter.method <= GK_SEARCH_ENVP_BY_GRID && filter.truth == 0)
    return Verdict::kReject;
  if (!overlapping && filter.truth != 0)
    return Verdict::kReject;
  word = 0;
  if (filter.method <= GK_SEARCH_ENVP_BY_GRID)
    return Verdict::kKeep;
  const int32_t answer = GksEnvSect(&spec, envelope, filter.method);
  if (answer < 0) {
    status = VLS_map_shape_error_to_vlm(answer);
    return Verdict::kFailed;
  }
  if (answer == 1)
    return Verdict::kKeep;
  const bool holds = answer == GK_ENVELOPE_INSIDE;
  if (filter.truth == 0)
    return holds ? Verdict::kReject : Verdict::kKeep;
  if (!holds)
    return Verdict::kReject;
  word = DB_RELATION_CERTAIN;
  return Verdict::kKeep;
}

} // namespace

int32_t VLS_test_envelopes(int32_t count, const DB_ENVELOPE_CANDIDATE *candidates,
                           FilterSet *set, int32_t *results, int32_t *passed,
                           int32_t *passed_ids)
{
  *passed = 0;
  for (int32_t c = 0; c < count; ++c) {
    bool kept = true;
    for (int16_t f = 0; f < set->count && kept; ++f) {
      int32_t status = 0;
      const Verdict verdict = test_filter(set->specs[f], set->filters[f], candidates[c].envelope,
                                          results[c * set->count + f], status);
      if (verdict == Verdict::kFailed)
        return status;
      kept = verdict == Verdict::kKeep;
    }
    if (kept)
      passed_ids[(*passed)++] = candidates[c].fid;
  }
  return 0;
}
