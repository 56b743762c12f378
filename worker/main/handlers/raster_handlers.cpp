// Handlers of the raster requests: raster columns, bands, their objects,
// rasters and the tile queries of a stream.
#include <cstdlib>
#include <vector>

#include "gk_coordref.h"
#include "main/handlers/handler_checks.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/raster_operations.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/request_blocks.h"
#include "main/handlers/stream_id_request.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_record_checks.h"

namespace
{

// Band flag of a band with a transform list.
constexpr int32_t kBandTransforms = 0x1000;
// Statistics kind whose values travel as count - 1 floats.
constexpr int32_t kStatisticsWithValues = 5;
// Change-mask bits of 137.
constexpr int32_t kChangeStatistics = 0x1, kChangeColormap = 0x2, kChangeStatisticsBlock = 0x4,
                  kChangeTransforms = 0x8, kChangeMetadata = 0x10;

SV_RASTER_OPERATIONS &ops()
{
  return SV_raster_operations;
}

// A raster column record with the coordinate reference the read made.
struct ColumnRecord {
  VL_RASCOLINFO value{};
  ColumnRecord() = default;
  ColumnRecord(const ColumnRecord &) = delete;
  ColumnRecord &operator=(const ColumnRecord &) = delete;
  ~ColumnRecord()
  {
    if (value.coordref)
      GkCoordRefFree(value.coordref);
  }
};

SV_BAND_BLOCK block_of(const sv::RequestBlock &block)
{
  return SV_BAND_BLOCK{block.length > 0 ? block.bytes.get() : nullptr, block.length};
}

// A long length, then a block of that length.
void read_sized_block(Server_Connection *conn, sv::Request &request, sv::RequestBlock &block)
{
  int32_t length = 0;
  request.long_value(length);
  sv::read_block(conn, request, block, length);
}

int rastercolumn_change_request(Server_Connection *conn)
{
  sv::Request request(conn);
  ColumnRecord column;
  if (!request.record(CH_read_rastercolumn, column.value).ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = 0;
  if (conn->command == 129) {
    sv::keyword_to_native(conn, column.value.config_keyword);
    status = ops().rastercolumn_alter(conn, &column.value);
  } else {
    status = sv::check_identifiers(conn, {column.value.raster_column, column.value.table_name});
    if (status == 0)
      status = ops().rastercolumn_create(conn, &column.value);
  }
  return sv::answer(conn, status);
}

int rastercolumn_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t truncate = 0;
  if (!request.string(table, sizeof table).string(column, sizeof column).long_value(truncate).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().rastercolumn_remove(conn, table, column, truncate != 0));
}

int answer_rastercolumn(Server_Connection *conn, VL_ERROR_CODE status, const ColumnRecord &column)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_rastercolumn, column.value);
  return reply.result();
}

int rastercolumn_get_by_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  ColumnRecord column;
  return answer_rastercolumn(conn, ops().rastercolumn_get_by_id(conn, id, &column.value), column);
}

int rastercolumn_get_by_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", name[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(name, sizeof name).ok())
    return request.answer_refusal();
  ColumnRecord column;
  return answer_rastercolumn(conn, ops().rastercolumn_get_by_name(conn, table, name, &column.value),
                             column);
}

int rastercolumn_get_list_request(Server_Connection *conn)
{
  VL_RASCOLINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().rastercolumn_get_list(conn, &list, &count);
  const int result = sv::answer_list(conn, status, CH_write_rastercolumn_list, list, count);
  ops().rastercolumn_free_list(count, list);
  return result;
}

int rastercolumn_grant_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0, grant_option = 0;
  request.string(table, sizeof table).string(column, sizeof column);
  request.long_value(privilege).long_value(grant_option).string(user, sizeof user);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(
      conn, ops().rastercolumn_grant_access(conn, table, column, privilege, grant_option, user));
}

int rastercolumn_revoke_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0;
  request.string(table, sizeof table).string(column, sizeof column);
  request.long_value(privilege).string(user, sizeof user);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().rastercolumn_revoke_access(conn, table, column, privilege, user));
}

// The band, the change mask, then the objects that the mask names and the
// band has, in a fixed order.
int rasterband_alter_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_RASBANDINFO band{};
  int32_t mask = 0;
  request.record(CH_read_rasterband, band).long_value(mask);
  const int32_t flags = band.band_flags;
  sv::RequestBlock colormap, statistics_block, transforms, metadata;
  std::vector<double> values;
  SV_BAND_STATISTICS statistics{};
  bool by_value = false;
  if ((mask & kChangeColormap) && (flags & VL_RASBAND_COLORMAP))
    read_sized_block(conn, request, colormap);
  if ((mask & kChangeStatistics) && (flags & VL_RASBAND_STATISTICS)) {
    by_value = true;
    request.long_value(statistics.kind).long_value(statistics.count);
    if (statistics.kind == kStatisticsWithValues && statistics.count >= 2)
      sv::read_lfloats(conn, request, values, statistics.count - 1);
  } else if ((flags & VL_RASBAND_STATISTICS) && (mask & kChangeStatisticsBlock)) {
    read_sized_block(conn, request, statistics_block);
  }
  if ((mask & kChangeTransforms) && (flags & kBandTransforms))
    read_sized_block(conn, request, transforms);
  if ((mask & kChangeMetadata) && (flags & VL_RASBAND_METADATA))
    read_sized_block(conn, request, metadata);
  if (!request.ok())
    return request.answer_refusal();
  statistics.values = values.empty() ? nullptr : values.data();
  return sv::answer(conn,
                    ops().rasterband_alter(conn, &band, block_of(colormap),
                                           block_of(statistics_block), block_of(transforms),
                                           block_of(metadata), by_value ? &statistics : nullptr));
}

int rasterband_create_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_RASBANDINFO band{};
  sv::RequestBlock colormap;
  request.record(CH_read_rasterband, band);
  if (request.ok() && (band.band_flags & VL_RASBAND_COLORMAP))
    read_sized_block(conn, request, colormap);
  if (!request.ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = ops().rasterband_create(conn, &band, 0, block_of(colormap));
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.long_value(band.band_id);
  return reply.result();
}

// Requests of a raster column id and a second id: band or raster.
int two_ids(Server_Connection *conn, int32_t &first, int32_t &second)
{
  sv::Request request(conn);
  if (!request.long_value(first).long_value(second).ok())
    return request.answer_refusal();
  return 0;
}

int rasterband_delete_request(Server_Connection *conn)
{
  int32_t column = 0, band = 0;
  if (const int refused = two_ids(conn, column, band); refused != 0)
    return refused;
  return sv::answer(conn, ops().rasterband_delete(conn, column, band));
}

int rasterband_get_by_id_request(Server_Connection *conn)
{
  int32_t column = 0, id = 0;
  if (const int refused = two_ids(conn, column, id); refused != 0)
    return refused;
  VL_RASBANDINFO band{};
  const VL_ERROR_CODE status = ops().rasterband_get_by_id(conn, column, id, &band);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_rasterband, band);
  return reply.result();
}

int rasterband_get_list_request(Server_Connection *conn)
{
  int32_t column = 0, raster = 0;
  if (const int refused = two_ids(conn, column, raster); refused != 0)
    return refused;
  VL_RASBANDINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().rasterband_get_list(conn, column, raster, &list, &count);
  const int result = sv::answer_list(conn, status, CH_write_rasterband_list, list, count);
  ops().rasterband_free_list(count, list);
  return result;
}

VL_ERROR_CODE invalid_object_status(int32_t kind)
{
  switch (kind) {
  case SV_BAND_OBJECT_STATISTICS:
    return -311;
  case SV_BAND_OBJECT_COLORMAP:
    return -312;
  case SV_BAND_OBJECT_TRANSFORMS:
    return -377;
  case SV_BAND_OBJECT_METADATA:
    return -404;
  default:
    return -1;
  }
}

// An object whose serialised form is longer than it was stored is
// refused with its kind's status.
int rasterband_get_object_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t column = 0, band = 0, kind = 0;
  if (!request.long_value(column).long_value(band).long_value(kind).ok())
    return request.answer_refusal();
  void *object = nullptr;
  int32_t stored = 0;
  VL_ERROR_CODE status = ops().rasterband_get_object(conn, column, band, kind, &object, &stored);
  int32_t length = 0;
  std::vector<uint8_t> bytes;
  if (status == 0) {
    length = ops().rasterband_object_serialized_length(kind, object);
    if (length < 0)
      status = length;
    else if (length > stored)
      status = invalid_object_status(kind);
  }
  if (status == 0 && length > 0) {
    try {
      bytes.resize(static_cast<size_t>(length));
      status = ops().rasterband_object_serialize(kind, object, bytes.data());
    } catch (const std::bad_alloc &) {
      status = sv::kNoMemory;
    }
  }
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(length);
    if (length > 0)
      reply.custom(
          [&](CHANLSYS *channel) { return CH_write_block(channel, bytes.data(), length); });
  }
  if (object)
    ops().rasterband_object_free(kind, object);
  return reply.result();
}

int raster_create_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_RASTERINFO raster{};
  if (!request.record(CH_read_raster, raster).ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = ops().raster_create(conn, &raster, nullptr);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.long_value(raster.raster_id);
  return reply.result();
}

int raster_delete_request(Server_Connection *conn)
{
  int32_t column = 0, raster = 0;
  if (const int refused = two_ids(conn, column, raster); refused != 0)
    return refused;
  return sv::answer(conn, ops().raster_delete(conn, column, raster));
}

int raster_get_by_id_request(Server_Connection *conn)
{
  int32_t column = 0, id = 0;
  if (const int refused = two_ids(conn, column, id); refused != 0)
    return refused;
  VL_RASTERINFO raster{};
  const VL_ERROR_CODE status = ops().raster_get_by_id(conn, column, id, &raster);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_raster, raster);
  return reply.result();
}

// 145 adds and 146 drops a band of a raster.
int raster_band_change_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t column = 0, raster = 0, band = 0;
  if (!request.long_value(column).long_value(raster).long_value(band).ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = conn->command == 145
                                   ? ops().raster_add_band(conn, column, raster, band, 0)
                                   : ops().raster_drop_band(conn, column, raster, band);
  return sv::answer(conn, status);
}

// An unknown stream is answered -107 here, since the operation that writes
// the reply has no stream to write it for.
int next_raster_buffer_request(Server_Connection *conn)
{
  return sv::with_stream_of_request(conn, [conn](Server_Stream *stream) {
    return ops().next_raster_buffer(conn->channel, stream);
  });
}

// 148 sets the constraint, 149 also runs the tile query; both operations
// take the constraint, whatever they answer.
int raster_constraint_request(Server_Connection *conn)
{
  sv::Request request(conn);
  const bool query = conn->command == 149;
  int32_t stream_id = 0, tile_request = 0, values[3] = {0, 0, 0};
  VL_RASCONSTRAINT *constraint = nullptr;
  request.long_value(stream_id);
  if (query)
    request.long_value(tile_request);
  request.custom([&](CHANLSYS *channel) { return CH_read_rasconstraint(channel, &constraint); });
  if (query)
    request.long_value(values[0]).long_value(values[1]).long_value(values[2]);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok()) {
    VLS_rasconstraint_free(constraint);
    return request.answer_refusal();
  }
  stream_clear_error(stream);
  if (query)
    stream->raster_tile_request = tile_request;
  const VL_ERROR_CODE status =
      query ? ops().query_raster_tile(stream, constraint, values[0], values[1], values[2])
            : ops().set_raster_constraint(stream, constraint);
  return sv::answer(conn, status);
}

const SV_HANDLER_ENTRY entries[] = {
    {129, rastercolumn_change_request},
    {130, rastercolumn_change_request},
    {131, rastercolumn_delete_request},
    {132, rastercolumn_get_by_id_request},
    {133, rastercolumn_get_by_name_request},
    {134, rastercolumn_get_list_request},
    {135, rastercolumn_grant_request},
    {136, rastercolumn_revoke_request},
    {137, rasterband_alter_request},
    {138, rasterband_create_request},
    {139, rasterband_delete_request},
    {140, rasterband_get_by_id_request},
    {141, rasterband_get_list_request},
    {142, raster_create_request},
    {143, raster_delete_request},
    {144, raster_get_by_id_request},
    {145, raster_band_change_request},
    {146, raster_band_change_request},
    {147, next_raster_buffer_request},
    {148, raster_constraint_request},
    {149, raster_constraint_request},
    {249, rasterband_get_object_request},
};
const SV_HandlerGroup group(entries);

} // namespace
