// Handlers of the log-file requests: open, close and delete log files, add,
// remove, count and read their ids, combine, copy and name them, and the
// log info records by name, owner, table and descriptor.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "main/handlers/handler_table.h"
#include "main/handlers/log_operations.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

constexpr int32_t open_replace = 1;
constexpr int32_t open_append = 2;
constexpr int32_t open_create = 3;
constexpr VL_ERROR_CODE stream_finished = -4;

SV_LOG_OPERATIONS &ops()
{
  return SV_log_operations;
}

// A log info record read with its reader's own failure status.
VL_ERROR_CODE read_loginfo(Server_Connection *conn, VL_LOGINFO &loginfo)
{
  loginfo = VL_LOGINFO{};
  return CH_read_logfile(conn->channel, &loginfo);
}

// The status, then on 0 the record; a record that cannot be written is
// followed by the writer's own status.
int answer_loginfo(Server_Connection *conn, VL_ERROR_CODE status, const VL_LOGINFO &loginfo)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0 || !reply.ok())
    return reply.result();
  if (const VL_ERROR_CODE written = CH_write_logfile(conn->channel, &loginfo); written != 0) {
    clntret(conn->channel, written);
    return written;
  }
  return status;
}

// The status, then on 0 the count and the records; a failed write of
// either is followed by -10.
int answer_loginfo_list(Server_Connection *conn, VL_ERROR_CODE status, VL_LOGINFO *list,
                        int32_t count)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0 && reply.ok()) {
    if (CH_write_long(conn->channel, count) != 0 ||
        (count > 0 && CH_write_logfile_list(conn->channel, list, count) != 0)) {
      clntret(conn->channel, sv::kNetworkError);
      status = sv::kNetworkError;
    }
  }
  ops().log_free_list(list);
  return reply.ok() ? status : reply.result();
}

// The status, then on 0 a count.
int answer_count(Server_Connection *conn, VL_ERROR_CODE status, int32_t count)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.status(count);
  return reply.ok() ? status : reply.result();
}

int open_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  char table[VL_LOG_NAME_SIZE] = "";
  int32_t mode = 0;
  int32_t type = 0;
  request.string(name, sizeof name).long_value(mode);
  if (mode == open_replace || mode == open_create)
    request.string(table, sizeof table);
  if (!request.long_value(type).ok())
    return request.answer_refusal();
  VL_LOG descriptor = 0;
  const VL_ERROR_CODE status = ops().open_logfile(conn, name, table, nullptr, mode, type,
                                                  conn->converted_user_name, &descriptor);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0)
    return reply.result();
  if (mode == open_append)
    reply.string(table);
  reply.long_value(descriptor);
  return reply.result();
}

int close_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  if (!request.long_value(descriptor).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().close_logfile(conn, descriptor));
}

int delete_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_delete(conn, name));
}

int log_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  int32_t id = 0;
  if (!request.long_value(descriptor).long_value(id).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_id_list(conn, descriptor, &id, 1));
}

using IdListOperation = VL_ERROR_CODE (*)(Server_Connection *, VL_LOG, const int32_t *, int32_t);

// A descriptor and an id list: all ids in one call when their array fits
// in the largest blob the worker accepts and can grow as they arrive, else
// those the array holds in one call and the rest one id a call (after a
// failed call the rest are read and dropped).
int id_list_request(Server_Connection *conn, IdListOperation operation)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  int32_t count = 0;
  if (!request.long_value(descriptor).count(count, INT32_MAX).ok())
    return request.answer_refusal();
  if (count == 0)
    return sv::answer(conn, 0);
  std::vector<int32_t> ids;
  int32_t taken = 0;
  if (count <= conn->max_blob_size / static_cast<int32_t>(sizeof(int32_t)))
    taken = request.ids_while_room(ids, count);
  if (!request.ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = taken > 0 ? operation(conn, descriptor, ids.data(), taken) : 0;
  for (int32_t i = taken; i < count; ++i) {
    int32_t id = 0;
    if (!request.long_value(id).ok())
      return request.answer_refusal();
    if (status == 0)
      status = operation(conn, descriptor, &id, 1);
  }
  return sv::answer(conn, status);
}

int log_id_list_request(Server_Connection *conn)
{
  return id_list_request(conn, ops().log_id_list);
}

int log_delete_id_list_request(Server_Connection *conn)
{
  return id_list_request(conn, ops().log_delete_id_list);
}

int sort_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().sort_logfile(conn, name, conn->converted_user_name, &count);
  return answer_count(conn, status, count);
}

int log_count_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  if (!request.long_value(descriptor).ok())
    return request.answer_refusal();
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().count_logfile(conn, descriptor, &count);
  return answer_count(conn, status, count);
}

int envelope_by_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  VL_SQL_CONSTRUCT construct{};
  request.string(name, sizeof name).record(CH_read_construct, construct);
  struct Freed {
    VL_SQL_CONSTRUCT &construct;
    ~Freed()
    {
      std::free(construct.tables);
      std::free(construct.where);
    }
  } freed{construct};
  if (!request.ok())
    return request.answer_refusal();
  VL_ENVELOPE envelope{};
  double lowest_z = 0;
  double highest_z = 0;
  const VL_ERROR_CODE status =
      ops().log_calculate_envelope(conn, name, &construct, &envelope, &lowest_z, &highest_z);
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

int set_log_type_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  int32_t type = 0;
  if (!request.string(name, sizeof name).long_value(type).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().set_log_type(conn, name, type));
}

// The status is the number of ids of the result when it is not a failure.
int combine_logs_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char first[VL_LOG_NAME_SIZE];
  char second[VL_LOG_NAME_SIZE];
  char result[VL_LOG_NAME_SIZE];
  int32_t operation = 0;
  request.string(first, sizeof first).string(second, sizeof second);
  if (!request.string(result, sizeof result).long_value(operation).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_combine(conn, first, second, result, operation));
}

int copy_log_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char old_name[VL_LOG_NAME_SIZE];
  char new_name[VL_LOG_NAME_SIZE];
  if (!request.string(old_name, sizeof old_name).string(new_name, sizeof new_name).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_copy(conn, old_name, new_name));
}

int make_log_name_request(Server_Connection *conn)
{
  char name[VL_LOG_NAME_SIZE] = "";
  const VL_ERROR_CODE status = ops().make_log_name(conn, name);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0)
    return reply.result();
  if (conn->code_page.convert)
    CODEPAGE_tocpg(name, sizeof name, &conn->code_page);
  reply.string(name);
  return reply.result();
}

int log_open_by_loginfo_request(Server_Connection *conn)
{
  VL_LOGINFO loginfo;
  if (const VL_ERROR_CODE read = read_loginfo(conn, loginfo); read != 0)
    return sv::answer(conn, read);
  sv::Request request(conn);
  int32_t mode = 0;
  if (!request.long_value(mode).ok())
    return request.answer_refusal();
  VL_LOG descriptor = 0;
  const VL_ERROR_CODE status = ops().log_open_by_loginfo(conn, &loginfo, mode, &descriptor);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_logfile, loginfo).long_value(descriptor);
  return reply.result();
}

int log_get_by_name_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[VL_LOG_NAME_SIZE];
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  VL_LOGINFO loginfo{};
  return answer_loginfo(conn, ops().log_get_by_name(conn, name, &loginfo), loginfo);
}

int log_get_by_owner_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char owner[sv::kUserField];
  if (!request.string(owner, sizeof owner).ok())
    return request.answer_refusal();
  VL_LOGINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().log_get_by_owner(conn, owner, &list, &count);
  return answer_loginfo_list(conn, status, list, count);
}

int log_get_by_table_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char owner[sv::kUserField];
  char table[sv::kTableField];
  if (!request.string(owner, sizeof owner).string(table, sizeof table).ok())
    return request.answer_refusal();
  VL_LOGINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().log_get_by_table(conn, owner, table, &list, &count);
  return answer_loginfo_list(conn, status, list, count);
}

int log_get_open_loginfo_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  if (!request.long_value(descriptor).ok())
    return request.answer_refusal();
  VL_LOGINFO loginfo{};
  return answer_loginfo(conn, ops().log_get_open_loginfo(conn, descriptor, &loginfo), loginfo);
}

int log_create_request(Server_Connection *conn)
{
  VL_LOGINFO loginfo;
  if (const VL_ERROR_CODE read = read_loginfo(conn, loginfo); read != 0)
    return sv::answer(conn, read);
  return answer_loginfo(conn, ops().log_create(conn, &loginfo), loginfo);
}

int log_alter_request(Server_Connection *conn)
{
  VL_LOGINFO loginfo;
  if (const VL_ERROR_CODE read = read_loginfo(conn, loginfo); read != 0)
    return sv::answer(conn, read);
  return sv::answer(conn, ops().log_alter(conn, &loginfo));
}

int log_count_ids_request(Server_Connection *conn)
{
  VL_LOGINFO loginfo;
  if (const VL_ERROR_CODE read = read_loginfo(conn, loginfo); read != 0)
    return sv::answer(conn, read);
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().log_count_ids(conn, &loginfo, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.long_value(count);
  return reply.result();
}

// The count and the ids follow -4 (the end of the log file) as well as 0.
int log_get_id_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_LOG descriptor = 0;
  int32_t most = 0;
  if (!request.long_value(descriptor).long_value(most).ok())
    return request.answer_refusal();
  most = std::min(most, int32_t{SV_LOG_MOST_IDS_PER_READ});
  int32_t ids[SV_LOG_MOST_IDS_PER_READ];
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().log_get_id_list(conn, descriptor, most, ids, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0 && status != stream_finished)
    return reply.result();
  count = std::clamp(count, int32_t{0}, std::max(most, int32_t{0}));
  reply.long_value(count);
  if (count > 0 && reply.ok() && CH_write_fid_array(conn->channel, ids, count) != 0)
    return sv::kNetworkError;
  return reply.result();
}

int log_grant_access_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char owner[sv::kUserField];
  char user[sv::kUserField];
  if (!request.string(owner, sizeof owner).string(user, sizeof user).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_grant_access(conn, owner, user));
}

int log_revoke_access_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char owner[sv::kUserField];
  char user[sv::kUserField];
  if (!request.string(owner, sizeof owner).string(user, sizeof user).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().log_revoke_access(conn, owner, user));
}

const SV_HANDLER_ENTRY entries[] = {
    {15, open_log_request},
    {16, close_log_request},
    {17, delete_log_request},
    {18, log_id_request},
    {19, log_id_list_request},
    {33, sort_log_request},
    {34, log_count_request},
    {36, envelope_by_log_request},
    {38, set_log_type_request},
    {39, combine_logs_request},
    {40, copy_log_request},
    {41, make_log_name_request},
    {150, log_open_by_loginfo_request},
    {151, log_get_by_name_request},
    {152, log_get_by_owner_request},
    {153, log_get_by_table_request},
    {154, log_get_open_loginfo_request},
    {155, log_create_request},
    {156, log_alter_request},
    {157, log_count_ids_request},
    {158, log_get_id_list_request},
    {159, log_delete_id_list_request},
    {192, log_grant_access_request},
    {193, log_revoke_access_request},
};
const SV_HandlerGroup group(entries);

} // namespace
