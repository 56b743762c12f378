// Steps the log requests share.
#include "connection/logs/log_steps.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

#include <cstring>
#include <vector>

void log_steps::tag_live(VL_LOGINFO *loginfo)
{
  std::memcpy(loginfo->tag, "LoG", 4);
}

VL_ERROR_CODE log_steps::read_record(CHANLSYS *channel, VL_LOGINFO *loginfo)
{
  const VL_ERROR_CODE status = CH_read_logfile(channel, loginfo);
  tag_live(loginfo);
  return status;
}

VL_ERROR_CODE log_steps::read_name(CHANLSYS *channel, char *name)
{
  std::vector<char> text(CH_STRING_BUFFER_SIZE, '\0');
  if (CH_read_string(channel, text.data()) != 0)
    return request_frame::network_error;
  const size_t length = strnlen(text.data(), VL_LOG_NAME_SIZE - 1);
  std::memcpy(name, text.data(), length);
  name[length] = '\0';
  return 0;
}
