// Handlers of the layer requests: definitions, look-ups, locks, grants,
// statistics, the shape attribute names and the layers' last change.
#include "main/handlers/handler_checks.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/layer_operations.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/owned_records.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"

namespace
{

SV_LAYER_OPERATIONS &ops()
{
  return SV_layer_operations;
}

// A layer read into a coordinate reference of its own; when none could be
// made the request is still read whole, then refused with -12.
struct LayerRequest {
  sv::OwnedCoordref coordref;
  VL_LAYERINFO layer{};
  LayerRequest()
  {
    layer.coordref = coordref.get();
  }
  void read(sv::Request &request)
  {
    request.record(CH_read_layer, layer);
  }
  void refuse_unmade(sv::Request &request) const
  {
    if (!coordref.made())
      request.refuse(sv::kNoMemory);
  }
};

int layer_create_request(Server_Connection *conn)
{
  sv::Request request(conn);
  LayerRequest in;
  int32_t initial_features = 0, average_points = 0;
  in.read(request);
  request.long_value(initial_features).long_value(average_points);
  in.refuse_unmade(request);
  if (!request.ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {in.layer.spatial_column, in.layer.table});
  if (status == 0)
    status = ops().create(conn, &in.layer, initial_features, average_points);
  return sv::answer(conn, status);
}

int layer_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t remove = 0; // 0 empties the layer
  if (!request.string(table, sizeof table).string(column, sizeof column).long_value(remove).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().remove(conn, table, column, remove));
}

int layer_alter_request(Server_Connection *conn)
{
  sv::Request request(conn);
  LayerRequest in;
  in.read(request);
  in.refuse_unmade(request);
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, in.layer.layer_config);
  return sv::answer(conn, ops().alter(conn, &in.layer, 1));
}

// 6 by id and 7 by table and column share one body.
int layer_get_info_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  const bool by_id = conn->command == 6;
  if (by_id)
    request.long_value(id);
  else
    request.string(table, sizeof table).string(column, sizeof column);
  if (!request.ok())
    return request.answer_refusal();
  VL_LAYERINFO layer{};
  const VL_ERROR_CODE status = by_id ? ops().get_info(conn, id, &layer)
                                     : ops().get_info_by_table_name(conn, table, column, &layer);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_layer, layer);
  if (layer.coordref)
    GkCoordRefFree(layer.coordref);
  return reply.result();
}

int layer_get_all_request(Server_Connection *conn)
{
  VL_LAYERINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().get_all_info(conn, &list, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0 && reply.ok()) {
      reply.list(CH_write_layer_list, list, count);
      sv::with_second_status(conn, reply);
    }
  }
  ops().free_list(count, list);
  return reply.result();
}

int layer_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t mode = 0;
  if (!request.string(table, sizeof table).string(column, sizeof column).long_value(mode).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().lock(conn, table, column, mode));
}

// 10 takes an area lock, 11 changes one: the same request.
int layer_area_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t mode = 0;
  VL_ENVELOPE envelope{};
  request.string(table, sizeof table).string(column, sizeof column).long_value(mode);
  request.lfloat(envelope.minx).lfloat(envelope.miny).lfloat(envelope.maxx).lfloat(envelope.maxy);
  if (!request.ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = conn->command == 10
                                   ? ops().lock_area(conn, table, column, mode, &envelope)
                                   : ops().modify_area_lock(conn, table, column, mode, &envelope);
  return sv::answer(conn, status);
}

int layer_free_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().free_lock(conn, table, column));
}

int layer_free_all_locks_request(Server_Connection *conn)
{
  return sv::answer(conn, ops().free_all_locks(conn));
}

int layer_envelope_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t use_index = 0;
  sv::OwnedConstruct construct;
  request.string(table, sizeof table).string(column, sizeof column).long_value(use_index);
  request.record(CH_read_construct, construct.value);
  if (!request.ok())
    return request.answer_refusal();
  VL_ENVELOPE envelope{};
  double lowest_z = 0, highest_z = 0;
  const VL_ERROR_CODE status = ops().calculate_envelope(
      conn, table, column, use_index, &construct.value, &envelope, &lowest_z, &highest_z);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.lfloat(envelope.minx)
        .lfloat(envelope.miny)
        .lfloat(envelope.maxx)
        .lfloat(envelope.maxy)
        .lfloat(lowest_z)
        .lfloat(highest_z);
  return reply.result();
}

int layer_grant_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0, grant_option = 0;
  request.string(table, sizeof table).string(column, sizeof column);
  request.long_value(privilege).long_value(grant_option).string(user, sizeof user);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().grant_access(conn, table, column, privilege, grant_option, user));
}

int layer_revoke_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0;
  request.string(table, sizeof table).string(column, sizeof column);
  request.long_value(privilege).string(user, sizeof user);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().revoke_access(conn, table, column, privilege, user));
}

int layer_statistics_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  sv::Reply reply(conn);
  if (conn->command == 71) {
    VL_LAYER_STATS statistics{};
    const VL_ERROR_CODE status = ops().statistics(conn, table, column, &statistics);
    reply.status(status);
    if (status == 0 && reply.ok())
      reply.record(CH_write_vl_layer_stats, statistics);
  } else {
    VL_SI_STATS statistics{};
    const VL_ERROR_CODE status = ops().si_statistics(conn, table, column, &statistics);
    reply.status(status);
    if (status == 0 && reply.ok())
      reply.record(CH_write_vl_si_stats, statistics);
  }
  return sv::with_second_status(conn, reply);
}

int layer_get_locks_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  VL_LAYER_LOCKS *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().get_locks(conn, table, column, &count, &list);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0 && reply.ok()) {
      reply.list(CH_write_vl_layer_locks_list, list, count);
      sv::with_second_status(conn, reply);
    }
  }
  ops().free_lock_list(count, list);
  return reply.result();
}

// The shape attributes kept as columns: kind 1 sends no names.
int shape_attribute_names_request(Server_Connection *conn)
{
  int32_t kind = 0, count = 0;
  char **names = nullptr;
  const VL_ERROR_CODE status = ops().shape_attr_name(&kind, &count, &names);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(kind);
    if (kind != 1) {
      reply.long_value(count);
      for (int32_t i = 0; i < count; ++i)
        reply.dynamic_string(names[i]);
    }
  }
  ops().free_name_list(count, names);
  return reply.result();
}

int shape_attribute_resolve_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t attribute = 0;
  request.string(table, sizeof table).string(column, sizeof column).long_value(attribute);
  if (!request.ok())
    return request.answer_refusal();
  char name[DB_SHAPE_ATTRIBUTE_NAME_SIZE] = "";
  const VL_ERROR_CODE status =
      ops().shape_attr_name_resolve(conn->dbms, table, column, attribute, name);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.dynamic_string(name);
  return reply.result();
}

// The layers' latest change goes in the status place; the handler's own
// result is 0.
int layers_last_modified_request(Server_Connection *conn)
{
  const uint32_t slots = ops().shared_info(conn->sm_server, SM_INFO_MAX_LAYER_ID);
  const int32_t latest =
      slots > 0 ? static_cast<int32_t>(ops().layers_change_stamp(conn)) : 0;
  clntret(conn->channel, latest);
  return 0;
}

int convert_binary_layer_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  int32_t option = 0;
  if (!request.string(table, sizeof table).string(column, sizeof column).long_value(option).ok())
    return request.answer_refusal();
  sv::Reply reply(conn);
  reply.status_long(ops().convert_binary_layer(conn, table, column, option));
  return reply.result();
}

int convert_binary_table_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t option = 0;
  if (!request.string(table, sizeof table).long_value(option).ok())
    return request.answer_refusal();
  sv::Reply reply(conn);
  reply.status_long(ops().convert_binary_table(conn, table, option));
  return reply.result();
}

const SV_HANDLER_ENTRY entries[] = {
    {3, layer_create_request},
    {4, layer_delete_request},
    {5, layer_alter_request},
    {6, layer_get_info_request},
    {7, layer_get_info_request},
    {8, layer_get_all_request},
    {9, layer_lock_request},
    {10, layer_area_lock_request},
    {11, layer_area_lock_request},
    {12, layer_free_lock_request},
    {13, layer_free_all_locks_request},
    {35, layer_envelope_request},
    {69, layer_grant_request},
    {70, layer_revoke_request},
    {71, layer_statistics_request},
    {72, layer_statistics_request},
    {73, layer_get_locks_request},
    {74, shape_attribute_names_request},
    {75, layers_last_modified_request},
    {165, shape_attribute_resolve_request},
    {207, convert_binary_layer_request},
    {208, convert_binary_table_request},
};
const SV_HandlerGroup group(entries);

} // namespace
