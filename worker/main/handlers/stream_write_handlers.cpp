// Handlers of the stream requests that set up inserts and updates, and of
// the row-id look-up by UUID. Each reads its whole request, answers the
// read-only status before an unknown stream (-107), and after a set-up
// sends the target columns.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <vector>

#include "main/handlers/handler_table.h"
#include "main/handlers/registration_retry.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/request_ids.h"
#include "main/handlers/stream_setup_operations.h"
#include "main/handlers/stream_setup_reply.h"
#include "vlm_channel_records.h"
#include "vlm_dbms.h"

namespace
{

SV_STREAM_SETUP_OPERATIONS &ops()
{
  return SV_stream_setup_operations;
}

// Bit 2 of a registration's flags: the row-id column is one the client
// must be sent.
constexpr int32_t kRowIdColumnToSend = 0x2;

bool same_column(const char *a, const char *b)
{
  if (a == nullptr || b == nullptr)
    return false;
  return DB_dbms_is_case_sensitive() == 0 ? strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

// Copies the table's registration into the stream (id 0 when it is not
// registered) and, when its row-id column is one to send and the client
// did not name it, appends it to the names. 0 or -12.
VL_ERROR_CODE look_up_registration(Server_Connection *conn, Server_Stream *stream,
                                   const char *table, sv::ColumnNames &names)
{
  stream_copy_registration(stream, nullptr);
  VL_REGINFO registration{};
  if (ops().registration_get_by_name(conn->registry, table, &registration) != 0)
    return 0;
  stream_copy_registration(stream, &registration);
  if ((registration.flags & kRowIdColumnToSend) == 0)
    return 0;
  for (int16_t i = 0; i < names.count(); ++i)
    if (same_column(names.data()[i], stream->rowid_column))
      return 0;
  return names.append_copy(stream->rowid_column, sizeof stream->rowid_column) ? 0 : sv::kNoMemory;
}

int insert_table_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText table = sv::no_text();
  sv::ColumnNames names;
  request.long_value(stream_id).dynamic_string(table, true);
  names.read(request);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  const char *target = table.get() != nullptr ? table.get() : "";
  const int16_t named = names.count();
  sv::SetupReply form{true, true, 0};
  VL_ERROR_CODE status = sv::setup_with_fresh_registrations(
      conn, stream,
      [&] {
        const VL_ERROR_CODE found = look_up_registration(conn, stream, target, names);
        return found != 0 ? found
                          : ops().init_insert_table(stream, target, names.count(), names.data());
      },
      [&] { names.keep_first(named); });
  status = sv::look_up_raster_column(conn, stream, target, stream->row.num_columns, status,
                                     &form.rastercolumn_id);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(stream->registration_id);
    sv::write_columns(reply, conn, stream, form);
  }
  stream->active_operation = 1;
  return reply.result();
}

int update_table_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText table = sv::no_text();
  sv::DynamicText where = sv::no_text();
  sv::ColumnNames names;
  request.long_value(stream_id).dynamic_string(table, true);
  names.read(request);
  request.dynamic_string(where).read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  const char *target = table.get() != nullptr ? table.get() : "";
  sv::SetupReply form{true, true, 0};
  VL_ERROR_CODE status = sv::setup_with_fresh_registrations(conn, stream, [&] {
    return ops().init_update_table(stream, target, names.count(), names.data(), where.get());
  });
  status = sv::look_up_raster_column(conn, stream, target, stream->row.num_columns, status,
                                     &form.rastercolumn_id);
  const int result = sv::answer_setup(conn, stream, status, form);
  stream->active_operation = 1;
  return result;
}

int set_row_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField] = "";
  int32_t row_id = 0;
  sv::ColumnNames names;
  request.long_value(stream_id).string(table, sizeof table).long_value(row_id);
  names.read(request);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  sv::SetupReply form{true, true, 0};
  VL_ERROR_CODE status = sv::setup_with_fresh_registrations(conn, stream, [&] {
    return ops().init_set_row(stream, table, row_id, names.count(), names.data());
  });
  status = sv::look_up_raster_column(conn, stream, table, stream->row.num_columns, status,
                                     &form.rastercolumn_id);
  return sv::answer_setup(conn, stream, status, form);
}

int update_row_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField] = "";
  sv::ColumnNames names;
  request.long_value(stream_id).string(table, sizeof table);
  names.read(request);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  const int16_t requested = names.count();
  if (!names.append_copy("", sv::kEmptyNameSlot))
    return sv::answer(conn, sv::kNoMemory);
  sv::SetupReply form{true, true, 0};
  VL_ERROR_CODE status = sv::setup_with_fresh_registrations(
      conn, stream,
      [&] { return ops().init_update_row(stream, table, names.count(), names.data()); },
      [&] { names.empty_last(); });
  status = sv::look_up_raster_column(conn, stream, table, requested, status, &form.rastercolumn_id);
  return sv::answer_setup(conn, stream, status, form);
}

int update_ordered_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField] = "";
  int32_t id_count = 0;
  std::vector<int32_t> ids;
  sv::ColumnNames names;
  request.long_value(stream_id).string(table, sizeof table).count(id_count, INT32_MAX);
  if (id_count > conn->max_blob_size / static_cast<int32_t>(sizeof(int32_t)))
    request.drop_ids(id_count);
  else
    request.id_array(ids, id_count);
  names.read(request);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  if (!names.append_copy("", sv::kEmptyNameSlot))
    return sv::answer(conn, sv::kNoMemory);
  const VL_ERROR_CODE status = sv::setup_with_fresh_registrations(
      conn, stream,
      [&] {
        return ops().init_update_ordered(stream, table, ids.data(), id_count, names.count(),
                                         names.data());
      },
      [&] { names.empty_last(); });
  return sv::answer_setup(conn, stream, status, sv::SetupReply{false, true, 0});
}

// Characters a UUID text takes, its NUL included.
constexpr size_t kUuidField = SV_UUID_TEXT_SIZE + 1;

int query_rowid_by_uuid_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField] = "";
  char column[sv::kNameField] = "";
  int32_t count = 0;
  request.long_value(stream_id).string(table, sizeof table).string(column, sizeof column);
  request.count(count, INT32_MAX);
  // The texts' block is bounded like any block the client announces and
  // grows as they arrive, so that a count no texts follow takes nothing.
  bool fits = count <= conn->max_blob_size / static_cast<int32_t>(kUuidField);
  std::vector<char> uuids;
  for (int32_t i = 0; i < count && !request.failed(); ++i) {
    char text[kUuidField] = "";
    if (!request.string(text, kUuidField).failed())
      sv::keep_arrived(uuids, fits, text, text + kUuidField);
  }
  if (!fits)
    request.refuse(sv::kNoMemory);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  std::vector<uint32_t> not_found((static_cast<size_t>(count) + 31) / 32);
  VL_LOGINFO loginfo{};
  const VL_ERROR_CODE status = sv::setup_with_fresh_registrations(
      conn, stream,
      [&] {
        return ops().query_rowid_by_uuid(stream, table, column, uuids.data(), count,
                                         not_found.data(), &loginfo);
      },
      [&] {
        std::fill(not_found.begin(), not_found.end(), 0U);
        loginfo = VL_LOGINFO{};
      });
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.record(CH_write_logfile, loginfo);
    for (uint32_t word : not_found)
      reply.ulong_value(word);
  }
  return reply.result();
}

const SV_HANDLER_ENTRY entries[] = {
    {59, insert_table_request}, {61, update_table_request},    {64, set_row_request},
    {65, update_row_request},   {204, update_ordered_request}, {256, query_rowid_by_uuid_request},
};
const SV_HandlerGroup group(entries);

} // namespace
