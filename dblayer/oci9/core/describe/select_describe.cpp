// Select lists described as column definitions, and the column
// definitions of a table's columns with its special columns marked.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kNameLength = 31;

template <typename T> bool grow(T *&array, int32_t count)
{
  void *grown = std::realloc(array, sizeof(T) * static_cast<size_t>(count));
  if (!grown)
    return false;
  array = static_cast<T *>(grown);
  return true;
}

struct Described {
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;
  ~Described()
  {
    std::free(columns);
    std::free(sizes);
    std::free(types);
  }
  bool room(int32_t count)
  {
    return grow(columns, count) && grow(sizes, count) && grow(types, count);
  }
};

bool same_name(const char *a, const char *b)
{
  return std::strlen(a) == std::strlen(b) && strcasecmp(a, b) == 0;
}

// The type of the binary column `name` (LONG RAW or BLOB) in the first of
// the query's multiversioned tables that has one; 0 when none has.
int32_t versioned_binary_type(DB_INSTANCE *instance, const DB_STREAM *stream, const char *name)
{
  const StateFilter *filter = stream->state_filter;
  for (int32_t t = 0; filter && filter->tables && t < filter->table_count; ++t) {
    if (filter->tables[t].registration_id == 0)
      continue;
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(instance, filter->tables[t].table_name, stream->default_owner, nullptr,
                        owner, table);
    DB_PARAM_DESC *columns = nullptr;
    int32_t count = 0;
    if (db_oci_describe_all_columns(instance, owner, table, &columns, &count) != 0)
      continue;
    int32_t type = 0;
    for (int32_t c = 0; c < count && type == 0; ++c)
      if (same_name(columns[c].name, name) &&
          (columns[c].data_type == DB_ORACLE_LONG_RAW || columns[c].data_type == DB_ORACLE_BLOB))
        type = columns[c].data_type;
    std::free(columns);
    if (type != 0)
      return type;
  }
  return 0;
}

// A version state's view hands its columns on without their tables, and
// the database then describes binary bytes as RAW: the CAD companion a
// layer query adds behind the caller's columns is the layer's BLOB, any
// other such column has its type in its multiversioned table.
int32_t described_type(DB_INSTANCE *instance, const DB_STREAM *stream, int32_t position,
                       const char *name, int32_t type)
{
  if (!stream || type != SQLT_BIN)
    return type;
  if (stream->feature_columns.cad_added && stream->feature_columns.cad_position == position - 1)
    return DB_ORACLE_BLOB;
  const int32_t versioned = versioned_binary_type(instance, stream, name);
  return versioned != 0 ? versioned : type;
}

int32_t describe_failure(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *sda, int32_t position)
{
  DB_ORA_ERROR error = db_sda_oci_error(sda);
  if (error.code != 942 && error.code != 904) {
    VLS_print_vlmerr(instance->log, 0, "db_describe_select describe error (%d), column %d.\n",
                     error.code, position);
  }
  if (stream)
    db_stream_err(stream, error);
  else
    dberr(instance, error);
  return error.code == 942 ? -37 : error.code == 904 ? -38 : -51;
}

// Marks the row-id, shape and raster columns after a describe.
void mark_special_columns(DB_STREAM *stream, const VL_REGINFO *registration, int32_t count,
                          VL_COLUMN_DEF *columns, VL_LAYERINFO **layers)
{
  const bool row_ids = registration && (registration->flags & DB_REG_ROW_ID);
  for (int32_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &column = columns[i];
    column.row_id_type = 3;
    if (row_ids && same_name(column.column_name, registration->rowid_column))
      column.row_id_type = registration->flags & DB_REG_SYSTEM_ROW_ID ? 1 : 2;
  }
  if (!stream || !registration)
    return;
  if ((registration->flags & DB_REG_LAYER) && layers) {
    const bool object_column = stream->layer && (stream->layer->eflags & DB_LAYER_SDO_COLUMN) != 0;
    for (int32_t i = 0; i < count; ++i) {
      VL_COLUMN_DEF &column = columns[i];
      const bool candidate = column.vlm_type == VL_INT32_TYPE ||
                             (column.vlm_type == VL_SHAPE_TYPE && object_column);
      if (candidate && db_is_spatial_column(stream, column.column_name)) {
        column.vlm_type = VL_SHAPE_TYPE;
        column.size = 0;
        column.decimal_digits = 0;
        layers[i] = stream->layer;
      }
    }
  }
  if (registration->flags & DB_REG_RASTER) {
    for (int32_t i = 0; i < count; ++i) {
      VL_COLUMN_DEF &column = columns[i];
      if (db_is_raster_column(stream, column.column_name)) {
        column.vlm_type = VL_RASTER_TYPE;
        column.size = 0;
        column.decimal_digits = 0;
      }
    }
  }
}

} // namespace

int32_t db_describe_select(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *sda, int32_t *count,
                           VL_COLUMN_DEF **columns, int32_t **fetch_sizes, int32_t **fetch_types)
{
  *count = 0;
  *columns = nullptr;
  *fetch_sizes = nullptr;
  *fetch_types = nullptr;
  Described out;
  for (int32_t position = 1;; ++position) {
    if (!out.room(position))
      return -12;
    VL_COLUMN_DEF &column = out.columns[position - 1];
    column = VL_COLUMN_DEF{};
    DB_PARAM_DESC param;
    int32_t status = db_sda_describe_params(sda, &param, position);
    if (status == DB_NOT_A_QUERY)
      return position == 1 ? -112 : status;
    if (status == -12)
      return -12;
    if (status != 0)
      return describe_failure(instance, stream, sda, position);
    param.name[kNameLength] = '\0';
    status = db_map_dbms_to_vlm_type(
        instance, param.name, described_type(instance, stream, position, param.name, param.data_type),
        param.data_size,
        param.precision, param.scale, param.nullable, param.charset_form, &column,
        &out.sizes[position - 1], &out.types[position - 1]);
    if (status != 0) {
      VLS_print_vlmerr(instance->log, 0, "db_describe_select::Error converting column %d\n",
                       position);
      return status;
    }
    column.row_id_type = 3;
    if (position >= sda->defines_requested) {
      *count = position;
      *columns = out.columns;
      *fetch_sizes = out.sizes;
      *fetch_types = out.types;
      out.columns = nullptr;
      out.sizes = nullptr;
      out.types = nullptr;
      return 0;
    }
  }
}

int32_t db_describe_sql_stmt(DB_INSTANCE *instance, const char *sql, int32_t defines,
                             VL_COLUMN_DEF **columns, int32_t **fetch_sizes, int32_t **fetch_types)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = defines;
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  int32_t count = 0;
  if (status == 0)
    status = db_describe_select(instance, nullptr, &sda, &count, columns, fetch_sizes, fetch_types);
  db_sda_free(&sda);
  return status;
}

int32_t db_describe_column_list(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                int32_t count, const char *const *names, int32_t *described,
                                VL_COLUMN_DEF **columns, int32_t **fetch_sizes,
                                int32_t **fetch_types)
{
  *described = 0;
  *columns = nullptr;
  *fetch_sizes = *fetch_types = nullptr;
  if (!db_is_plain_object_name(table) || count <= 0 || !names)
    return -66;
  for (int32_t i = 0; i < count; ++i) {
    if (!db_is_plain_identifier(names[i], DB_COLUMN_NAME_SIZE))
      return -66;
  }
  std::string sql;
  try {
    sql = "SELECT ";
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0)
        sql += ", ";
      sql += names[i];
    }
    sql += " FROM ";
    sql += table;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = count;
  int32_t status = stream ? db_stream_prepare_stmt(stream, &sda, sql.c_str())
                          : db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status =
        db_describe_select(instance, stream, &sda, described, columns, fetch_sizes, fetch_types);
  db_sda_free(&sda);
  return status;
}

int32_t db_table_get_column_defs_from_dbms(DB_INSTANCE *instance, DB_STREAM *stream,
                                           const char *table, const VL_REGINFO *registration,
                                           int32_t count, const char *const *names,
                                           VL_COLUMN_DEF **columns, VL_LAYERINFO ***layers)
{
  *columns = nullptr;
  if (layers)
    *layers = nullptr;
  int32_t described = 0;
  int32_t *sizes = nullptr, *types = nullptr;
  VL_COLUMN_DEF *out = nullptr;
  const int32_t status = db_describe_column_list(instance, stream, table, count, names, &described,
                                                 &out, &sizes, &types);
  std::free(sizes);
  std::free(types);
  if (status != 0)
    return status;
  VL_LAYERINFO **layer_pointers = nullptr;
  if (layers) {
    layer_pointers = static_cast<VL_LAYERINFO **>(
        std::calloc(static_cast<size_t>(described > 0 ? described : 1), sizeof(VL_LAYERINFO *)));
    if (!layer_pointers) {
      std::free(out);
      return -12;
    }
  }
  mark_special_columns(stream, registration, described, out, layer_pointers);
  *columns = out;
  if (layers)
    *layers = layer_pointers;
  return 0;
}
