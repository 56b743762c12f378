// Steps the log requests share: records sent and read (and tagged live
// again), names read into the caller's buffers.
#ifndef VLM_CONNECTION_LOGS_LOG_STEPS_H
#define VLM_CONNECTION_LOGS_LOG_STEPS_H

#include "vlm_channel.h"
#include "vlm_loginfo.h"

namespace log_steps
{

inline constexpr VL_ERROR_CODE record_not_live = -249;
inline constexpr VL_ERROR_CODE logfile_not_found = -43;

// Reads a record from the worker into `loginfo` and tags it live, whatever
// the worker's copy held: 0 or the channel's result.
VL_ERROR_CODE read_record(CHANLSYS *channel, VL_LOGINFO *loginfo);
// Reads a name into `name` (VL_LOG_NAME_SIZE bytes), ending it inside:
// 0 or -10.
VL_ERROR_CODE read_name(CHANLSYS *channel, char *name);
// Writes the live tag into a record.
void tag_live(VL_LOGINFO *loginfo);

} // namespace log_steps

#endif
