#include "query/filters/hidden_columns.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "core/describe/describe.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/table_aliases.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/describe/describe_cache.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kNoHiddenAnnotation = 0x20;
constexpr int32_t kRegisteredView = 0x80;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000u);
constexpr int32_t kOracleInteger = 3; // SQLT_INT
constexpr int32_t kOracleString = 5;  // SQLT_STR
constexpr int32_t kOracleBlob = 113;  // SQLT_BLOB
constexpr int32_t kCadSize = 60000;
constexpr int32_t kTextSize = 256;

// Which annotation columns a registered view carries.
struct ViewColumns {
  bool cad = false;
  bool text = false;
};

int32_t read_view_columns(DB_INSTANCE *instance, const char *table, ViewColumns &found)
{
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  if (int32_t status = db_get_reg_cols_list(instance, table, &list, &count); status != 0)
    return status;
  for (int16_t c = 0; c < count; ++c) {
    found.cad = found.cad || strcasecmp(list[c].column_name, "VL_ANNO_CAD_DATA") == 0;
    found.text = found.text || strcasecmp(list[c].column_name, "VL_ANNO_TEXT") == 0;
  }
  db_free_reg_cols_list(instance, list, count);
  return 0;
}

// Whether the version state's view named alias carries the column: the
// stream's state filter lists it for that view.
bool view_carries(const DB_STREAM *stream, const char *alias, const char *column)
{
  const StateFilter *filter = stream->state_filter;
  for (int32_t t = 0; filter && alias && t < filter->table_count; ++t) {
    const StateFilterTable &entry = filter->tables[t];
    if (strcasecmp(entry.alias, alias) != 0)
      continue;
    for (int16_t c = 0; c < entry.column_count; ++c)
      if (entry.columns[c] && strcasecmp(entry.columns[c], column) == 0)
        return true;
  }
  return false;
}

// A column description placed at position of the cached entry.
void describe_at(SelectDescription &entry, int32_t position, const char *name, int32_t type,
                 int32_t size, int32_t nulls, int16_t row_id_kind, int32_t oracle_type)
{
  const auto at = static_cast<size_t>(position);
  if (entry.columns.size() <= at) {
    entry.columns.resize(at + 1);
    entry.fetch_sizes.resize(at + 1);
    entry.fetch_types.resize(at + 1);
  }
  VL_COLUMN_DEF &column = entry.columns[at];
  column = VL_COLUMN_DEF{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", name);
  column.vlm_type = type;
  column.size = size;
  column.nulls_allowed = nulls;
  column.row_id_type = row_id_kind;
  entry.fetch_sizes[at] = size;
  entry.fetch_types[at] = oracle_type;
  ++entry.hidden_count;
}

// The table of the layer as the statement names it: the query's alias of
// the stream's layer's table, else owner.table.
std::string plain_qualifier(const DB_STREAM *stream, const VL_LAYERINFO &layer)
{
  const bool streams = stream->layer && strcasecmp(layer.owner, stream->layer_owner) == 0 &&
                       strcasecmp(layer.table, stream->layer_table) == 0;
  return streams ? db_layer_table_qualifier(stream) : std::string(layer.owner) + "." + layer.table;
}

// The row-id column's select entry, by how the layer's table is read.
std::string row_id_item(const DB_STREAM *stream, const VL_LAYERINFO &layer,
                        const VL_REGINFO &registration, int32_t use_alias, const char *alias)
{
  if (use_alias)
    return std::string(alias) + "." + registration.rowid_column;
  if ((registration.flags & kRegisteredView) && !(layer.eflags & DB_LAYER_STORAGE_SDO))
    return std::string(layer.table) + ".VL_SDO_ROWID";
  if (layer.eflags & DB_LAYER_STORAGE_TOPOLOGY)
    return std::string("tg.") + registration.rowid_column;
  return plain_qualifier(stream, layer) + "." + registration.rowid_column;
}

} // namespace

int32_t db_add_hidden_feature_columns(DB_STREAM *stream, const VL_LAYERINFO *layer,
                                      int32_t first_free, int32_t use_alias, const char *alias,
                                      std::string &select)
{
  DB_FEATURE_COLUMNS &columns = stream->feature_columns;
  if (columns.hidden_built)
    return 0;
  columns.hidden_count = 0;
  columns.cad_added = 0;
  const VL_LAYERINFO *source = layer ? layer : stream->layer;
  if (!source)
    return 0;
  const int32_t flags = source->eflags;
  const bool cad_wanted =
      !(flags & kNoHiddenAnnotation) && (flags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD));
  const bool text_wanted = cad_wanted && (flags & DB_LAYER_ANNOTATION);

  DB_INSTANCE *instance = stream->instance;
  const std::string table = std::string(source->owner) + "." + source->table;
  VL_REGINFO registration{};
  if (int32_t status = db_registration_get_by_name(instance, table.c_str(), &registration);
      status != 0) {
    return status;
  }
  ViewColumns registered;
  if ((registration.flags & kRegisteredView) && cad_wanted) {
    if (int32_t status = read_view_columns(instance, table.c_str(), registered); status != 0)
      return status;
  } else if (cad_wanted && (flags & DB_LAYER_STORAGE_SDO) && !use_alias) {
    // The business table of an SDO layer carries the companion columns
    // since the layer was made; its shapes' writes fill them.
    registered.cad = true;
    registered.text = text_wanted;
  } else if (cad_wanted && (flags & DB_LAYER_STORAGE_SDO)) {
    // A version state's view of it carries those its state filter lists.
    registered.cad = view_carries(stream, alias, "VL_ANNO_CAD_DATA");
    registered.text = text_wanted && view_carries(stream, alias, "VL_ANNO_TEXT");
  }

  SelectDescription *entry = stream->describe_entry;
  const std::string qualifier = use_alias ? std::string(alias) : plain_qualifier(stream, *source);
  try {
    auto append = [&](const std::string &item) {
      select += " " + item + ", ";
      ++columns.hidden_count;
    };
    if (stream->row_id_position == -1 && registration.rowid_column[0]) {
      append(row_id_item(stream, *source, registration, use_alias, alias));
      stream->row_id_position = first_free;
      if (entry && !(entry->flags & DB_DESC_ROW_ID)) {
        const int16_t kind = (registration.flags & DB_REG_SYSTEM_ROW_ID) ? 1 : 2;
        describe_at(*entry, first_free, registration.rowid_column, VL_INT32_TYPE, 4, 0, kind,
                    kOracleInteger);
        entry->row_id_text = table + "." + registration.rowid_column;
        entry->row_id_position = first_free;
        entry->flags |= DB_DESC_ROW_ID;
      }
    }
    columns.separate_shape_query = 0;
    if (cad_wanted && registered.cad) {
      if (columns.cad_position == -1) {
        const int32_t position = first_free + columns.hidden_count;
        append(qualifier + ".VL_ANNO_CAD_DATA");
        columns.cad_added = 1;
        columns.cad_position = position;
        if (entry && !(entry->flags & DB_DESC_CAD)) {
          describe_at(*entry, position, "VL_ANNO_CAD_DATA", VL_BLOB_TYPE, kCadSize, 1, 3,
                      kOracleBlob);
          entry->cad_position = position;
          entry->flags |= DB_DESC_CAD;
        }
      }
      if (text_wanted && registered.text && columns.text_position == -1) {
        const int32_t position = first_free + columns.hidden_count;
        append(qualifier + ".VL_ANNO_TEXT");
        columns.text_position = position;
        if (entry && !(entry->flags & DB_DESC_ANNO_TEXT)) {
          describe_at(*entry, position, "VL_ANNO_TEXT", VL_STRING_TYPE, kTextSize, 1, 3,
                      kOracleString);
          entry->text_position = position;
          entry->flags |= DB_DESC_ANNO_TEXT;
        }
      }
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (columns.cad_added)
    columns.anno_columns = 1;
  return 0;
}

int32_t db_add_feature_join_columns_to_select(const DB_STREAM *stream, const std::string &select,
                                              std::string &feature_join_select)
{
  try {
    if (!stream->layer) {
      feature_join_select = select;
      return 0;
    }
    const int32_t flags = stream->layer->eflags;
    std::vector<const char *> names;
    if (flags & DB_LAYER_ANNOTATION)
      names = {"fid", "numofpts", "entity", "points", "rowid", "anno_text"};
    else if (flags & kNormalized)
      names = {"sdo_gid", "sdo_eseq", "sdo_etype", "sdo_seq"};
    else
      names = {"fid", "numofpts", "entity", "points", "rowid"};
    std::string list;
    for (const char *name : names)
      list += (list.empty() ? " " : ",") + std::string(stream->spatial_column) + "." + name;
    feature_join_select = select + "," + list + " ";
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
