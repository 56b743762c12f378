#include "layers/records/layer_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/names/object_names.h"
#include "layers/records/layer_record_copy.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kNotNullable = -1;

// Where one select-list column lands in a LayerFetchRow.
struct ColumnDefine {
  std::size_t offset;
  int32_t size;
  uint16_t type;
  int32_t nullable; // a LayerNullableColumn, or kNotNullable
};

#define DB_LAYER_COLUMN(field, type, nullable)                                                     \
  ColumnDefine                                                                                     \
  {                                                                                                \
    offsetof(LayerFetchRow, field), static_cast<int32_t>(sizeof(LayerFetchRow::field)), type,      \
        nullable                                                                                   \
  }

// In select-list order.
const ColumnDefine kColumns[DB_LAYER_COLUMN_COUNT] = {
    DB_LAYER_COLUMN(layer_id, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(description, SQLT_STR, DB_LAYER_NULL_DESCRIPTION),
    DB_LAYER_COLUMN(grid_sizes[0], SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(grid_sizes[1], SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(grid_sizes[2], SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(envelope.minx, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(envelope.miny, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(envelope.maxx, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(envelope.maxy, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(zm_extent.minz, SQLT_FLT, DB_LAYER_NULL_MINZ),
    DB_LAYER_COLUMN(zm_extent.minm, SQLT_FLT, DB_LAYER_NULL_MINM),
    DB_LAYER_COLUMN(zm_extent.maxz, SQLT_FLT, DB_LAYER_NULL_MAXZ),
    DB_LAYER_COLUMN(zm_extent.maxm, SQLT_FLT, DB_LAYER_NULL_MAXM),
    DB_LAYER_COLUMN(eflags, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(layer_mask, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(database, SQLT_STR, DB_LAYER_NULL_DATABASE),
    DB_LAYER_COLUMN(table, SQLT_STR, kNotNullable),
    DB_LAYER_COLUMN(owner, SQLT_STR, kNotNullable),
    DB_LAYER_COLUMN(spatial_column, SQLT_STR, kNotNullable),
    DB_LAYER_COLUMN(cdate, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(layer_config, SQLT_STR, DB_LAYER_NULL_LAYER_CONFIG),
    DB_LAYER_COLUMN(optimal_array_size, SQLT_INT, DB_LAYER_NULL_ARRAY_SIZE),
    DB_LAYER_COLUMN(stats_date, SQLT_INT, DB_LAYER_NULL_STATS_DATE),
    DB_LAYER_COLUMN(minimum_id, SQLT_INT, DB_LAYER_NULL_MINIMUM_ID),
    DB_LAYER_COLUMN(base_layer_id, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(falsex, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(falsey, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(xyunits, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(falsez, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(zunits, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(falsem, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(munits, SQLT_FLT, kNotNullable),
    DB_LAYER_COLUMN(srtext, SQLT_STR, kNotNullable),
    DB_LAYER_COLUMN(srid, SQLT_INT, kNotNullable),
    DB_LAYER_COLUMN(object_flags, SQLT_INT, kNotNullable),
};

#undef DB_LAYER_COLUMN

// A placeholder, numbered for a read of several tables.
std::string placeholder(const char *name, int32_t number)
{
  return number < 0 ? std::string(name) : std::string(name) + std::to_string(number);
}

// Binds one name when its flag is set, then clears the flag.
int32_t bind_name(DB_SDA *sda, int32_t *flag, const char *name, int32_t number, char *value,
                  int32_t size)
{
  if (!*flag)
    return 0;
  const int32_t status = db_sda_bind_by_name(sda, placeholder(name, number).c_str(), value, size,
                                             SQLT_STR, nullptr, nullptr);
  *flag = 0;
  return status;
}

// A fetched text into a record's field, cut to the field; a text that
// fills its whole buffer ends at the buffer.
void copy_text(char *field, std::size_t field_size, const char *text, std::size_t text_size)
{
  const std::size_t length = std::min(strnlen(text, text_size), field_size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

template <std::size_t N, std::size_t M> void copy_text(char (&field)[N], const char (&text)[M])
{
  copy_text(field, N, text, M);
}

template <std::size_t N, std::size_t M>
void copy_nullable(char (&field)[N], const char (&text)[M], bool null)
{
  copy_text(field, N, null ? "" : text, null ? 1 : M);
}

bool is_null(const LayerFetchArrays &arrays, LayerNullableColumn column, int32_t row)
{
  return arrays.nulls[column][row] < 0;
}

} // namespace

const char *db_layer_read_head()
{
  static const std::string head = [] {
    char layers[DB_QUALIFIED_NAME_SIZE], references[DB_QUALIFIED_NAME_SIZE];
    db_make_layer_table_name(layers);
    db_make_srid_table_name(references);
    return std::string(DB_LAYER_SELECT_LIST) + " FROM " + layers + " ly, " + references +
           " sr WHERE ly.srid = sr.srid";
  }();
  return head.c_str();
}

int32_t db_layer_bind_count(const LayerNameBinds &binds)
{
  return (binds.bind_table ? 1 : 0) + (binds.bind_column ? 1 : 0) + (binds.bind_owner ? 1 : 0) +
         (binds.bind_database ? 1 : 0) + (binds.bind_layer_id ? 1 : 0);
}

int32_t db_layer_bind_names(DB_SDA *sda, LayerNameBinds *binds, int32_t number)
{
  int32_t status =
      bind_name(sda, &binds->bind_table, ":table_name", number, binds->table, sizeof binds->table);
  if (status == 0) {
    status = bind_name(sda, &binds->bind_column, ":column_name", number, binds->column,
                       sizeof binds->column);
  }
  if (status == 0) {
    status = bind_name(sda, &binds->bind_owner, ":owner_name", number, binds->owner,
                       sizeof binds->owner);
  }
  if (status == 0) {
    status = bind_name(sda, &binds->bind_database, ":database_name", number, binds->database,
                       sizeof binds->database);
  }
  if (status == 0 && binds->bind_layer_id) {
    status = db_sda_bind_by_name(sda, placeholder(":layer_id", number).c_str(), &binds->layer_id,
                                 sizeof binds->layer_id, SQLT_INT, nullptr, nullptr);
    binds->bind_layer_id = 0;
  }
  return status;
}

int32_t db_layer_fetch_arrays_alloc(LayerFetchArrays *arrays, int32_t capacity)
{
  *arrays = LayerFetchArrays{};
  arrays->capacity = capacity;
  arrays->rows = static_cast<LayerFetchRow *>(std::calloc(capacity, sizeof(LayerFetchRow)));
  bool allocated = arrays->rows != nullptr;
  for (int16_t *&nulls : arrays->nulls) {
    nulls = static_cast<int16_t *>(std::calloc(capacity, sizeof(int16_t)));
    allocated = allocated && nulls != nullptr;
  }
  if (allocated)
    return 0;
  db_free_layers_buf(arrays);
  return -12;
}

void db_free_layers_buf(LayerFetchArrays *arrays)
{
  if (!arrays)
    return;
  std::free(arrays->rows);
  for (int16_t *nulls : arrays->nulls)
    std::free(nulls);
  *arrays = LayerFetchArrays{};
}

int32_t db_layer_fetch_arrays_define(DB_SDA *sda, LayerFetchArrays *arrays)
{
  auto *base = reinterpret_cast<char *>(arrays->rows);
  for (int32_t i = 0; i < DB_LAYER_COLUMN_COUNT; ++i) {
    const ColumnDefine &column = kColumns[i];
    int16_t *nulls = column.nullable == kNotNullable ? nullptr : arrays->nulls[column.nullable];
    if (int32_t status =
            db_sda_define_array_by_pos(sda, i + 1, base + column.offset, column.size, column.type,
                                       nulls, nullptr, sizeof(LayerFetchRow), nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}

LayerFetchSingleRow::LayerFetchSingleRow() : row{}, nulls{}, arrays{}
{
  arrays.capacity = 1;
  arrays.rows = &row;
  for (int32_t i = 0; i < DB_LAYER_NULLABLE_COLUMNS; ++i)
    arrays.nulls[i] = &nulls[i];
}

void db_layer_from_fetch_row(const LayerFetchArrays &arrays, int32_t row, VL_LAYERINFO *record)
{
  const LayerFetchRow &r = arrays.rows[row];
  record->layer_id = r.layer_id;
  record->envelope = r.envelope;
  // The field keeps the first 63 characters of the 65 the column may hold.
  copy_nullable(record->description, r.description,
                is_null(arrays, DB_LAYER_NULL_DESCRIPTION, row));
  for (int32_t i = 0; i < 3; ++i)
    record->grid_sizes[i] = r.grid_sizes[i];
  record->eflags = r.eflags;
  copy_nullable(record->database, r.database, is_null(arrays, DB_LAYER_NULL_DATABASE, row));
  copy_text(record->owner, r.owner);
  copy_text(record->table, r.table);
  copy_text(record->spatial_column, r.spatial_column);
  record->cdate = r.cdate;
  record->privileges = 0;
  copy_nullable(record->layer_config, r.layer_config,
                is_null(arrays, DB_LAYER_NULL_LAYER_CONFIG, row));
  record->optimal_array_size =
      is_null(arrays, DB_LAYER_NULL_ARRAY_SIZE, row) ? 0 : r.optimal_array_size;
  record->stats_date = is_null(arrays, DB_LAYER_NULL_STATS_DATE, row) ? 0 : r.stats_date;
  record->minimum_id =
      is_null(arrays, DB_LAYER_NULL_MINIMUM_ID, row) || r.minimum_id == 0 ? 1 : r.minimum_id;
  record->layer_mask = r.layer_mask;
  record->base_layer_id = r.base_layer_id;

  // z and m are written as pairs: a pair with a NULL is an empty range.
  VL_ZMEXTENT &zm = record->zm_extent;
  if (is_null(arrays, DB_LAYER_NULL_MINZ, row) || is_null(arrays, DB_LAYER_NULL_MAXZ, row)) {
    zm.minz = VL_EMPTY_EXTENT;
    zm.maxz = -VL_EMPTY_EXTENT;
  } else {
    zm.minz = r.zm_extent.minz;
    zm.maxz = r.zm_extent.maxz;
  }
  if (is_null(arrays, DB_LAYER_NULL_MINM, row) || is_null(arrays, DB_LAYER_NULL_MAXM, row)) {
    zm.minm = VL_EMPTY_EXTENT;
    zm.maxm = -VL_EMPTY_EXTENT;
  } else {
    zm.minm = r.zm_extent.minm;
    zm.maxm = r.zm_extent.maxm;
  }

  VL_COORDREF *coordref = record->coordref;
  coordref->falseX = r.falsex;
  coordref->falseY = r.falsey;
  coordref->xyUnits = r.xyunits;
  coordref->falseZ = r.falsez;
  coordref->zUnits = r.zunits;
  coordref->falseM = r.falsem;
  coordref->mUnits = r.munits;
  coordref->srid = r.srid;
  coordref->precisionFlags = static_cast<uint32_t>(r.object_flags);
  copy_text(coordref->text, DB_LAYER_COORDSYS_TEXT_SIZE, r.srtext, sizeof r.srtext);
  db_coordref_derive_steps(coordref);
}
