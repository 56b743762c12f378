// Layer queries with spatial filters but no search envelope: every row of
// the attribute query brings its shape through the feature join, and the
// filters decide on it, by envelope first, then exactly.
#include <algorithm>
#include <new>
#include <vector>

#include "core/stream/stream.h"
#include "layers/fetch/feature_fetch_state.h"
#include "ops/nvelop.h"
#include "query/layer_query/layer_query.h"
#include "query/query_fetch.h"
#include "query/search/search_run.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int16_t kShape = 2;
constexpr int32_t kDropped = -1;

int32_t memory_as_status(int32_t status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
}

} // namespace

bool db_stream_searches(const DB_STREAM *stream)
{
  return stream->spatial_constraints && stream->layer_query &&
         stream->layer_query->constraints.envelope_set;
}

int32_t db_init_non_search_filters(DB_STREAM *stream)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!query || !fetch)
    return -4;
  // Only the feature join brings each row's shape with its attributes; the
  // separate shape query of the other plans has no per-row read yet.
  if (stream->query_plan != DB_PLAN_JFA || !query->feature_join_done || !stream->shape_selected ||
      (fetch->shape_position < 0 && !query->hidden_shape)) {
    return -83;
  }
  return db_init_filters(stream);
}

int32_t db_get_non_search_feature(DB_STREAM *stream, int16_t shape_indicator)
{
  DB_FEATURE_FETCH *f = stream->feature_fetch;
  if (!f)
    return -66;
  VL_SHAPE &shape = f->shape;
  if (shape_indicator != kShape || shape.geometry.reserved[1] == 0 || shape.geometry.numPoints < 1)
    return kDropped; // a row without shape passes no filter
  if (int32_t status = VLS_feature_uncompress(1, &shape); status != 0)
    return memory_as_status(status);
  GkShape &g = shape.geometry;
  if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&g)); status != 0)
    return status;
  g.flags |= GK_EXTENT_FLAG;

  FilterSet &set = stream->filters.set;
  DB_ENVELOPE_CANDIDATE candidate{static_cast<int32_t>(g.reserved[1]),
                                  {g.envelope.minx, g.envelope.miny, g.envelope.maxx,
                                   g.envelope.maxy}};
  std::vector<int32_t> words;
  try {
    words.assign(static_cast<size_t>(std::max<int16_t>(set.count, 1)), 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  int32_t passed = 0, passed_id = 0;
  if (int32_t status =
          VLS_test_envelopes(1, &candidate, &set, words.data(), &passed, &passed_id);
      status != 0) {
    return memory_as_status(status);
  }
  if (passed != 1)
    return kDropped;
  if (int32_t status = VLS_test_features(1, &shape, candidate.envelope, 0, &set, words.data(),
                                         &passed, &passed_id);
      status != 0) {
    return memory_as_status(status);
  }
  return passed == 1 ? 0 : kDropped;
}
