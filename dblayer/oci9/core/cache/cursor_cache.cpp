#include "core/cache/cursor_cache.h"

#include <cstdlib>
#include <cstring>

#include "core/cache/buffer_pools.h"
#include "core/cache/object_buffer_sets.h"
#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

// Statistics lines of the held cursors, in slot order; the row-count
// statements are written after slot 42 (index 41).
constexpr const char *kHeldCursorLabels[DB_HELD_CURSOR_COUNT] = {
    "Cached Logfile Delete Hits: %d\n",
    "Cached VLM_LOGFILE_DATA Insert Hits: %d\n",
    "Cached Logfile Insert Hits: %d\n",
    "Cached Logfile Query Hits: %d\n",
    "Cached Count Logfile Query Hits: %d\n",
    "Cached Count ALL_CATALOG Query Hits: %d\n",
    "Cached Select Time_Last_Modified Query Hits: %d\n",
    "Cached Update Time_Last_Modified Query Hits: %d\n",
    "Cached Select Logpool_Table_names Query Hits: %d\n",
    "Cached Select Logpool_Id_in_use Query Hits: %d\n",
    "Cached Delete Logpool_by_id Query Hits: %d\n",
    "Cached Insert Logpool_id Query Hits: %d\n",
    "Cached Count Session Logfile Query Hits: %d\n",
    "Cached Update Logfile Name Query Hits: %d\n",
    "Cached Select Log_Lid_Gen Sequence Query Hits: %d\n",
    "Cached Session LOGFILE_DATA Insert Hits: %d\n",
    "Cached Select Sequence Increment Hits: %d\n",
    "Cached Get Row State base Hits: %d\n",
    "Cached Get Registration Scan Hits: %d\n",
    "Cached VLM.TABLE_REGISTRY (id) Query Hits: %d\n",
    "Cached VLM.TABLE_REGISTRY (owner:table) Query Hits: %d\n",
    "Cached VLM.COLUMN_REGISTRY (owner:table) Query Hits: %d\n",
    "Cached VLM.VERSIONS (owner:table) Query Hits: %d\n",
    "Cached VLM.VERSIONS (Id) Query Hits: %d\n",
    "Cached VLM.TDB_tables_last_modified (Name) Query Hits: %d\n",
    "Cached VLM.TDB_tables_last_modified (List) Query Hits: %d\n",
    "Cached Add_table_lock Query Hits: %d\n",
    "Cached Delete_table_lock Query Hits: %d\n",
    "Cached New_edit_state Query Hits: %d\n",
    "Cached Trim_state Query Hits: %d\n",
    "Cached Change_version_state Query Hits: %d\n",
    "Cached Add_state_lock Query Hits: %d\n",
    "Cached Delete_state_lock Query Hits: %d\n",
    "Cached Rowid_range_from_pipe Query Hits: %d\n",
    "Cached Rowid_range_return_to_pipe Query Hits: %d\n",
    "Cached Add_object_lock Query Hits: %d\n",
    "Cached Del_object_lock Query Hits: %d\n",
    "Cached VLM_LOGFILE_DATA Delete Hits: %d\n",
    "Cached open_state Query Hits: %d\n",
    "Cached close_state Query Hits: %d\n",
    "Cached vlm.version_util.touch_lineage Query Hits: %d\n",
    "Cached Autonomous Trans Check_TLM Hits: %d\n",
    "Cached Delete_state_list Query Hits: %d\n",
    "Cached Max Registration Id Hits: %d\n",
    "Cached Get Mod MVTables Scan Hits: %d\n",
    "Cached Select Tag Id Hits: %d\n",
    "Cached Get Server Status Hits: %d\n",
    "Cached Select max layer id Hits: %d\n",
    "Cached Get pinfo by server id Hits: %d\n",
    "Cached Read server config Hits: %d\n",
    "Cached Delete all locks by Id Hits: %d\n",
    "Cached Delete pinfo Hits: %d\n",
    "Cached Trim_state_ok Query Hits: %d\n",
};
constexpr int32_t kRowCountsAfter = 41;

constexpr const char *kParameterBlock =
    "BEGIN /* Velmor plsql */   :rval:= dbms_utility.get_parameter_value(:nval,:ival,:sval);"
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

template <typename Set> int32_t free_plain_pool(Set *&head)
{
  int32_t freed = 0;
  while (Set *set = head) {
    head = set->next;
    std::free(set->buffer);
    std::free(set);
    ++freed;
  }
  return freed;
}

bool has_side_buffers(int32_t slot)
{
  for (int32_t side : DB_HELD_SIDE_BUFFER_SLOTS) {
    if (side == slot)
      return true;
  }
  return false;
}

// Closes an active slot under its label; the buffer goes whether or not the
// slot is active, as the budget check keeps it when it closes a statement.
void free_held_cursor(DB_INSTANCE *instance, int32_t slot, const char *label)
{
  HeldCursor &held = instance->cursor_cache.held[slot];
  if (held.active) {
    VLS_print_vlmerr(instance->log, 1, label, held.hits);
    held.active = 0;
    held.hits = 0;
    db_sda_free(&held.statement);
  }
  if (held.buffer && has_side_buffers(slot)) {
    for (void *buffer : static_cast<HeldSideBuffers *>(held.buffer)->buffers)
      std::free(buffer);
  }
  std::free(held.buffer);
  held.buffer = nullptr;
}

void free_row_counts(DB_INSTANCE *instance, CursorCache &cache)
{
  while (RowCountStatement *record = cache.row_counts) {
    cache.row_counts = record->next;
    VLS_print_vlmerr(instance->log, 1, "Cached Get %s row count(*) Hits: %d\n",
                     record->table_name ? record->table_name : "", record->cursor.hits);
    db_sda_free(&record->cursor.statement);
    std::free(record->table_name);
    std::free(record);
  }
}

} // namespace

int32_t db_cache_max_cursors(int32_t open_cursors)
{
  return static_cast<int32_t>(static_cast<int64_t>(open_cursors) * 8 / 10);
}

int32_t db_get_sga_parameter(DB_INSTANCE *instance, const char *name, int32_t *value)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 6;
  if (int32_t status = db_sda_prepare_stmt(&sda, kParameterBlock); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t rval = 0, ival = 0, sql_code = 0;
  char sval[2000];
  char message[512];
  std::memset(message, 0, sizeof message);
  ub2 message_length = 0;
  const int32_t name_length = static_cast<int32_t>(std::strlen(name));
  int32_t status =
      db_sda_bind_by_name(&sda, ":rval", &rval, sizeof rval, SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":nval", const_cast<char *>(name), name_length, SQLT_CHR,
                                 nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":ival", &ival, sizeof ival, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":sval", sval, sizeof sval, SQLT_CHR, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":sql_code", &sql_code, sizeof sql_code, SQLT_INT, nullptr,
                                 nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":error_string", message, sizeof message, SQLT_CHR, nullptr,
                                 &message_length);
  }
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status < 0 || (status > 0 && status != 1403 && status != 24347 && status != 99)) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  db_sda_free(&sda);
  if (sql_code == 0) {
    *value = ival;
    return 0;
  }
  instance->error.vlm_error = -51;
  instance->error.ext_error = sql_code;
  std::snprintf(instance->error.err_msg1, sizeof instance->error.err_msg1,
                "Error executing dbms_utility function ");
  if (message[0] != '\0') {
    const std::size_t length =
        message_length < sizeof message ? message_length : sizeof message - 1;
    std::snprintf(instance->error.err_msg2, sizeof instance->error.err_msg2, "%.*s",
                  static_cast<int>(length), message);
  }
  return -51;
}

int32_t db_cache_init(DB_INSTANCE **instance_pointer)
{
  DB_INSTANCE *instance = *instance_pointer;
  CursorCache &cache = instance->cursor_cache;
  int32_t open_cursors = 0;
  if (int32_t status = db_get_sga_parameter(instance, "open_cursors", &open_cursors); status != 0) {
    return status;
  }
  VLS_print_vlmerr(instance->log, 1, "SGA_Param - Open_Cursors: %d\n", open_cursors);
  cache.max_cursors = db_cache_max_cursors(open_cursors);
  cache.cursors_used = 0;
  cache.spatial_state = DB_SPATIAL_NOT_SET_UP;
  cache.spatial_index_count = 0;
  cache.spatial_hits = cache.spatial_misses = 0;
  cache.spatial_cursors_made = cache.spatial_entries_in_use = 0;
  cache.spatial_index = nullptr;

  cache.attribute_pool =
      static_cast<AttributeBufferSet *>(std::calloc(1, sizeof(AttributeBufferSet)));
  if (!cache.attribute_pool)
    return -12;
  if (int32_t status = db_buffer_make_grid_heads(instance); status != 0)
    return status;
  if (int32_t status = db_buffer_make_object_head(instance); status != 0)
    return status;
  cache.pool_pending = DB_POOL_ATTRIBUTE_PENDING | DB_POOL_FEATURE_PENDING | DB_POOL_OBJECT_PENDING;

  for (HeldCursor &held : cache.held) {
    held.active = 0;
    held.hits = 0;
    held.buffer = nullptr;
    db_sda_init(instance, &held.statement);
  }

  cache.points_only_hits = cache.points_only_misses = 0;
  cache.points_only_used = cache.points_only_taken = 0;
  cache.points_only = static_cast<PointsOnlyCursor *>(
      std::calloc(DB_POINTS_ONLY_CAPACITY, sizeof(PointsOnlyCursor)));
  if (!cache.points_only)
    return -12;
  for (int32_t i = 0; i < DB_POINTS_ONLY_CAPACITY; ++i)
    db_sda_init(instance, &cache.points_only[i].statement);
  cache.points_only_capacity = DB_POINTS_ONLY_CAPACITY;
  return 0;
}

void db_cache_free(DB_INSTANCE *instance)
{
  CursorCache &cache = instance->cursor_cache;
  VLS_ERROR_LOG *log = instance->log;
  VLS_print_vlmerr(log, 1, "db_cache_free::Attribute buffers        (%d)\n",
                   free_plain_pool(cache.attribute_pool));
  VLS_print_vlmerr(log, 1, "db_cache_free::Feature buffers          (%d)\n",
                   db_buffer_free_feature_pool(cache.feature_pool));
  VLS_print_vlmerr(log, 1, "db_cache_free::Spatial Index buffers    (%d)\n",
                   db_buffer_free_spatial_index_pool(cache.spatial_index_pool));
  VLS_print_vlmerr(
      log, 1,
      "db_cache_free::Spatial buffers          (%d)\nMaximum Number of Cursors         %d\n"
      "Number of Cursors Used            %d\nSpatial Cursor Cache Hits....... %d\n"
      "Spatial Cursor Cache Misses..... %d\n",
      db_buffer_free_object_pool(instance, cache.object_pool), cache.max_cursors, cache.cursors_used,
      cache.spatial_hits, cache.spatial_misses);
  if (cache.spatial_state & DB_SPATIAL_SET_UP)
    db_cache_spatial_close(instance);

  VLS_print_vlmerr(
      log, 1,
      "db_cache_free::Points only cache \nNumber of Cursors Used            %d\n"
      "Points only Cursor Cache Hits....... %d\nPoints only Cursor Cache Misses..... %d\n",
      cache.points_only_used, cache.points_only_hits, cache.points_only_misses);
  if (cache.points_only) {
    for (int32_t i = 0; i < cache.points_only_capacity; ++i) {
      PointsOnlyCursor &slot = cache.points_only[i];
      if (slot.layer_id == 0)
        continue;
      VLS_print_vlmerr(
          log, 1,
          "Truncated feature buffer Cursor Index [%d] for Layer_id %d\nNumber of Hits (%d)\n\n", i,
          slot.layer_id, slot.hits);
      db_sda_free(&slot.statement);
    }
    std::free(cache.points_only);
    cache.points_only = nullptr;
  }

  VLS_print_vlmerr(log, 1, "Connection Cursors...\n");
  for (int32_t i = 0; i < DB_HELD_CURSOR_COUNT; ++i) {
    free_held_cursor(instance, i, kHeldCursorLabels[i]);
    if (i == kRowCountsAfter)
      free_row_counts(instance, cache);
  }
}
