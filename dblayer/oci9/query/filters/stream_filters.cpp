#include "query/filters/stream_filters.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "ops/nvelop.h"
#include "query/filters/feature_tests.h"
#include "query/stream_auto_log.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"
#include "vlm_dbquery.h"
#include "vlm_error.h"

namespace
{

int32_t memory_as_status(int32_t status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
}

// The fetched shape unpacked, with its envelope.
int32_t unpack_current_shape(VL_SHAPE &shape)
{
  if (int32_t status = VLS_feature_uncompress(1, &shape); status != 0)
    return memory_as_status(status);
  if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&shape.geometry)); status != 0)
    return memory_as_status(status);
  shape.geometry.flags |= GK_EXTENT_FLAG;
  return 0;
}

} // namespace

void db_forget_row_words(FilterSet &set)
{
  std::free(set.row_words);
  set.row_words = nullptr;
}

int32_t db_keep_row_words(FilterSet &set, const int32_t *words)
{
  if (!set.calc_masks || set.count < 1)
    return 0;
  if (!set.row_words) {
    set.row_words = static_cast<int32_t *>(std::calloc(static_cast<size_t>(set.count), sizeof(int32_t)));
    if (!set.row_words)
      return -12;
  }
  std::copy(words, words + set.count, set.row_words);
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_get_row_masks(DB_STREAM *stream, int16_t count, int32_t *masks)
{
  const FilterSet &set = stream->filters.set;
  for (int16_t i = 0; i < count; ++i)
    masks[i] = set.row_words && i < set.count ? set.row_words[i] : 0;
  return 0;
}

void db_stream_filters_free(DB_STREAM *stream)
{
  FilterSet &set = stream->filters.set;
  VLS_free_feature_specs(set.count, set.filters, set.specs);
  db_forget_row_words(set);
  set = FilterSet{};
  VLS_comp_feature_free(&stream->filters.shape);
  stream->filters.shape = VL_SHAPE{};
}

int32_t db_set_stream_layer_from_filters(DB_STREAM *stream, int16_t count,
                                         const VL_FILTER *filters)
{
  for (int16_t i = 0; i < count; ++i) {
    const VL_FILTER &filter = filters[i];
    if (filter.table[0] == '\0')
      continue;
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status =
            DB_layer_get_info_by_table_name(stream->instance, stream, filter.table, filter.column,
                                            stream->default_owner, &layer);
        status != 0) {
      return status;
    }
    if (stream->layer) {
      if (stream->layer->layer_id != layer->layer_id)
        return -24;
      continue;
    }
    if (int32_t status = db_verify_layer_compatibility(stream, layer); status != 0)
      return status;
    if (layer->eflags & DB_LAYER_LOAD_ONLY)
      return -77;
    db_stream_take_layer(stream, layer);
  }
  return count > 0 && !stream->layer ? -17 : 0;
}

int32_t db_test_feature(DB_STREAM *stream, int32_t *results)
{
  FilterSet &set = stream->filters.set;
  if (results)
    std::fill(results, results + std::max<int16_t>(set.count, 0), 0);
  if (set.count < 1)
    return 0;
  if (!set.specs)
    if (int32_t status = VLS_generate_feature_specs(set.count, set.filters, &set.specs);
        status != 0) {
      VLS_free_feature_specs(set.count, set.filters, set.specs);
      set.specs = nullptr;
      return status;
    }
  VL_SHAPE &shape = stream->filters.shape;
  if (int32_t status = unpack_current_shape(shape); status != 0)
    return status;

  const GkSysEnvelope &envelope = shape.geometry.envelope;
  const DB_ENVELOPE_CANDIDATE candidate{static_cast<int32_t>(shape.geometry.reserved[1]),
                                        {envelope.minx, envelope.miny, envelope.maxx,
                                         envelope.maxy}};
  std::vector<int32_t> words(static_cast<size_t>(set.count), 0);
  int32_t passed = 0, passed_id = 0;
  int32_t status = VLS_test_envelopes(1, &candidate, &set, words.data(), &passed, &passed_id);
  if (status == 0 && passed == 1)
    status = VLS_test_features(1, &shape, nullptr, 0, &set, words.data(), &passed, &passed_id);
  if (status != 0)
    return memory_as_status(status);
  if (passed == 1) {
    if (results)
      std::copy(words.begin(), words.end(), results);
    return 0;
  }
  if (stream->query_plan == DB_PLAN_JFA) {
    shape.geometry.kind = static_cast<GK_SHAPE_KIND>(-1);
    return 0;
  }
  return -1;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_FILTERS, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_filters_free(stream);
                        }});

} // namespace
