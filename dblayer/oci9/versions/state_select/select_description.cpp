#include "versions/state_select/select_description.h"

#include <strings.h>

#include <cstdio>
#include <new>

#include "core/instance.h"
#include "core/layer_query_record.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/where_clause.h"
#include "tables/describe/describe_cache.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_errlog.h"
#include "vlm_row.h"

namespace
{

// Parts a description may carry that a view's select list cannot follow.
constexpr uint32_t kNotFollowed = DB_DESC_PARENTHESES | DB_DESC_TWO_ROW_IDS | DB_DESC_SAME_NAMES;

constexpr int32_t kStateIdSize = 24;
constexpr int16_t kAddedColumnKind = 3;

// A condition or a by-clause of the query may name any column of the
// table, not only those the description selects.
bool query_names_other_columns(const DB_STREAM &stream)
{
  const VL_QUERYINFO *query = stream.query_info;
  if (!query)
    return false;
  return query->where_info.num_constraints > 0 ||
         (query->construct && !db_is_string_empty(query->construct->where)) ||
         !db_is_string_empty(query->by_clause) || !db_is_string_empty(query->orderby) ||
         !db_is_string_empty(query->groupby) || !db_is_string_empty(query->having);
}

bool selects_state_id(const StateFilterTable &entry)
{
  for (int16_t i = 0; i < entry.column_count; ++i)
    if (entry.columns[i] && strcasecmp(entry.columns[i], "VLM_STATE_ID") == 0)
      return true;
  return false;
}

} // namespace

bool db_state_select_uses_description(const DB_STREAM *stream)
{
  if (!stream || !stream->describe_entry)
    return false;
  if (stream->update_where || stream->state_update || query_names_other_columns(*stream))
    return false;
  // The row-lock terms name the table's row-id column.
  if (stream->row_locks.mode != 0)
    return false;
  // The feature table's and the XML restrictions' joins name columns of
  // their own.
  if (stream->layer_query &&
      (stream->layer_query->feature_table_in_from || stream->layer_query->xml)) {
    return false;
  }
  return (stream->describe_entry->flags & kNotFollowed) == 0;
}

const char *db_state_select_layer_column(DB_INSTANCE *instance, const DB_STREAM *stream,
                                         const char *table_name, const char *default_owner)
{
  if (!stream || !table_name)
    return nullptr;
  // A query that selects no shape learns its layer from the spatial
  // constraints set after it: the table's own layer then.
  if (!stream->layer) {
    VL_LAYERINFO *layer = nullptr;
    if (db_state_select_table_layer(instance, table_name, default_owner, &layer) != 0 || !layer)
      return nullptr;
    return layer->spatial_column;
  }
  if (!stream->spatial_column[0])
    return nullptr;
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table_name, default_owner, nullptr, owner, table);
  if (strcasecmp(owner, stream->layer_owner) != 0 || strcasecmp(table, stream->layer_table) != 0)
    return nullptr;
  return stream->spatial_column;
}

int32_t S_check_for_vlm_state_id(DB_STREAM *stream, const StateFilter *filter, int32_t table_index)
{
  SelectDescription *description = stream ? stream->describe_entry : nullptr;
  if (!description || !filter || !filter->tables || table_index < 0 ||
      table_index >= filter->table_count) {
    return 0;
  }
  if ((description->flags & DB_DESC_STATE_ID) || !selects_state_id(filter->tables[table_index]))
    return 0;
  if (stream->instance)
    VLS_print_vlmerr(stream->instance->log, 0,
                     "S_check_for_vlm_state_id: DB_SELECT_STATE_ID_FLAG not set in "
                     "properties.flags\n");
  const auto at = static_cast<size_t>(description->described_count + description->hidden_count);
  try {
    if (description->columns.size() <= at)
      description->columns.resize(at + 1);
    if (description->fetch_sizes.size() <= at)
      description->fetch_sizes.resize(at + 1);
    if (description->fetch_types.size() <= at)
      description->fetch_types.resize(at + 1);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  VL_COLUMN_DEF &column = description->columns[at];
  column = VL_COLUMN_DEF{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", "vlm_state_id");
  column.vlm_type = VL_INT64_TYPE;
  column.size = kStateIdSize;
  column.decimal_digits = 0;
  column.nulls_allowed = 0;
  column.row_id_type = kAddedColumnKind;
  description->fetch_sizes[at] = kStateIdSize;
  description->fetch_types[at] = SQLT_VNU;
  ++description->hidden_count;
  description->flags |= DB_DESC_STATE_ID;
  return 0;
}
