// The binds and defines of a search statement: the window's cell ranges on
// every level, the window, the version state, and the spatial columns the
// fetch reads.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "layers/search_text/search_text.h"
#include "query/fetch/feature_fetch.h"
#include "query/layer_query/layer_query.h"
#include "query/search/search_run.h"
#include "query/search/search_setup.h"
#include "query/search/search_sql.h"

namespace
{

int32_t bind_failure(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->search.statement;
  dberr(stream->instance, db_sda_oci_error(statement));
  db_sda_free(statement);
  return -51;
}

int32_t define_failure(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->search.statement;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  db_sda_free(statement);
  switch (error.code) {
  case 904:
    return -38;
  case 942:
    return -20;
  case 920:
    db_stream_err(stream, error);
    stream->error.vlm_error = -42;
    return -42;
  default:
    db_stream_err(stream, error);
    return -51;
  }
}

int32_t bind_varnum(DB_SDA *statement, int32_t position, uint8_t *varnum)
{
  const std::string name = ":" + std::to_string(position);
  return db_sda_bind_by_name(statement, name.c_str(), varnum, DB_VARNUM_SLOT_SIZE, SQLT_VNU,
                             nullptr, nullptr);
}

// Binds four VARNUMs from position first on and logs their values.
int32_t bind_four(DB_STREAM *stream, int32_t first, uint8_t *const varnums[4])
{
  int64_t values[4] = {};
  for (int32_t k = 0; k < 4; ++k) {
    if (bind_varnum(&stream->search.statement, first + k, varnums[k]) != 0)
      return bind_failure(stream);
    db_varnumber_to_int64(varnums[k], &values[k]);
  }
  VLS_print_vlmerr(stream->instance->log, 1, "\t:%d %lld\t:%d %lld\t:%d %lld\t:%d %lld\n", first,
                   static_cast<long long>(values[0]), first + 1, static_cast<long long>(values[1]),
                   first + 2, static_cast<long long>(values[2]), first + 3,
                   static_cast<long long>(values[3]));
  return 0;
}

int32_t bind_state(DB_STREAM *stream)
{
  DB_STREAM_SEARCH &search = stream->search;
  search.state_id = stream->state_filter->state_id;
  search.lineage_name = stream->state_filter->lineage_name;
  DB_SDA *statement = &search.statement;
  if (db_sda_bind_by_name(statement, ":state_id1", &search.state_id, sizeof(int32_t), SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(statement, ":lineage_name", &search.lineage_name, sizeof(int32_t),
                          SQLT_INT, nullptr, nullptr) != 0) {
    return bind_failure(stream);
  }
  search.versioned_binds = 1;
  VLS_print_vlmerr(stream->instance->log, 1, "state_id1: %d\nlineage_name: %d\n\n", search.state_id,
                   search.lineage_name);
  return 0;
}

// Plans 6 and 7: the feature id, emaxx and emaxy after `preceding`.
int32_t define_index_columns(DB_STREAM *stream, int32_t preceding)
{
  DB_STREAM_SEARCH &search = stream->search;
  DB_SDA *statement = &search.statement;
  if (db_sda_define_array_by_pos(statement, preceding + 1, search.fids, sizeof(int32_t), SQLT_INT,
                                 search.fid_indicators, search.fid_lengths, sizeof(int32_t),
                                 search.fid_codes) != 0 ||
      db_sda_define_array_by_pos(statement, preceding + 2, search.emaxx, DB_VARNUM_SLOT_SIZE,
                                 SQLT_VNU, nullptr, nullptr, DB_VARNUM_SLOT_SIZE, nullptr) != 0 ||
      db_sda_define_array_by_pos(statement, preceding + 3, search.emaxy, DB_VARNUM_SLOT_SIZE,
                                 SQLT_VNU, nullptr, nullptr, DB_VARNUM_SLOT_SIZE, nullptr) != 0) {
    return define_failure(stream);
  }
  return 0;
}

// Plans 3 and 4: the envelope after `preceding`, then the feature columns
// into the feature fetch arrays.
int32_t define_feature_columns(DB_STREAM *stream, int32_t preceding)
{
  DB_SEARCH_RUN *run = stream->search.run;
  DB_SDA *statement = &stream->search.statement;
  const size_t rows = run->envelope_varnums.size() / (4 * DB_VARNUM_SLOT_SIZE);
  for (int32_t k = 0; k < 4; ++k) {
    uint8_t *column = &run->envelope_varnums[k * rows * DB_VARNUM_SLOT_SIZE];
    if (db_sda_define_array_by_pos(statement, preceding + 1 + k, column, DB_VARNUM_SLOT_SIZE,
                                   SQLT_VNU, nullptr, nullptr, DB_VARNUM_SLOT_SIZE,
                                   nullptr) != 0) {
      return define_failure(stream);
    }
  }
  return db_define_feature_columns(stream, statement, preceding + 4);
}

} // namespace

int32_t db_bind_grid_search_values(DB_STREAM *stream)
{
  const VL_LAYERINFO *layer = stream->layer;
  VLS_print_vlmerr(stream->instance->log, 1, "\nSpatial Select for Layer: %s.%s Id: %d",
                   layer->owner, layer->table, layer->layer_id);
  const int32_t levels = 1 + (layer->grid_sizes[1] != 0) + (layer->grid_sizes[2] != 0);
  DB_GRID_SEARCH &grid = stream->search.grid;
  for (int32_t k = 0; k < levels; ++k) {
    uint8_t(*cells)[DB_VARNUM_SLOT_SIZE] = grid.cell_varnums[k];
    uint8_t *const ranges[4] = {cells[0], cells[2], cells[1], cells[3]};
    if (int32_t status = bind_four(stream, 4 * k + 1, ranges); status != 0)
      return status;
  }
  auto &window = stream->layer_query->constraints.envelope_varnum; // minx, miny, maxx, maxy
  uint8_t *const envelope[4] = {window[2], window[3], window[0], window[1]};
  if (int32_t status = bind_four(stream, 4 * levels + 1, envelope); status != 0)
    return status;
  if (db_search_names(stream).versioned)
    return bind_state(stream);
  return 0;
}


int32_t db_spatial_bind_select_columns(DB_STREAM *stream, int32_t preceding)
{
  if (!db_is_grid_kind(stream->layer_storage_kind))
    return db_bind_sqltype_search_values(stream);
  if (int32_t status = db_bind_grid_search_values(stream); status != 0)
    return status;
  switch (stream->query_plan) {
  case DB_PLAN_INDEX_ONLY:
  case DB_PLAN_INDEX_ATTRIBUTES:
    return define_index_columns(stream, preceding);
  case DB_PLAN_JSF:
  case DB_PLAN_JSFA:
    return define_feature_columns(stream, preceding);
  default:
    VLS_print_vlmerr(stream->instance->log, 0,
                     "S_bind_spatial_query_columns(): Invalid query type.\n");
    return DB_INVALID_QUERY_TYPE;
  }
}
