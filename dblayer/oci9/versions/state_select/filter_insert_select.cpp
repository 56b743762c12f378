// The kind 4 and kind 5 views: the rows of one state, written for the
// copying of rows between states, restricted to a log file of row ids
// when the filter has one for the table. Kind 5 joins the adds rows with
// the lineage by the state's lineage name and id written as numbers.
#include <cstdio>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "versions/state_select/lineage_text.h"
#include "versions/state_select/select_description.h"
#include "versions/state_select/state_select_clause.h"
#include "versions/state_select/state_select_pieces.h"

namespace
{

struct FilterInsertView {
  DB_INSTANCE *instance;
  const StateFilter &filter;
  const StateFilterTable &entry;
  bool sl_join;
  bool logfile;                         // restricts this table
  char deletes[DB_QUALIFIED_NAME_SIZE]; // with owner
  char adds[DB_QUALIFIED_NAME_SIZE];    // with owner
  char keyed_hint[3 * DB_QUALIFIED_NAME_SIZE + 48];
  char anti_join_hint[2 * DB_QUALIFIED_NAME_SIZE + 48];
  const SelectDescription *description; // the select lists follow it, or null
  const char *extra;                    // the stream's spatial column, or null
};

void make_names(FilterInsertView &view, const char *table_name, const char *default_owner)
{
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(view.instance, table_name, default_owner, nullptr, owner, table);
  const int32_t id = view.entry.registration_id;
  db_make_deletes_table_name(id, owner, view.deletes);
  db_make_adds_table_name(id, owner, view.adds);
  char bare[DB_QUALIFIED_NAME_SIZE];
  char index[DB_QUALIFIED_NAME_SIZE];
  char key[DB_QUALIFIED_NAME_SIZE];
  db_make_deletes_table_name(id, nullptr, bare);
  db_make_deletes_index_name(id, nullptr, index, key);
  std::snprintf(view.keyed_hint, sizeof view.keyed_hint, "/*+ USE_HASH(%s) INDEX(%s %s) */ ", bare,
                bare, key);
  std::snprintf(view.anti_join_hint, sizeof view.anti_join_hint, "/*+ HASH_AJ INDEX(%s %s) */ ",
                bare, key);
}

int32_t base_branch(FilterInsertView &view, const char *table_name, SQLstring *sql)
{
  const char *lineage = view.filter.lineage_list;
  const char *rowid = view.entry.rowid_column;
  const char *open = view.filter.logfile && !view.sl_join ? "(SELECT /*+ USE_HASH (LF) USE_NL(b)*/ "
                                                          : "(SELECT /*+  */ ";
  int32_t status = db_SQLstring_concat(sql, open);
  if (status == 0)
    status = db_state_select_column_list(view.instance, view.description, view.entry, "b",
                                         view.extra, sql);
  if (status == 0)
    status = db_text_line(
        sql, {" /* ",
              view.sl_join ? "Velmor NORMAL_FILTER_INSERT_SL_JOIN" : "Velmor NORMAL_FILTER_INSERT",
              " */ "});
  if (status == 0)
    status = db_SQLstring_concat(sql, "FROM ");
  if (status == 0 && view.logfile)
    status = db_state_select_logfile_from(view.instance, view.filter.logfile, sql);
  if (status == 0) {
    status = view.sl_join
                 ? db_text_line(sql, {"(SELECT ", view.keyed_hint, "VLM_DELETES_ROW_ID", ",",
                                      "VLM_STATE_ID"})
                 : db_text_line(sql, {"(SELECT ", "VLM_DELETES_ROW_ID", ",", "VLM_STATE_ID"});
  }
  if (status == 0)
    status = db_text_line(sql, {" FROM ", view.deletes});
  if (status == 0)
    status = db_text_line(sql, {" WHERE ", "DELETED_AT", " IN (", lineage, ")) d, "});
  if (status == 0)
    status = db_text_line(sql, {table_name, " b "});
  if (status == 0)
    status = db_text_line(sql, {"WHERE b.", rowid, " = d.", "VLM_DELETES_ROW_ID", "(+) AND "});
  if (status == 0)
    status = db_text_line(sql, {"d.", "VLM_STATE_ID", " IS NULL "});
  if (status == 0 && view.logfile)
    status = db_state_select_logfile_where(view.instance, view.filter.logfile, "b", sql);
  return status;
}

int32_t adds_branch(FilterInsertView &view, SQLstring *sql)
{
  const char *lineage = view.filter.lineage_list;
  const char *rowid = view.entry.rowid_column;
  int32_t status = db_text_line(sql, {"UNION ALL "});
  if (status == 0)
    status = db_SQLstring_concat(sql, "SELECT ");
  if (status == 0)
    status = db_state_select_column_list(view.instance, view.description, view.entry, "a",
                                         view.extra, sql);
  if (status == 0)
    status = db_text_line(sql, {" FROM "});
  if (status == 0 && view.logfile)
    status = db_state_select_logfile_from(view.instance, view.filter.logfile, sql);
  if (status == 0) {
    status = view.sl_join ? db_text_line(sql, {" ", view.adds, " a,", "VLM.state_lineages SL "})
                          : db_text_line(sql, {" ", view.adds, " a "});
  }
  if (status == 0)
    status = db_text_line(sql, {" WHERE (", "a.", rowid, ",", "a.", "VLM_STATE_ID",
                                " /* 2nd Oracle bug work around. */) NOT IN "});
  if (status == 0) {
    status = view.sl_join ? db_text_line(sql, {"(SELECT ", view.anti_join_hint,
                                               "VLM_DELETES_ROW_ID", ",", "VLM_STATE_ID"})
                          : db_text_line(sql, {"(SELECT ", "/*+ HASH_AJ */", " ",
                                               "VLM_DELETES_ROW_ID", ",", "VLM_STATE_ID"});
  }
  if (status == 0)
    status = db_text_line(sql, {" FROM ", view.deletes});
  if (status == 0)
    status = db_text_line(sql, {" WHERE ", "DELETED_AT", " IN (", lineage, "))", " AND "});
  if (status == 0) {
    const DbDecimal name(view.filter.lineage_name);
    const DbDecimal state(view.filter.state_id);
    status = view.sl_join ? db_text_line(sql, {"a.", "VLM_STATE_ID", " = SL.lineage_id AND ",
                                               "SL.lineage_name = ", name.c_str(), " AND ",
                                               "SL.lineage_id <= ", state.c_str(), " "})
                          : db_text_line(sql, {"a.", "VLM_STATE_ID", " IN (", lineage, ") "});
  }
  if (status == 0 && view.logfile)
    status = db_state_select_logfile_where(view.instance, view.filter.logfile, "a", sql);
  return status;
}

} // namespace

int32_t db_make_filter_insert_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                                     const char *table_name, const char *default_owner,
                                     int32_t table_index, int32_t sl_join, SQLstring *sql)
{
  if (!filter->lineage_list)
    return -66;
  const StateFilterTable &entry = filter->tables[table_index];
  FilterInsertView view{instance,
                        *filter,
                        entry,
                        sl_join != 0,
                        db_state_select_logfile_applies(*filter, entry),
                        {},
                        {},
                        {},
                        {},
                        db_state_select_uses_description(stream) ? stream->describe_entry : nullptr,
                        db_state_select_layer_column(instance, stream, table_name, default_owner)};
  make_names(view, table_name, default_owner);
  int32_t status = base_branch(view, table_name, sql);
  if (status == 0)
    status = adds_branch(view, sql);
  return status != 0 ? status : db_text_line(sql, {") ", entry.alias});
}
