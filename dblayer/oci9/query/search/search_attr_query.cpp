// The attribute statement of a spatial search: the layer query narrowed to
// the features of a batch by an id list of the array size, prepared and
// bound once, executed again for every batch with the list refilled.
#include <algorithm>
#include <new>
#include <string>

#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "layers/search_text/search_text.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/xml_query.h"
#include "query/query_execution.h"
#include "query/query_fetch.h"
#include "query/search/search_run.h"

namespace
{

// The text up to its last non-blank character.
std::string trimmed(const std::string &text)
{
  const size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

int32_t bind_failure(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->attribute;
  db_stream_err(stream, db_sda_oci_error(statement));
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  return -51;
}

// The ids, the feature id column after the described columns, and the
// values the layer query binds.
// The ids' binds are skipped when the statement's still point into them.
int32_t bind_and_define(DB_STREAM *stream, DB_SEARCH_RUN &run, int32_t rows, bool ids_bound)
{
  DB_SDA *statement = &stream->attribute;
  for (int32_t i = 0; i < run.array_size && !ids_bound; ++i) {
    const std::string name = ":fid" + std::to_string(i);
    if (db_sda_bind_by_name(statement, name.c_str(), &run.attribute_ids[i], sizeof(int32_t),
                            SQLT_INT, nullptr, nullptr) != 0) {
      return bind_failure(stream);
    }
  }
  run.row_fids.assign(static_cast<size_t>(rows), 0);
  run.row_fid_indicators.assign(static_cast<size_t>(rows), -1);
  const int32_t position = stream->query_fetch->count + 1;
  if (db_sda_define_array_by_pos(statement, position, run.row_fids.data(), sizeof(int32_t),
                                 SQLT_INT, run.row_fid_indicators.data(), nullptr,
                                 sizeof(int32_t), nullptr) != 0) {
    return bind_failure(stream);
  }
  const DB_LAYER_QUERY *query = stream->layer_query;
  DB_INSTANCE *instance = stream->instance;
  if (query->lf_data_id_bind &&
      db_sda_bind_by_name(statement, ":lf_data_id", &instance->lf_data_id, sizeof(int32_t),
                          SQLT_INT, nullptr, nullptr) != 0) {
    return bind_failure(stream);
  }
  if (const StateFilter *state = stream->state_filter;
      state && (stream->lineage_bind_requested || query->state_bind_count > 0)) {
    run.lineage_name = state->lineage_name;
    run.state_id = state->state_id;
    if (db_sda_bind_by_name(statement, ":lineage_name", &run.lineage_name, sizeof(int32_t),
                            SQLT_INT, nullptr, nullptr) != 0 ||
        db_sda_bind_by_name(statement, ":state_id1", &run.state_id, sizeof(int32_t), SQLT_INT,
                            nullptr, nullptr) != 0) {
      return bind_failure(stream);
    }
  }
  if (db_bind_xml_query_values(query->xml, statement) != 0)
    return bind_failure(stream);
  if (stream->parameter_count > 0)
    return db_stream_set_parameter_values(stream, statement);
  return 0;
}

// Prepares the statement in place of the layer query's, whose fetch arrays
// are laid out again for it.
int32_t prepare(DB_STREAM *stream, DB_SEARCH_RUN &run)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  try {
    run.attribute_text = db_search_attribute_text(stream, run.array_size);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  // The shapes come with the search statement: the feature-join columns
  // the layer query was described with are neither selected nor defined.
  db_query_fetch_free_arrays(fetch);
  fetch->count = fetch->attribute_columns;
  DB_SDA *statement = &stream->attribute;
  // The search's cached cursor keeps the statement of its batches.
  SpatialCursor *cursor = run.cursor;
  bool ids_bound = false;
  if (!cursor ||
      !db_cache_spatial_lend_attribute(cursor, run.attribute_text, statement,
                                       db_search_attribute_arrays(run), &ids_bound)) {
    db_sda_free(statement);
    db_sda_init(stream->instance, statement);
    statement->binds_requested = run.array_size + stream->parameter_count + 3 +
                                 db_xml_query_bind_count(stream->layer_query->xml);
    statement->defines_requested = fetch->count + 1;
    if (int32_t status = db_stream_prepare_stmt(stream, statement, run.attribute_text.c_str());
        status != 0) {
      return status;
    }
    if (cursor && !db_cache_spatial_adopt_attribute(cursor, run.attribute_text, statement))
      return -12;
  }
  const int32_t rows =
      std::max(stream->spec.max_array_size > 0 ? stream->spec.max_array_size : 0, DB_MAX_ARRAY_SIZE);
  // Ids bound where they are stay bound: the size the text names is the
  // size they were bound at.
  ids_bound = ids_bound && run.attribute_ids.size() == static_cast<size_t>(run.array_size);
  run.attribute_ids.resize(static_cast<size_t>(run.array_size));
  if (int32_t status = bind_and_define(stream, run, rows, ids_bound); status != 0)
    return status;
  run.attribute_prepared = 1;
  return 0;
}

} // namespace

std::string db_search_attribute_text(DB_STREAM *stream, int32_t array_size)
{
  const DB_LAYER_QUERY &query = *stream->layer_query;
  const SearchNames names = db_search_names(stream);
  const DB_SEARCH_RUN *run = stream->search.run;
  // The layer query's select list, FROM list and WHERE clause without the
  // feature table the feature-join plan added.
  const bool joined = run && run->feature_join;
  const std::string &from = joined ? query.saved_from : query.from;
  const std::string where = trimmed(query.where);
  const std::string id_column =
      names.version_alias + "." + (run && !run->id_column.empty() ? run->id_column : names.column);
  // An Oracle Spatial geometry comes with the search's own row.
  const std::string &select =
      query.select_without_geometry.empty() ? query.select : query.select_without_geometry;
  std::string text = trimmed(select) + ", " + id_column + " " + trimmed(from);
  text += where.empty() ? " WHERE " : " " + where + " AND ";
  text += id_column + " IN (";
  for (int32_t i = 0; i < array_size; ++i)
    text += (i > 0 ? ", :fid" : ":fid") + std::to_string(i);
  text += ")";
  // The user's by-clause orders the rows of each batch.
  const std::string by = trimmed(query.by_clause);
  return by.empty() ? text : text + " " + by;
}

int32_t db_exec_search_attr_query(DB_STREAM *stream)
{
  DB_SEARCH_RUN &run = *stream->search.run;
  if (!run.attribute_prepared) {
    if (int32_t status = prepare(stream, run); status != 0)
      return status;
  }
  // Unused slots hold 0, which names no feature.
  std::fill(run.attribute_ids.begin(), run.attribute_ids.end(), 0);
  for (size_t i = 0; i < run.batch.size(); ++i)
    run.attribute_ids[i] = run.batch[i].fid;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (fetch->values)
    return db_query_fetch_execute(stream, fetch);
  // A cached cursor's statement keeps its column defines from run to run.
  if (run.cursor) {
    db_settle_attr_fetch_types(stream);
    if (db_cache_attr_defines_keepable(stream)) {
      AttributeDefines &defines = run.attribute_defines;
      const int32_t status = defines.defined_columns > 0
                                 ? db_cache_set_attr_handle(stream, defines)
                                 : db_cache_init_attr_array(stream, defines);
      if (status != 0)
        return status;
      return db_query_fetch_execute(stream, fetch);
    }
  }
  return db_execute_sql(stream);
}

SpatialAttributeArrays db_search_attribute_arrays(DB_SEARCH_RUN &run)
{
  return {run.attribute_ids, run.row_fids, run.row_fid_indicators, run.attribute_defines};
}

int32_t db_search_attribute_fid(DB_STREAM *stream)
{
  const DB_SEARCH_RUN *run = stream->search.run;
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!run || !fetch || fetch->current < 0 ||
      fetch->current >= static_cast<int32_t>(run->row_fids.size()) ||
      run->row_fid_indicators[fetch->current] == -1) {
    return 0;
  }
  return run->row_fids[fetch->current];
}
