// The layer's feature table joined into a built layer query.
#include <new>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/table_aliases.h"
#include "query/layer_query/from_where.h"

namespace
{

// The business table as the statement names it: its versioned alias, else
// the query's alias for it, else owner.table.
std::string business_table(const DB_STREAM *stream, const StateFilter *filter)
{
  for (int32_t i = 0; db_state_filter_is_versioned(filter) && i < filter->table_count; ++i)
    if (db_equal_table_names(stream->instance, filter->tables[i].table_name, stream->layer_owner,
                             stream->layer_table)) {
      return filter->tables[i].alias;
    }
  return db_layer_table_qualifier(stream);
}

} // namespace

int32_t db_add_feature_table_join(DB_STREAM *stream, StateFilter *filter, std::string &statement)
{
  DB_LAYER_QUERY *query = db_layer_query_of(stream);
  if (!query)
    return -12;
  int32_t kind = DB_LAYER_STORAGE_BINARY;
  if (stream->layer) {
    if (int32_t status =
            db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
        status != 0) {
      return status;
    }
  }
  if (kind != DB_LAYER_STORAGE_BINARY && kind != DB_LAYER_STORAGE_BLOB &&
      kind != DB_LAYER_STORAGE_WKB && kind != DB_LAYER_STORAGE_SDO) {
    return DB_LAYER_STORAGE_INVALID;
  }
  try {
    query->saved_from = query->from;
    if (!query->feature_table_in_from) {
      query->from += std::string(", ") + stream->feature_table + " " + stream->spatial_column;
      query->feature_table_in_from = 1;
    }
    const bool plain_join = kind == DB_LAYER_STORAGE_SDO ||
                            (query->registered_view && !stream->instance->detect_8x_null_shape);
    const std::string term = std::string(stream->spatial_column) + ".FID" +
                             (plain_join ? " " : "(+)") + " = " + business_table(stream, filter) +
                             "." + stream->spatial_column;
    const std::string where =
        query->where.empty() ? " where " + term : query->where + " and " + term;
    const bool feature_join_plan = stream->query_plan == DB_PLAN_JFA;
    statement =
        (feature_join_plan ? query->feature_join_select : query->select) + query->from + where;
    const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
    if (by && by[0])
      statement += std::string(" ") + by;
    if (feature_join_plan)
      query->feature_join_where = where;
    else
      query->where = where;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
