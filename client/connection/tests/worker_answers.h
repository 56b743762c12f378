// Worker answers of the query and fetch tests: result descriptions, and
// row buffers written with the channel's row buffer writers.
#ifndef VLM_CONNECTION_TESTS_WORKER_ANSWERS_H
#define VLM_CONNECTION_TESTS_WORKER_ANSWERS_H

#include "fake_worker.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_table_records.h"

#include <cstdlib>
#include <cstring>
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
        VL_COORDREF *coordref = nullptr;
        GkCoordRefCreate(&coordref);
        const int rc = CH_write_long(channel, shape_flags) | CH_write_coordref(channel, coordref);
        GkCoordRefFree(coordref);
        if (rc != 0)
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

} // namespace queryanswers

#endif
