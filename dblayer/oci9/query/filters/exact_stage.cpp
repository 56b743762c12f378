// The exact stage: the filters the envelope stage left open are decided
// on the candidates' shapes by the search comparison or, for relation
// code, by the relation evaluator.
#include <cstring>

#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/filters/feature_tests.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int32_t kBadRelationCode = -30;

// The relation code of a filter arrives from the wire in a slot of
// VL_CBM_OBJECT_SIZE bytes: it must end within the slot before the
// evaluator (which checks every instruction) may read it.
int32_t evaluate_relation(const VL_FILTER &filter, GK_SHAPE_KIND candidate_kind,
                          GK_RELATION_WORD word, const int32_t *matrix)
{
  const char *code = filter.cbm_object;
  if (!code || !std::memchr(code, 0, VL_CBM_OBJECT_SIZE))
    return kBadRelationCode;
  const int32_t answer =
      GkEvaluateRelation(filter.filter.shape->geometry.kind, candidate_kind, word, matrix,
                         reinterpret_cast<const GK_RELATION_CODE *>(code));
  if (answer == 1)
    return 0;
  if (answer == 0)
    return -1;
  const int32_t status = VLS_map_shape_error_to_vlm(answer);
  return status == -1 ? kBadRelationCode : status;
}

// Whether the relation holds: 0 yes, -1 no, else a failure.
int32_t relation_holds(FeatureSpec &spec, const VL_FILTER &filter, GkShape &shape,
                       int32_t calc_masks, int32_t &word)
{
  GK_RELATION_WORD relation = static_cast<GK_RELATION_WORD>(word);
  int32_t matrix[GK_RELATION_CELLS] = {};
  int32_t status = VLS_map_shape_error_to_vlm(
      GksSrchComp(&spec, &shape, filter.method, &relation, matrix, calc_masks));
  word = static_cast<int32_t>(relation);
  if (status == 0 && filter.method == GK_SEARCH_CBM)
    status = evaluate_relation(filter, shape.kind, relation, matrix);
  return status;
}

// The relation word of a filter already decided, for the caller's masks.
int32_t relation_word(FeatureSpec &spec, GkShape &shape, int32_t &word)
{
  GK_RELATION_WORD relation = static_cast<GK_RELATION_WORD>(word);
  int32_t matrix[GK_RELATION_CELLS] = {};
  const int32_t status = VLS_map_shape_error_to_vlm(
      GksSrchComp(&spec, &shape, GK_SEARCH_ET_OR_II, &relation, matrix, 1));
  word = static_cast<int32_t>(relation);
  return status == -1 ? 0 : status;
}

// Unpacks a compressed candidate and gives it its envelope.
int32_t unpack(VL_SHAPE &candidate, const int64_t *envelope)
{
  if (int32_t status = VLS_feature_uncompress(1, &candidate); status != 0)
    return status;
  GkShape &shape = candidate.geometry;
  if (envelope) {
    shape.envelope = GkSysEnvelope{envelope[0], envelope[1], envelope[2], envelope[3]};
  } else if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&shape)); status != 0) {
    return status;
  }
  shape.flags |= GK_EXTENT_FLAG;
  return 0;
}

} // namespace

int32_t VLS_test_features(int32_t count, VL_SHAPE *candidates, const int64_t *envelopes,
                          int32_t compressed, FilterSet *set, int32_t *results, int32_t *passed,
                          int32_t *passed_ids)
{
  *passed = 0;
  for (int32_t c = 0; c < count; ++c) {
    VL_SHAPE &candidate = candidates[c];
    bool unpacked = !compressed, kept = true;
    for (int16_t f = 0; f < set->count && kept; ++f) {
      const VL_FILTER &filter = set->filters[f];
      FeatureSpec &spec = set->specs[f];
      int32_t &word = results[c * set->count + f];
      if (!unpacked && (filter.method > GK_SEARCH_ENVP_BY_GRID || set->calc_masks == 1)) {
        if (int32_t status = unpack(candidate, envelopes ? envelopes + 4 * c : nullptr);
            status != 0) {
          return status;
        }
        unpacked = true;
      }
      if (filter.method <= GK_SEARCH_ENVP_BY_GRID || word != 0) {
        if (set->calc_masks)
          if (int32_t status = relation_word(spec, candidate.geometry, word); status != 0)
            return status;
        continue;
      }
      const int32_t status =
          relation_holds(spec, filter, candidate.geometry, set->calc_masks, word);
      if (status != 0 && status != -1)
        return status;
      kept = (status == 0) == (filter.truth != 0);
    }
    if (kept)
      passed_ids[(*passed)++] = static_cast<int32_t>(candidate.geometry.reserved[1]);
  }
  return 0;
}
