// Lists of log info records: the log files of an owner, or of an owner on
// one table. The records share one block, with an array of pointers to
// them; VL_loginfo_free_list frees both.
#include "connection/list_drain.h"
#include "connection/logs/log_steps.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

#include <cstdint>
#include <cstdlib>

using request_frame::all_sent;
using request_frame::run;

namespace
{

// Reads the list that follows a status of 0 into *list and *count; on
// every failure both end NULL and 0.
VL_ERROR_CODE read_list(CHANLSYS *channel, VL_LOGINFO ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return request_frame::network_error;
  if (announced <= 0)
    return 0;
  VL_LOGINFO *block = nullptr;
  VL_LOGINFO **pointers = nullptr;
  if (record_list::within_announced_bound(announced, sizeof(VL_LOGINFO))) {
    block = static_cast<VL_LOGINFO *>(std::calloc(announced, sizeof(VL_LOGINFO)));
    pointers = static_cast<VL_LOGINFO **>(std::calloc(announced, sizeof(VL_LOGINFO *)));
  }
  if (block == nullptr || pointers == nullptr) {
    std::free(block);
    std::free(pointers);
    const VL_ERROR_CODE drained = list_drain::plain(channel, announced, CH_read_logfile);
    return drained != 0 ? drained : request_frame::client_memory;
  }
  int32_t received = announced;
  if (const VL_ERROR_CODE status = CH_read_logfile_list(channel, block, &received);
      status != 0 || received <= 0) {
    std::free(block);
    std::free(pointers);
    return status != 0 ? request_frame::list_read_failure(status) : 0;
  }
  for (int32_t i = 0; i < received; ++i) {
    log_steps::tag_live(&block[i]);
    pointers[i] = &block[i];
  }
  *list = pointers;
  *count = received;
  return 0;
}

VL_ERROR_CODE list_request(VL_CONNECTION *connection, CH_COMMAND_CODE code, const char *owner,
                           const char *table, bool by_table, VL_LOGINFO ***list, int32_t *count)
{
  return run(
      connection, code,
      [&] {
        if ((by_table && table == nullptr) || list == nullptr || count == nullptr)
          return request_frame::invalid_pointer;
        *list = nullptr;
        *count = 0;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, owner == nullptr ? "" : owner) == 0 &&
                        (!by_table || CH_write_string(channel, table) == 0));
      },
      [&](CHANLSYS *channel) { return read_list(channel, list, count); });
}

} // namespace

extern "C" VL_ERROR_CODE VL_log_get_by_owner_API(VL_CONNECTION *connection, const char *owner,
                                                 VL_LOGINFO ***loginfo_list_addr,
                                                 int32_t *count_addr)
{
  return list_request(connection, LogGetByOwner, owner, nullptr, false, loginfo_list_addr,
                      count_addr);
}

extern "C" VL_ERROR_CODE VL_log_get_by_table_API(VL_CONNECTION *connection, const char *log_owner,
                                                 const char *table, VL_LOGINFO ***loginfo_list_addr,
                                                 int32_t *count_addr)
{
  return list_request(connection, LogGetByTable, log_owner, table, true, loginfo_list_addr,
                      count_addr);
}
