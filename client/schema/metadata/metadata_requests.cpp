// Metadata requests: rows of a table added, altered and deleted by id or
// by a condition, the rows of a table listed, one row read by id, and the
// rows of every table matching a condition listed.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_metadata_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_values.h"

#include <cstring>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE table_not_found = -37;
constexpr VL_ERROR_CODE invalid_record_id = -263;
constexpr size_t longest_table = 225;
// The longest condition a request's string carries on every channel kind.
constexpr size_t longest_where = XDR_MAX_DYNAMIC_STRING - 1;

VL_ERROR_CODE table_name(const char *table)
{
  if (table == nullptr)
    return invalid_pointer;
  if (table[std::strspn(table, " ")] == '\0' || strnlen(table, longest_table + 1) > longest_table)
    return table_not_found;
  return 0;
}

// A condition may be NULL (every row); one longer than a request carries
// is refused before anything is sent.
VL_ERROR_CODE where_clause_ok(const char *where_clause)
{
  if (where_clause != nullptr && strnlen(where_clause, longest_where + 1) > longest_where)
    return invalid_value;
  return 0;
}

// The records of an add or an alter: a count of at least 1 and every
// record live.
VL_ERROR_CODE records_ok(const char *table, int32_t record_count, VL_METADATAINFO **records)
{
  if (const VL_ERROR_CODE status = table_name(table); status != 0)
    return status;
  if (record_count < 1)
    return invalid_value;
  if (records == nullptr)
    return invalid_pointer;
  for (int32_t i = 0; i < record_count; ++i)
    if (const VL_ERROR_CODE status = VLS_metadata_info_ok(records[i]); status != 0)
      return status;
  return 0;
}

VL_ERROR_CODE send_records(CHANLSYS *channel, const char *table, int32_t record_count,
                           VL_METADATAINFO **records)
{
  if (CH_write_string(channel, table) != 0 || CH_write_long(channel, record_count) != 0)
    return network_error;
  for (int32_t i = 0; i < record_count; ++i)
    if (CH_write_metadata(channel, records[i]) != 0)
      return network_error;
  return 0;
}

void make_live(VL_METADATAINFO *record)
{
  VLS_initialize_metadatainfo(record);
}

// The list after a status of 0: its count, then the records into one
// block. An XDR list holds at most XDR_MAX_RECORD_LIST records, so a
// larger count there is a broken link; the list's own count may not pass
// the first one.
VL_ERROR_CODE read_list(CHANLSYS *channel, VL_METADATAINFO ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return network_error;
  if (announced <= 0)
    return 0;
  if (channel->kind == CH_KIND_XDR && announced > XDR_MAX_RECORD_LIST)
    return network_error;
  return record_list::read_block(
      announced, make_live,
      [channel](VL_METADATAINFO *records, int32_t *received) {
        return CH_read_metadata_list(channel, records, received);
      },
      [channel, announced] { return list_drain::plain(channel, announced, CH_read_metadata); },
      make_live, [](VL_METADATAINFO *) {}, list, count);
}

template <typename Send>
VL_ERROR_CODE list_request(VL_CONNECTION *handle, CH_COMMAND_CODE code, VL_ERROR_CODE checked,
                           Send send, VL_METADATAINFO ***metadata_list, int32_t *record_count)
{
  if (metadata_list != nullptr)
    *metadata_list = nullptr;
  if (record_count != nullptr)
    *record_count = 0;
  return run(
      handle, code,
      [&] {
        if (metadata_list == nullptr || record_count == nullptr)
          return invalid_pointer;
        return checked;
      },
      send, [&](CHANLSYS *channel) { return read_list(channel, metadata_list, record_count); });
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_table_metadata_add_API(VL_CONNECTION *handle, const char *table,
                                        int32_t record_count, VL_METADATAINFO **metadata_records)
{
  return run(
      handle, TableMetadataAdd, [&] { return records_ok(table, record_count, metadata_records); },
      [&](CHANLSYS *channel) {
        return send_records(channel, table, record_count, metadata_records);
      },
      nothing);
}

VL_ERROR_CODE VL_table_metadata_alter_API(VL_CONNECTION *handle, const char *table,
                                          int32_t record_count, VL_METADATAINFO **metadata_records)
{
  return run(
      handle, TableMetadataAlter, [&] { return records_ok(table, record_count, metadata_records); },
      [&](CHANLSYS *channel) {
        return send_records(channel, table, record_count, metadata_records);
      },
      nothing);
}

VL_ERROR_CODE VL_table_metadata_delete_API(VL_CONNECTION *handle, const char *table,
                                           int32_t record_count, int32_t *record_id_list)
{
  return run(
      handle, TableMetadataDelete,
      [&] {
        if (const VL_ERROR_CODE status = table_name(table); status != 0)
          return status;
        if (record_count < 1)
          return invalid_value;
        return record_id_list == nullptr ? invalid_pointer : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, record_count) == 0 &&
                        CH_write_fid_array(channel, record_id_list, record_count) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_table_metadata_delete_where_API(VL_CONNECTION *handle, const char *table,
                                                 const char *where_clause)
{
  return run(
      handle, TableMetadataDeleteWhere,
      [&] {
        if (const VL_ERROR_CODE status = table_name(table); status != 0)
          return status;
        return where_clause_ok(where_clause);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_dynamic_string(channel, where_clause) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_table_metadata_get_info_list_API(VL_CONNECTION *handle, const char *table,
                                                  VL_METADATAINFO ***metadata_list,
                                                  int32_t *record_count)
{
  return list_request(
      handle, TableMetadataGetList, table_name(table),
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_string(channel, table)); },
      metadata_list, record_count);
}

void VL_table_metadata_free_info_list_API(int32_t record_count, VL_METADATAINFO **metadata_list)
{
  record_list::release(metadata_list, record_count);
}

VL_ERROR_CODE VL_metadata_get_info_by_id_API(VL_CONNECTION *handle, int32_t record_id,
                                             VL_METADATAINFO *metadata_record)
{
  return run(
      handle, MetadataGetById,
      [&] {
        if (const VL_ERROR_CODE status = VLS_metadata_info_ok(metadata_record); status != 0)
          return status;
        return record_id < 1 ? invalid_record_id : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_long(channel, record_id)); },
      [&](CHANLSYS *channel) -> VL_ERROR_CODE {
        // Read aside, so that a failed read leaves the caller's record.
        VL_METADATAINFO received{};
        if (CH_read_metadata(channel, &received) != 0)
          return network_error;
        VLS_initialize_metadatainfo(&received);
        *metadata_record = received;
        return 0;
      });
}

VL_ERROR_CODE VL_metadata_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                            VL_METADATAINFO ***metadata_list, int32_t *record_count)
{
  return list_request(
      handle, MetadataGetList, where_clause_ok(where_clause),
      [&](CHANLSYS *channel) {
        return request_frame::sent(CH_write_dynamic_string(channel, where_clause));
      },
      metadata_list, record_count);
}

void VL_metadata_free_info_list_API(int32_t record_count, VL_METADATAINFO **metadata_list)
{
  record_list::release(metadata_list, record_count);
}

} // extern "C"
