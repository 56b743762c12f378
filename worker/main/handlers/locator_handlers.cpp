// Handlers of the locator requests and of the locators of a table.
#include <cstdlib>

#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/locator_operations.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

// The channel's answer when a read cannot allocate.
constexpr VL_ERROR_CODE kReadOutOfMemory = -999;

SV_LOCATOR_OPERATIONS &ops()
{
  return SV_locator_operations;
}

// A locator with the property arrays its reader or operation made.
struct Locator {
  VL_LOCATORINFO value{};
  Locator() = default;
  Locator(const Locator &) = delete;
  Locator &operator=(const Locator &) = delete;
  ~Locator()
  {
    std::free(value.property_names);
    std::free(value.property_values);
  }
  // 0, or the status a failed read is answered with.
  VL_ERROR_CODE read(CHANLSYS *channel)
  {
    const VL_ERROR_CODE status = CH_read_locator(channel, &value);
    return status == kReadOutOfMemory ? sv::kNoMemory : status;
  }
};

// 183 alters and 184 creates.
int locator_change_request(Server_Connection *conn)
{
  Locator locator;
  if (const VL_ERROR_CODE refused = locator.read(conn->channel); refused != 0)
    return sv::answer(conn, refused);
  return sv::answer(conn, conn->command == 183 ? ops().alter(conn, &locator.value)
                                               : ops().create(conn, &locator.value));
}

int locator_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().remove(conn, id));
}

int answer_locator(Server_Connection *conn, VL_ERROR_CODE status, const Locator &locator)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_locator, locator.value);
  return reply.result();
}

int locator_get_info_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char name[sv::kNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  Locator locator;
  return answer_locator(conn, ops().get_info(conn, name, &locator.value), locator);
}

int locator_get_info_by_id_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t id = 0;
  if (!request.long_value(id).ok())
    return request.answer_refusal();
  Locator locator;
  return answer_locator(conn, ops().get_info_by_id(conn, id, &locator.value), locator);
}

int locator_get_info_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::DynamicText where = sv::no_text();
  if (!request.dynamic_string(where).ok())
    return request.answer_refusal();
  VL_LOCATORINFO *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().get_info_list(conn, where.get(), &list, &count);
  where.reset();
  const int result = sv::answer_list(conn, status, CH_write_locator_list, list, count);
  ops().free_list(count, list);
  return result;
}

int table_add_locator_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  Locator locator;
  if (const VL_ERROR_CODE refused = locator.read(conn->channel); refused != 0)
    return sv::answer(conn, refused);
  return sv::answer(conn, ops().table_add(conn, table, &locator.value));
}

int table_delete_locator_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t id = 0;
  if (!request.string(table, sizeof table).long_value(id).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_delete(conn, table, id));
}

int table_get_locator_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  int32_t *ids = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().table_get(conn, table, &ids, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0)
      reply.custom([&](CHANLSYS *channel) { return CH_write_fid_array(channel, ids, count); });
  }
  ops().free_ids(ids);
  return reply.result();
}

const SV_HANDLER_ENTRY entries[] = {
    {96, table_add_locator_request},      {97, table_delete_locator_request},
    {98, table_get_locator_request},      {183, locator_change_request},
    {184, locator_change_request},        {185, locator_delete_request},
    {186, locator_get_info_request},      {187, locator_get_info_by_id_request},
    {188, locator_get_info_list_request},
};
const SV_HandlerGroup group(entries);

} // namespace
