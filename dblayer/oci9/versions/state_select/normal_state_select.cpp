#include <cstdio>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "versions/state_select/normal_select_spatial.h"
#include "versions/state_select/select_description.h"
#include "versions/state_select/state_select_clause.h"
#include "versions/state_select/state_select_pieces.h"

namespace
{

constexpr const char *kStateId = "VLM_STATE_ID";
constexpr const char *kDeletesRowId = "VLM_DELETES_ROW_ID";

// What both branches of one view share.
struct NormalView {
  DB_INSTANCE *instance;
  DB_STREAM *stream;
  VL_LAYERINFO *layer; // the spatial search's table, else null
  const StateFilter &filter;
  const StateFilterTable &entry;
  bool sl_join;
  bool sdo_condition;                   // the layer's SDO_GEOMETRY window closes each branch
  char deletes[DB_QUALIFIED_NAME_SIZE]; // with owner
  char adds[DB_QUALIFIED_NAME_SIZE];    // with owner
  NormalSpatialHints hints;
  const SelectDescription *description; // the select list follows it, or null
  const char *extra;                    // the layer's spatial column, or null
};

void make_names(NormalView &view, const char *table_name, const char *default_owner)
{
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(view.instance, table_name, default_owner, nullptr, owner, table);
  const int32_t id = view.entry.registration_id;
  db_make_deletes_table_name(id, owner, view.deletes);
  db_make_adds_table_name(id, owner, view.adds);
  if (view.layer) {
    db_normal_spatial_hints(view.stream, view.layer, id, view.deletes, &view.hints);
    return;
  }
  view.hints = {};
  if (db_stream_shapes_in_sdo_column(view.stream)) {
    std::snprintf(view.hints.deletes, sizeof view.hints.deletes, "/*+ HASH_AJ */");
    return;
  }
  char bare[DB_QUALIFIED_NAME_SIZE];
  char index[DB_QUALIFIED_NAME_SIZE];
  char key[DB_QUALIFIED_NAME_SIZE];
  db_make_deletes_table_name(id, nullptr, bare);
  db_make_deletes_index_name(id, nullptr, index, key);
  std::snprintf(view.hints.deletes, sizeof view.hints.deletes, "/*+ HASH_AJ INDEX(%s %s) */", bare,
                key);
}

// "SELECT" and the select list of a branch.
int32_t branch_list(NormalView &view, const char *alias, SQLstring *sql)
{
  const bool adds = alias[0] == 'a';
  int32_t status = db_SQLstring_concat(sql, "SELECT ");
  if (status == 0 && view.layer && !view.sdo_condition && (adds || !view.sl_join)) {
    status = db_SQLstring_addline(sql, adds ? view.hints.adds : view.hints.base, " ", nullptr);
  }
  if (status == 0)
    status = db_state_select_column_list(view.instance, view.description, view.entry, alias,
                                         view.extra, sql);
  if (status == 0 && view.layer)
    status = db_state_select_spatial_columns(view.stream, sql);
  return status;
}

int32_t branch_from(NormalView &view, const char *table, const char *alias, SQLstring *sql)
{
  int32_t status = db_SQLstring_concat(sql, " FROM ");
  if (status == 0 && view.layer)
    status = db_state_select_spatial_from(view.stream, sql);
  if (status == 0 && db_state_select_logfile_applies(view.filter, view.entry))
    status = db_state_select_logfile_from(view.instance, view.filter.logfile, sql);
  if (status == 0)
    status = db_SQLstring_addline(sql, table, " ", alias, nullptr);
  if (status == 0 && view.sl_join && alias[0] == 'a')
    status = db_SQLstring_concat(sql, ", VLM.state_lineages SL");
  return status;
}

int32_t branch_where(NormalView &view, const char *alias, SQLstring *sql)
{
  const bool adds = alias[0] == 'a';
  const char *rowid = view.entry.rowid_column;
  const char *lineage = view.filter.lineage_list;
  int32_t status = db_SQLstring_concat(sql, " WHERE ");
  if (status == 0 && view.layer) {
    status = db_state_select_spatial_where(view.stream, alias, rowid, view.deletes, sql);
    if (status != 0 || view.sdo_condition)
      return status;
    status = db_SQLstring_concat(sql, " AND ");
  }
  if (status == 0) {
    status = adds ? db_SQLstring_addline(sql, "(", alias, ".", rowid, ", ", alias, ".", kStateId,
                                         ")", nullptr)
                  : db_SQLstring_addline(sql, alias, ".", rowid, nullptr);
  }
  if (status == 0) {
    status = db_SQLstring_addline(sql, " NOT IN (SELECT ", view.hints.deletes, " ", kDeletesRowId,
                                  nullptr);
  }
  if (status == 0 && adds)
    status = db_SQLstring_addline(sql, ",", kStateId, " ", nullptr);
  if (status == 0) {
    status = db_SQLstring_addline(sql, " FROM ", view.deletes, " WHERE ", "DELETED_AT", " IN (",
                                  lineage, "))", nullptr);
  }
  if (status == 0 && adds && !view.sl_join) {
    status =
        db_SQLstring_addline(sql, " AND ", alias, ".", kStateId, " IN (", lineage, ") ", nullptr);
  } else if (status == 0 && adds) {
    status = db_SQLstring_addline(sql, " AND ", alias, ".", kStateId, " = SL.lineage_id AND ",
                                  "SL.lineage_name = :lineage_name AND ",
                                  "SL.lineage_id <= :state_id1 ", nullptr);
    if (view.stream)
      view.stream->lineage_bind_requested = 1;
  }
  if (status == 0 && db_state_select_logfile_applies(view.filter, view.entry))
    status = db_state_select_logfile_where(view.instance, view.filter.logfile, alias, sql);
  return status;
}

int32_t branch(NormalView &view, const char *table, const char *alias, SQLstring *sql)
{
  int32_t status = branch_list(view, alias, sql);
  if (status == 0)
    status = branch_from(view, table, alias, sql);
  return status != 0 ? status : branch_where(view, alias, sql);
}

} // namespace

int32_t db_make_normal_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                              VL_LAYERINFO *layer, const char *table_name,
                              const char *default_owner, int32_t table_index, int32_t sl_join,
                              SQLstring *sql)
{
  if (!filter->lineage_list)
    return -66;
  // The spatial pieces are the search of the stream's layer: without a
  // stream (a size estimate), or for a stream that runs no spatial search,
  // they are left out.
  if (!db_stream_searches_layer(stream))
    layer = nullptr;
  const bool sdo_condition = layer && db_stream_shapes_in_sdo_column(stream);
  NormalView view{instance,
                  stream,
                  layer,
                  *filter,
                  filter->tables[table_index],
                  sl_join != 0,
                  sdo_condition,
                  {},
                  {},
                  {},
                  db_state_select_uses_description(stream) ? stream->describe_entry : nullptr,
                  layer
                      ? layer->spatial_column
                      : db_state_select_layer_column(instance, stream, table_name, default_owner)};
  make_names(view, table_name, default_owner);
  int32_t status = db_SQLstring_concat(sql, "(");
  if (status == 0)
    status = branch(view, table_name, "b", sql);
  if (status == 0)
    status = db_SQLstring_concat(sql, " UNION ALL ");
  if (status == 0)
    status = branch(view, view.adds, "a", sql);
  // The SDO_GEOMETRY condition closes the view itself; every other view is
  // closed here.
  if (status == 0 && !view.sdo_condition)
    status = db_SQLstring_addline(sql, ") ", nullptr);
  return status != 0 ? status : db_SQLstring_concat(sql, view.entry.alias);
}
