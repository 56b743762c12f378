#include "layers/records/layers_cache_fill.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/table_equality.h"
#include "gk_coordref.h"
#include "layers/cache/layers_cache.h"
#include "layers/records/layer_fill_state.h"
#include "layers/records/layer_record_copy.h"
#include "vlm_names.h"

namespace
{

constexpr int32_t kFillRows = 8;
constexpr int32_t kMoreThanOneSpatialColumn = -133;

// A requested column split into its upper-case parts.
struct RequestedColumn {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
};

RequestedColumn parse_requested(DB_STREAM *stream, const char *name)
{
  std::string trimmed = name ? name : "";
  VLS_RemoveSpaces(trimmed.data());
  RequestedColumn parsed{};
  db_parse_column_name(stream->instance, trimmed.c_str(), db_stream_get_username(stream), nullptr,
                       parsed.owner, parsed.table, parsed.column);
  return parsed;
}

bool equal(const char *a, const char *b)
{
  return std::strcmp(a, b) == 0;
}

// Whether the requested column names the row's spatial column.
bool names_layer(const RequestedColumn &c, const VL_LAYERINFO &row)
{
  const bool same_table =
      db_are_tables_equal(row.owner, row.table, row.database, c.owner, c.table, "") != 0;
  if (c.owner[0] != '\0') {
    return (same_table && (equal(row.spatial_column, c.column) || equal(c.column, "*"))) ||
           (equal(row.owner, c.owner) && equal(row.spatial_column, c.table));
  }
  if (c.table[0] != '\0')
    return equal(row.table, c.table) &&
           (equal(c.column, row.spatial_column) || equal(c.column, "*"));
  return equal(c.column, row.spatial_column) || equal(c.column, "*") ||
         equal(c.column, "VL_ROW_ID");
}

// Gives the scratch record that a batch's rows are built in its coordinate
// reference, at the batch's first row.
int32_t give_scratch_coordref(DB_INSTANCE *instance, VL_LAYERINFO *scratch)
{
  if (db_layer_coordref_is_allocated(instance))
    return 0;
  if (int32_t status = db_layer_record_ensure_coordref(scratch); status != 0) {
    GkCoordRefFree(scratch->coordref);
    scratch->coordref = nullptr;
    return status;
  }
  db_layer_coordref_set_alloc_flag(instance, 1);
  return 0;
}

// Enters the batch's rows that a requested column names; the first failure.
int32_t enter_batch(DB_STREAM *stream, int32_t rows, int32_t column_count,
                    const RequestedColumn *requested, int16_t *entered)
{
  DB_INSTANCE *instance = stream->instance;
  const LayerFetchArrays &arrays = instance->layer_fill.arrays;
  VL_LAYERINFO scratch{};
  int32_t status = 0;
  for (int32_t row = 0; row < rows && status == 0; ++row) {
    if ((status = give_scratch_coordref(instance, &scratch)) != 0)
      break;
    db_layer_from_fetch_row(arrays, row, &scratch);
    for (int32_t i = 0; i < column_count && status == 0; ++i) {
      if (names_layer(requested[i], scratch))
        status = db_layer_cache_add(instance, stream, &scratch, entered);
    }
  }
  if (db_layer_coordref_is_allocated(instance))
    db_free_layer_coordref(instance, &scratch);
  return status;
}

int32_t ensure_arrays(DB_INSTANCE *instance)
{
  if (db_layer_buffer_is_allocated(instance))
    return 0;
  if (int32_t status = db_layer_fetch_arrays_alloc(&instance->layer_fill.arrays, kFillRows);
      status != 0) {
    return status;
  }
  db_layer_buffer_set_alloc_flag(instance, 1);
  db_instance_keep_release(instance, DB_PART_LAYER_FILL, db_layer_fill_state_free);
  return 0;
}

// Defines the arrays and binds the names; -12, or -51 recorded.
int32_t define_and_bind(DB_INSTANCE *instance, DB_SDA *sda, LayerNameBinds *binds,
                        int32_t bind_count)
{
  if (int32_t status = ensure_arrays(instance); status != 0)
    return status;
  int32_t status = db_layer_fetch_arrays_define(sda, &instance->layer_fill.arrays);
  for (int32_t i = 0; i < bind_count && status == 0; ++i)
    status = db_layer_bind_names(sda, &binds[i], i);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(sda));
    return -51;
  }
  return 0;
}

// Fetches batch after batch and enters their rows; the new entries are
// counted in *entered.
int32_t fetch_and_enter(DB_STREAM *stream, DB_SDA *sda, int32_t column_count,
                        const RequestedColumn *requested, int16_t *entered)
{
  int32_t fetched = 0;
  for (bool first = true;; first = false) {
    const int32_t result =
        first ? db_sda_execute_and_fetch(sda, kFillRows) : db_sda_fetch(sda, kFillRows);
    if (result != 0 && result != 1403) {
      const DB_ORA_ERROR error = db_sda_oci_error(sda);
      dberr(stream->instance, error);
      db_stream_err(stream, error);
      return -51;
    }
    const int32_t rows = sda->rows_processed - fetched;
    fetched = sda->rows_processed;
    if (int32_t status = enter_batch(stream, rows, column_count, requested, entered);
        status != 0 || result == 1403) {
      return status;
    }
  }
}

} // namespace

int32_t _db_construct_layers_cache(DB_INSTANCE *instance, DB_STREAM *stream, LayerNameBinds *binds,
                                   int32_t column_count, const char *const *columns,
                                   int32_t table_count, const char *const *tables, const char *sql,
                                   int32_t bind_count)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = DB_LAYER_COLUMN_COUNT;
  for (int32_t i = 0; i < bind_count; ++i)
    sda.binds_requested += db_layer_bind_count(binds[i]);
  if (int32_t status = db_stream_prepare_stmt(stream, &sda, sql); status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, "_db_construct_layers_cache() Error: %d\n", error.code);
    dberr(instance, error);
    db_sda_free(&sda);
    return status;
  }
  int32_t status = define_and_bind(instance, &sda, binds, bind_count);
  int16_t entered = 0;
  if (status == 0) {
    auto *requested = static_cast<RequestedColumn *>(
        std::calloc(column_count > 0 ? column_count : 1, sizeof(RequestedColumn)));
    if (!requested) {
      status = -12;
    } else {
      for (int32_t i = 0; i < column_count; ++i)
        requested[i] = parse_requested(stream, columns[i]);
      db_stream_set_layer(stream, nullptr);
      db_layer_coordref_set_alloc_flag(instance, 0);
      status = fetch_and_enter(stream, &sda, column_count, requested, &entered);
      std::free(requested);
    }
  }
  db_sda_free(&sda);
  if (entered > 1)
    return kMoreThanOneSpatialColumn;
  if (entered == 1 && stream->state_filter)
    db_get_spatial_table_position(stream, table_count, tables);
  return status;
}

void db_get_spatial_table_position(DB_STREAM *stream, int32_t table_count,
                                   const char *const *tables)
{
  const VL_LAYERINFO *layer = db_stream_get_layer(stream);
  if (!layer)
    return;
  for (int32_t i = 0; i < table_count; ++i) {
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(stream->instance, tables[i], db_stream_get_username(stream), nullptr, owner,
                        table);
    if (db_are_tables_equal(owner, table, nullptr, layer->owner, layer->table, nullptr))
      db_state_select_set_spatial_pos(stream, i);
  }
}

void db_state_select_set_spatial_pos(DB_STREAM *stream, int32_t position)
{
  if (stream->state_filter)
    stream->state_filter->spatial_table_pos = position;
}
