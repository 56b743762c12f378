// Automatic logging of the ids of a stream's rows into an open log file.
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"

struct DB_LOGFILE_DESC;

struct DB_AUTO_LOG {
  int32_t on;
  DB_LOGFILE_DESC *logfile;
  VL_LOGINFO loginfo; // a copy of the log file's record
};
