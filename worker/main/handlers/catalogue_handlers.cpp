// Handlers of the spatial reference and metadata requests.
#include <vector>

#include "main/handlers/catalogue_operations.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/owned_records.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/request_ids.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

SV_CATALOGUE_OPERATIONS &ops()
{
  return SV_catalogue_operations;
}

// A spatial reference whose coordinate reference is made first; a failed
// read is answered with the read's own status.
struct SpatialRefRequest {
  sv::OwnedCoordref coordref;
  VL_SPATIALREF value{};
  VL_ERROR_CODE read_status = 0;
  explicit SpatialRefRequest(Server_Connection *conn)
  {
    value.coordref = coordref.get();
    read_status = CH_read_spatialref(conn->channel, &value);
  }
  // The status to answer before the operation, or 0.
  VL_ERROR_CODE refusal() const
  {
    if (read_status != 0)
      return read_status;
    return coordref.made() ? 0 : sv::kNoMemory;
  }
};

int spatial_ref_alter_request(Server_Connection *conn)
{
  SpatialRefRequest in(conn);
  if (const VL_ERROR_CODE refused = in.refusal(); refused != 0)
    return sv::answer(conn, refused);
  return sv::answer(conn, ops().spatial_ref_alter(conn, &in.value));
}

// The stored reference follows 0 and -254 alike; a failed write of it
// answers a second status, the write's own.
int spatial_ref_create_request(Server_Connection *conn)
{
  SpatialRefRequest in(conn);
  if (const VL_ERROR_CODE refused = in.refusal(); refused != 0)
    return sv::answer(conn, refused);
  const VL_ERROR_CODE status = ops().spatial_ref_create(conn, &in.value);
  sv::Reply reply(conn);
  reply.status(status);
  if ((status == 0 || status == -254) && reply.ok()) {
    const VL_ERROR_CODE written = CH_write_spatialref(conn->channel, &in.value);
    if (written != 0) {
      clntret(conn->channel, written);
      return written;
    }
  }
  return reply.result();
}

int spatial_ref_delete_request(Server_Connection *conn)
{
  int32_t id = 0;
  if (const VL_ERROR_CODE read = CH_read_long(conn->channel, &id); read != 0)
    return sv::answer(conn, read);
  return sv::answer(conn, ops().spatial_ref_delete(conn, id));
}

int spatial_ref_get_info_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  sv::OwnedCoordref coordref;
  if (!coordref.made())
    return sv::answer(conn, sv::kNoMemory);
  VL_SPATIALREF reference{};
  reference.coordref = coordref.get();
  const VL_ERROR_CODE status = ops().spatial_ref_get_info(conn, id, &reference);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_spatialref, reference);
  return reply.result();
}

int spatial_ref_get_list_request(Server_Connection *conn)
{
  VL_SPATIALREF *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().spatial_ref_get_info_list(conn, &list, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0 && reply.ok()) {
    reply.long_value(count);
    if (count > 0)
      reply.list(CH_write_spatialref_list, list, count);
    if (!reply.ok())
      clntret(conn->channel, sv::kNetworkError);
  }
  ops().spatial_ref_free_list(count, list);
  return reply.result();
}

// 174 adds and 173 alters: the table, a count and that many records. A
// count beyond what MAXARRAYBYTES allows, or an array that cannot be
// made, has its records read into scratch, then -12.
int table_metadata_change_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t count = 0;
  request.string(table, sizeof table).long_value(count);
  if (count < 0)
    request.refuse(sv::kBadArgument);
  // Kept as they arrive, so that a count no records follow takes nothing.
  std::vector<VL_METADATAINFO> records;
  bool keep =
      count > 0 && count <= sv::most_records(conn, static_cast<int32_t>(sizeof(VL_METADATAINFO)));
  for (int32_t i = 0; i < count && !request.failed(); ++i) {
    VL_METADATAINFO record{};
    if (!request.record(CH_read_metadata, record).failed())
      sv::keep_arrived(records, keep, &record, &record + 1);
  }
  if (count > 0 && !keep)
    request.refuse(sv::kNoMemory);
  if (!request.ok())
    return request.answer_refusal();
  VL_METADATAINFO *data = records.empty() ? nullptr : records.data();
  const VL_ERROR_CODE status = conn->command == 174
                                   ? ops().table_metadata_add(conn, table, count, data)
                                   : ops().table_metadata_alter(conn, table, count, data);
  return sv::answer(conn, status);
}

int table_metadata_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t count = 0;
  std::vector<int32_t> ids;
  request.string(table, sizeof table).long_value(count);
  sv::read_ids(conn, request, ids, count);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_metadata_remove(conn, table, count, ids.data()));
}

int table_metadata_delete_where_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  sv::DynamicText where = sv::no_text();
  if (!request.string(table, sizeof table).dynamic_string(where).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_metadata_remove_where(conn, table, where.get()));
}

int answer_metadata_list(Server_Connection *conn, VL_ERROR_CODE status, VL_METADATAINFO *list,
                         int32_t count)
{
  const int result = sv::answer_list(conn, status, CH_write_metadata_list, list, count);
  ops().metadata_free_list(count, list);
  return result;
}

int table_metadata_get_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  VL_METADATAINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().table_metadata_get_list(conn, table, &list, &count);
  return answer_metadata_list(conn, status, list, count);
}

int metadata_get_by_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  VL_METADATAINFO record{};
  const VL_ERROR_CODE status = ops().metadata_get_by_id(conn, id, &record);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_metadata, record);
  return reply.result();
}

int metadata_get_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::DynamicText where = sv::no_text();
  if (!request.dynamic_string(where).ok())
    return request.answer_refusal();
  VL_METADATAINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().metadata_get_list(conn, where.get(), &list, &count);
  where.reset();
  return answer_metadata_list(conn, status, list, count);
}

const SV_HANDLER_ENTRY entries[] = {
    {168, spatial_ref_alter_request},           {169, spatial_ref_create_request},
    {170, spatial_ref_delete_request},          {171, spatial_ref_get_info_request},
    {172, spatial_ref_get_list_request},        {173, table_metadata_change_request},
    {174, table_metadata_change_request},       {175, table_metadata_delete_request},
    {176, table_metadata_delete_where_request}, {177, table_metadata_get_list_request},
    {178, metadata_get_by_id_request},          {179, metadata_get_list_request},
};
const SV_HandlerGroup group(entries);

} // namespace
