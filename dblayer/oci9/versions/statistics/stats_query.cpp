// Completing a column statistics query.
#include "versions/statistics/stats_query.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/user_clause.h"
#include "core/where_clause.h"
#include "layers/clause_checks.h"
#include "logfiles/choice.h"
#include "logfiles/id_tables.h"
#include "versions/envelopes/shape_sql.h"
#include "versions/state_select/state_select_clause.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kInvalidSql = -42;
constexpr int32_t kLayerNotFound = -20;
constexpr int32_t kInvalidIdentifier = 904;
constexpr int32_t kLogOfLayer = 0x4;

struct QueryParts {
  DB_INSTANCE *instance;
  const char *column;
  const VL_SQL_CONSTRUCT *construct;
  StateFilter *filter;
  const VL_LOGINFO *log;
  bool log_applies;
  std::string where; // the user's clause, rewritten for a versioned read
  std::vector<const VL_LAYERINFO *> layers; // of the construct's tables; null for none
};

std::string feature_table_of(const VL_LAYERINFO *layer)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, name, 1);
  return name;
}

// The layers of the construct's tables; the column must not be one of
// their spatial columns.
int32_t find_layers(QueryParts &q)
{
  DB_INSTANCE *instance = q.instance;
  for (int32_t i = 0; i < q.construct->num_tables; ++i) {
    VL_LAYERINFO *layer = nullptr;
    const int32_t status = DB_layer_get_info_by_table_name(
        instance, nullptr, q.construct->tables[i], nullptr, instance->user_name, &layer);
    if (status != 0 && status != kLayerNotFound)
      return status;
    if (status == 0 &&
        db_equal_column_names(instance, q.column, instance->user_name, layer->database,
                              layer->owner, layer->table, layer->spatial_column)) {
      return DB_STATS_NOT_NUMERIC;
    }
    q.layers.push_back(status == 0 ? layer : nullptr);
  }
  return 0;
}

std::string log_subquery(const QueryParts &q)
{
  DB_INSTANCE *instance = q.instance;
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, q.log->table_name, instance->user_name, nullptr, owner, table);
  char id_table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, q.log, owner, id_table);
  std::string text = std::string(" (SELECT DISTINCT vlm_row_id FROM ") + id_table + " ";
  if (db_log_has_data_id_column(*q.log))
    text += std::string(" WHERE ") + id_table + ".logfile_data_id = " +
            std::to_string(q.log->logfile_data_id);
  return text + ") LF_, ";
}

int32_t table_list(QueryParts &q, std::string &from)
{
  DB_INSTANCE *instance = q.instance;
  const bool versioned = db_filter_is_versioned(q.filter);
  for (int32_t i = 0; i < q.construct->num_tables; ++i) {
    const char *table = q.construct->tables[i];
    const VL_LAYERINFO *spatial = nullptr;
    for (const VL_LAYERINFO *layer : q.layers)
      if (layer && db_equal_table_names(instance, table, layer->owner, layer->spatial_column))
        spatial = layer;
    if (spatial) {
      from += " " + feature_table_of(spatial) + " " + spatial->spatial_column + ",";
    } else if (versioned && i < q.filter->table_count && q.filter->tables[i].registration_id > 0) {
      SQLstring view = db_SQLstring_growable();
      const int32_t status =
          db_make_state_select_clause(instance, nullptr, q.filter, nullptr, table,
                                      instance->user_name, i, DB_STATE_SELECT_GROWABLE, nullptr,
                                      &view);
      if (status == 0)
        from += std::string(" ") + (view.text ? view.text : "") + ",";
      std::free(view.text);
      if (status != 0)
        return status;
    } else {
      from += std::string(" ") + table + ",";
    }
  }
  from.pop_back();
  return 0;
}

std::string log_condition(const QueryParts &q)
{
  const VL_REGINFO &reg = q.log->registration;
  const std::string log_table = std::string(reg.owner) + "." + reg.table_name;
  if (q.log->flags & kLogOfLayer)
    return " LF_.vlm_row_id = " + log_table + "." + q.log->spatial_column;
  return " LF_.vlm_row_id = " + log_table + "." + reg.rowid_column;
}

int32_t prepare_and_describe(DB_SDA *sda, const std::string &sql, DB_ORA_ERROR *error)
{
  db_sda_free_stmt(sda);
  int32_t status = db_sda_prepare_stmt(sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(sda, 0, DB_EXEC_DESCRIBE_ONLY);
  *error = status == 0 ? DB_ORA_ERROR{} : db_sda_oci_error(sda);
  return status;
}

// The query again with the layer's feature table joined through its
// spatial column, for a column the feature table holds.
std::string feature_join(const QueryParts &q, const std::string &head, const VL_LAYERINFO *layer,
                         int32_t position, bool order_by)
{
  const std::string n = layer->spatial_column;
  const char *id_column = layer->eflags < 0 ? "SDO_GID" : "FID";
  const bool versioned_entry = db_filter_is_versioned(q.filter) &&
                               position < q.filter->table_count &&
                               q.filter->tables[position].registration_id > 0;
  const std::string table =
      versioned_entry ? q.filter->tables[position].alias : q.construct->tables[position];
  std::string sql = head + ", " + feature_table_of(layer) + " " + n + " where " + n + "." +
                    id_column + " = " + table + "." + n;
  if (!q.where.empty())
    sql += " and (" + q.where + ")";
  if (q.log_applies)
    sql += " and " + log_condition(q);
  if (order_by)
    sql += std::string(" order by ") + q.column;
  return sql;
}

} // namespace

int32_t db_stats_map_error(DB_INSTANCE *instance, const DB_ORA_ERROR &error)
{
  switch (error.code) {
  case 920:
    dberr(instance, error);
    instance->error.vlm_error = kInvalidSql;
    return kInvalidSql;
  case 942:
    return -37;
  case kInvalidIdentifier:
    return -38;
  case 932:
  case 997:
  case 1722:
    return DB_STATS_NOT_NUMERIC;
  default:
    dberr(instance, error);
    return -51;
  }
}

int32_t db_stats_prepare_query(DB_SDA *sda, const char *column, const VL_SQL_CONSTRUCT *construct,
                               StateFilter *filter, const VL_LOGINFO *log, bool order_by,
                               std::string &sql)
{
  DB_INSTANCE *instance = sda->instance;
  if (!column || (*column && !db_is_query_table_name(column)))
    return -38;
  for (int32_t i = 0; i < construct->num_tables; ++i)
    if (!construct->tables[i] || !db_is_query_table_name(construct->tables[i]))
      return kInvalidSql;
  const char *where = db_leftjust_where_clause(construct->where);
  if (where && !db_is_one_clause(where))
    return kInvalidSql;
  try {
    QueryParts q{instance, column, construct, filter, log, db_log_restricts_rows(filter, log),
                 where ? where : "", {}};
    if (int32_t status = find_layers(q); status != 0)
      return status;
    if (where && db_filter_is_versioned(filter)) {
      char *clause = strdup(where);
      if (!clause)
        return -12;
      const int32_t status = db_parse_user_clause(instance, &clause, filter, instance->user_name);
      if (status == 0)
        q.where = clause;
      std::free(clause);
      if (status != 0)
        return status;
    }
    sql += " from ";
    if (q.log_applies)
      sql += log_subquery(q);
    if (int32_t status = table_list(q, sql); status != 0)
      return status;
    const std::string head = sql;
    if (!q.where.empty())
      sql += " where " + q.where;
    if (q.log_applies)
      sql += (q.where.empty() ? " where " : " and ") + log_condition(q);
    if (order_by)
      sql += std::string(" order by ") + column;
    DB_ORA_ERROR error{};
    int32_t status = prepare_and_describe(sda, sql, &error);
    for (int32_t i = 0; status != 0 && error.code == kInvalidIdentifier &&
                        i < static_cast<int32_t>(q.layers.size());
         ++i) {
      if (!q.layers[i])
        continue;
      const std::string joined = feature_join(q, head, q.layers[i], i, order_by);
      status = prepare_and_describe(sda, joined, &error);
      if (status == 0)
        sql = joined;
    }
    if (status != 0) {
      db_sda_free_stmt(sda);
      return db_stats_map_error(instance, error);
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
