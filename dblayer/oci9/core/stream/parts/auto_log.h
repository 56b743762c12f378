// The automatic logging of a stream's rows into an open log file
// (query/stream_auto_log.h switches it on).
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"

struct DB_AUTO_LOG {
  int32_t on;
  VL_LOG descriptor;  // of the connection's open log file
  VL_LOGINFO loginfo; // a copy of its record
};
