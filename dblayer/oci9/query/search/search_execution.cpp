// A layer query with a search envelope run as a spatial search: started at
// execution, its rows handed out batch by batch.
#include <algorithm>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "layers/sdo/sdo_companion_read.h"
#include "layers/sdo/sdo_stream_section.h"
#include "query/layer_query/layer_query.h"
#include "query/query_execution.h"
#include "query/filters/feature_fetch.h"
#include "query/filters/stream_filters.h"
#include "query/query_fetch.h"
#include "core/layer_storage.h"
#include "query/search/sdo_search_run.h"
#include "layers/search_text/search_text.h"
#include "query/search/search_run.h"
#include "query/search/search_setup.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int16_t kNoShape = 1;
constexpr int16_t kShape = 2;

// The search statement reads candidates only, in the order of the query's
// by-clause: the attributes of a batch and the query's where clause come
// with the attribute statement by id list, so the set-up sees a query
// without attribute columns and where clause for as long as it runs.
class CandidatesOnly
{
public:
  explicit CandidatesOnly(DB_STREAM *stream)
      : stream_(stream), attribute_query_(stream->attribute_query)
  {
    stream_->attribute_query = 0;
    where_.swap(stream_->layer_query->where);
  }
  ~CandidatesOnly()
  {
    stream_->attribute_query = attribute_query_;
    where_.swap(stream_->layer_query->where);
  }
  CandidatesOnly(const CandidatesOnly &) = delete;
  CandidatesOnly &operator=(const CandidatesOnly &) = delete;

private:
  DB_STREAM *stream_;
  int32_t attribute_query_;
  std::string where_;
};

// The batch entry of an attribute row's feature: searched from the entry
// after the one found last, wrapping round, as the rows mostly come in the
// batch's order.
const DB_SEARCH_ENTRY *entry_of(DB_SEARCH_RUN &run, int32_t fid)
{
  const size_t count = run.batch.size();
  for (size_t step = 0; step < count; ++step) {
    const size_t i = (run.next_entry + step) % count;
    if (run.batch[i].fid == fid) {
      run.next_entry = i + 1;
      return &run.batch[i];
    }
  }
  return nullptr;
}

bool row_shape_missing(DB_STREAM *stream)
{
  if (db_sdo_search(stream)) {
    const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
    return !section || section->null_shape;
  }
  return stream->feature_fetch->shape.geometry.reserved[1] == 0;
}

// The row's shape into the caller's record of the shape column.
int32_t deliver_shape(DB_STREAM *stream, void *const *values)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (fetch->shape_position < 0)
    return 0;
  auto *target = fetch->shape_record ? fetch->shape_record
                                     : static_cast<VL_SHAPE *>(values[fetch->shape_position]);
  if (db_sdo_search(stream)) {
    const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
    if (!section || !section->feature)
      return -66;
    if (int32_t status = db_sqltype_merge_cad_value(stream, fetch->current, section->feature);
        status != 0) {
      return status;
    }
    if (int32_t status = db_deliver_shape(stream, *section->feature, target); status != 0)
      return status;
    db_sqltype_copy_anno_text(stream, fetch->current, target);
    return 0;
  }
  return db_deliver_fetched_shape(stream, target);
}

} // namespace

DB_SEARCH_RUN *db_search_run_of(DB_STREAM *stream)
{
  if (!stream->search.run)
    stream->search.run = new (std::nothrow) DB_SEARCH_RUN;
  return stream->search.run;
}

void db_search_run_free(DB_STREAM *stream)
{
  if (DB_SEARCH_RUN *run = stream->search.run) {
    db_search_give_back_statement(stream);
    VLS_comp_feature_free(&run->point);
    delete run;
  }
  stream->search.run = nullptr;
}

int32_t db_init_filters(DB_STREAM *stream)
{
  FilterSet &set = stream->filters.set;
  if (set.specs || set.count < 1)
    return 0;
  const int32_t status = VLS_generate_feature_specs(set.count, set.filters, &set.specs);
  if (status != 0) {
    VLS_free_feature_specs(set.count, set.filters, set.specs);
    set.specs = nullptr;
    return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
  }
  return 0;
}

int32_t db_execute_search_queries(DB_STREAM *stream)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  if (!query || !stream->query_fetch)
    return -4;
  if (!query->constraints.envelope_set)
    return -4;
  if (int32_t status = db_init_filters(stream); status != 0)
    return status;
  db_search_run_free(stream);
  DB_SEARCH_RUN *run = db_search_run_of(stream);
  if (!run)
    return -12;
  // The plan of the stream is the last search's when the query runs again:
  // the layer query tells whether its join was the feature-join plan's.
  run->feature_join = query->feature_join_done &&
                      (stream->query_plan == DB_PLAN_JFA || query->feature_join_plan);
  {
    CandidatesOnly scope(stream);
    if (int32_t status = db_init_spatial_query(stream); status != 0)
      return status;
  }
  const bool points = stream->query_plan == DB_PLAN_INDEX_ONLY ||
                      stream->query_plan == DB_PLAN_INDEX_ATTRIBUTES;
  run->array_size = points || db_sdo_search(stream) ? stream->search.array_size
                                                    : stream->feature_fetch->array_size;
  return 0;
}

int32_t db_fetch_search_row(DB_STREAM *stream, void *const *values, int16_t *indicators,
                            int16_t *shape_indicator)
{
  DB_SEARCH_RUN *run = stream->search.run;
  if (!run)
    return -4;
  for (;;) {
    if (run->attribute_pending) {
      const int32_t status = db_fetch_attr_row(stream, values, indicators);
      if (status != 0 && status != -4)
        return status;
      if (status == 0) {
        const DB_SEARCH_ENTRY *entry = entry_of(*run, db_search_attribute_fid(stream));
        if (!entry)
          continue; // a row whose feature left the batch
        FilterSet &set = stream->filters.set;
        if (int32_t kept = db_keep_row_words(
                set, &run->results[static_cast<size_t>(entry->row) * std::max<int16_t>(set.count, 1)]);
            kept != 0) {
          return kept;
        }
        if (!stream->shape_selected)
          return 0;
        if (int32_t copied = db_get_search_feature(stream, *entry); copied != 0)
          return copied;
        *shape_indicator = row_shape_missing(stream) ? kNoShape : kShape;
        return deliver_shape(stream, values);
      }
      run->attribute_pending = 0;
    }
    if (int32_t status = db_get_spix_fidlist(stream); status != 0) {
      // The statements go back to the connection's cache at the end.
      if (status == -4)
        db_search_give_back_statement(stream);
      return status;
    }
    if (int32_t status = db_exec_search_attr_query(stream); status != 0)
      return status;
    run->attribute_pending = 1;
    run->next_entry = 0;
  }
}
