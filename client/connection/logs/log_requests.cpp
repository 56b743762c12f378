// Log requests by name and descriptor: open, close, delete, count, sort,
// ids added, persistence, combine, copy and unique names.
#include "connection/logs/log_steps.h"
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

#include <cstring>

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr VL_ERROR_CODE row_not_found = -22;

VL_ERROR_CODE name_given(const char *name)
{
  return name == nullptr ? log_steps::logfile_not_found : 0;
}

// A request that sends one name and answers with its status or a count.
VL_ERROR_CODE name_request(VL_CONNECTION *handle, CH_COMMAND_CODE code, const char *name,
                           bool answers_count)
{
  return run(
      handle, code, [&] { return name_given(name); },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, name)); },
      [&](CHANLSYS *channel) {
        if (!answers_count)
          return VL_ERROR_CODE{0};
        int32_t count = 0;
        return CH_read_long(channel, &count) == 0 ? count : request_frame::network_error;
      });
}

// A request that sends a descriptor and a list of ids.
VL_ERROR_CODE id_list_request(VL_CONNECTION *handle, CH_COMMAND_CODE code, VL_LOG fdes,
                              int32_t num_ids, const int32_t *idbuf)
{
  return run(
      handle, code,
      [&] { return idbuf == nullptr ? request_frame::invalid_pointer : VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, fdes) == 0 && CH_write_long(channel, num_ids) == 0 &&
                        CH_write_fid_array(channel, idbuf, num_ids) == 0);
      },
      nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_log_open_API(VL_CONNECTION *handle, const char *lfname, char *table,
                                         int32_t mode, int32_t type, VL_LOG *fd_ptr)
{
  return run(
      handle, OpenLog,
      [&] {
        if (lfname == nullptr || table == nullptr || fd_ptr == nullptr)
          return request_frame::invalid_pointer;
        if (mode == VL_LOG_OPEN_READ && CH_check_vlm30_protocol(handle->channel))
          return request_frame::invalid_value;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        const bool sends_table = mode == VL_LOG_OPEN_REPLACE || mode == VL_LOG_OPEN_CREATE;
        return all_sent(CH_write_string(channel, lfname) == 0 &&
                        CH_write_long(channel, mode) == 0 &&
                        (!sends_table || CH_write_string(channel, table) == 0) &&
                        CH_write_long(channel, type) == 0);
      },
      [&](CHANLSYS *channel) {
        if (mode == VL_LOG_OPEN_APPEND)
          if (const VL_ERROR_CODE status = log_steps::read_name(channel, table); status != 0)
            return status;
        return sent(CH_read_long(channel, fd_ptr));
      });
}

extern "C" VL_ERROR_CODE VL_log_close_API(VL_CONNECTION *handle, VL_LOG fdes)
{
  return run(
      handle, CloseLog, request_frame::no_checks,
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, fdes)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_log_delete_API(VL_CONNECTION *handle, const char *lfname)
{
  return name_request(handle, DeleteLog, lfname, false);
}

extern "C" VL_ERROR_CODE VL_log_count_API(VL_CONNECTION *handle, VL_LOG fdes)
{
  return run(
      handle, LogCount, request_frame::no_checks,
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, fdes)); },
      [](CHANLSYS *channel) {
        int32_t count = 0;
        return CH_read_long(channel, &count) == 0 ? count : request_frame::network_error;
      });
}

extern "C" VL_ERROR_CODE VL_log_sort_API(VL_CONNECTION *handle, const char *lfname)
{
  return name_request(handle, SortLog, lfname, true);
}

extern "C" VL_ERROR_CODE VL_log_add_id_API(VL_CONNECTION *handle, VL_LOG fdes, int32_t fid)
{
  return run(
      handle, LogId, [&] { return fid > 0 ? VL_ERROR_CODE{0} : row_not_found; },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, fdes) == 0 && CH_write_long(channel, fid) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_log_add_id_list_API(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                                const int32_t *idbuf)
{
  return id_list_request(handle, LogIdList, fdes, num_ids, idbuf);
}

extern "C" VL_ERROR_CODE VL_log_delete_id_list_API(VL_CONNECTION *handle, VL_LOG fdes,
                                                   int32_t num_ids, const int32_t *idbuf)
{
  return id_list_request(handle, LogDeleteIdList, fdes, num_ids, idbuf);
}

extern "C" VL_ERROR_CODE VL_log_set_type_API(VL_CONNECTION *handle, const char *logfile,
                                             int32_t type)
{
  return run(
      handle, SetLogType,
      [&] {
        if (logfile == nullptr)
          return log_steps::logfile_not_found;
        return type == VL_LOG_PERSISTENCE_ON || type == VL_LOG_PERSISTENCE_OFF
                   ? VL_ERROR_CODE{0}
                   : request_frame::invalid_value;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, logfile) == 0 &&
                        CH_write_long(channel, type) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_log_combine_API(VL_CONNECTION *handle, const char *logfile1,
                                            const char *logfile2, const char *logfile12,
                                            int32_t operation)
{
  // The worker answers the number of ids of the new log file as its status.
  return run(
      handle, CombineLogs,
      [&] {
        if (logfile1 == nullptr || logfile2 == nullptr)
          return log_steps::logfile_not_found;
        if (logfile12 == nullptr)
          return request_frame::invalid_pointer;
        return operation >= VL_LOG_COMBINE_INTERSECTION &&
                       operation <= VL_LOG_COMBINE_SYMMETRIC_DIFFERENCE
                   ? VL_ERROR_CODE{0}
                   : request_frame::invalid_value;
      },
      [&](CHANLSYS *channel) {
        return all_sent(
            CH_write_string(channel, logfile1) == 0 && CH_write_string(channel, logfile2) == 0 &&
            CH_write_string(channel, logfile12) == 0 && CH_write_long(channel, operation) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_log_copy_API(VL_CONNECTION *handle, const char *oldlogfile,
                                         const char *newlogfile)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  // Two equal names copy nothing: no request.
  VL_ERROR_CODE status = oldlogfile == nullptr || newlogfile == nullptr
                             ? log_steps::logfile_not_found
                             : VL_ERROR_CODE{0};
  if (status != 0 || std::strcmp(oldlogfile, newlogfile) == 0)
    return VLS_connection_return(handle, status, 1);
  CHANLSYS *channel = handle->channel;
  status = VLS_srvr_command(channel, CopyLog);
  if (status == 0)
    status = all_sent(CH_write_string(channel, oldlogfile) == 0 &&
                      CH_write_string(channel, newlogfile) == 0);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = request_frame::network_error;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_log_make_name_API(VL_CONNECTION *handle, char *logfile)
{
  return run(
      handle, MakeLogName, [&] { return name_given(logfile); },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) { return log_steps::read_name(channel, logfile); });
}
