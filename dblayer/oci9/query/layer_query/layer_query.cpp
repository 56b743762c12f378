// The statement of a layer query assembled from its three parts.
#include "query/layer_query/layer_query.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/user_clause.h"
#include "query/blob_cursors/blob_cursors.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/select_list.h"
#include "query/layer_query/xml_query.h"
#include "query/query_fetch.h"
#include "query/rasters/tile_fetch.h"
#include "runtime/registrations/registration_callback.h"
#include "vlm_record_checks.h"

namespace
{

constexpr int32_t kLockedModes = 0x20 | 0x40 | 0x80;

// The log file as the builders read it: its target table split and its
// registration's row-id column.
DB_QUERY_LOG query_log(const DB_STREAM *stream, const VL_LOGINFO *loginfo)
{
  DB_QUERY_LOG log;
  if (!loginfo)
    return log;
  log.info = loginfo;
  log.layer_log = (loginfo->flags & DB_LOG_OF_LAYER) != 0;
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(stream->instance, loginfo->table_name, stream->default_owner, nullptr, owner,
                      table);
  log.target_owner = owner;
  log.target_table = table;
  log.rowid_column = loginfo->registration.rowid_column;
  return log;
}

} // namespace

DB_LAYER_QUERY::~DB_LAYER_QUERY()
{
  VLS_rasconstraint_free(constraints.raster);
  db_free_blob_cursors(blobs);
  delete tile_fetch;
  delete xml;
}

void db_layer_query_free(DB_STREAM *stream)
{
  delete stream->layer_query;
  stream->layer_query = nullptr;
}

int32_t db_set_query_plan(DB_STREAM *stream)
{
  const bool envelope_set = stream->layer_query && stream->layer_query->constraints.envelope_set;
  const bool shapes_only_scan = stream->query_fetch && stream->query_fetch->features_only;
  return db_choose_query_plan(stream, envelope_set, shapes_only_scan);
}

int32_t db_build_layer_query(DB_STREAM *stream, StateFilter *filter, const VL_LOGINFO *loginfo,
                             std::string &statement, int32_t *shapes_selected,
                             const VL_LAYERINFO *external_layer, int32_t *state_binds)
{
  *shapes_selected = 0;
  *state_binds = 0;
  const VL_QUERYINFO *info = stream->query_info;
  if (!info || !info->construct)
    return -259;
  const VL_SQL_CONSTRUCT *construct = info->construct;
  DB_LAYER_QUERY *query = db_layer_query_of(stream);
  if (!query)
    return -12;
  const DB_QUERY_LOG log = query_log(stream, loginfo);
  const int32_t mode = stream->row_locks.mode & kLockedModes;
  const bool lock_terms =
      stream->row_locks.on && stream->row_locks.initialised && mode != 0 && mode != kLockedModes;
  stream->input_bind_count = db_bind_parameter_check(construct->where ? construct->where : "");
  query->lf_data_id_bind = query->lock_user_bind = 0;
  query->feature_join_done = 0;
  query->feature_join_plan = 0;
  int32_t bind_count = 0;
  if (int32_t status = db_build_select_list(stream, info->num_columns, info->columns, construct,
                                            filter, loginfo ? &log : nullptr, external_layer,
                                            query->select, shapes_selected);
      status != 0) {
    return status;
  }
  if (int32_t status = db_build_from_clause(stream, construct, filter, loginfo ? &log : nullptr,
                                            query->from, query->plain_from, &bind_count);
      status != 0) {
    return status;
  }
  if (int32_t status = db_build_where_clause(stream, construct, filter, loginfo ? &log : nullptr,
                                             lock_terms, query->where);
      status != 0) {
    return status;
  }
  query->state_bind_count = bind_count;
  *state_binds = bind_count > 0;
  try {
    std::string by = info->by_clause ? info->by_clause : "";
    if (!by.empty() && db_state_filter_is_versioned(filter)) {
      char *rewritten = strdup(by.c_str());
      if (!rewritten)
        return -12;
      const int32_t status =
          db_parse_user_clause(stream->instance, &rewritten, filter, stream->default_owner);
      by = rewritten;
      std::free(rewritten);
      if (status != 0)
        return status;
    }
    query->by_clause = by;
    if (stream->query_plan == DB_PLAN_JFA && !external_layer) {
      if (int32_t status = db_add_feature_table_join(stream, filter, statement); status != 0)
        return status;
      query->feature_join_done = 1;
      query->feature_join_plan = 1;
      return 0;
    }
    statement = query->select + query->from + query->where;
    if (!by.empty())
      statement += " " + by;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_LAYER_QUERY, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_layer_query_free(stream);
                        }});

} // namespace
