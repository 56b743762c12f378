// The candidates of a spatial search: the search statement's rows fetched
// an array at a time, each tested by envelope, the shapes of those that
// pass tested exactly; the survivors form the batch.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "gk_types.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/search/sdo_search_run.h"
#include "query/search/search_run.h"
#include "query/search/search_sql.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

constexpr int32_t kNoSpatialIndex = 13226;
constexpr int32_t kSpatialIndexFailure = 29902;
constexpr int32_t kCoordinateOutOfRange = -139;

bool point_plan(const DB_STREAM *stream)
{
  return stream->query_plan == DB_PLAN_INDEX_ONLY ||
         stream->query_plan == DB_PLAN_INDEX_ATTRIBUTES;
}

int32_t memory_as_status(int32_t status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
}

// The next array of the search statement. 0 with rows; 1403 when none
// are left; -51, -321.
int32_t fetch_array(DB_STREAM *stream, DB_SEARCH_RUN &run)
{
  DB_SDA *statement = &stream->search.statement;
  const int32_t status = run.rows_fetched == 0 && run.status == 0
                             ? db_sda_execute_and_fetch(statement, run.array_size)
                             : db_sda_fetch(statement, run.array_size);
  const int32_t processed = db_sda_get_rpc(statement);
  if (status == 0 || status == 1403) {
    run.rows_in_array = processed - run.rows_fetched;
    run.rows_fetched = processed;
    if (status == 1403)
      run.status = 1403;
    return run.rows_in_array > 0 ? 0 : 1403;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "db_array_fetch_spix_recs OCI Fetch Error (%d)\n",
                   error.code);
  if (error.code == kSpatialIndexFailure) {
    VLS_print_vlmerr(stream->instance->log, 0,
                     "If the search shape is a Point, the sdo_tolerance specified for the data is "
                     "less than the value recommended by Oracle for geodetic data (%d)\n",
                     error.code);
  }
  db_stream_err(stream, error);
  run.status = -4;
  if (error.code == kNoSpatialIndex) {
    stream->error.vlm_error = -321;
    return -321;
  }
  VLS_print_vlmerr(stream->instance->log, 0, "SQL Expression:\n << %s >>\n\n",
                   stream->sql ? stream->sql->text : "");
  return -51;
}

// The candidates of the fetched array: feature id and envelope (a point's
// envelope is the point).
int32_t read_candidates(DB_STREAM *stream, DB_SEARCH_RUN &run)
{
  run.candidates.resize(static_cast<size_t>(run.rows_in_array));
  const DB_STREAM_SEARCH &search = stream->search;
  const DB_FEATURE_FETCH *f = stream->feature_fetch;
  for (int32_t row = 0; row < run.rows_in_array; ++row) {
    DB_ENVELOPE_CANDIDATE &candidate = run.candidates[row];
    bool converted = true;
    if (db_sdo_search(stream)) {
      candidate.fid = search.fids[row];
      VL_SHAPE *shape = nullptr;
      if (int32_t status = db_read_sdo_row(stream, row, &shape, candidate.envelope); status != 0)
        return status;
      if (!shape) { // no geometry: an envelope no window meets
        candidate.envelope[0] = candidate.envelope[1] = INT64_MAX;
        candidate.envelope[2] = candidate.envelope[3] = INT64_MIN;
      }
    } else if (point_plan(stream)) {
      candidate.fid = search.fids[row];
      converted = db_varnumber_to_int64(&search.emaxx[row * DB_VARNUM_SLOT_SIZE],
                                        &candidate.envelope[2]) &&
                  db_varnumber_to_int64(&search.emaxy[row * DB_VARNUM_SLOT_SIZE],
                                        &candidate.envelope[3]);
      candidate.envelope[0] = candidate.envelope[2];
      candidate.envelope[1] = candidate.envelope[3];
    } else {
      candidate.fid = f->fids[row];
      for (int32_t k = 0; k < 4 && converted; ++k) {
        const size_t slot = (static_cast<size_t>(k) * run.array_size + row) * DB_VARNUM_SLOT_SIZE;
        converted = db_varnumber_to_int64(&run.envelope_varnums[slot], &candidate.envelope[k]);
      }
    }
    if (!converted)
      return kCoordinateOutOfRange;
  }
  return 0;
}

// The filter words of a candidate.
int32_t *words_of(DB_STREAM *stream, DB_SEARCH_RUN &run, int32_t row)
{
  return &run.results[static_cast<size_t>(row) * stream->filters.set.count];
}

// The candidates of the array whose envelopes pass every filter, into the
// batch.
int32_t envelope_stage(DB_STREAM *stream, DB_SEARCH_RUN &run)
{
  FilterSet &set = stream->filters.set;
  run.results.assign(static_cast<size_t>(run.rows_in_array) * std::max<int16_t>(set.count, 1), 0);
  run.batch.clear();
  for (int32_t row = 0; row < run.rows_in_array; ++row) {
    const DB_ENVELOPE_CANDIDATE &candidate = run.candidates[row];
    int32_t passed = 0, passed_id = 0;
    if (int32_t status =
            VLS_test_envelopes(1, &candidate, &set, words_of(stream, run, row), &passed, &passed_id);
        status != 0) {
      return memory_as_status(status);
    }
    if (passed == 1) {
      DB_SEARCH_ENTRY entry{candidate.fid, row, {}};
      std::copy(candidate.envelope, candidate.envelope + 4, entry.envelope);
      run.batch.push_back(entry);
    }
  }
  return 0;
}

// A point layer's shape: the candidate's point, uncompressed.
int32_t point_shape(DB_SEARCH_RUN &run, const DB_SEARCH_ENTRY &entry)
{
  VL_SHAPE &shape = run.point;
  if (shape.geometry.capacity < 1) {
    if (int32_t status = VLS_comp_feature_alloc(&shape, 1, 0, 1); status != 0)
      return memory_as_status(status);
  }
  GkShape &g = shape.geometry;
  g.kind = GK_SHAPE_POINT;
  g.numPoints = 1;
  g.points[0] = GkSysPoint{entry.envelope[0], entry.envelope[1]};
  g.envelope = GkSysEnvelope{entry.envelope[0], entry.envelope[1], entry.envelope[2],
                             entry.envelope[3]};
  g.reserved[1] = static_cast<uint32_t>(entry.fid);
  g.flags |= GK_EXTENT_FLAG;
  return 0;
}

// The exact stage over the batch: feature-table shapes are read in batch
// order (values longer than their slice read again and kept for the
// batch), then tested; those that fail leave the batch.
int32_t exact_stage(DB_STREAM *stream, DB_SEARCH_RUN &run)
{
  FilterSet &set = stream->filters.set;
  const bool sdo = db_sdo_search(stream);
  const bool points = !sdo && point_plan(stream);
  DB_FEATURE_FETCH *f = stream->feature_fetch;
  if (!points && !sdo) {
    f->refetch.cached.clear();
    for (size_t i = 0; i < run.batch.size(); ++i)
      f->row_order[i] = run.batch[i].row;
    f->rows_in_batch = f->rows_left = static_cast<int32_t>(run.batch.size());
  }
  std::vector<DB_SEARCH_ENTRY> kept;
  for (const DB_SEARCH_ENTRY &entry : run.batch) {
    VL_SHAPE *shape = &run.point;
    int32_t status = 0;
    int64_t envelope[4];
    if (sdo) {
      status = db_read_sdo_row(stream, entry.row, &shape, envelope);
      if (status == 0 && !shape)
        continue;
    } else if (points) {
      status = point_shape(run, entry);
    } else {
      status = db_copy_feature_row(stream, -1);
      shape = &f->shape;
    }
    if (status != 0)
      return status;
    // A stored NULL shape is no feature.
    if (shape->geometry.reserved[1] == 0 || shape->geometry.numPoints < 1)
      continue;
    int32_t passed = 0, passed_id = 0;
    status = VLS_test_features(1, shape, entry.envelope, points ? 0 : 1, &set,
                               words_of(stream, run, entry.row), &passed, &passed_id);
    if (status != 0)
      return memory_as_status(status);
    if (passed == 1)
      kept.push_back(entry);
  }
  run.batch.swap(kept);
  return 0;
}

} // namespace

int32_t db_get_spix_fidlist(DB_STREAM *stream)
{
  DB_SEARCH_RUN *run = stream->search.run;
  if (!run)
    return -66;
  for (;;) {
    if (run->status == -4 || run->status == 1403) {
      run->status = -4;
      return -4;
    }
    int32_t status = fetch_array(stream, *run);
    if (status == 1403) {
      run->status = -4;
      return -4;
    }
    if (status == 0)
      status = read_candidates(stream, *run);
    if (status == 0)
      status = envelope_stage(stream, *run);
    if (status == 0 && !run->batch.empty())
      status = exact_stage(stream, *run);
    if (status != 0)
      return status;
    if (!run->batch.empty())
      return 0;
  }
}

int32_t db_get_search_feature(DB_STREAM *stream, const DB_SEARCH_ENTRY &entry)
{
  if (db_sdo_search(stream)) {
    VL_SHAPE *shape = nullptr;
    int64_t envelope[4];
    return db_read_sdo_row(stream, entry.row, &shape, envelope);
  }
  return db_copy_feature_row(stream, entry.row);
}
