// Tiles of a stream's raster column fetched in arrays under its raster
// constraint, and one stored tile read by its key.
#include "query/rasters/tile_fetch.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/layer_query/layer_query.h"
#include "query/rasters/tile_query_text.h"
#include "vlm_dbtile_fetch.h"
#include "vlm_files.h"

namespace
{

constexpr int32_t kFinished = -4;
constexpr int32_t kNoRasterColumn = -226;
constexpr int32_t kBufferTooSmall = -294;
constexpr int32_t kNoData = 1403;
constexpr int32_t kLengthBytes = 4;
constexpr int32_t kKeyBytes = 6 * 4;

int32_t stored_length(const unsigned char *element)
{
  uint32_t length = 0;
  for (int32_t i = kLengthBytes - 1; i >= 0; --i)
    length = (length << 8) | element[i];
  return static_cast<int32_t>(length);
}

DB_TILE_TABLES tile_tables(const DB_STREAM *stream)
{
  const std::string owner = stream->raster_owner[0] ? std::string(stream->raster_owner) + "." : "";
  const std::string id = std::to_string(stream->raster_column_id);
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_block_index_name(stream->raster_column_id, index);
  return {owner + "VLM_BLK_" + id, index, owner + "VLM_BND_" + id};
}

int32_t fail(DB_STREAM *stream, DB_SDA *statement, bool *prepared)
{
  db_stream_err(stream, db_sda_oci_error(statement));
  db_sda_free(statement);
  *prepared = false;
  return -51;
}

// Copies the constraint's bind values into the fetch state.
void take_constraint(DB_STREAM *stream, DB_TILE_FETCH *fetch)
{
  const DB_QUERY_CONSTRAINTS &c = stream->layer_query->constraints;
  const VL_RASCONSTRAINT *r = c.raster;
  fetch->rrd_factor = r ? r->level : 0;
  fetch->sequence.assign(r && r->num_bands > 0 ? r->band_list : nullptr,
                         r && r->num_bands > 0 ? r->band_list + r->num_bands : nullptr);
  fetch->miny = r ? r->min_row : 0;
  fetch->minx = r ? r->min_column : 0;
  fetch->maxy = r ? r->max_row : 0;
  fetch->maxx = r ? r->max_column : 0;
  fetch->row_offset = c.raster_row_offset;
  fetch->column_offset = c.raster_column_offset;
  fetch->largest_tile = c.raster_value;
}

int32_t bind_all(DB_TILE_FETCH *fetch, bool envelope)
{
  DB_SDA *s = &fetch->statement;
  int32_t status = db_sda_bind_by_name(s, ":raster_id", &fetch->raster_id, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(s, ":rrd_factor", &fetch->rrd_factor, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  const auto bands = static_cast<int32_t>(fetch->sequence.size());
  for (int32_t i = 0; i < bands && status == 0; ++i) {
    status = db_sda_bind_by_name(s, db_tile_sequence_bind(bands, fetch->sequence[i]).c_str(),
                                 &fetch->sequence[i], sizeof(int32_t), SQLT_INT, nullptr, nullptr);
  }
  if (envelope) {
    for (auto [name, value] : {std::pair{":miny", &fetch->miny}, {":minx", &fetch->minx},
                               {":maxy", &fetch->maxy}, {":maxx", &fetch->maxx}}) {
      if (status == 0)
        status = db_sda_bind_by_name(s, name, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    }
  }
  return status;
}

// The tile buffer of the stream's raster buffer size, and the arrays in it.
int32_t carve_arrays(DB_STREAM *stream, DB_TILE_FETCH *fetch)
{
  if (fetch->largest_tile < 1 || fetch->largest_tile > 0x7fffffff - kKeyBytes - kLengthBytes)
    return kBufferTooSmall;
  const int32_t row_size = fetch->largest_tile + kLengthBytes + kKeyBytes;
  if (!fetch->buffer) {
    const int32_t configured = stream->spec.raster_buffer_size;
    if (configured < row_size)
      return kBufferTooSmall;
    const int64_t size = static_cast<int64_t>(configured) * 4;
    fetch->buffer_size = size > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(size);
    fetch->buffer = static_cast<unsigned char *>(VLS_buffer_alloc(fetch->buffer_size));
    if (!fetch->buffer) {
      fetch->buffer_size = 0;
      return -12;
    }
  }
  if (fetch->buffer_size < row_size)
    return kBufferTooSmall;
  fetch->element_size = fetch->largest_tile + kLengthBytes;
  fetch->rows_per_array = fetch->buffer_size / row_size;
  auto *ints = reinterpret_cast<int32_t *>(fetch->buffer);
  for (int32_t i = 0; i < 6; ++i)
    fetch->columns[i] = ints + static_cast<size_t>(i) * fetch->rows_per_array;
  fetch->tiles = fetch->buffer + static_cast<size_t>(kKeyBytes) * fetch->rows_per_array;
  return 0;
}

int32_t define_arrays(DB_TILE_FETCH *fetch)
{
  int32_t status = 0;
  for (int32_t i = 0; i < 6 && status == 0; ++i)
    status = db_sda_define_array_by_pos(&fetch->statement, i + 1, fetch->columns[i],
                                        sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                        sizeof(int32_t), nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&fetch->statement, 7, fetch->tiles, fetch->element_size,
                                        SQLT_LBI, nullptr, nullptr,
                                        static_cast<uint32_t>(fetch->element_size), nullptr);
  return status;
}

} // namespace

DB_TILE_FETCH::~DB_TILE_FETCH()
{
  if (prepared)
    db_sda_free(&statement);
  if (pixel_prepared)
    db_sda_free(&pixel_statement);
  if (buffer)
    VLS_buffer_free(buffer, buffer_size);
}

DB_TILE_FETCH *db_tile_fetch_of(DB_STREAM *stream)
{
  DB_LAYER_QUERY *texts = db_layer_query_of(stream);
  if (!texts)
    return nullptr;
  if (!texts->tile_fetch)
    texts->tile_fetch = new (std::nothrow) DB_TILE_FETCH;
  return texts->tile_fetch;
}

int32_t db_array_fetch_tiles(DB_STREAM *stream, DB_TILE_FETCH *fetch)
{
  DB_SDA *s = &fetch->statement;
  const int32_t status = fetch->fetched == 0 && fetch->next == 0
                             ? db_sda_execute_and_fetch(s, fetch->rows_per_array)
                             : db_sda_fetch(s, fetch->rows_per_array);
  if (status == 0 || status == kNoData) {
    const int32_t rows = db_sda_get_rpc(s);
    if (status == kNoData && rows == fetch->fetched)
      return kNoData;
    fetch->fetched = rows;
    fetch->end_status = status;
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(s);
  if (error.code == 920) {
    db_stream_err(stream, error);
    stream->error.vlm_error = -42;
    db_sda_free(s);
    fetch->prepared = false;
    fetch->text.clear();
    return -42;
  }
  VLS_print_vlmerr(stream->instance->log, 0, "db_array_fetch_tiles OCI Fetch Error (%d)\n",
                   error.code);
  fetch->text.clear();
  return fail(stream, s, &fetch->prepared);
}

extern "C" {

VL_ERROR_CODE DB_stream_init_raster_query(DB_STREAM *stream)
{
  db_clear_vlm_error(stream->instance);
  stream->error.vlm_error = 0;
  if (stream->raster_column_id < 1)
    return kNoRasterColumn;
  DB_TILE_FETCH *fetch = db_tile_fetch_of(stream);
  if (!fetch)
    return -12;
  const VL_RASCONSTRAINT *constraint = stream->layer_query->constraints.raster;
  std::string text;
  if (int32_t status = db_make_tile_query(tile_tables(stream), constraint, &text);
      status != 0) {
    return status;
  }
  take_constraint(stream, fetch);
  // The text names the bands' binds: a statement of another text is
  // prepared anew.
  if (!fetch->prepared || text != fetch->text) {
    if (fetch->prepared)
      db_sda_free(&fetch->statement);
    fetch->prepared = false;
    fetch->text = std::move(text);
    db_sda_init(stream->instance, &fetch->statement);
    fetch->statement.defines_requested = 7;
    fetch->statement.binds_requested =
        2 + static_cast<int32_t>(fetch->sequence.size()) +
        (constraint && constraint->has_envelope ? 4 : 0);
    if (int32_t status = db_stream_prepare_stmt(stream, &fetch->statement, fetch->text.c_str());
        status != 0) {
      db_sda_free(&fetch->statement);
      fetch->text.clear();
      return status;
    }
    fetch->prepared = true;
  }
  if (bind_all(fetch, constraint && constraint->has_envelope) != 0) {
    fetch->text.clear();
    return fail(stream, &fetch->statement, &fetch->prepared);
  }
  fetch->raster_id = fetch->fetched = fetch->next = fetch->end_status = 0;
  if (int32_t status = carve_arrays(stream, fetch); status != 0)
    return status;
  if (define_arrays(fetch) != 0) {
    fetch->text.clear();
    return fail(stream, &fetch->statement, &fetch->prepared);
  }
  return 0;
}

VL_ERROR_CODE DB_stream_fetch_tile(DB_STREAM *stream, int32_t raster_id, DB_FETCHED_TILE *tile)
{
  DB_TILE_FETCH *fetch = stream->layer_query ? stream->layer_query->tile_fetch : nullptr;
  if (!fetch || !fetch->prepared || !tile)
    return -65;
  if (raster_id != fetch->raster_id) {
    fetch->fetched = fetch->next = fetch->end_status = 0;
    fetch->raster_id = raster_id;
  }
  if (fetch->next >= fetch->fetched) {
    if (fetch->end_status == kNoData) {
      fetch->end_status = 0;
      return kFinished;
    }
    const int32_t status = db_array_fetch_tiles(stream, fetch);
    if (status == kNoData)
      return kFinished;
    if (status != 0)
      return status;
  }
  if (fetch->next >= fetch->fetched)
    return 0;
  const int32_t at = fetch->next % fetch->rows_per_array;
  const unsigned char *element = fetch->tiles + static_cast<size_t>(at) * fetch->element_size;
  const int32_t length = stored_length(element);
  tile->rasterband_id = fetch->columns[0][at];
  tile->level = fetch->columns[1][at];
  tile->row = fetch->columns[2][at] - fetch->row_offset;
  tile->column = fetch->columns[3][at] - fetch->column_offset;
  tile->band_types = fetch->columns[4][at];
  tile->pixels = fetch->columns[5][at];
  tile->data = element + kLengthBytes;
  tile->length = length >= 0 && length <= fetch->element_size - kLengthBytes ? length : 0;
  ++fetch->next;
  return 0;
}

VL_ERROR_CODE DB_stream_fetch_pixel_data(DB_STREAM *stream, int32_t rasterband_id, int32_t level,
                                         int32_t row, int32_t column, const unsigned char **data,
                                         int32_t *length)
{
  if (!data || !length)
    return -65;
  const int32_t needed = db_pixel_element_size(*length);
  *data = nullptr;
  *length = 0;
  if (needed < 0)
    return kBufferTooSmall;
  DB_TILE_FETCH *fetch = db_tile_fetch_of(stream);
  if (!fetch)
    return -12;
  bool redefine = needed > fetch->pixel_element;
  if (!fetch->pixel_prepared) {
    DB_SDA *s = &fetch->pixel_statement;
    db_sda_init(stream->instance, s);
    s->defines_requested = 1;
    s->binds_requested = 4;
    if (int32_t status =
            db_stream_prepare_stmt(stream, s, db_make_pixel_query(tile_tables(stream).block).c_str());
        status != 0) {
      db_sda_free(s);
      return status;
    }
    fetch->pixel_prepared = true;
    int32_t status = 0;
    for (int32_t i = 0; i < 4 && status == 0; ++i) {
      static constexpr const char *kNames[] = {":rasterband_id", ":rrd_factor", ":row_nbr",
                                               ":col_nbr"};
      status = db_sda_bind_by_name(s, kNames[i], &fetch->pixel_key[i], sizeof(int32_t), SQLT_INT,
                                   nullptr, nullptr);
    }
    if (status != 0)
      return fail(stream, s, &fetch->pixel_prepared);
    const int32_t configured = stream->spec.raster_buffer_size;
    try {
      if (fetch->pixel_buffer.size() < static_cast<size_t>(configured > 0 ? configured : 0))
        fetch->pixel_buffer.resize(static_cast<size_t>(configured));
    } catch (const std::bad_alloc &) {
      return -12;
    }
    redefine = true;
  }
  if (static_cast<size_t>(needed) > fetch->pixel_buffer.size())
    return kBufferTooSmall;
  DB_SDA *s = &fetch->pixel_statement;
  if (redefine) {
    fetch->pixel_element = needed;
    if (db_sda_define_by_pos(s, 1, fetch->pixel_buffer.data(), needed, SQLT_LBI, nullptr, nullptr,
                             nullptr) != 0) {
      fetch->pixel_element = 0;
      return fail(stream, s, &fetch->pixel_prepared);
    }
  }
  fetch->pixel_key[0] = rasterband_id;
  fetch->pixel_key[1] = level;
  fetch->pixel_key[2] = row;
  fetch->pixel_key[3] = column;
  const int32_t status = db_sda_execute_and_fetch(s, 1);
  if (status == kNoData)
    return 0;
  if (status != 0) {
    fetch->pixel_element = 0;
    return fail(stream, s, &fetch->pixel_prepared);
  }
  const int32_t stored = stored_length(fetch->pixel_buffer.data());
  if (stored < 0 || stored > fetch->pixel_element - kLengthBytes)
    return kBufferTooSmall;
  *data = fetch->pixel_buffer.data() + kLengthBytes;
  *length = stored;
  return 0;
}

} // extern "C"
