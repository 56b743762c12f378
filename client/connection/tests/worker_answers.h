// Worker answers of the query and fetch tests: result descriptions, and
// row buffers written with the channel's row buffer writers.
#ifndef VLM_CONNECTION_TESTS_WORKER_ANSWERS_H
#define VLM_CONNECTION_TESTS_WORKER_ANSWERS_H

#include "fake_worker.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_table_records.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace queryanswers
{

inline VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF def{};
  std::strncpy(def.column_name, name, sizeof def.column_name - 1);
  def.vlm_type = type;
  def.size = size;
  def.nulls_allowed = 1;
  def.row_id_type = 3;
  return def;
}

// A shape column's mask and coordinate reference, as descriptions give
// them.
inline int write_shape_column(CHANLSYS *channel, int32_t shape_flags)
{
  VL_COORDREF *coordref = nullptr;
  GkCoordRefCreate(&coordref);
  const int rc = CH_write_long(channel, shape_flags) | CH_write_coordref(channel, coordref);
  GkCoordRefFree(coordref);
  return rc;
}

// A result description: the definitions, then per shape column its mask
// and a coordinate reference, per raster column (with `raster_ids`) an id.
inline fake::Hook description(std::vector<VL_COLUMN_DEF> columns, int32_t shape_flags = 0,
                              bool raster_ids = true, int32_t raster_column_id = 77)
{
  return [=](CHANLSYS *channel) {
    if (CH_write_column_def(channel, static_cast<int16_t>(columns.size()), columns.data()) != 0)
      return -1;
    for (const VL_COLUMN_DEF &def : columns) {
      if (def.vlm_type == 8) {
        if (write_shape_column(channel, shape_flags) != 0)
          return -1;
      } else if (def.vlm_type == 9 && raster_ids && CH_write_long(channel, raster_column_id) != 0) {
        return -1;
      }
    }
    return 0;
  };
}

// Reads a construct and checks its tables and where clause.
inline fake::Hook expect_construct(std::vector<std::string> tables, std::string where)
{
  return [=](CHANLSYS *channel) {
    VL_SQL_CONSTRUCT got{};
    int rc = CH_read_construct(channel, &got);
    if (rc == 0 && (got.num_tables != static_cast<int32_t>(tables.size()) ||
                    std::string(got.where != nullptr ? got.where : "") != where))
      rc = -1;
    for (int32_t i = 0; i < got.num_tables; ++i)
      if (rc == 0 && tables[static_cast<size_t>(i)] != got.tables[i])
        rc = -1;
    std::free(got.tables); // one block: pointers, then names
    std::free(got.where);
    return rc;
  };
}

// Fills row `index` (its indicators start at 2, its values in storage).
using RowFiller = std::function<void(Row_Pointers &row, int index)>;

inline int32_t encoding_of(const CHANLSYS *channel)
{
  return channel->kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
}

// A worker-side row of `columns` with its storage; the caller frees it.
struct WorkerRow {
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<int32_t> row_ids;
  Row_Pointers row{};
  WorkerRow(std::vector<VL_COLUMN_DEF> defs, int16_t num_row_ids = 0)
      : columns(std::move(defs)), row_ids(static_cast<size_t>(num_row_ids))
  {
    row.num_columns = static_cast<int16_t>(columns.size());
    row.columns = columns.data();
    row.num_row_ids = num_row_ids;
    row.row_ids = row_ids.data();
    VLS_allocate_row_pointers(&row, 0);
  }
  ~WorkerRow()
  {
    VLS_free_row_pointers(&row);
  }
  void fill(const RowFiller &filler, int index)
  {
    for (int16_t c = 0; c < row.num_columns; ++c)
      row.indicators[c] = VL_IND_VALUE;
    filler(row, index);
  }
};

// Request 52's answer: rows first..first+count-1 in one buffer of
// `capacity` bytes, marked last when `last` is set.
inline fake::Hook batch(std::vector<VL_COLUMN_DEF> columns, RowFiller filler, int first, int count,
                        bool last, int16_t num_row_ids = 0, int32_t capacity = 8192)
{
  return [=](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_FILL, capacity, capacity, 1000, encoding_of(channel), channel, &buffer) !=
        0)
      return -1;
    WorkerRow row(columns, num_row_ids);
    int rc = 0;
    for (int i = first; i < first + count && rc == 0; ++i) {
      row.fill(filler, i);
      rc = SB_put_row(&row.row, 0, buffer);
    }
    if (rc == 0 && last)
      rc = SB_set_last_buffer(buffer);
    if (rc == 0)
      rc = SB_send_buffer(channel, buffer);
    SB_free(buffer);
    return rc;
  };
}

// Request 52's answer for a row too large for the buffer: the buffer
// marked out of band, then the row on the channel.
inline fake::Hook out_of_band(std::vector<VL_COLUMN_DEF> columns, RowFiller filler, int index)
{
  return [=](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_FILL, 16, 16, 1000, encoding_of(channel), channel, &buffer) != 0)
      return -1;
    WorkerRow row(columns);
    row.fill(filler, index);
    int rc = SB_put_row(&row.row, 0, buffer) == SB_OUT_OF_BAND ? 0 : -1;
    if (rc == 0)
      rc = SB_send_buffer(channel, buffer);
    if (rc == 0)
      rc = VLS_write_out_of_band_row(channel, &row.row);
    SB_free(buffer);
    return rc;
  };
}

} // namespace queryanswers

#endif
