#include <strings.h>

#include "core/describe/describe.h"
#include "core/stream/stream.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dbms.h"

namespace
{

constexpr const char *kStateId = "VLM_STATE_ID";

bool alias_is(const char *alias, char lower)
{
  return alias[0] == lower || alias[0] == lower - 'a' + 'A';
}

// The state id behind the columns of a table with registered columns: the
// constant 0 under the base alias, the adds table's column under "a".
int32_t append_state_id(const char *alias, SQLstring *sql)
{
  if (alias_is(alias, 'b'))
    return db_state_select_append(sql, {",", "0 ", kStateId});
  if (alias_is(alias, 'a'))
    return db_state_select_append(sql, {",", alias, ".", kStateId});
  return 0;
}

// Whether one of the table's registered columns is a BLOB kept as LONG RAW.
int32_t has_long_raw_blob(DB_INSTANCE *instance, const char *table, bool *found)
{
  *found = false;
  VL_COLUMNINFO *columns = nullptr;
  int16_t count = 0;
  const int32_t status = db_get_reg_cols_list(instance, table, &columns, &count);
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    if (columns[i].column_flags & DB_COLUMN_LONG_RAW)
      *found = true;
  }
  db_free_reg_cols_list(instance, columns, count);
  return status;
}

int32_t append_column(DB_INSTANCE *instance, const char *column, const char *alias, SQLstring *sql)
{
  if (strcasecmp(column, kStateId) == 0 && alias_is(alias, 'b'))
    return db_state_select_append(sql, {"0 ", column});
  if (db_is_select_identifier(instance, column))
    return db_state_select_append(sql, {alias, ".", column});
  return db_SQLstring_concat(sql, column);
}

} // namespace

bool db_layer_shapes_in_sdo_column(const VL_LAYERINFO *layer)
{
  constexpr int32_t kStorageKind = 0x7f000000;
  constexpr int32_t kSdoColumn = 0x08000000;
  return layer && (layer->eflags & kStorageKind) == kSdoColumn;
}

bool db_stream_shapes_in_sdo_column(const DB_STREAM *stream)
{
  return stream && db_layer_shapes_in_sdo_column(stream->layer);
}

bool db_is_select_identifier(DB_INSTANCE *instance, const char *text)
{
  return strcasecmp(text, "null") != 0 && DB_check_identifier(instance, text) == 0;
}

int32_t db_state_select_column_list(DB_INSTANCE *instance, const StateFilterTable &entry,
                                    const char *alias, SQLstring *sql)
{
  int32_t status = 0;
  for (int16_t i = 0; status == 0 && i < entry.column_count; ++i) {
    if (i > 0)
      status = db_SQLstring_concat(sql, ",");
    if (status == 0)
      status = append_column(instance, entry.columns[i], alias, sql);
  }
  if (status == 0 && entry.check_registered_columns) {
    bool long_raw = false;
    status = has_long_raw_blob(instance, entry.table_name, &long_raw);
    if (status == 0 && long_raw)
      status = db_state_select_append(sql, {",", alias, ".", "rowid union_rowid"});
    if (status == 0)
      status = append_state_id(alias, sql);
    if (status == 0)
      status = db_SQLstring_concat(sql, " ");
  }
  return status != 0 ? status : db_SQLstring_eol(sql);
}
