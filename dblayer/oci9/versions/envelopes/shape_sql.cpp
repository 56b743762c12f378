// The feature-table statements over a construct's rows.
#include "versions/envelopes/shape_sql.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/user_clause.h"
#include "core/where_clause.h"
#include "layers/clause_checks.h"
#include "logfiles/choice.h"
#include "logfiles/id_tables.h"
#include "versions/state_select/state_select_clause.h"

namespace
{

constexpr int32_t kInvalidSql = -42;
constexpr int32_t kLogOfLayer = 0x4;       // the log holds feature ids
constexpr int32_t kLogNeedsBusiness = 0x2; // the log's rows are the business table's

// What the FROM list brought in, which the WHERE part joins.
struct FromState {
  bool feature_added = false;
  bool business_named = false;
  bool other_tables = false;
  int32_t business_position = -1; // the business table's versioned entry
};

struct Builder {
  DB_INSTANCE *instance;
  DbShapeSqlForm form;
  const VL_LAYERINFO *layer;
  StateFilter *filter;
  const VL_LOGINFO *log;
  const VL_REGINFO *registration;
  bool versioned;
  bool log_applies;
  std::string feature_table;
  std::string business_table;
  std::string id_table;
  // The shapes are in the feature table (else the business table's
  // geometry column, which geometry_table names: its versioned alias or
  // its table name).
  bool in_feature_table = true;
  std::string geometry_table;
};

bool shapes_in_feature_table(const VL_LAYERINFO *layer)
{
  const int32_t kind = db_layer_storage_kind_of(layer->eflags);
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

bool names_spatial_column(DB_INSTANCE *instance, const char *table, const char *column)
{
  char upper[DB_STATE_FILTER_TABLE_NAME_SIZE];
  std::snprintf(upper, sizeof upper, "%s", table);
  UPPERCASE(instance, upper, sizeof upper);
  char upper_column[DB_COLUMN_NAME_SIZE];
  std::snprintf(upper_column, sizeof upper_column, "%s", column);
  UPPERCASE(instance, upper_column, sizeof upper_column);
  return std::strcmp(upper, upper_column) == 0;
}

int32_t append_versioned_read(const Builder &b, int32_t position, const char *table,
                              const char *default_owner, std::string &text)
{
  SQLstring sql = db_SQLstring_growable();
  const int32_t status = db_make_state_select_clause(
      b.instance, nullptr, b.filter, const_cast<VL_LAYERINFO *>(b.layer), table, default_owner,
      position, DB_STATE_SELECT_GROWABLE, nullptr, &sql);
  if (status == 0)
    text += sql.text ? sql.text : "";
  std::free(sql.text);
  return status;
}

void append_log_subquery(const Builder &b, std::string &from)
{
  DB_INSTANCE *instance = b.instance;
  const std::string &t = b.id_table;
  const bool data_id = db_log_has_data_id_column(*b.log);
  if (b.form == DbShapeSqlForm::EXTENT && data_id) {
    from += " (SELECT DISTINCT logfile_data_id, vlm_row_id FROM " + t + " WHERE " + t +
            ".logfile_data_id = :lf_data_id) LF_, ";
  } else {
    from += " (SELECT DISTINCT vlm_row_id FROM " + t + " ";
    if (data_id)
      from += " WHERE " + t + ".logfile_data_id = :lf_data_id";
    from += ") LF_, ";
  }
  if (data_id) {
    instance->lf_data_id_pending = 1;
    instance->lf_data_id = b.log->logfile_data_id;
  }
}

int32_t build_from(const Builder &b, const VL_SQL_CONSTRUCT *construct, FromState &state,
                   std::string &from)
{
  const VL_LAYERINFO *layer = b.layer;
  if (b.log_applies)
    append_log_subquery(b, from);
  const int32_t tables = construct ? construct->num_tables : 0;
  for (int32_t i = 0; i < tables; ++i) {
    const char *table = construct->tables[i];
    if (!table || !db_is_query_table_name(table))
      return kInvalidSql;
    const bool versioned_entry =
        b.versioned && i < b.filter->table_count && b.filter->tables[i].registration_id > 0;
    if (db_equal_table_names(b.instance, table, layer->owner, layer->table)) {
      state.business_named = true;
      if (versioned_entry)
        state.business_position = i;
    } else if (b.in_feature_table &&
               names_spatial_column(b.instance, table, layer->spatial_column)) {
      from += b.feature_table + " " + layer->spatial_column + ", ";
      state.feature_added = true;
    } else if (versioned_entry) {
      from += " ";
      if (int32_t status = append_versioned_read(b, i, table, b.instance->user_name, from);
          status != 0) {
        return status;
      }
      from += ",";
      state.other_tables = true;
    } else {
      from += std::string(table) + ", ";
      state.other_tables = true;
    }
  }
  if (!b.in_feature_table) {
    // The geometries are the business table's, read once: in its state
    // when the filter reads it so.
    if (b.versioned && state.business_position >= 0) {
      if (int32_t status = append_versioned_read(b, state.business_position,
                                                 b.business_table.c_str(), layer->owner, from);
          status != 0) {
        return status;
      }
      from += ", ";
    } else {
      from += b.business_table + ", ";
    }
    from.resize(from.size() - 2);
    return 0;
  }
  if (!state.feature_added)
    from += b.feature_table + " " + layer->spatial_column + ", ";
  const bool where = construct && db_leftjust_where_clause(construct->where);
  if (state.other_tables || where || state.business_named ||
      (b.log && (b.log->flags & kLogNeedsBusiness))) {
    if (!b.versioned || state.business_position < 0) {
      from += b.business_table + ", ";
      state.business_named = true;
    } else {
      if (int32_t status = append_versioned_read(b, state.business_position,
                                                 b.business_table.c_str(), layer->owner, from);
          status != 0) {
        return status;
      }
      from += ", ";
    }
  }
  from.resize(from.size() - 2);
  return 0;
}

std::string select_list(const Builder &b)
{
  const std::string n = b.layer->spatial_column;
  std::string hint;
  if (b.log_applies) {
    char index_hint[DB_QUALIFIED_NAME_SIZE * 4];
    db_make_logfile_data_index_hint(b.instance, b.log, index_hint);
    hint = std::string("/*+ ORDERED ") + index_hint + " */ ";
  }
  if (b.form == DbShapeSqlForm::LAYER_STATS) {
    std::string list = "SELECT " + hint;
    const char *columns[] = {"fid",   "entity", "numofpts", "eminx", "eminy",
                             "emaxx", "emaxy",  "area",     "len"};
    for (const char *column : columns)
      list += n + "." + column + (column == columns[8] ? " " : ", ");
    return list;
  }
  if (!b.in_feature_table)
    return "SELECT " + hint + b.geometry_table + "." + n + " ";
  return "SELECT " + hint + "MIN(" + n + ".eminx), MIN(" + n + ".eminy), MAX(" + n +
         ".emaxx), MAX(" + n + ".emaxy), MIN(" + n + ".eminz), MAX(" + n + ".emaxz)";
}

void append_log_condition(const Builder &b, bool after_clause, std::string &sql)
{
  const VL_LOGINFO *log = b.log;
  const VL_REGINFO &reg = log->registration;
  const std::string log_table = std::string(reg.owner) + "." + reg.table_name;
  if (after_clause)
    sql += " and ";
  if (b.form == DbShapeSqlForm::LAYER_STATS) {
    if (log->flags & kLogOfLayer)
      sql += std::string(" LF_.vlm_row_id = ") + b.layer->spatial_column + ".fid ";
    else
      sql += " ( LF_.vlm_row_id = " + log_table + "." + reg.rowid_column + " ) ";
    return;
  }
  const bool data_id = db_log_has_data_id_column(*log);
  if (data_id) {
    sql += " ( LF_.logfile_data_id = :lf_data_id and ";
    b.instance->lf_data_id_pending = 1;
    b.instance->lf_data_id = log->logfile_data_id;
  }
  if (!(log->flags & kLogOfLayer))
    sql += "  LF_.vlm_row_id = " + log_table + "." + reg.rowid_column + "  ";
  else if (!b.in_feature_table)
    sql += " LF_.vlm_row_id = " + b.geometry_table + "." +
           (b.registration ? b.registration->rowid_column : "");
  else
    sql += std::string(" LF_.vlm_row_id = ") + b.layer->spatial_column + ".fid";
  if (data_id)
    sql += ")";
}

int32_t build(Builder &b, const VL_SQL_CONSTRUCT *construct, DbShapeSql *out)
{
  const VL_LAYERINFO *layer = b.layer;
  const char *where = construct ? db_leftjust_where_clause(construct->where) : nullptr;
  if (where && !db_is_one_clause(where))
    return kInvalidSql;
  FromState state;
  std::string from;
  if (int32_t status = build_from(b, construct, state, from); status != 0)
    return status;
  if (b.form == DbShapeSqlForm::EXTENT)
    VLS_print_vlmerr(b.instance->log, 0, "ENVP_fromclause: %s\n", from.c_str());
  std::string &sql = out->text;
  sql = select_list(b) + " FROM " + from;
  out->has_where = where || b.log_applies ||
                   (b.in_feature_table && (state.other_tables || state.business_named));
  if (out->has_where)
    sql += " where ";
  if (where) {
    char *clause = strdup(where);
    if (!clause)
      return -12;
    int32_t status = 0;
    if (b.versioned)
      status = db_parse_user_clause(b.instance, &clause, b.filter, b.instance->user_name);
    if (status == 0)
      sql += std::string(" (") + clause + ")";
    std::free(clause);
    if (status != 0)
      return status;
  }
  if (b.log_applies)
    append_log_condition(b, where != nullptr, sql);
  if (b.in_feature_table && (state.other_tables || state.business_named)) {
    if (where || b.log_applies)
      sql += " and ";
    const std::string n = layer->spatial_column;
    if (!b.versioned || state.business_position < 0)
      sql += " " + n + ".fid = " + b.business_table + "." + n;
    else
      sql += " " + n + ".fid = " + b.filter->tables[state.business_position].alias + "." + n;
  }
  if (b.form == DbShapeSqlForm::EXTENT)
    VLS_print_vlmerr(b.instance->log, 0, "ENVP_sqlstmt: %s\n", sql.c_str());
  return 0;
}

} // namespace

void db_append_fid_list(DbShapeSql *sql, const char *spatial_column, const int32_t *ids,
                        int32_t count)
{
  std::string &text = sql->text;
  text += sql->has_where ? " and " : " where ";
  text += std::string(" ") + spatial_column + ".fid in (";
  for (int32_t i = 0; i < count; ++i)
    text += std::to_string(ids[i]) + ",";
  text.back() = ')';
  sql->has_where = true;
}

bool db_filter_is_versioned(const StateFilter *filter)
{
  return filter && filter->kind != STATE_FILTER_NONE && filter->table_count > 0 && filter->tables;
}

bool db_log_restricts_rows(const StateFilter *filter, const VL_LOGINFO *log)
{
  if (!log)
    return false;
  for (int32_t i = 0; db_filter_is_versioned(filter) && i < filter->table_count; ++i)
    if (filter->tables[i].registration_id > 0 &&
        filter->tables[i].registration_id == log->registration.reg_id) {
      return false;
    }
  return true;
}

int32_t db_make_shape_sql(DB_INSTANCE *instance, DbShapeSqlForm form, const VL_LAYERINFO *layer,
                          const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                          const VL_LOGINFO *log, const VL_REGINFO *registration, DbShapeSql *sql)
{
  try {
    Builder b{instance,
              form,
              layer,
              filter,
              log,
              registration,
              db_filter_is_versioned(filter),
              db_log_restricts_rows(filter, log),
              {},
              {},
              {},
              true,
              {}};
    char name[DB_QUALIFIED_NAME_SIZE];
    db_get_feature_table_name(layer, name, 1);
    b.feature_table = name;
    b.business_table = std::string(layer->owner) + "." + layer->table;
    b.in_feature_table = form == DbShapeSqlForm::LAYER_STATS || shapes_in_feature_table(layer);
    b.geometry_table = layer->table;
    for (int32_t i = 0; !b.in_feature_table && b.versioned && i < filter->table_count; ++i)
      if (filter->tables[i].registration_id > 0 &&
          db_equal_table_names(instance, filter->tables[i].table_name, layer->owner,
                               layer->table)) {
        b.geometry_table = filter->tables[i].alias;
      }
    if (b.log_applies) {
      char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
      db_parse_table_name(instance, log->table_name, instance->user_name, nullptr, owner, table);
      db_make_logfile_data_table_name(instance, log, owner, name);
      b.id_table = name;
    }
    *sql = {};
    const int32_t status = build(b, construct, sql);
    if (status != 0) {
      // A log's bind noted before the refusal belongs to no statement.
      sql->text.clear();
      instance->lf_data_id_pending = 0;
    }
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
