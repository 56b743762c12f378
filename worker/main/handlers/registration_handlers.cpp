// Handlers of the registration requests and of the row-id ranges.
#include <memory>

#include "main/handlers/handler_checks.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/registration_operations.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "streams/stream_id_ranges.h"
#include "vlm_channel_records.h"
#include "vlm_dbinstance.h"

namespace
{

SV_REGISTRATION_OPERATIONS &ops()
{
  return SV_registration_operations;
}

// Registrations are invisible to clients of this release or older unless
// their 64-bit layer bit is asked for too.
constexpr int32_t kListedMask = 0x800;
constexpr int32_t kListedMaskBefore89001 = 0x4800;

// A registration list with its count; a failed write of the count ends the
// reply. The list is freed in every case.
int answer_registration_list(Server_Connection *conn, VL_ERROR_CODE status, VL_REGINFO *list,
                             int32_t count)
{
  const int result = sv::answer_list(conn, status, CH_write_registration_list, list, count);
  ops().free_list(count, list);
  return result;
}

int answer_registration(Server_Connection *conn, VL_ERROR_CODE status,
                        const VL_REGINFO &registration)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_registration, registration);
  return reply.result();
}

// 76 alter and 77 create: the record, its keyword in the native code page,
// the read-only gate, then the new names.
int registration_change_request(Server_Connection *conn, bool create)
{
  sv::Request request(conn);
  VL_REGINFO registration{};
  request.record(CH_read_registration, registration).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, registration.config_keyword);
  VL_ERROR_CODE status =
      create ? sv::check_identifiers(conn, {registration.rowid_column, registration.table_name})
             : sv::check_identifiers(conn, {registration.rowid_column});
  if (status == 0)
    status = create ? ops().create(conn->registry, &registration)
                    : ops().alter(conn->registry, &registration);
  return sv::answer(conn, status);
}

int registration_alter_request(Server_Connection *conn)
{
  return registration_change_request(conn, false);
}

int registration_create_request(Server_Connection *conn)
{
  return registration_change_request(conn, true);
}

int registration_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  request.string(table, sizeof table).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().remove(conn->registry, table));
}

int registration_get_by_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  VL_REGINFO registration{};
  const VL_ERROR_CODE status = ops().get_by_id(conn->registry, id, &registration);
  return answer_registration(conn, status, registration);
}

int registration_get_by_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  VL_REGINFO registration{};
  const VL_ERROR_CODE status = ops().get_by_name(conn->registry, table, &registration);
  return answer_registration(conn, status, registration);
}

int registration_get_difference_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t first = 0, second = 0;
  if (!request.long_value(first).long_value(second).ok())
    return request.answer_refusal();
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status =
      ops().get_difference_list(conn->registry, first, second, &list, &count);
  return answer_registration_list(conn, status, list, count);
}

int registration_get_list_request(Server_Connection *conn)
{
  const int32_t mask =
      conn->peer_release <= REGISTRY_LAST_32BIT_RELEASE ? kListedMaskBefore89001 : kListedMask;
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().get_masked_list(conn->registry, mask, 0, 1, &list, &count);
  return answer_registration_list(conn, status, list, count);
}

int registration_get_dependent_tables_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  char **names = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().get_dependent_tables(conn->registry, table, &names, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    for (int32_t i = 0; i < count; ++i)
      reply.dynamic_string(names[i]);
  }
  ops().free_dependent_tables(names, count);
  return reply.result();
}

int registration_make_single_version_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  VL_REGINFO registration{};
  request.string(table, sizeof table).record(CH_read_registration, registration).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, registration.config_keyword);
  VL_ERROR_CODE status = sv::check_identifiers(conn, {registration.rowid_column});
  if (status == 0)
    status = ops().make_single_version(conn->registry, table, &registration);
  return sv::answer(conn, status);
}

SV_ID_BLOCK_SETTINGS id_block_settings(const Server_Connection *conn)
{
  SV_ID_BLOCK_SETTINGS settings{};
  settings.large_id_block = conn->large_id_block;
  settings.small_id_block = conn->small_id_block;
  settings.spec = conn->stream_spec;
  settings.limits_min_objects = conn->stream_spec_limits.min_objects;
  return settings;
}

// 83: a range sized by the insert stream of that registration.
int rowids_get_range_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  Server_Stream *stream = stream_find_insert(conn->streams, id);
  if (!stream)
    return sv::answer(conn, sv::kStreamNotFound);
  const SV_ID_BLOCK_SETTINGS settings = id_block_settings(conn);
  const uint32_t size = stream_next_id_range(stream, &settings);
  uint32_t first = 0, count = 0;
  const VL_ERROR_CODE status = ops().get_rowid_range(conn->registry, id, size, &first, &count);
  if (status == -51 && conn->dbms)
    stream->error = DB_instance_get_xerr(conn->dbms);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.ulong_value(first).long_value(static_cast<int32_t>(count));
  return reply.result();
}

int rowids_return_range_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0, count = 0;
  uint32_t first = 0;
  if (!request.long_value(id).long_value(count).ulong_value(first).ok())
    return request.answer_refusal();
  return sv::answer(
      conn, ops().return_rowid_range(conn->registry, id, static_cast<uint32_t>(count), first));
}

// 205: the first id travels as a long here.
int rowids_get_range_by_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t wanted = 0;
  if (!request.string(table, sizeof table).long_value(wanted).ok())
    return request.answer_refusal();
  VL_REGINFO registration{};
  VL_ERROR_CODE status = ops().get_by_name(conn->registry, table, &registration);
  uint32_t first = 0, count = 0;
  if (status == 0)
    status = ops().get_rowid_range(conn->registry, registration.reg_id,
                                   static_cast<uint32_t>(wanted), &first, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.long_value(static_cast<int32_t>(first)).long_value(static_cast<int32_t>(count));
  return reply.result();
}

int rowids_return_range_by_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t first = 0, count = 0;
  if (!request.string(table, sizeof table).long_value(first).long_value(count).ok())
    return request.answer_refusal();
  VL_REGINFO registration{};
  VL_ERROR_CODE status = ops().get_by_name(conn->registry, table, &registration);
  if (status == 0)
    status = ops().return_rowid_range(conn->registry, registration.reg_id,
                                      static_cast<uint32_t>(count), static_cast<uint32_t>(first));
  return sv::answer(conn, status);
}

const SV_HANDLER_ENTRY entries[] = {
    {76, registration_alter_request},
    {77, registration_create_request},
    {78, registration_delete_request},
    {79, registration_get_by_id_request},
    {80, registration_get_by_name_request},
    {81, registration_get_difference_list_request},
    {82, registration_get_list_request},
    {83, rowids_get_range_request},
    {84, rowids_return_range_request},
    {205, rowids_get_range_by_name_request},
    {206, rowids_return_range_by_name_request},
    {211, registration_get_dependent_tables_request},
    {231, registration_make_single_version_request},
};
const SV_HandlerGroup group(entries);

} // namespace
