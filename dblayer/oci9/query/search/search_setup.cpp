// The set-up of a stream's spatial search: generation, preparation and the
// fetch buffers of the index plans.
#include <cstdlib>
#include <new>

#include "core/cache/buffer_pools.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "layers/search_text/search_text.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/layer_query/layer_query.h"
#include "query/search/grid_search.h"
#include "query/search/sdo_search_run.h"
#include "query/search/search_run.h"
#include "query/search/search_setup.h"
#include "query/search/search_sql.h"

namespace
{

constexpr int32_t kGridKinds =
    DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_WKB | DB_LAYER_STORAGE_BLOB;
constexpr int32_t kSdoKinds = DB_LAYER_STORAGE_SDO | DB_LAYER_STORAGE_TOPOLOGY;
constexpr int32_t kSpatialDefines = 11;
constexpr int32_t kWindowBinds = 10;

// The arrays share one buffer of the connection's spatial-index pool,
// which starts with the ids.
void free_define_arrays(DB_INSTANCE *instance, DB_STREAM_SEARCH &search)
{
  db_buffer_give_back_spatial_index_set(instance, search.fids);
  search.fids = nullptr;
  search.fid_indicators = nullptr;
  search.fid_lengths = nullptr;
  search.fid_codes = nullptr;
  search.emaxx = search.emaxy = nullptr;
  search.array_size = 0;
}

int32_t versioned_binds(const DB_STREAM *stream)
{
  return db_search_names(stream).versioned ? 2 : 0;
}

} // namespace

void db_stream_search_free(DB_STREAM *stream)
{
  DB_STREAM_SEARCH &search = stream->search;
  db_search_run_free(stream);
  db_sda_free(&search.statement);
  free_define_arrays(stream->instance, search);
  search = DB_STREAM_SEARCH{};
}

int32_t db_init_spatial_query(DB_STREAM *stream)
{
  if (!stream->layer)
    return -20;
  if (!stream->layer_query || !stream->layer_query->constraints.envelope_set)
    return DB_NO_SEARCH_ENVELOPE;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  stream->layer_storage_kind = kind;
  return db_init_std_search(stream);
}

int32_t db_init_std_search(DB_STREAM *stream)
{
  stream->search.grid.level = 0;
  if (int32_t status = db_gen_search_sqlstmt(stream); status != 0)
    return status;
  const VL_SQL_CONSTRUCT *construct = stream->query_info ? stream->query_info->construct : nullptr;
  stream->search.multi_table = !construct || construct->num_tables != 1;
  return db_prepare_spatial_search(stream, stream->layer);
}

int32_t db_prepare_spatial_search(DB_STREAM *stream, VL_LAYERINFO *layer)
{
  db_clear_vlm_error(stream->instance);
  DB_stream_clear_xerr(stream);
  DB_STREAM_SEARCH &search = stream->search;
  if (layer->eflags & kGridKinds) {
    if (int32_t status = db_set_search_grid_cells(stream); status != 0)
      return status;
  } else if (layer->eflags & kSdoKinds) {
    return db_prepare_sdo_search(stream);
  }
  int32_t defines = kSpatialDefines;
  if (stream->attribute_query)
    defines += stream->column_count;
  db_search_give_back_statement(stream);
  db_sda_free(&search.statement);
  db_sda_init(stream->instance, &search.statement);
  search.statement.defines_requested = defines;
  search.statement.binds_requested =
      search.grid_range_binds + kWindowBinds + versioned_binds(stream) + stream->parameter_count;
  if (int32_t status = db_prepare_search_statement(stream); status != 0)
    return status;
  return db_bind_spatial_search(stream);
}

int32_t db_bind_spatial_search(DB_STREAM *stream)
{
  if (int32_t status = db_init_search_buffers(stream); status != 0)
    return status;
  if (int32_t status = db_spatial_bind_select_columns(stream, stream->search.attribute_columns);
      status != 0) {
    return status;
  }
  if (stream->parameter_count > 0)
    return db_stream_set_parameter_values(stream, &stream->search.statement);
  return 0;
}

int32_t db_init_envelope_buffers(DB_STREAM *stream)
{
  DB_SEARCH_RUN *run = db_search_run_of(stream);
  if (!run)
    return -12;
  const int32_t rows = stream->feature_fetch->array_size;
  try {
    run->envelope_varnums.assign(static_cast<size_t>(rows) * 4 * DB_VARNUM_SLOT_SIZE, 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

int32_t db_init_search_buffers(DB_STREAM *stream)
{
  if (!(stream->layer->eflags & kGridKinds))
    return 0;
  // The shapes of every plan are copied into the feature fetch state.
  if (int32_t status = db_init_feature_array(stream, 0); status != 0)
    return status;
  stream->feature_fetch->search = true;
  const int32_t plan = stream->query_plan;
  if (plan == DB_PLAN_JSF || plan == DB_PLAN_JSFA)
    return db_init_envelope_buffers(stream);
  if (int32_t status = db_take_search_index_arrays(stream); status != 0)
    return status;
  stream->buffered_rows[0] = stream->buffered_rows[1] = 0;
  return 0;
}

int32_t db_take_search_index_arrays(DB_STREAM *stream)
{
  DB_STREAM_SEARCH &search = stream->search;
  free_define_arrays(stream->instance, search);
  const int32_t rows =
      stream->spec.max_array_size > 0 ? stream->spec.max_array_size : DB_MAX_ARRAY_SIZE;
  uint8_t *buffer = nullptr;
  if (int32_t status = db_buffer_take_spatial_index_set(stream->instance, rows, &buffer);
      status != 0)
    return status;
  // Each array from an offset of a multiple of 8.
  size_t offset = 0;
  auto carve = [&](size_t bytes) {
    uint8_t *start = buffer + offset;
    offset += (bytes + 7) / 8 * 8;
    return start;
  };
  const auto n = static_cast<size_t>(rows);
  search.array_size = rows;
  search.fids = reinterpret_cast<int32_t *>(carve(n * sizeof(int32_t)));
  search.emaxx = carve(n * DB_VARNUM_SLOT_SIZE);
  search.emaxy = carve(n * DB_VARNUM_SLOT_SIZE);
  search.fid_indicators = reinterpret_cast<int16_t *>(carve(n * sizeof(int16_t)));
  search.fid_lengths = reinterpret_cast<uint16_t *>(carve(n * sizeof(uint16_t)));
  search.fid_codes = reinterpret_cast<uint16_t *>(carve(n * sizeof(uint16_t)));
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_SEARCH, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_search_free(stream);
                        }});

} // namespace
