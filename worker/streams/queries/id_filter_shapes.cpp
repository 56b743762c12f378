// Row-id filters made shape filters: a one-row layer query of the id
// table's spatial column on a DBMS stream of the request's own.
#include "streams/queries/id_filter_shapes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "main/server_connection.h"
#include "query/layer_query/query_setup.h"
#include "schema/registry.h"
#include "streams/queries/query_setup.h"
#include "streams/queries/state_select_build.h"
#include "streams/state_selection.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_dbtables.h"
#include "vlm_dbversions.h"
#include "vlm_query_records.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kRowNotFound = -22;
constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr VL_ERROR_CODE kStreamFinished = -4;
constexpr int16_t kShapeValue = 2;

VL_ERROR_CODE memory_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

// A DBMS stream named as the connection's next stream would be (its id is
// not taken), freed with the object.
class ReadStream
{
public:
  explicit ReadStream(Server_Connection *conn)
  {
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d", conn->vlm_id, conn->next_stream_id);
    status_ = memory_status(
        DB_stream_init(&stream_, conn->dbms, conn->user_name, name, conn->stream_spec));
  }
  ReadStream(const ReadStream &) = delete;
  ReadStream &operator=(const ReadStream &) = delete;
  ~ReadStream()
  {
    if (stream_) {
      DB_stream_free(stream_);
      std::free(stream_);
    }
  }
  VL_ERROR_CODE status() const
  {
    return status_;
  }
  DB_STREAM *get() const
  {
    return stream_;
  }

private:
  DB_STREAM *stream_ = nullptr;
  VL_ERROR_CODE status_ = 0;
};

// A shape record of the layer's coordinate reference (a copy of its own);
// null without memory.
VL_SHAPE *new_shape(const VL_LAYERINFO *layer)
{
  auto *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  GkShape *made = nullptr;
  if (!shape || GkShapeCreate(layer->coordref, &made) != GK_SUCCESS) {
    std::free(shape);
    return nullptr;
  }
  std::memcpy(&shape->geometry, made, sizeof(GkShape));
  std::free(made);
  return shape;
}

void free_shape(VL_SHAPE *shape)
{
  if (!shape)
    return;
  VLS_comp_feature_free(shape);
  GkCoordRefFree(shape->geometry.coordRef);
  std::free(shape);
}

// The state read of a multiversioned id table: the stream's primary state,
// made in the stream's state-read slot, which the stream's own read leaves
// for the time of the read.
class IdTableStateRead
{
public:
  explicit IdTableStateRead(Server_Stream *stream)
      : stream_(stream), saved_(stream->state_select)
  {
    stream_->state_select = nullptr;
  }
  IdTableStateRead(const IdTableStateRead &) = delete;
  IdTableStateRead &operator=(const IdTableStateRead &) = delete;
  ~IdTableStateRead()
  {
    state_select_free(stream_);
    stream_->state_select = saved_;
  }
  VL_ERROR_CODE build(const VL_SQL_CONSTRUCT *construct, char **columns)
  {
    return state_select_initialize(stream_, construct, columns, 1, 1);
  }
  StateFilter *get() const
  {
    return stream_->state_select;
  }

private:
  Server_Stream *stream_;
  StateFilter *saved_;
};

// The shape of row `id` of the layer's table, read through `column` on the
// DBMS stream; *shape owns it (null on failure).
VL_ERROR_CODE read_row_shape(Server_Stream *stream, DB_STREAM *dbms, const VL_LAYERINFO *layer,
                             const char *column, int32_t id, StateFilter *state, VL_SHAPE **shape)
{
  *shape = nullptr;
  std::string table = std::string(layer->owner) + "." + layer->table;
  std::string where = table + "." + column + " = " + std::to_string(id) + "\n";
  std::string spatial_column = layer->spatial_column;
  char *tables[1] = {table.data()};
  char *columns[1] = {spatial_column.data()};
  VL_SQL_CONSTRUCT construct{1, tables, where.data()};
  VL_QUERYINFO info;
  VLS_initialize_queryinfo(&info);
  info.num_columns = 1;
  info.columns = columns;
  info.construct = &construct;
  info.query_type = VL_QUERYTYPE_JSFA;
  VL_ERROR_CODE status = DB_stream_init_query_layer(dbms, &info, state, nullptr, nullptr);
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  if (status == 0)
    status = DB_stream_describe_sql(dbms, nullptr, &count, &described, nullptr);
  if (status != 0)
    return status;
  VL_SHAPE *read = new_shape(layer);
  if (!read)
    return kNoMemory;
  void *values[1] = {read};
  int16_t indicators[1] = {};
  int16_t shape_indicator = 0;
  int32_t row_id = -1;
  status = DB_stream_execute_query(dbms, 0, 0, state, values);
  if (status == 0)
    status = DB_stream_fetch_row(dbms, 0, values, indicators, &shape_indicator, &row_id);
  if (status == kStreamFinished || (status == 0 && shape_indicator != kShapeValue)) {
    free_shape(read);
    return kRowNotFound;
  }
  if (status == 0)
    status = memory_status(VLS_feature_uncompress(1, read));
  if (status != 0) {
    free_shape(read);
    return status;
  }
  stream_count_row_read(stream);
  *shape = read;
  return 0;
}

VL_ERROR_CODE resolve(Server_Stream *stream, DB_STREAM *dbms, VL_FILTER &filter)
{
  Server_Connection *conn = stream->connection;
  VL_LAYERINFO *layer = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, dbms, filter.id_table,
                                                         nullptr, conn->user_name, &layer);
  if (status != 0)
    return status;
  VL_REGINFO registration{};
  if ((status = registration_get_by_name(conn->registry, filter.id_table, &registration)) != 0)
    return status;
  if ((registration.privileges & DB_PRIVILEGE_SELECT) == 0)
    return kNoPermission;
  char column[128] = "";
  if ((status = DB_registered_table_get_row_query_column(conn->dbms, &registration, column)) !=
      0) {
    return status;
  }
  VL_SHAPE *shape = nullptr;
  if (registration.flags & VL_REG_MULTIVERSION) {
    IdTableStateRead state(stream);
    std::string table = std::string(layer->owner) + "." + layer->table;
    std::string spatial_column = layer->spatial_column;
    char *tables[1] = {table.data()};
    char *columns[1] = {spatial_column.data()};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    if ((status = state.build(&construct, columns)) != 0)
      return status;
    status = read_row_shape(stream, dbms, layer, column, filter.filter.id, state.get(), &shape);
  } else {
    status = read_row_shape(stream, dbms, layer, column, filter.filter.id, nullptr, &shape);
  }
  if (status != 0)
    return status;
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = shape;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE resolve_id_filters(Server_Stream *stream, int16_t count,
                                            VL_FILTER *filters)
{
  int16_t first = 0;
  while (first < count && filters[first].filter_type != VL_ID_FILTER)
    ++first;
  if (first == count)
    return 0;
  ReadStream dbms(stream->connection);
  if (dbms.status() != 0)
    return dbms.status();
  for (int16_t i = first; i < count; ++i) {
    if (filters[i].filter_type != VL_ID_FILTER)
      continue;
    if (const VL_ERROR_CODE status = resolve(stream, dbms.get(), filters[i]); status != 0) {
      if (status == kRowNotFound || status == kNoPermission || status == kNoMemory)
        return status;
      // The read's own error record tells the client what failed.
      stream->error = DB_stream_get_xerr(dbms.get());
      if (stream->error.vlm_error == 0)
        stream->error.vlm_error = status;
      return memory_status(status);
    }
  }
  return 0;
}
