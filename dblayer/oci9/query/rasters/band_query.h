// The band query of an attribute query that selects a raster column: the
// band records of every raster the rows of one fetched array reference,
// read by one statement and handed out row by row.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "query/attribute_arrays/array_rows.h"
#include "vlm_raster_records.h"

struct DB_STREAM;
struct VL_ROW_RASTER;
class RasterStatement;

struct DB_BAND_QUERY {
  std::unique_ptr<RasterStatement> statement;
  int32_t rastercolumn_id = 0; // what the statement was prepared for
  std::vector<int32_t> rids;   // one bind per row of a fetch array, 0 unused
  VL_RASBANDINFO row{};        // the define target
  int16_t name_indicator = 0;
  // The batch's raster sort list, the bands its query read (ordered by
  // raster and sequence) and the band list of each array row.
  std::vector<DB_ROW_SORT_ENTRY> sort_list;
  std::vector<VL_RASBANDINFO> bands;
  std::vector<std::vector<VL_RASBANDINFO>> band_lists;

  DB_BAND_QUERY();
  ~DB_BAND_QUERY();
  DB_BAND_QUERY(const DB_BAND_QUERY &) = delete;
  DB_BAND_QUERY &operator=(const DB_BAND_QUERY &) = delete;
};

// The text for `rid_count` raster ids bound as ":rid1" to ":rid<n>".
std::string db_make_band_query(const std::string &band_table, int32_t rid_count);
// Prepares the statement for the stream's raster column and `rid_count`
// raster ids, its binds on the id slots (zeroed) and its defines on the
// query's row. 0; -12; the prepare's failure; -51.
int32_t db_prepare_band_query(DB_STREAM *stream, DB_BAND_QUERY *query, int32_t rid_count);
// Replaces the value's bands by the band list of the current array row
// (query/attribute_arrays/); none for a raster id below 1. 0; -12.
int32_t db_row_raster_bands(DB_STREAM *stream, int32_t raster_id, VL_ROW_RASTER *raster);
// Empties the band lists, so that no row keeps the bands of another batch.
void db_band_query_forget(DB_BAND_QUERY *query);
void db_band_query_free(DB_BAND_QUERY *query);
