#include <strings.h>

#include <cstdio>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "runtime/registrations/registration_callback.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *kStateId = "VLM_STATE_ID";
constexpr const char *kAnnotationColumn = "VL_ANNO_CAD_DATA";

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

// The column under the alias; the masked column (same name, any case) and
// the annotation column as constants under their names.
int32_t append_column(DB_INSTANCE *instance, const char *column, const char *alias,
                      const char *masked, SQLstring *sql)
{
  if (strcasecmp(column, kStateId) == 0 && alias_is(alias, 'b'))
    return db_state_select_append(sql, {"0 ", column});
  if (masked && (strcasecmp(column, masked) == 0 || strcasecmp(column, kAnnotationColumn) == 0))
    return db_state_select_append(sql, {"1 ", column});
  if (db_is_select_identifier(instance, column))
    return db_state_select_append(sql, {alias, ".", column});
  return db_SQLstring_concat(sql, column);
}

// The entry's columns under the alias, then, when the entry asks for its
// registered columns, the union row id and the state id; a blank closes the
// list when asked or after those.
int32_t write_column_list(DB_INSTANCE *instance, const StateFilterTable &entry, const char *alias,
                          const char *masked, bool closing_blank, SQLstring *sql)
{
  int32_t status = 0;
  for (int16_t i = 0; status == 0 && i < entry.column_count; ++i) {
    if (i > 0)
      status = db_SQLstring_concat(sql, ",");
    if (status == 0)
      status = append_column(instance, entry.columns[i], alias, masked, sql);
  }
  if (status == 0 && entry.check_registered_columns) {
    bool long_raw = false;
    status = has_long_raw_blob(instance, entry.table_name, &long_raw);
    if (status == 0 && long_raw)
      status = db_state_select_append(sql, {",", alias, ".", "rowid union_rowid"});
    if (status == 0)
      status = append_state_id(alias, sql);
    closing_blank = true;
  }
  if (status == 0 && closing_blank)
    status = db_SQLstring_concat(sql, " ");
  return status != 0 ? status : db_SQLstring_eol(sql);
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

int32_t db_state_select_find_sdo_column(DB_INSTANCE *instance, const char *table_name,
                                        int32_t *found, char *column)
{
  *found = 0;
  VL_REGINFO registration{};
  if (int32_t status = db_registration_get_by_name(instance, table_name, &registration);
      status != 0) {
    return status;
  }
  if (!(registration.flags & VL_REG_LAYER))
    return 0;
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, table_name, nullptr,
                                                       instance->user_name, &layer);
      status != 0) {
    return status;
  }
  if (db_layer_shapes_in_sdo_column(layer)) {
    *found = 1;
    std::snprintf(column, DB_COLUMN_NAME_SIZE, "%s", layer->spatial_column);
  }
  return 0;
}

bool db_is_select_identifier(DB_INSTANCE *instance, const char *text)
{
  return strcasecmp(text, "null") != 0 && DB_check_identifier(instance, text) == 0;
}

int32_t db_state_select_column_list(DB_INSTANCE *instance, const StateFilterTable &entry,
                                    const char *alias, SQLstring *sql)
{
  return write_column_list(instance, entry, alias, nullptr, false, sql);
}

int32_t db_state_select_closed_column_list(DB_INSTANCE *instance, const StateFilterTable &entry,
                                           const char *alias, SQLstring *sql)
{
  return write_column_list(instance, entry, alias, nullptr, true, sql);
}

int32_t db_state_select_column_list_masked(DB_INSTANCE *instance, const StateFilterTable &entry,
                                           const char *alias, int32_t mask,
                                           const char *masked_column, SQLstring *sql)
{
  return write_column_list(instance, entry, alias, mask ? masked_column : nullptr, true, sql);
}
