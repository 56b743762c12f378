// The select list of a layer query.
#include <strings.h>

#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/clause_checks.h"
#include "layers/table_aliases.h"
#include "logfiles/choice.h"
#include "query/filters/feature_columns.h"
#include "query/filters/hidden_columns.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/select_list.h"
#include "runtime/registrations/registration_callback.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kInvalidRowId = -144;
constexpr int32_t kLockRowIds = 0x01 | 0x08;

bool is_external_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY;
}

// What the build knows of the stream's layer and the query's tables.
struct SelectContext {
  DB_STREAM *stream;
  DB_INSTANCE *instance;
  const char *user;
  const VL_SQL_CONSTRUCT *construct;
  StateFilter *filter;
  bool versioned;
  int32_t kind = 0;          // the layer's storage kind
  VL_REGINFO registration{}; // of an external layer's table
  VL_REGINFO external_reg{}; // of the external layer argument
  std::string layer_alias;   // the layer table's versioned alias
};

struct Parsed {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  char aggregate[DB_TABLE_NAME_SIZE];
};

std::string qualified(const VL_LAYERINFO &layer)
{
  return std::string(layer.owner) + "." + layer.table;
}

// The alias of the query's table t; "" for none.
std::string alias_of(const SelectContext &c, int32_t t)
{
  return db_query_table_alias(c.stream, t);
}

// The query's table t as the statement names it: its alias, else its name.
std::string statement_name(const SelectContext &c, int32_t t)
{
  const std::string alias = alias_of(c, t);
  return alias.empty() ? std::string(c.construct->tables[t]) : alias;
}

// The layer on a table of the query, or null.
VL_LAYERINFO *layer_on(const SelectContext &c, const char *table)
{
  VL_LAYERINFO *layer = nullptr;
  if (DB_layer_get_info_by_table_name(c.instance, c.stream, table, nullptr, c.user, &layer) != 0)
    return nullptr;
  return layer;
}

// The query table that names owner.table (the first named table when the
// owner is empty), or -1.
int32_t table_index(const SelectContext &c, const char *owner, const char *table)
{
  for (int32_t t = 0; t < c.construct->num_tables; ++t) {
    char table_owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
    db_parse_table_name(c.instance, c.construct->tables[t], c.user, nullptr, table_owner, name);
    if (strcasecmp(name, table) == 0 && (!owner[0] || strcasecmp(table_owner, owner) == 0))
      return t;
  }
  return -1;
}

// The VL_ROW_ID item: the row identity of the layer the column names.
int32_t row_id_item(SelectContext &c, const Parsed &p, const std::string &versioned_text,
                    std::string &select)
{
  DB_STREAM *stream = c.stream;
  const VL_LAYERINFO *layer = nullptr;
  bool first_layer = false;
  if (p.table[0]) {
    if (!stream->layer)
      return kInvalidRowId;
    if ((!p.owner[0] || strcasecmp(p.owner, stream->layer_owner) == 0) &&
        strcasecmp(p.table, stream->layer_table) == 0) {
      layer = stream->layer;
    } else {
      const int32_t t = table_index(c, p.owner, p.table);
      layer = t < 0 ? nullptr : layer_on(c, c.construct->tables[t]);
    }
  } else if (stream->layer) {
    for (int32_t t = 0; t < c.construct->num_tables; ++t) {
      const VL_LAYERINFO *found = layer_on(c, c.construct->tables[t]);
      if (found && found->layer_id != stream->layer->layer_id)
        return kInvalidRowId;
    }
    layer = stream->layer;
  } else {
    for (int32_t t = 0; t < c.construct->num_tables && !layer; ++t)
      layer = layer_on(c, c.construct->tables[t]);
    first_layer = true;
  }
  if (!layer)
    return kInvalidRowId;
  const bool external = (layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
  VL_REGINFO registration{};
  if (external) {
    if (int32_t status =
            db_registration_get_by_name(c.instance, qualified(*layer).c_str(), &registration);
        status != 0) {
      return status;
    }
    if (!registration.rowid_column[0])
      return kInvalidRowId;
  }
  const char *column = external ? registration.rowid_column : layer->spatial_column;
  if (c.versioned)
    select += " " + versioned_text + " VL_ROW_ID, ";
  else if (first_layer && !external)
    select += std::string(" ") + layer->table + "." + column + " VL_ROW_ID, ";
  else
    select += " " + qualified(*layer) + "." + column + " VL_ROW_ID, ";
  return 0;
}

// The lock record's row-id column: the registered row-id column of the
// query's first table.
std::string lock_row_id_column(const SelectContext &c)
{
  VL_REGINFO registration{};
  if (db_registration_of_table(c.instance, c.construct->tables[0], c.user, &registration) != 0)
    return {};
  return registration.rowid_column;
}

int32_t prepare_layer(SelectContext &c, const VL_LAYERINFO *external_layer)
{
  DB_STREAM *stream = c.stream;
  if (stream->layer) {
    if (int32_t status =
            db_layer_get_storage_type(c.instance, stream, stream->layer->layer_id, &c.kind);
        status != 0) {
      return status;
    }
    if (c.kind == DB_LAYER_STORAGE_INVALID)
      return DB_LAYER_STORAGE_INVALID;
    if (is_external_kind(c.kind))
      if (int32_t status = db_registration_get_by_name(
              c.instance, qualified(*stream->layer).c_str(), &c.registration);
          status != 0) {
        return status;
      }
    if (c.versioned) {
      for (int32_t i = 0; i < c.filter->table_count; ++i)
        if (db_equal_table_names(c.instance, c.filter->tables[i].table_name, stream->layer_owner,
                                 stream->layer_table)) {
          c.layer_alias = c.filter->tables[i].alias;
        }
      if (c.layer_alias.empty())
        c.layer_alias = c.registration.table_name;
    }
  }
  if (external_layer)
    return db_registration_get_by_name(c.instance, qualified(*external_layer).c_str(),
                                       &c.external_reg);
  return 0;
}

void add_log_hint(const DB_STREAM *stream, const DB_QUERY_LOG &log, std::string &select)
{
  char hint[DB_QUALIFIED_NAME_SIZE * 4] = "";
  db_make_logfile_data_index_hint(stream->instance, log.info, hint);
  if (log.layer_log && stream->layer)
    select += std::string(" /*+  ORDERED ") + hint + " INDEX(" + stream->layer_owner + "." +
              stream->layer_table + " " + stream->layer_owner + ".A" +
              std::to_string(stream->layer->layer_id) + "_IX1) */ ";
  else
    select += std::string(" /*+  ORDERED ") + hint + " */ ";
}

// Ends the list: its last ", " becomes a blank.
void end_list(std::string &select)
{
  const size_t comma = select.rfind(", ");
  if (comma != std::string::npos && comma + 2 == select.size())
    select[comma] = ' ';
}

} // namespace

int32_t db_build_select_list(DB_STREAM *stream, int32_t count, char *const *columns,
                             const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                             const DB_QUERY_LOG *log, const VL_LAYERINFO *external_layer,
                             std::string &select, int32_t *shapes_selected)
{
  *shapes_selected = 0;
  DB_LAYER_QUERY *query = db_layer_query_of(stream);
  if (!query)
    return -12;
  query->star = query->external_shape = query->object_shape = query->shapes_only = 0;
  query->hidden_start = -1;
  // The companions' positions are found again in this list.
  stream->feature_columns.cad_position = stream->feature_columns.text_position = -1;
  SelectContext c{stream,
                  stream->instance,
                  stream->default_owner,
                  construct,
                  filter,
                  db_state_filter_is_versioned(filter),
                  0,
                  {},
                  {},
                  {}};
  try {
    select = "SELECT ";
    if (log && log->info)
      add_log_hint(stream, *log, select);
    if (int32_t status = prepare_layer(c, external_layer); status != 0)
      return status;

    const bool single_table = construct->num_tables == 1;
    const std::string lock_column = stream->row_locks.on && (stream->row_locks.mode & kLockRowIds)
                                        ? lock_row_id_column(c)
                                        : std::string();
    bool row_id_selected = false, external_star = false;
    query->select_without_geometry.clear();
    size_t geometry_item = std::string::npos, geometry_item_size = 0;
    for (int32_t i = 0; i < count; ++i) {
      const size_t item_start = select.size();
      // An expanded "t.*" names its columns with a blank in front.
      const char *column = columns[i] + std::strspn(columns[i], " ");
      if (!db_is_query_column_name(column))
        return -42;
      if ((is_external_kind(c.kind) || external_layer) &&
          db_note_special_select_column(stream, column, i,
                                        external_layer ? &c.external_reg : &c.registration,
                                        external_layer, c.layer_alias.c_str()) == 1) {
        column = "0";
      }
      Parsed p{};
      db_parse_column_with_aggregate(c.instance, column, "", p.owner, p.table, p.column,
                                     p.aggregate);
      std::string versioned_text;
      if (c.versioned) {
        versioned_text =
            db_qualify_versioned_column(c.instance, p.owner, p.table, p.column, c.user, filter,
                                        construct->num_tables, stream->layer, &c.registration);
        if (p.aggregate[0])
          versioned_text = std::string(p.aggregate) + "(" + versioned_text + ")";
      }
      if (std::strcmp(column, "VL_ROW_ID") == 0 || std::strcmp(p.column, "VL_ROW_ID") == 0) {
        if (int32_t status = row_id_item(c, p, versioned_text, select); status != 0)
          return status;
        continue;
      }
      if (single_table && !p.table[0] && !p.aggregate[0]) {
        if (!stream->layer || !(stream->layer->eflags & DB_LAYER_STORAGE_TOPOLOGY))
          db_add_table_select_item(c.instance, construct->tables[0], column, c.user,
                                   c.versioned ? filter->tables[0].alias : alias_of(c, 0).c_str(),
                                   select);
        else
          db_add_object_select_item(stream, column, select);
      } else if (log && log->info && construct->num_tables > 1 && std::strcmp(column, "*") == 0) {
        for (int32_t t = 0; t < construct->num_tables; ++t) {
          const std::string table = c.versioned && filter->tables[t].registration_id > 0
                                        ? filter->tables[t].alias
                                        : statement_name(c, t);
          select += " " + table + ".*, ";
        }
        continue;
      } else {
        select += " " + (c.versioned ? versioned_text : std::string(column)) + ", ";
      }

      // The shapes: the spatial column, or "*" over the layer's table,
      // by its name or its alias.
      if (stream->layer) {
        const std::string named = db_unaliased_column(stream, column);
        const bool spatial_column = db_is_spatial_column(stream, named.c_str()) != 0;
        bool shape = spatial_column;
        if (!shape && std::strcmp(p.column, "*") == 0 &&
            (p.table[0] ? db_equal_column_names(c.instance, named.c_str(), c.user, nullptr,
                                                stream->layer_owner, stream->layer_table, "*")
                        : single_table)) {
          shape = true;
          query->star = 1;
        }
        if (!shape && count == 1 && construct->num_tables > 1)
          shape = db_is_layer_spatial_column(stream, p.table, p.column) != 0;
        if (shape) {
          *shapes_selected = 1;
          if (c.kind == DB_LAYER_STORAGE_TOPOLOGY)
            query->object_shape = 1;
          else if (c.kind == DB_LAYER_STORAGE_SDO)
            query->external_shape = 1;
          if (is_external_kind(c.kind) && spatial_column && geometry_item == std::string::npos) {
            geometry_item = item_start;
            geometry_item_size = select.size() - item_start;
          }
        }
        if (spatial_column && count == 1 && single_table && !construct->where &&
            !(log && log->info))
          query->shapes_only = !c.versioned && stream->layer->base_layer_id < 1;
      }
      if (log && log->info && !log->layer_log && p.table[0]) {
        row_id_selected = row_id_selected || (strcasecmp(p.owner, log->target_owner.c_str()) == 0 &&
                                              strcasecmp(p.table, log->target_table.c_str()) == 0 &&
                                              strcasecmp(p.column, log->rowid_column.c_str()) == 0);
      } else if (!lock_column.empty() && strcasecmp(p.column, lock_column.c_str()) == 0) {
        row_id_selected = true;
      }
      external_star = external_star || std::strcmp(p.column, "*") == 0;
    }

    if (((query->external_shape || query->object_shape) && !query->star) ||
        (external_layer && !external_star)) {
      if (int32_t status = db_add_hidden_feature_columns(
              stream, external_layer, count, c.versioned ? 1 : 0, c.layer_alias.c_str(), select);
          status != 0) {
        return status;
      }
      if (stream->feature_columns.hidden_count > 0)
        query->hidden_start = count;
    }
    if (!row_id_selected && !lock_column.empty()) {
      if (single_table && stream->layer)
        select += " " +
                  (alias_of(c, 0).empty() ? std::string(stream->layer_table) : alias_of(c, 0)) +
                  "." + lock_column + ", ";
      else
        select += " " + lock_column + ", ";
    }
    if (stream->auto_log.on && stream->auto_log.loginfo.registration.rowid_column[0] &&
        !row_id_selected) {
      const VL_REGINFO &logged = stream->auto_log.loginfo.registration;
      std::string qualifier = std::string(logged.owner) + "." + logged.table_name;
      for (int32_t i = 0; c.versioned && i < filter->table_count; ++i)
        if (filter->tables[i].registration_id == logged.reg_id)
          qualifier = filter->tables[i].alias;
      select += " " + qualifier + "." + logged.rowid_column + ", ";
      stream->added_row_id_column = 1;
    }

    stream->shape_selected = *shapes_selected;
    query->feature_column_item = db_mark_feature_column_item(stream, columns, count);
    db_set_query_plan(stream);
    end_list(select);
    if (geometry_item != std::string::npos && geometry_item_size >= 2) {
      // " <item>, " (or "  " at the end of the list) becomes " 0, ".
      query->select_without_geometry = select.substr(0, geometry_item) + " 0" +
                                       select.substr(geometry_item + geometry_item_size - 2);
    }
    if (stream->query_plan == DB_PLAN_JFA && !is_external_kind(c.kind))
      return db_add_feature_join_columns_to_select(stream, select, query->feature_join_select);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
