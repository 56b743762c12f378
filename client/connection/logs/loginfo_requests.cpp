// Log requests by log info record: open, read by name or descriptor,
// create, alter, count, and access to an owner's log files.
#include "connection/logs/log_steps.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

VL_ERROR_CODE live(const VL_LOGINFO *loginfo)
{
  return VLS_loginfo_is_ok(loginfo) ? 0 : log_steps::record_not_live;
}

// A request that sends two names, neither null.
VL_ERROR_CODE access_request(VL_CONNECTION *connection, CH_COMMAND_CODE code, const char *owner,
                             const char *user)
{
  return run(
      connection, code,
      [&] {
        return owner == nullptr || user == nullptr ? request_frame::invalid_pointer
                                                   : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, owner) == 0 &&
                        CH_write_string(channel, user) == 0);
      },
      nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_log_open_log_API(VL_CONNECTION *connection, VL_LOGINFO *loginfo,
                                             int32_t mode, VL_LOG *log)
{
  return run(
      connection, LogOpenByLoginfo,
      [&] {
        if (const VL_ERROR_CODE status = live(loginfo); status != 0)
          return status;
        return log == nullptr ? request_frame::invalid_pointer : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        if (const VL_ERROR_CODE status = CH_write_logfile(channel, loginfo); status != 0)
          return status;
        return sent(CH_write_long(channel, mode));
      },
      [&](CHANLSYS *channel) {
        if (const VL_ERROR_CODE status = log_steps::read_record(channel, loginfo); status != 0)
          return status;
        return sent(CH_read_long(channel, log));
      });
}

extern "C" VL_ERROR_CODE VL_log_get_by_name_API(VL_CONNECTION *connection, const char *logfile_name,
                                                VL_LOGINFO *loginfo)
{
  return run(
      connection, LogGetByName,
      [&] { return logfile_name == nullptr ? request_frame::invalid_pointer : live(loginfo); },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, logfile_name)); },
      [&](CHANLSYS *channel) { return log_steps::read_record(channel, loginfo); });
}

extern "C" VL_ERROR_CODE VL_log_get_open_log_info_API(VL_CONNECTION *connection, VL_LOG log,
                                                      VL_LOGINFO *loginfo)
{
  return run(
      connection, LogGetOpenLoginfo,
      [&] { return log == 0 ? request_frame::invalid_pointer : live(loginfo); },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, log)); },
      [&](CHANLSYS *channel) { return log_steps::read_record(channel, loginfo); });
}

extern "C" VL_ERROR_CODE VL_log_create_API(VL_CONNECTION *connection, VL_LOGINFO *loginfo)
{
  return run(
      connection, LogCreate, [&] { return live(loginfo); },
      [&](CHANLSYS *channel) { return CH_write_logfile(channel, loginfo); },
      [&](CHANLSYS *channel) { return log_steps::read_record(channel, loginfo); });
}

extern "C" VL_ERROR_CODE VL_log_alter_API(VL_CONNECTION *connection, const VL_LOGINFO *loginfo)
{
  return run(
      connection, LogAlter, [&] { return live(loginfo); },
      [&](CHANLSYS *channel) { return CH_write_logfile(channel, loginfo); }, nothing);
}

extern "C" VL_ERROR_CODE VL_log_count_ids_API(VL_CONNECTION *connection, const VL_LOGINFO *loginfo)
{
  // The record is checked before the error record is cleared, so a
  // refused record leaves the previous database error in place. The
  // request runs inside this hold of the lock (the holder enters again).
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  if (const VL_ERROR_CODE status = live(loginfo); status != 0)
    return VLS_connection_return(connection, status, 1);
  const VL_ERROR_CODE result = run(
      connection, LogCountIds, request_frame::no_checks,
      [&](CHANLSYS *channel) { return CH_write_logfile(channel, loginfo); },
      [](CHANLSYS *channel) {
        int32_t count = 0;
        return CH_read_long(channel, &count) == 0 ? count : request_frame::network_error;
      });
  VLS_concurrency_unlock(connection);
  return result;
}

extern "C" VL_ERROR_CODE VL_log_grant_access_API(VL_CONNECTION *connection,
                                                 const char *logfiles_owner, const char *dbms_user)
{
  return access_request(connection, LogGrantAccess, logfiles_owner, dbms_user);
}

extern "C" VL_ERROR_CODE VL_log_revoke_access_API(VL_CONNECTION *connection,
                                                  const char *logfiles_owner, const char *dbms_user)
{
  return access_request(connection, LogRevokeAccess, logfiles_owner, dbms_user);
}
