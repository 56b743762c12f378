#include "layers/search_text/search_text.h"

#include <cstdio>

#include "core/layer_query_record.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/table_aliases.h"

SearchNames db_search_names(const DB_STREAM *stream)
{
  SearchNames names;
  const VL_LAYERINFO *layer = stream->layer;
  names.column = stream->spatial_column;
  names.feature_table = stream->feature_table;
  names.layer_table = std::string(stream->layer_owner) + "." + stream->layer_table;
  names.index_table = std::string(stream->layer_owner) + ".S" + std::to_string(layer->layer_id);
  names.index_id = (layer->eflags & DB_LAYER_VIEW) && layer->base_layer_id > 0
                       ? layer->base_layer_id
                       : layer->layer_id;
  names.layer_alias = db_layer_table_alias(stream);
  names.layer_qualifier = db_layer_table_qualifier(stream);
  names.layer_from = db_layer_table_from_item(stream);
  names.layer_name = names.layer_alias.empty() ? stream->layer_table : names.layer_alias;
  names.version_alias = names.layer_name;
  if (const StateFilter *filter = stream->state_filter) {
    names.versioned = filter->spatial_table_versioned != 0;
    const int32_t position = filter->spatial_table_pos;
    if (filter->tables && position >= 0 && position < filter->table_count)
      names.version_alias = filter->tables[position].alias;
  }
  return names;
}

std::string db_search_index_name(const char *format, int32_t id)
{
  char name[32];
  std::snprintf(name, sizeof name, format, id);
  return name;
}

std::string db_search_by_clause(const DB_STREAM *stream)
{
  const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
  if (stream->layer_query && db_search_names(stream).versioned)
    by = stream->layer_query->by_clause.c_str();
  const std::string text = by ? by : "";
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool db_search_joins_layer_table(const DB_STREAM *stream)
{
  if (db_search_names(stream).versioned)
    return false;
  const bool ordered = !db_search_by_clause(stream).empty();
  switch (stream->query_plan) {
  case DB_PLAN_JSF:
    return ordered || stream->layer->base_layer_id > 0;
  case DB_PLAN_INDEX_ONLY:
    return ordered;
  default:
    return false;
  }
}

bool db_search_in_grid_order(const DB_STREAM *stream)
{
  constexpr int32_t kEnvelopeByGrid = 1;
  const FilterSet &set = stream->filters.set;
  for (int16_t i = 0; set.filters && i < set.count; ++i)
    if (set.filters[i].method == kEnvelopeByGrid)
      return true;
  return false;
}

bool db_is_grid_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

bool db_is_sdo_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY;
}

SearchSql &SearchSql::add(std::initializer_list<std::string_view> pieces)
{
  if (status_ != 0)
    return *this;
  std::string text;
  for (std::string_view piece : pieces)
    text += piece;
  status_ = db_SQLstring_concat(sql_, text.c_str());
  return *this;
}

SearchSql &SearchSql::line(std::initializer_list<std::string_view> pieces)
{
  add(pieces);
  if (status_ == 0)
    status_ = db_SQLstring_eol(sql_);
  return *this;
}
