#include "query/filters/entity_filter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "layers/clause_checks.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kMultipartMask = 0x40000;
constexpr int32_t kMultipartCode = 256;

// The mask bits of the shape kinds, with their entity codes.
constexpr struct {
  int32_t bit, code;
} kKinds[] = {{0x2, 1}, {0x4, 2}, {0x8, 4}, {0x10, 8}};

// The first layer among the query's tables.
int32_t find_query_layer(DB_STREAM *stream)
{
  for (int32_t t = 0; t < stream->num_tables; ++t) {
    VL_LAYERINFO *layer = nullptr;
    if (DB_layer_get_info_by_table_name(stream->instance, stream, stream->tables[t], nullptr,
                                        stream->default_owner, &layer) == 0) {
      db_stream_take_layer(stream, layer);
      return 0;
    }
  }
  return -20;
}

} // namespace

std::string db_get_entity_column_string(int32_t mask, const char *column)
{
  std::string text;
  auto add = [&](int32_t code) {
    text += (text.empty() ? "" : " OR ") + std::string(column) + " = " + std::to_string(code) + " ";
  };
  for (const auto &kind : kKinds) {
    if (!(mask & kind.bit))
      continue;
    add(kind.code);
    if (mask & kMultipartMask)
      add(kind.code + kMultipartCode);
  }
  return text;
}

int32_t db_get_entity_type_string(DB_STREAM *stream, std::string &text)
{
  text.clear();
  VL_QUERYINFO *query = stream->query_info;
  if (!query || !query->construct || query->entity_type < 1)
    return 0;
  if (!stream->layer && find_query_layer(stream) != 0)
    return -20;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  try {
    text = db_get_entity_column_string(query->entity_type,
                                       (std::string(stream->spatial_column) + ".ENTITY").c_str());
    if (text.empty())
      return 0;
    const char *body = db_user_clause_body(stream->where);
    const std::string where =
        body[0] ? "(" + std::string(body) + ") AND (" + text + ")" : "WHERE " + text;
    char *copy = strdup(where.c_str());
    if (!copy)
      return -12;
    std::free(query->construct->where);
    query->construct->where = stream->where = copy;
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
