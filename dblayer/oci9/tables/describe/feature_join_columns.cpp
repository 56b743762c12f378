#include "tables/describe/feature_join_columns.h"

#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/stream/stream.h"

int16_t db_feature_join_column_count(const DB_STREAM *stream)
{
  if (stream->query_plan != DB_PLAN_JFA || !stream->layer)
    return 0;
  return stream->layer->eflags & DB_LAYER_ANNOTATION ? 6 : 5;
}

int32_t db_describe_cache_keep_join_columns(SelectDescription &entry, const DB_STREAM *stream,
                                            int32_t count, const VL_COLUMN_DEF *columns,
                                            const int32_t *sizes, const int32_t *types)
{
  const int32_t join_count = db_feature_join_column_count(stream);
  const int32_t own = entry.described_count;
  if (join_count <= 0 || count != own + join_count ||
      entry.columns.size() < static_cast<size_t>(own)) {
    return 0;
  }
  // The statement selects the entry's columns in its order; their types
  // are the entry's (a registered shape column is described as a shape).
  for (int32_t i = 0; i < own; ++i)
    if (std::strcmp(entry.columns[static_cast<size_t>(i)].column_name, columns[i].column_name) != 0)
      return 0;
  try {
    entry.join_columns.assign(columns + own, columns + count);
    entry.join_sizes.assign(sizes + own, sizes + count);
    entry.join_types.assign(types + own, types + count);
    entry.join_layer_flags = stream->layer->eflags;
  } catch (const std::bad_alloc &) {
    entry.join_columns.clear();
    entry.join_sizes.clear();
    entry.join_types.clear();
    return -12;
  }
  return 0;
}

bool db_describe_cache_has_join_columns(const SelectDescription &entry, const DB_STREAM *stream)
{
  const int32_t join_count = db_feature_join_column_count(stream);
  return join_count > 0 && entry.join_layer_flags == stream->layer->eflags &&
         entry.join_columns.size() == static_cast<size_t>(join_count) &&
         entry.join_sizes.size() == entry.join_columns.size() &&
         entry.join_types.size() == entry.join_columns.size();
}
