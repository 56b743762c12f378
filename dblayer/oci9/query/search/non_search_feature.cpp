// Layer queries with spatial filters but no search envelope: every row of
// the attribute query brings its shape, through the feature join or as an
// Oracle Spatial row's geometry, and the filters decide on it, by envelope
// first, then exactly.
#include <algorithm>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_stream_section.h"
#include "ops/nvelop.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"
#include "query/filters/stream_filters.h"
#include "query/layer_query/layer_query.h"
#include "query/query_fetch.h"
#include "query/search/search_run.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int16_t kShape = 2;
constexpr int32_t kDropped = -1;

constexpr int32_t kInvalidShape = -27;

// A failure of the tests as a status the callers never take for a dropped
// shape: a geometry code without a status of its own maps to -1.
int32_t failure_status(int32_t status)
{
  if (status == VLS_NO_MEMORY_INTERNAL)
    return -12;
  return status == kDropped ? kInvalidShape : status;
}

// The filters' verdict on one shape, its compressed form unpacked: by
// envelope first, then exactly. 0 passes; -1 drops.
int32_t test_shape(DB_STREAM *stream, VL_SHAPE &shape)
{
  if (int32_t status = VLS_feature_uncompress(1, &shape); status != 0)
    return failure_status(status);
  GkShape &g = shape.geometry;
  if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&g)); status != 0)
    return failure_status(status);
  g.flags |= GK_EXTENT_FLAG;

  FilterSet &set = stream->filters.set;
  DB_ENVELOPE_CANDIDATE candidate{
      static_cast<int32_t>(g.reserved[1]),
      {g.envelope.minx, g.envelope.miny, g.envelope.maxx, g.envelope.maxy}};
  std::vector<int32_t> words;
  try {
    words.assign(static_cast<size_t>(std::max<int16_t>(set.count, 1)), 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  int32_t passed = 0, passed_id = 0;
  if (int32_t status = VLS_test_envelopes(1, &candidate, &set, words.data(), &passed, &passed_id);
      status != 0) {
    return failure_status(status);
  }
  if (passed != 1)
    return kDropped;
  if (int32_t status = VLS_test_features(1, &shape, candidate.envelope, 0, &set, words.data(),
                                         &passed, &passed_id);
      status != 0) {
    return failure_status(status);
  }
  if (passed != 1)
    return kDropped;
  return db_keep_row_words(set, words.data());
}

// The next row of a shapes-only scan: the feature query over the whole
// feature table prepared when due, then the next fetched shape, tested
// when filters are set. -4 at the end.
int32_t next_scanned_shape(DB_STREAM *stream)
{
  DB_FEATURE_FETCH *f = stream->feature_fetch;
  if (!f)
    return -66;
  if (!f->statement.stmt) {
    if (int32_t status = db_prepare_feature_query_by_storage_type(stream); status != 0)
      return status;
  }
  int16_t state = 0;
  if (int32_t status = db_fetch_stream_feature(stream, &state); status != 0)
    return failure_status(status);
  if (state != kShape)
    return kDropped;
  // A feature row without points holds the nil shape: a row of its own,
  // which no filter passes.
  if (f->shape.geometry.numPoints < 1)
    return stream->spatial_constraints ? kDropped : 0;
  return stream->spatial_constraints ? test_shape(stream, f->shape) : 0;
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
  // A normalized layer's shapes are element rows that no fetch reads.
  if (stream->layer && stream->layer->eflags < 0) {
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
  // Each row brings its shape: the feature join's columns, or an Oracle
  // Spatial row's geometry (selected or joined behind the caller's
  // columns).
  const bool feature_join = stream->query_plan == DB_PLAN_JFA && query->feature_join_done &&
                            stream->shape_selected &&
                            (fetch->shape_position >= 0 || query->hidden_shape);
  if (!feature_join && !fetch->features_only && !db_query_reads_sdo_shapes(stream)) {
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
  return db_init_filters(stream);
}

int32_t db_get_non_search_feature(DB_STREAM *stream, int16_t shape_indicator)
{
  if (stream->query_fetch && stream->query_fetch->features_only)
    return next_scanned_shape(stream);
  VL_SHAPE *shape = nullptr;
  if (db_query_reads_sdo_shapes(stream)) {
    const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
    if (section && !section->null_shape)
      shape = section->feature;
  } else {
    DB_FEATURE_FETCH *f = stream->feature_fetch;
    if (!f)
      return -66;
    if (f->shape.geometry.reserved[1] != 0) // a feature id 0 joined no feature
      shape = &f->shape;
  }
  if (shape_indicator != kShape || !shape || shape->geometry.numPoints < 1)
    return kDropped; // a row without shape passes no filter
  return test_shape(stream, *shape);
}
