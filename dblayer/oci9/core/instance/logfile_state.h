// The log-file state a connection keeps in its DB_INSTANCE: all zero when
// the instance is made.
#pragma once

#include <stdint.h>

#include "core/instance/logfile_descriptor.h"

struct DB_LOGFILE_STATE {
  int32_t enabled; // while 0 every log-file operation answers -44
  int32_t session_tag;
  int32_t temporary_name_counter;
  int32_t descriptor_counter; // the last descriptor id handed out
  DB_LOGFILE_DESC *open_logfiles;
  int32_t temporary_id_counter; // pre-decremented per log file without a catalogue row
  int32_t standalone_count;     // standalone tables (own or pooled) held
  int32_t standalone_serial;    // of the standalone table names, pre-incremented
  int32_t max_standalone_tables;
  int32_t session_tables_allowed;
  int32_t session_table_in_use;
  int32_t session_pool_table; // pool table standing in for the session table; 0 none
  int32_t pool_size;
  int32_t hold_pool_tables;
  int32_t last_pool_miss;    // seconds
  int32_t last_orphan_check; // seconds
  int32_t system_tables_verified;
};
