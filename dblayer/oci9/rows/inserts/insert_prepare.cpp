// The first preparation call of a stream's insert: the target, the
// statement, the table's layer and raster column, the description, the
// INSERT text, its preparation and the state ids.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cache/edit_cache.h"
#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/auto_lock.h"
#include "layers/cache/stream_layers.h"
#include "query/sdo_stream_columns.h"
#include "rows/inserts/insert_prepare.h"
#include "rows/inserts/insert_sql.h"
#include "rows/inserts/insert_state.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "versions/row_locks.h"
#include "vlm_dbinserts.h"

namespace
{

constexpr int32_t kLayerInsertPrivilege = 8;
constexpr int32_t kLayerNoAutoLocking = 0x00020000;
// Shape kinds other than points; a layer admitting none of them is points
// only.
constexpr int32_t kLayerNonPointKinds = 0x006C001D;
constexpr int32_t kSdoExtraBinds = 5; // the geometry constructor's binds
constexpr int32_t kOra942 = 942;

// A column as it may stand in the column list: column, table.column or
// owner.table.column, each part a plain identifier.
bool is_column_name(const char *name)
{
  int parts = 0;
  for (const char *at = name;; ++parts) {
    const char *dot = std::strchr(at, '.');
    const std::string part = dot ? std::string(at, dot) : std::string(at);
    if (parts == 2 || !db_is_plain_identifier(part.c_str(), DB_TABLE_NAME_SIZE))
      return false;
    if (!dot)
      return true;
    at = dot + 1;
  }
}

bool names_are_safe(const char *table, int16_t count, const char *const *names)
{
  if (!db_is_plain_object_name(table))
    return false;
  for (int16_t k = 0; k < count; ++k) {
    if (!names[k] || !is_column_name(names[k]))
      return false;
  }
  return true;
}

// The layer of a registered layer table, its spatial column and storage
// kind, and whether its shapes are written without automatic locks.
int32_t set_up_layer(DB_STREAM *stream, const char *table, const VL_REGINFO *registration,
                     bool under_state, int16_t count, const char *const *names,
                     DB_AUTO_LOCK_FUNC auto_lock)
{
  if (int32_t status = db_construct_layers_cache(stream, count, names, 1, &table); status != 0)
    return status;
  const VL_LAYERINFO *layer = stream->layer;
  if (!layer) {
    stream->spatial_column[0] = '\0';
    return 0;
  }
  if (!(layer->privileges & kLayerInsertPrivilege))
    return -25;
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "%s", layer->spatial_column);
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(stream->instance, stream, layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  stream->layer_storage_kind = kind;
  db_set_auto_lock_func(auto_lock);
  stream->inserts.layer_auto_lock_off =
      under_state || (registration->flags & VL_REG_ROW_LOCKS) ||
      (layer->eflags & (kLayerNoAutoLocking | DB_LAYER_LOAD_ONLY));
  return 0;
}

// Layer, companions and raster column of the target.
int32_t set_up_columns(DB_STREAM *stream, const char *table, const VL_REGINFO *registration,
                       bool under_state, int16_t count, const char *const *names,
                       DB_AUTO_LOCK_FUNC auto_lock)
{
  const bool registered = registration->reg_id != 0;
  if (registered && (stream->row_locks.mode & DB_ROW_LOCK_INSERTED_ROWS)) {
    if (int32_t status = DB_row_lock_init(stream, registration, 1, 1, 0, stream->row_locks.mode);
        status != 0) {
      return status;
    }
  }
  if (registered && (registration->flags & VL_REG_LAYER)) {
    if (int32_t status =
            set_up_layer(stream, table, registration, under_state, count, names, auto_lock);
        status != 0) {
      return status;
    }
  } else if (!stream->inserts.layer_preset) {
    stream->spatial_column[0] = '\0';
    stream->layer = nullptr;
  }
  if (stream->layer && stream->layer_storage_kind == DB_LAYER_STORAGE_SDO) {
    if (int32_t status = db_sqltype_set_annocad_info(stream, const_cast<char **>(names), count);
        status != 0) {
      return status;
    }
  }
  db_raster_column_clear(stream);
  if (registration->flags & VL_REG_RASTER)
    return db_raster_column_init(stream, count, names, 1, &table, DB_RASTER_ACCESS_INSERT);
  return 0;
}

int32_t companion_count(const DB_STREAM *stream)
{
  if (!stream->companions.on)
    return 0;
  return stream->companions.text_index >= 0 ? 2 : 1;
}

// Prepares the chosen statement; an edit cache slot counts as one more open
// cursor of the connection. -37 for a table that does not exist.
int32_t prepare(DB_STREAM *stream, const std::string &sql, int32_t binds)
{
  DB_SDA *statement = stream->write_statement;
  CursorCache &cache = stream->instance->cursor_cache;
  if (stream->write_slot) {
    if (statement->stmt) // prepared by a stream that never executed it
      db_sda_free(statement);
    else
      ++cache.cursors_used;
  }
  statement->binds_requested = binds;
  const int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str());
  if (status == 0)
    return 0;
  const int32_t ora = stream->error.ext_error;
  db_sda_free(statement);
  if (stream->write_slot)
    --cache.cursors_used;
  return ora == kOra942 ? -37 : status;
}

} // namespace

int32_t db_insert_statement_ready(DB_STREAM *stream, int32_t *prepared_again)
{
  *prepared_again = 0;
  HeldCursor *slot = stream->write_slot;
  if (!slot || slot->statement.stmt || !stream->inserts.sql)
    return 0;
  db_held_cursor_close(stream->instance, slot); // still counted when a failure released it
  if (int32_t status = prepare(stream, stream->inserts.sql, stream->inserts.binds); status != 0)
    return status;
  *prepared_again = 1;
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_init_insert_table(DB_STREAM *stream, const char *table,
                                                     const VL_REGINFO *registration,
                                                     int32_t state_id, int16_t column_count,
                                                     const char *const *column_names,
                                                     DB_AUTO_LOCK_FUNC auto_lock)
{
  if (!stream)
    return -66;
  DB_stream_clear_xerr(stream);
  if (!table || !registration || !column_names || column_count < 1 ||
      !names_are_safe(table, column_count, column_names)) {
    return -66;
  }
  DB_INSTANCE *instance = stream->instance;
  DB_INSERT_STATE &inserts = stream->inserts;
  const bool under_state = state_id != 0;
  inserts.state_id = state_id;
  inserts.registration = *registration;
  inserts.column_count = column_count;

  // The target: the named table, or under a state the adds table.
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, stream->default_owner, nullptr, owner, name);
  char target[DB_OWNER_NAME_SIZE + DB_TABLE_NAME_SIZE] = {};
  if (under_state) {
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", registration->owner);
    db_make_adds_table_name(registration->reg_id, nullptr, stream->layer_table);
    db_make_adds_table_name(registration->reg_id, registration->owner, target);
    if (inserts.edit_mode == DB_EDIT_OWN) {
      if (int32_t status = db_insert_use_edit_cache(stream, registration->reg_id, DB_EDIT_ADDS);
          status != 0) {
        return status;
      }
    }
  } else {
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", owner);
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", name);
    std::snprintf(target, sizeof target, "%s", table);
  }
  db_pick_insert_statement(stream, column_count, column_names);

  if (int32_t status = set_up_columns(stream, table, registration, under_state, column_count,
                                      column_names, auto_lock);
      status != 0) {
    return status;
  }
  if (int32_t status = db_describe_insert_columns(stream, registration->reg_id, owner, name,
                                                  column_count, column_names);
      status != 0) {
    return status;
  }

  DB_INSERT_TEXT_PARTS text_parts{};
  text_parts.table = target;
  text_parts.alias = under_state && stream->layer ? stream->layer->table : nullptr;
  text_parts.column_count = column_count;
  text_parts.columns = column_names;
  text_parts.oracle_types = stream->blobs.oracle_types;
  text_parts.companion_count = companion_count(stream);
  text_parts.under_state = under_state;
  text_parts.sdo_column = stream->sdo.on ? stream->sdo.column : -1;
  text_parts.points_only = stream->layer && !(stream->layer->eflags & kLayerNonPointKinds);
  const DB_INSERT_TEXT text = db_build_insert_sql(text_parts);
  stream->row_values.long_raw_bind = text.long_raw_bind;
  if (stream->sdo.on)
    stream->sdo.point_form = text.point_form ? 1 : 0;

  if (under_state) {
    const int32_t n = stream->spec.max_array_size > 1 ? stream->spec.max_array_size : 1;
    if (!inserts.state_ids) {
      inserts.state_ids = static_cast<int32_t *>(std::calloc(static_cast<size_t>(n), 4));
      if (!inserts.state_ids)
        return -12;
    }
    for (int32_t i = 0; i < n; ++i)
      inserts.state_ids[i] = state_id;
  }
  int32_t binds =
      stream->sdo.on ? column_count + text_parts.companion_count + kSdoExtraBinds : column_count;
  binds += under_state ? 1 : 0;
  binds += text.returns_rowid ? 1 : 0;
  std::free(inserts.sql);
  inserts.sql = strdup(text.sql.c_str());
  if (!inserts.sql)
    return -12;
  inserts.binds = binds;
  if (inserts.must_prepare) {
    if (int32_t status = prepare(stream, text.sql, binds); status != 0)
      return status;
    if (inserts.edit_mode == DB_EDIT_ADDS) {
      if (int32_t status =
              db_cache_edit_set_adds_columns(inserts.edit_entry, column_count, column_names);
          status != 0) {
        return status;
      }
    }
  }
  if (under_state)
    return db_bind_insert_state_ids(stream);
  return 0;
}
