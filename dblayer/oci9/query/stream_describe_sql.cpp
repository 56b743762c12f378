// The select list of SQL prepared on a stream, described into the stream's
// attribute fetch.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/layer_query/layer_query.h"
#include "query/query_fetch.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/feature_join_columns.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"
#include "xml/reads/document_reader.h"
#include "xml/xml_doc_handle.h"

namespace
{

bool same_name(const char *a, const char *b)
{
  return std::strlen(a) == std::strlen(b) && strcasecmp(a, b) == 0;
}

// Row-id kinds from the registration; the row-id position from it, or from
// the auto-log's registration when the log needs row ids.
void mark_row_ids(DB_STREAM *stream, const VL_REGINFO *registration, DB_QUERY_FETCH *fetch)
{
  const bool row_ids = registration && (registration->flags & DB_REG_ROW_ID);
  stream->row_id_position = -1;
  for (int16_t i = 0; i < fetch->count; ++i) {
    VL_COLUMN_DEF &column = fetch->columns[i];
    column.row_id_type = 3;
    if (row_ids && same_name(column.column_name, registration->rowid_column)) {
      column.row_id_type = registration->flags & DB_REG_SYSTEM_ROW_ID ? 1 : 2;
      stream->row_id_position = i;
    }
  }
  if (stream->row_id_position >= 0 || !stream->auto_log.on ||
      !(stream->auto_log.loginfo.flags & DB_LOG_TABLE_TARGET)) {
    return;
  }
  for (int16_t i = 0; i < fetch->count; ++i) {
    if (fetch->columns[i].vlm_type == VL_INT32_TYPE &&
        same_name(fetch->columns[i].column_name,
                  stream->auto_log.loginfo.registration.rowid_column)) {
      stream->row_id_position = i;
      return;
    }
  }
}

// The hidden identity columns the blob cursors of a layer query read their
// rows by.
int16_t blob_identity_columns(const DB_STREAM *stream)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  if (!query || query->feature_join_done)
    return 0;
  return static_cast<int16_t>(query->blobs.added_columns);
}

bool numeric(int32_t type)
{
  return type == VL_INT16_TYPE || type == VL_INT32_TYPE || type == VL_INT64_TYPE ||
         type == VL_FLOAT32_TYPE || type == VL_FLOAT64_TYPE;
}

// Shape and raster columns among the integer columns: the layer's spatial
// column (unless the item names a feature-table column through it) and the
// raster column; XML columns of the stream's table. A state's view unites
// the business and adds tables' integers of other precisions into plain
// numbers: such a column is read as the integer id it holds.
void mark_special_columns(DB_STREAM *stream, const VL_REGINFO *registration, DB_QUERY_FETCH *fetch,
                          VL_LAYERINFO **layers)
{
  constexpr int32_t kSpecialTables = DB_REG_LAYER | DB_REG_RASTER | DB_REG_XML;
  if (registration && !(registration->flags & kSpecialTables))
    return;
  const DB_LAYER_QUERY *query = stream->layer_query;
  const int32_t feature_item = query ? query->feature_column_item : -1;
  for (int16_t i = 0; i < fetch->visible; ++i) {
    VL_COLUMN_DEF &column = fetch->columns[i];
    if (!numeric(column.vlm_type) && column.vlm_type != VL_SHAPE_TYPE)
      continue;
    int32_t special = column.vlm_type;
    if (stream->layer && i != feature_item && db_is_spatial_column(stream, column.column_name)) {
      special = VL_SHAPE_TYPE;
      column.size = 0;
      column.decimal_digits = 0;
      fetch->shape_position = i;
      if (layers)
        layers[i] = stream->layer;
    } else if (db_is_raster_column(stream, column.column_name)) {
      special = VL_RASTER_TYPE;
      column.size = 0;
      fetch->raster_position = i;
    } else if (stream->xml_handle && db_is_xml_column(stream, column.column_name, i)) {
      special = VL_XML_TYPE;
    }
    if (special == column.vlm_type)
      continue;
    if (column.vlm_type != VL_SHAPE_TYPE) {
      fetch->fetch_types[i] = SQLT_INT;
      fetch->fetch_sizes[i] = sizeof(int32_t);
    }
    column.vlm_type = special;
  }
}

// The description the describe-cache entry keeps of a statement prepared
// without a describe, with the feature-join columns behind it under the
// feature-join plan, in arrays of the caller's own. 0; -12.
int32_t db_describe_from_cache(const SelectDescription &entry, bool joined_columns, int32_t *count,
                               VL_COLUMN_DEF **columns, int32_t **sizes, int32_t **types)
{
  const auto own = static_cast<size_t>(entry.described_count);
  const size_t joined = joined_columns ? entry.join_columns.size() : 0;
  const size_t n = own + joined;
  *count = static_cast<int32_t>(n);
  *columns = static_cast<VL_COLUMN_DEF *>(std::calloc(n + 1, sizeof(VL_COLUMN_DEF)));
  *sizes = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
  *types = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
  if (!*columns || !*sizes || !*types || entry.columns.size() < own ||
      entry.fetch_sizes.size() < own || entry.fetch_types.size() < own ||
      entry.join_sizes.size() < joined || entry.join_types.size() < joined) {
    std::free(*columns);
    std::free(*sizes);
    std::free(*types);
    *columns = nullptr;
    *sizes = *types = nullptr;
    return -12;
  }
  std::copy_n(entry.columns.begin(), own, *columns);
  std::copy_n(entry.fetch_sizes.begin(), own, *sizes);
  std::copy_n(entry.fetch_types.begin(), own, *types);
  std::copy_n(entry.join_columns.begin(), joined, *columns + own);
  std::copy_n(entry.join_sizes.begin(), joined, *sizes + own);
  std::copy_n(entry.join_types.begin(), joined, *types + own);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_describe_sql(DB_STREAM *stream, const VL_REGINFO *registration,
                                                int16_t *count, VL_COLUMN_DEF **columns,
                                                VL_LAYERINFO ***layers)
{
  DB_INSTANCE *instance = stream->instance;
  db_clear_vlm_error(instance);
  DB_stream_clear_xerr(stream);
  *count = 0;
  *columns = nullptr;
  if (layers)
    *layers = nullptr;
  stream->column_count = 0;

  int32_t described = 0;
  VL_COLUMN_DEF *definitions = nullptr;
  int32_t *sizes = nullptr, *types = nullptr;
  DB_LAYER_QUERY *query = stream->layer_query;
  int32_t status = 0;
  if (query && query->cached_describe && stream->describe_entry)
    status =
        db_describe_from_cache(*stream->describe_entry,
                               db_describe_cache_has_join_columns(*stream->describe_entry, stream),
                               &described, &definitions, &sizes, &types);
  else if (query && query->setup_description.held())
    query->setup_description.hand_out(&described, &definitions, &sizes, &types);
  else
    status = db_describe_select(instance, stream, &stream->attribute, &described, &definitions,
                                &sizes, &types);
  if (status == -112) {
    described = 0; // a statement that returns no rows
  } else if (status != 0) {
    return status;
  }
  if (described > INT16_MAX) {
    std::free(definitions);
    std::free(sizes);
    std::free(types);
    return -55;
  }
  status = db_query_fetch_set_columns(stream, static_cast<int16_t>(described), definitions, sizes,
                                      types);
  if (status != 0)
    return status;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  fetch->attribute_columns =
      static_cast<int16_t>(std::max(0, fetch->count - db_feature_join_column_count(stream)));
  fetch->visible =
      static_cast<int16_t>(std::max(0, fetch->attribute_columns - blob_identity_columns(stream)));
  // The row id and companion columns a layer query adds stay the stream's.
  if (query && query->hidden_start >= 0 && query->hidden_start < fetch->visible)
    fetch->visible = static_cast<int16_t>(query->hidden_start);
  mark_row_ids(stream, registration, fetch);
  VL_LAYERINFO **column_layers = nullptr;
  if (layers && fetch->visible > 0) {
    column_layers =
        static_cast<VL_LAYERINFO **>(std::calloc(fetch->visible, sizeof(VL_LAYERINFO *)));
    if (!column_layers)
      return -12;
  }
  if (int32_t xml = db_xml_select_init(stream, registration, fetch->visible, fetch->columns);
      xml != 0) {
    std::free(column_layers);
    return xml;
  }
  mark_special_columns(stream, registration, fetch, column_layers);
  if (layers)
    *layers = column_layers;
  stream->column_count = fetch->visible;
  *count = fetch->visible;
  *columns = fetch->columns;
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_retype_numeric_columns(DB_STREAM *stream, int16_t count,
                                                          VL_COLUMN_DEF *columns)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (count <= 0)
    return 0;
  if (!fetch || count > fetch->visible || !columns)
    return -66;
  for (int16_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &described = fetch->columns[i];
    VL_COLUMN_DEF &wanted = columns[i];
    VL_COLUMNINFO column{};
    column.vlm_type = wanted.vlm_type;
    column.size = wanted.size;
    if (numeric(described.vlm_type) && numeric(wanted.vlm_type) &&
        db_map_dbtype_and_dbsize(&column, &fetch->fetch_sizes[i], &fetch->fetch_types[i]) == 0) {
      described.vlm_type = wanted.vlm_type;
      described.size = wanted.size;
    }
    wanted = described;
  }
  return 0;
}
