// What a stream keeps while it reads shapes from its layer's feature table:
// the feature query, the column arrays of one fetched batch, the list of
// feature ids that drives the query, the order the business-table rows
// want them in, the shape record each row is copied into, and the re-fetch
// of values longer than their slice. Owned by the stream (stream.h), made
// by db_init_feature_array, gone with db_free_feature_array(stream, 1).
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "core/db_sda.h"
#include "query/attribute_arrays/array_rows.h"
#include "vlm_shape.h"

constexpr int32_t DB_FETCH_ROWID_SIZE = 18;     // an extended ROWID as text, not terminated
constexpr int32_t DB_FETCH_ANNO_TEXT_SIZE = 255; // anno_text as fetched, not terminated
constexpr int32_t DB_FETCH_FIXED_BYTES_PER_ROW = 345;
constexpr int32_t DB_FETCH_MIN_SLICE = 16; // points bytes each array row needs at least

// The full value of a row longer than its slice, read again by ROWID: the
// statement (a cursor of the connection's points-only cache, or the
// stream's own points_only statement when the cache is full), the buffer
// and, during a spatial search batch, every value re-fetched in it by fid.
struct DB_POINTS_REFETCH {
  int32_t cache_slot = -1; // of the connection's points-only cursors; -1 the stream's own
  int32_t own_prepared = 0;
  char rowid[DB_FETCH_ROWID_SIZE + 1] = {};
  std::vector<uint8_t> buffer;
  int16_t indicator = 0;
  uint16_t code = 0;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> cached; // search batch: fid, value
};

struct DB_FEATURE_FETCH {
  DB_SDA statement; // the separate feature query
  VL_SHAPE shape{}; // receives each copied row; its buffers are owned
  int32_t kind = 0; // storage kind of the layer read

  // Sizes: n rows an array, B points bytes, B / n a slice; fixed bytes -1
  // until sized.
  int32_t array_size = 0;
  int32_t points_size = 0;
  int32_t slice_size = 0;
  int32_t fixed_bytes = -1;

  // The column arrays of one batch: n rows each and the one more a fetch
  // asks for (binary slices included).
  bool anno_wanted = false;
  std::vector<int32_t> fids;
  std::vector<int32_t> numofpts;
  std::vector<int16_t> entities;
  std::vector<char> rowids;    // n x 18
  std::vector<char> anno_text; // n x 255 when wanted
  std::vector<int16_t> fid_indicators, numofpts_indicators, entity_indicators, rowid_indicators;
  std::vector<int16_t> anno_indicators;
  std::vector<uint16_t> anno_lengths;
  std::vector<uint8_t> points; // binary kind: n slices; LOB kinds: one scratch area
  std::vector<int16_t> points_indicators;
  std::vector<uint16_t> points_lengths;
  std::vector<uint16_t> points_codes;
  OCILobLocator **locators = nullptr; // LOB kinds: n, kept until the stream closes
  int32_t locator_count = 0;

  // Batch counters.
  int32_t rows_in_batch = 0;
  int32_t rows_left = 0;
  int32_t rows_fetched = 0; // by the feature statement, cumulative
  int32_t end_marker = 0;   // 1403 once the statement reported its end
  int32_t statement_array_size = 0;

  // The id list the query is bound to, its position and search count, and
  // the array row of each fetched feature in a search batch.
  std::vector<int32_t> fid_list;
  int32_t fid_list_position = 0;
  int32_t search_fid_count = 0;
  std::vector<int32_t> row_order;

  // The business-table batch the shapes are matched to: the sort list
  // (each row's feature id, 0 without a shape, ascending; built by the
  // attribute fetch) and the index of the stream's current row in it.
  std::vector<DB_ROW_SORT_ENTRY> sort_list;
  int32_t business_row = 0;

  // Plan 2: the feature columns follow this many select-list columns of the
  // stream's own query.
  int32_t column_offset = 0;
  // Set by the query set-up: shapes only (no id list), the spatial column
  // added for the stream's own use, a spatial search in progress.
  bool shape_only = false;
  bool own_shape_column = false;
  bool search = false;

  std::string query_text; // kept until the first execution
  int32_t needs_define = 1;
  DB_POINTS_REFETCH refetch;
};
