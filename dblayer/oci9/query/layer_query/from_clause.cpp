// The FROM list of a layer query.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/clause_checks.h"
#include "layers/table_aliases.h"
#include "logfiles/id_tables.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/xml_query.h"
#include "versions/state_select/state_select_clause.h"
#include "vlm_dbversions.h"

namespace
{

void end_list(std::string &list)
{
  if (!list.empty() && list.back() == ',')
    list.back() = ' ';
}

// The LF_ subquery of the log file's ids.
void add_log_subquery(DB_STREAM *stream, const DB_QUERY_LOG &log, std::string &from)
{
  DB_INSTANCE *instance = stream->instance;
  char id_table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, log.info, log.info->idtable_owner, id_table);
  from += std::string(" (SELECT DISTINCT vlm_row_id FROM ") + id_table + " ";
  if (db_log_has_data_id_column(*log.info)) {
    from += std::string(" WHERE ") + id_table + ".logfile_data_id = :lf_data_id ";
    instance->lf_data_id_pending = 1;
    instance->lf_data_id = log.info->logfile_data_id;
    if (DB_LAYER_QUERY *query = stream->layer_query)
      query->lf_data_id_bind = 1;
  }
  from += " ) LF_, ";
}

// The versioned read of the query's table t. A lineage written as numbers
// would tie the statement to one state: while the read of the only table
// or the layer's table is written, the lineage's subquery with the binds
// ":lineage_name" and ":state_id1" stands in, so that a re-execution under
// another state reads that state's rows.
int32_t add_versioned_read(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct,
                           StateFilter *filter, int32_t t, const char *table, std::string &from,
                           int32_t *bind_count)
{
  DB_INSTANCE *instance = stream->instance;
  const bool bound_lineage =
      filter->kind != STATE_FILTER_DIFF_RETURNS_NO_ROWS &&
      (construct->num_tables == 1 ||
       (stream->layer &&
        db_equal_table_names(instance, table, stream->layer_owner, stream->layer_table)));
  char *lineage = nullptr;
  if (bound_lineage) {
    VL_STATEINFO state{};
    state.id = filter->state_id;
    state.lineage_name = filter->lineage_name;
    if (int32_t status = DB_state_lineage_string(instance, &state, nullptr, 0, &lineage, 1, 0, 0);
        status != 0) {
      std::free(lineage);
      return status;
    }
    *bind_count += 2;
  }
  if (filter->kind == STATE_FILTER_NORMAL) {
    filter->kind = STATE_FILTER_NORMAL_SL_JOIN;
    *bind_count += 2;
  }
  char *const given = filter->lineage_list;
  if (lineage)
    filter->lineage_list = lineage;
  SQLstring sql = db_SQLstring_growable();
  // The read carries no spatial record: only a search statement joins the
  // grid index into it.
  const int32_t status =
      db_make_state_select_clause(instance, stream, filter, nullptr, table, stream->default_owner,
                                  t, DB_STATE_SELECT_GROWABLE, nullptr, &sql);
  filter->lineage_list = given;
  std::free(lineage);
  if (status == 0) {
    if (lineage)
      stream->lineage_bind_requested = 1;
    from += std::string(" ") + (sql.text ? sql.text : "") + ",";
  }
  std::free(sql.text);
  return status;
}

} // namespace

bool db_log_joins_query(const StateFilter *filter, const DB_QUERY_LOG *log)
{
  if (!log || !log->info)
    return false;
  for (int32_t i = 0; db_state_filter_is_versioned(filter) && i < filter->table_count; ++i)
    if (filter->tables[i].registration_id > 0 &&
        filter->tables[i].registration_id == log->info->registration.reg_id) {
      return false;
    }
  return true;
}

int32_t db_build_from_clause(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct,
                             StateFilter *filter, const DB_QUERY_LOG *log, std::string &from,
                             std::string &plain_from, int32_t *bind_count)
{
  DB_LAYER_QUERY *query = db_layer_query_of(stream);
  if (!query)
    return -12;
  DB_INSTANCE *instance = stream->instance;
  const bool versioned = db_state_filter_is_versioned(filter);
  const bool object_layer =
      stream->layer && (stream->layer->eflags & DB_LAYER_STORAGE_TOPOLOGY) != 0;
  // Shapes kept in the business table have no feature table of their own.
  const bool has_feature_table =
      stream->feature_table[0] && !db_equal_table_names(instance, stream->feature_table,
                                                        stream->layer_owner, stream->layer_table);
  try {
    query->feature_table_in_from = 0;
    from = "FROM ";
    plain_from = versioned ? "from " : "";
    if (db_log_joins_query(filter, log))
      add_log_subquery(stream, *log, from);
    for (int32_t t = 0; t < construct->num_tables; ++t) {
      const char *table = construct->tables[t];
      if (!db_is_query_table_name(table))
        return -42;
      char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
      db_parse_table_name(instance, table, stream->default_owner, nullptr, owner, name);
      const std::string alias = db_query_table_alias(stream, t);
      const std::string bare = std::string(owner) + "." + name;
      const std::string plain = alias.empty() ? bare : bare + " " + alias;
      const bool feature_table =
          (has_feature_table && db_compare_names(instance, table, stream->feature_table) == 0) ||
          (stream->spatial_column[0] && strcasecmp(table, stream->spatial_column) == 0);
      if (feature_table) {
        if (stream->query_plan != DB_PLAN_JFA) {
          from += std::string(" ") + stream->feature_table + " " + stream->spatial_column + ",";
          query->feature_table_in_from = 1;
        }
      } else if (versioned && t < filter->table_count && filter->tables[t].registration_id > 0) {
        if (int32_t status =
                add_versioned_read(stream, construct, filter, t, table, from, bind_count);
            status != 0) {
          return status;
        }
      } else if (object_layer) {
        if (strcasecmp(owner, stream->layer_owner) == 0 &&
            strcasecmp(name, stream->layer_table) == 0)
          from += " " + bare + " tg,";
      } else {
        from += " " + plain + ",";
      }
      if (query->xml)
        db_add_xml_from_tables(*query->xml, t, from);
      if (versioned)
        plain_from += " " + plain + ",";
    }
    end_list(from);
    end_list(plain_from);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
