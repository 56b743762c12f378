// Handlers of the table requests: tables, columns, indexes, views, grants,
// table locks, registered columns, time stamps and column statistics.
#include <cstdlib>
#include <vector>

#include "main/handlers/handler_checks.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/owned_records.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/statistics_reply.h"
#include "main/handlers/table_operations.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_query_values.h"

namespace
{

// A column list of 31 is read into a buffer of this size.
constexpr size_t kColumnListField = 2048;

SV_TABLE_OPERATIONS &ops()
{
  return SV_table_operations;
}

// Column definitions as the channel reads them (with their own count).
struct ColumnDefs {
  int16_t count = 0;
  VL_COLUMN_DEF *defs = nullptr;
  ~ColumnDefs()
  {
    std::free(defs);
  }
  VL_ERROR_CODE read(CHANLSYS *channel)
  {
    return CH_read_column_def(channel, &count, &defs);
  }
};

struct IndexDefs {
  int16_t count = 0;
  VL_INDEX_DEF *defs = nullptr;
  ~IndexDefs()
  {
    VLS_free_index_defs(count, defs);
  }
  VL_ERROR_CODE read(CHANLSYS *channel)
  {
    return CH_read_index_def(channel, &count, &defs);
  }
};

// The count the worker uses must not exceed the definitions that came.
void refuse_count_beyond(sv::Request &request, int16_t used, int16_t received)
{
  if (used < 0 || used > received)
    request.refuse(sv::kBadArgument);
}

int table_create_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", keyword[sv::kKeywordField] = "";
  int16_t used = 0;
  ColumnDefs columns;
  request.string(table, sizeof table).short_value(used);
  request.custom([&](CHANLSYS *channel) { return columns.read(channel); });
  request.string(keyword, sizeof keyword);
  refuse_count_beyond(request, used, columns.count);
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, keyword);
  VL_ERROR_CODE status = sv::check_identifiers(conn, {table});
  for (int16_t i = 0; status == 0 && i < used; ++i)
    status = sv::check_identifiers(conn, {columns.defs[i].column_name});
  if (status == 0)
    status = sv::check_int64_columns(conn, columns.defs, used);
  if (status == 0)
    status = ops().table_create(conn, table, used, columns.defs, keyword);
  return sv::answer(conn, status);
}

int table_delete_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t truncate = 0;
  if (!request.string(table, sizeof table).long_value(truncate).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_delete(conn, table, truncate));
}

int table_describe_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  ColumnDefs columns;
  const VL_ERROR_CODE status = ops().table_describe(conn, table, &columns.count, &columns.defs);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.custom([&](CHANLSYS *channel) {
      return CH_write_column_def(channel, columns.count, columns.defs);
    });
  return reply.result();
}

int table_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t permissions = 0;
  if (!request.long_value(permissions).ok())
    return request.answer_refusal();
  int32_t count = 0;
  char **names = nullptr;
  const VL_ERROR_CODE status = ops().table_list(conn, permissions, &count, &names);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    for (int32_t i = 0; i < count; ++i)
      reply.dynamic_string(names[i]);
  }
  ops().table_free_names(count, names);
  return reply.result();
}

int table_get_permissions_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  int32_t permissions = 0;
  const VL_ERROR_CODE status = ops().table_get_permissions(conn, table, &permissions);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0 && reply.ok()) {
    reply.long_value(permissions);
    return sv::with_second_status(conn, reply);
  }
  return reply.result();
}

// 31 reads the column list into its buffer, 217 as a text of any length.
int table_create_index_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", index[sv::kNameField] = "", keyword[sv::kKeywordField] = "";
  char column_list[kColumnListField] = "";
  sv::DynamicText long_list = sv::no_text();
  int32_t unique = 0, ascending = 0;
  const bool long_form = conn->command == 217;
  request.string(table, sizeof table);
  if (long_form)
    request.dynamic_string(long_list);
  else
    request.string(column_list, sizeof column_list);
  request.long_value(unique).long_value(ascending);
  request.string(index, sizeof index).string(keyword, sizeof keyword);
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, keyword);
  VL_ERROR_CODE status = sv::check_identifiers(conn, {index});
  if (status == 0)
    status = ops().table_create_index(conn, table, long_form ? long_list.get() : column_list,
                                      unique, ascending, index, keyword);
  return sv::answer(conn, status);
}

int table_delete_index_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", index[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(index, sizeof index).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_delete_index(conn, table, index));
}

int table_grant_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0;
  int16_t grant_option = 0;
  request.string(table, sizeof table).long_value(privilege).short_value(grant_option);
  if (!request.string(user, sizeof user).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_grant_access(conn, table, privilege, grant_option, user));
}

int table_revoke_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", user[sv::kUserField] = "";
  int32_t privilege = 0;
  if (!request.string(table, sizeof table).long_value(privilege).string(user, sizeof user).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_revoke_access(conn, table, privilege, user));
}

int table_rename_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char old_name[sv::kTableField] = "", new_name[sv::kTableField] = "";
  if (!request.string(old_name, sizeof old_name).string(new_name, sizeof new_name).ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {new_name});
  if (status == 0)
    status = ops().table_rename(conn, old_name, new_name);
  return sv::answer(conn, status);
}

// The first definition is the column added.
int table_add_column_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  ColumnDefs columns;
  request.string(table, sizeof table);
  request.custom([&](CHANLSYS *channel) { return columns.read(channel); });
  if (request.ok() && columns.count < 1)
    request.refuse(sv::kBadArgument);
  if (!request.ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {columns.defs[0].column_name});
  if (status == 0)
    status = sv::check_int64_columns(conn, columns.defs, 1);
  if (status == 0)
    status = ops().table_add_column(conn, table, &columns.defs[0]);
  return sv::answer(conn, status);
}

int table_drop_column_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_drop_column(conn, table, column));
}

int table_alter_column_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  VL_COLUMNINFO column{};
  request.string(table, sizeof table).record(CH_read_registered_column, column).read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().registered_column_alter(conn->registry, table, &column));
}

int table_get_column_list_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  const VL_ERROR_CODE status =
      ops().registered_column_get_list(conn->registry, table, &list, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.short_value(count);
    if (count > 0)
      reply.custom(
          [&](CHANLSYS *channel) { return CH_write_registered_column_list(channel, list, count); });
  }
  ops().registered_column_free_list(count, list);
  return reply.result();
}

int table_create_indexes_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", keyword[sv::kKeywordField] = "";
  int16_t used = 0;
  IndexDefs indexes;
  request.string(table, sizeof table).short_value(used);
  request.custom([&](CHANLSYS *channel) { return indexes.read(channel); });
  request.string(keyword, sizeof keyword);
  refuse_count_beyond(request, used, indexes.count);
  if (!request.ok())
    return request.answer_refusal();
  sv::keyword_to_native(conn, keyword);
  VL_ERROR_CODE status = 0;
  for (int16_t i = 0; status == 0 && i < used; ++i)
    status = sv::check_identifiers(conn, {indexes.defs[i].index_name});
  if (status == 0)
    status = ops().table_create_indexes(conn, table, used, indexes.defs, keyword);
  return sv::answer(conn, status);
}

int table_describe_indexes_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  IndexDefs indexes;
  const VL_ERROR_CODE status =
      ops().table_describe_indexes(conn, table, &indexes.count, &indexes.defs);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.custom([&](CHANLSYS *channel) {
      return CH_write_index_def(channel, indexes.count, indexes.defs);
    });
  return reply.result();
}

// Names read one by one, each freed with its array.
struct NameArray {
  std::vector<char *> names;
  ~NameArray()
  {
    for (char *name : names)
      std::free(name);
  }
};

// View column names end at the first null name; the table column names
// follow.
int table_create_view_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char view[sv::kTableField] = "";
  int16_t view_count = 0, table_count = 0;
  request.string(view, sizeof view).short_value(view_count).short_value(table_count);
  if (request.ok() && (view_count < 0 || table_count < 0))
    request.refuse(sv::kBadArgument);
  NameArray view_columns, table_columns;
  if (request.ok()) {
    for (int16_t i = 0; i < view_count && request.ok(); ++i) {
      sv::DynamicText name = sv::no_text();
      request.dynamic_string(name, true);
      if (!name)
        break;
      view_columns.names.push_back(name.release());
    }
    for (int16_t i = 0; i < table_count && request.ok(); ++i) {
      sv::DynamicText name = sv::no_text();
      request.dynamic_string(name, true);
      table_columns.names.push_back(name.release());
    }
  }
  sv::OwnedConstruct construct;
  request.record(CH_read_construct, construct.value);
  if (!request.ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {view});
  for (size_t i = 0; status == 0 && i < view_columns.names.size(); ++i)
    status = sv::check_identifiers(conn, {view_columns.names[i]});
  if (status == 0)
    status = ops().table_create_view(
        conn, view, static_cast<int16_t>(view_columns.names.size()), table_count,
        view_columns.names.empty() ? nullptr : view_columns.names.data(),
        table_columns.names.empty() ? nullptr : table_columns.names.data(), &construct.value);
  return sv::answer(conn, status);
}

int table_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t mode = 0;
  if (!request.string(table, sizeof table).long_value(mode).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_lock(conn, table, mode));
}

int table_free_lock_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_free_lock(conn, table));
}

int table_get_locks_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  VL_TABLE_LOCK *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().table_get_locks(conn, table, &count, &list);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0 && reply.ok()) {
      reply.list(CH_write_vl_table_lock_list, list, count);
      sv::with_second_status(conn, reply);
    }
  }
  ops().table_lock_free_list(count, list);
  return reply.result();
}

int table_create_imv_view_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", view[sv::kTableField] = "";
  if (!request.string(table, sizeof table).string(view, sizeof view).ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {view});
  if (status == 0)
    status = ops().table_create_imv_view(conn, table, view);
  return sv::answer(conn, status);
}

int table_delete_imv_view_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_delete_imv_view(conn, table));
}

int table_update_dbms_stats_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  sv::DynamicText index = sv::no_text(), keyword = sv::no_text();
  int32_t mode = 0;
  request.string(table, sizeof table).dynamic_string(index).dynamic_string(keyword);
  if (!request.long_value(mode).ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = sv::check_identifiers(conn, {table, index.get()});
  if (status == 0)
    status = ops().table_update_dbms_stats(conn, table, index.get(), keyword.get(), mode);
  return sv::answer(conn, status);
}

int table_populate_uuid_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "", column[sv::kNameField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().populate_uuid_column(conn, table, column));
}

int table_rebuild_index_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  int32_t mask = 0;
  VL_REGINFO registration{};
  request.string(table, sizeof table).long_value(mask);
  if (request.ok() && mask != 0)
    request.record(CH_read_registration, registration);
  if (!request.read_only_gate().ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().table_rebuild_index(conn, table, mask, registration));
}

int tdbtable_timestamp_request(Server_Connection *conn)
{
  sv::Request request(conn);
  char table[sv::kTableField] = "";
  if (!request.string(table, sizeof table).ok())
    return request.answer_refusal();
  uint32_t stamp = 0;
  const VL_ERROR_CODE status = ops().tdbtable_get_timestamp(conn, table, &stamp);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.ulong_value(stamp);
  return reply.result();
}

int tdbtable_timestamp_list_request(Server_Connection *conn)
{
  SV_TDBTABLE_TIMESTAMP *list = nullptr;
  int32_t count = 0;
  const VL_ERROR_CODE status = ops().tdbtable_get_timestamp_list(conn, &list, &count);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    for (int32_t i = 0; i < count; ++i)
      reply.string(list[i].table_name).ulong_value(list[i].time_stamp);
  }
  ops().tdbtable_free_timestamp_list(count, list);
  return reply.result();
}

int attribute_stats_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::DynamicText column = sv::no_text();
  int32_t mask = 0, most_distinct = 0;
  sv::OwnedConstruct construct;
  request.dynamic_string(column).long_value(mask).record(CH_read_construct, construct.value);
  if (!request.long_value(most_distinct).ok())
    return request.answer_refusal();
  int32_t longest = 0;
  VL_STATS statistics{};
  const VL_ERROR_CODE status = ops().table_calculate_stats(
      conn, column.get(), mask, &construct.value, most_distinct, &longest, &statistics);
  column.reset();
  construct.release();
  const int result = sv::answer_statistics(conn, status, mask, statistics, longest);
  ops().table_free_stats_distinct(&statistics);
  return result;
}

const SV_HANDLER_ENTRY entries[] = {
    {14, attribute_stats_request},
    {24, table_create_request},
    {25, table_delete_request},
    {26, table_describe_request},
    {27, table_list_request},
    {30, table_get_permissions_request},
    {31, table_create_index_request},
    {32, table_delete_index_request},
    {85, table_grant_request},
    {86, table_revoke_request},
    {87, table_rename_request},
    {88, table_add_column_request},
    {89, table_drop_column_request},
    {90, table_create_indexes_request},
    {91, table_describe_indexes_request},
    {92, table_create_view_request},
    {93, table_lock_request},
    {94, table_free_lock_request},
    {95, table_get_locks_request},
    {181, table_create_imv_view_request},
    {182, table_delete_imv_view_request},
    {195, table_update_dbms_stats_request},
    {217, table_create_index_request},
    {229, table_alter_column_request},
    {230, table_get_column_list_request},
    {246, table_populate_uuid_request},
    {247, table_rebuild_index_request},
    {250, tdbtable_timestamp_request},
    {251, tdbtable_timestamp_list_request},
};
const SV_HandlerGroup group(entries);

} // namespace
