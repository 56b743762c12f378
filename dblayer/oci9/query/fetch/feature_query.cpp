// The feature query of a stream: its text for a list of feature ids, its
// column defines into the fetch arrays, the id list and its binds, and the
// array fetch.
#include <algorithm>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_query_defines.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/search/search_run.h"

namespace
{

constexpr int32_t kFeatureColumns = 0x17000000; // binary, WKB, SDO and BLOB kinds
constexpr int32_t kInvalidSql = 920;

bool separate_query(const DB_STREAM *stream)
{
  return stream->query_plan != DB_PLAN_JFA;
}

// "SELECT <hint> F_.fid,...,F_.rowid FROM <feature table> F_ WHERE F_.FID
// IN (:fid1,...) ORDER BY F_.FID" and its shape-only and joined forms.
std::string query_text(DB_STREAM *stream, const DB_FEATURE_FETCH &f)
{
  const VL_LAYERINFO *layer = stream->layer;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, layer->layer_id, table);
  const std::string hint = f.shape_only ? "/*+ FULL (F_) */"
                                        : "/*+ INDEX(F_ F" + std::to_string(layer->layer_id) +
                                              "_UK1) */";
  // A shape-only scan reads the feature table through the business table,
  // so only the shapes of its rows come back.
  const bool join = f.shape_only || (stream->state_filter &&
                                     stream->state_filter->kind == STATE_FILTER_UNVERSIONED);
  const std::string columns = "F_.fid,F_.numofpts,F_.entity,F_.points,F_.rowid";
  std::string sql = "SELECT " + hint + " " + columns;
  if (f.anno_wanted)
    sql += ",  F_.anno_text";
  sql += std::string(" FROM ") + table + " F_";
  if (join)
    sql += std::string(", ") + layer->owner + "." + layer->table + " B_";
  if (f.shape_only) {
    if (join)
      sql += std::string(" WHERE F_.fid = B_.") + layer->spatial_column;
    return sql;
  }
  sql += " WHERE F_.FID IN (";
  for (int32_t i = 1; i <= f.array_size; ++i)
    sql += (i > 1 ? ",:fid" : ":fid") + std::to_string(i);
  sql += ")";
  if (join)
    sql += std::string(" AND F_.fid = B_.") + layer->spatial_column;
  return sql + " ORDER BY F_.FID";
}

int32_t define_failure(DB_STREAM *stream, DB_SDA *statement)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "db_prepare_feature_query OCI Define Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  f.query_text.clear();
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  return -51;
}

// The feature columns at positions c + 1 on.
int32_t define_columns(DB_STREAM *stream, DB_SDA *statement, int32_t c)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  if (f.kind != DB_LAYER_STORAGE_BINARY && f.kind != DB_LAYER_STORAGE_BLOB &&
      f.kind != DB_LAYER_STORAGE_WKB) {
    return DB_LAYER_STORAGE_INVALID;
  }
  if (db_sda_define_by_pos(statement, c + 1, f.fids.data(), sizeof(int32_t), SQLT_INT,
                           f.fid_indicators.data(), nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(statement, c + 2, f.numofpts.data(), sizeof(int32_t), SQLT_INT,
                           f.numofpts_indicators.data(), nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(statement, c + 3, f.entities.data(), sizeof(int16_t), SQLT_INT,
                           f.entity_indicators.data(), nullptr, nullptr) != 0) {
    return define_failure(stream, statement);
  }
  const int32_t points =
      f.kind == DB_LAYER_STORAGE_BINARY
          ? db_sda_define_by_pos(statement, c + 4, f.points.data(), f.slice_size, SQLT_LBI,
                                 f.points_indicators.data(), f.points_lengths.data(),
                                 f.points_codes.data())
          : db_sda_define_by_pos(statement, c + 4, f.locators, sizeof(OCILobLocator *),
                                 SQLT_BLOB, f.points_indicators.data(), f.points_lengths.data(),
                                 f.points_codes.data());
  if (points != 0 ||
      db_sda_define_by_pos(statement, c + 5, f.rowids.data(), DB_FETCH_ROWID_SIZE, SQLT_CHR,
                           f.rowid_indicators.data(), nullptr, nullptr) != 0) {
    return define_failure(stream, statement);
  }
  if (f.anno_wanted &&
      db_sda_define_by_pos(statement, c + 6, f.anno_text.data(), DB_FETCH_ANNO_TEXT_SIZE,
                           SQLT_CHR, f.anno_indicators.data(), f.anno_lengths.data(),
                           nullptr) != 0) {
    return define_failure(stream, statement);
  }
  return 0;
}

// The statement the feature columns come from.
DB_SDA *feature_statement(DB_STREAM *stream)
{
  return separate_query(stream) ? &stream->feature_fetch->statement : &stream->attribute;
}

} // namespace

int32_t db_prepare_feature_query_by_storage_type(DB_STREAM *stream)
{
  if (!stream->layer)
    return -20;
  const int32_t eflags = stream->layer->eflags;
  if (eflags & kFeatureColumns & ~DB_LAYER_STORAGE_SDO)
    return db_prepare_feature_query(stream, -1);
  if (eflags & DB_LAYER_STORAGE_SDO)
    return db_sqltype_prepare_feature_query(stream);
  return DB_LAYER_STORAGE_INVALID;
}

int32_t db_define_feature_columns(DB_STREAM *stream, DB_SDA *statement, int32_t preceding)
{
  if (!stream->feature_fetch)
    return -66;
  return define_columns(stream, statement, preceding);
}

int32_t db_prepare_feature_query(DB_STREAM *stream, int32_t fid_count)
{
  if (!stream->feature_fetch || stream->feature_fetch->fids.empty())
    return -66;
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  f.statement_array_size = f.array_size;
  f.end_marker = 0;
  DB_SDA *statement = feature_statement(stream);
  int32_t c = f.column_offset;
  if (separate_query(stream)) {
    db_sda_free(statement);
    db_sda_init(stream->instance, statement);
    f.rows_in_batch = f.rows_left = f.rows_fetched = 0;
    c = 0;
    f.needs_define = 1;
    f.query_text = query_text(stream, f);
    statement->binds_requested = f.shape_only ? 0 : f.array_size;
    statement->defines_requested = 7;
    if (int32_t status = db_stream_prepare_stmt(stream, statement, f.query_text.c_str());
        status != 0) {
      f.query_text.clear();
      db_sda_free(statement);
      db_sda_init(stream->instance, statement);
      return status;
    }
  }
  if (f.needs_define) {
    if (int32_t status = define_columns(stream, statement, c); status != 0)
      return status;
  }
  if (separate_query(stream) && !f.shape_only) {
    if (int32_t status = db_bind_FidList_array(stream, fid_count); status != 0)
      return status;
  }
  f.needs_define = 0;
  return 0;
}

int32_t db_bind_FidList_array(DB_STREAM *stream, int32_t fid_count)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  DB_SDA *statement = &f.statement;
  const int32_t n = f.array_size;
  const int32_t k = std::clamp(fid_count, 0, n);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t entry = i <= k ? k - i : n - 1 - (i - k - 1);
    const std::string name = ":fid" + std::to_string(i);
    if (db_sda_bind_by_name(statement, name.c_str(), &f.fid_list[entry], sizeof(int32_t),
                            SQLT_INT, nullptr, nullptr) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(statement);
      VLS_print_vlmerr(stream->instance->log, 0, "db_bind_FidList_array OCI obndrv Error (%d).\n",
                       error.code);
      db_sda_free(statement);
      db_sda_init(stream->instance, statement);
      db_stream_err(stream, error);
      return -51;
    }
  }
  return 0;
}

int32_t db_build_feature_FidList(DB_STREAM *stream, int32_t *fid_count)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  int32_t count = 0;
  int32_t last = 0;
  const auto rows = static_cast<int32_t>(f.sort_list.size());
  for (int32_t i = std::max(f.business_row, 0); i < rows && count < f.array_size; ++i) {
    const int32_t fid = f.sort_list[i].id;
    if (fid != last)
      f.fid_list[count++] = fid;
    last = fid;
  }
  std::fill(f.fid_list.begin() + count, f.fid_list.end(), 0);
  f.end_marker = f.rows_in_batch = f.rows_left = f.rows_fetched = 0;
  *fid_count = count;
  return 0;
}

int32_t db_get_next_fid(DB_STREAM *stream, int32_t sort_index)
{
  const DB_FEATURE_FETCH &f = *stream->feature_fetch;
  if (sort_index < 0 || sort_index >= static_cast<int32_t>(f.sort_list.size()))
    return 0;
  return f.sort_list[sort_index].id;
}

int32_t db_get_current_fid(DB_STREAM *stream)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  const int32_t plan = stream->query_plan;
  if (stream->shape_selected && (plan == DB_PLAN_JSFA || plan == DB_PLAN_INDEX_ATTRIBUTES)) {
    // The scan ends at the batch; past it the position reached answers.
    while (f.fid_list_position < f.rows_in_batch && f.fid_list[f.fid_list_position] == -1)
      ++f.fid_list_position;
    return f.fid_list_position < f.rows_in_batch ? f.fid_list[f.fid_list_position]
                                                 : f.fid_list_position;
  }
  const int32_t i = f.business_row;
  if (stream->shape_selected && plan == DB_PLAN_JFA) {
    if (i < 0 || i >= static_cast<int32_t>(f.fids.size()))
      return 0;
    return f.fid_indicators[i] == -1 ? 0 : f.fids[i];
  }
  return db_get_next_fid(stream, i);
}

int32_t db_exec_feat_array_query(DB_STREAM *stream)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  int32_t count = 0;
  if (f.search) {
    count = std::clamp(f.search_fid_count, 0, f.array_size);
    std::fill(f.fid_list.begin() + count, f.fid_list.end(), 0);
    f.refetch.cached.clear();
    f.rows_in_batch = f.rows_left = f.rows_fetched = f.end_marker = 0;
  } else {
    db_build_feature_FidList(stream, &count);
  }
  // The id list is bound by address: a prepared query only runs again.
  if (f.needs_define || f.statement.stmt == nullptr)
    return db_prepare_feature_query(stream, count);
  return 0;
}

int32_t db_array_fetch_features(DB_STREAM *stream)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  DB_SDA *statement = feature_statement(stream);
  // The list holds at most n distinct ids: one row more shows the end in
  // the same call.
  int32_t rows = f.statement_array_size;
  if (stream->query_plan == DB_PLAN_SEPARATE && !f.shape_only)
    ++rows;
  int32_t status = 0;
  if (f.rows_in_batch == 0 && f.rows_left == 0 && f.rows_fetched == 0) {
    status = db_sda_execute_and_fetch(statement, rows);
    f.query_text.clear();
  } else {
    status = db_sda_fetch(statement, rows);
  }
  const int32_t processed = db_sda_get_rpc(statement);
  if (status == 0) {
    f.rows_in_batch = f.rows_left = processed - f.rows_fetched;
    f.rows_fetched = processed;
    f.end_marker = 0;
    return 0;
  }
  if (status == 1403) {
    const int32_t batch = processed != 0 ? processed - f.rows_fetched : 0;
    f.rows_in_batch = f.rows_left = batch;
    f.rows_fetched = 0;
    f.end_marker = processed != 0 ? 1403 : 0;
    return batch > 0 ? 0 : 1403;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  db_stream_err(stream, error);
  if (error.code == kInvalidSql) {
    db_sda_free(statement);
    db_sda_init(stream->instance, statement);
    stream->error.vlm_error = -42;
    return -42;
  }
  VLS_print_vlmerr(stream->instance->log, 0, "db_array_fetch_features OCI Fetch Error (%d)\n",
                   error.code);
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  return -51;
}

int32_t db_fetch_features_only(DB_STREAM *stream, int32_t *fid, int16_t *indicator, void *)
{
  if (!stream->layer)
    return -20;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  constexpr int16_t kShape = 2;
  int32_t status;
  while ((status = db_get_non_search_feature(stream, kShape)) == -1) {
  }
  if (status == 0) {
    *fid = static_cast<int32_t>(stream->feature_fetch->shape.geometry.reserved[1]);
    *indicator = kShape;
  }
  return status;
}
