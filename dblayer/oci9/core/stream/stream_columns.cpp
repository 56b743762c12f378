// Questions about the columns and the layer of a stream.
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"

namespace
{

// The name denotes `column` of owner.table: a bare column name, or one
// whose owner and table are those given.
int32_t names_column(DB_STREAM *stream, const char *name, const char *owner, const char *table,
                     const char *column)
{
  char parsed_owner[DB_OWNER_NAME_SIZE], parsed_table[DB_TABLE_NAME_SIZE],
      parsed_column[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(stream->instance, name, stream->default_owner, nullptr, parsed_owner,
                       parsed_table, parsed_column);
  if (column[0] == '\0' || std::strcmp(parsed_column, column) != 0)
    return 0;
  if (parsed_owner[0] == '\0' && parsed_table[0] == '\0')
    return 1;
  return std::strcmp(parsed_owner, owner) == 0 && std::strcmp(parsed_table, table) == 0 ? 1 : 0;
}

} // namespace

int32_t db_is_spatial_column(DB_STREAM *stream, const char *name)
{
  return names_column(stream, name, stream->layer_owner, stream->layer_table,
                      stream->spatial_column);
}

int32_t db_is_raster_column(DB_STREAM *stream, const char *name)
{
  return names_column(stream, name, stream->raster_owner, stream->raster_table,
                      stream->raster_column);
}

int32_t db_layer_get_fid_range(DB_STREAM *stream, int32_t count)
{
  const DB_INSTANCE_INIT &init = stream->instance->init;
  if (!init.layer_get_fid_range)
    return -1;
  if (!stream->layer)
    return -66;
  return init.layer_get_fid_range(init.server_context, stream->layer->layer_id, count);
}
