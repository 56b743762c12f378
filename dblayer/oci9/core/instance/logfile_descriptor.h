// An open log file of a connection: the descriptor a caller names by its
// id, on the connection's open-logfile list (newest first). Ids added or
// removed wait in its buffer and reach the database a batch at a time.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_loginfo.h"

constexpr int32_t DB_LOG_BATCH_SIZE = 100;

// Open modes of DB_log_open.
enum : int32_t {
  DB_LOG_OPEN_READ = 0,
  DB_LOG_OPEN_CLEAR = 1, // create or clear
  DB_LOG_OPEN_APPEND = 2,
  DB_LOG_OPEN_NEW = 3,
};

// The statement that writes a descriptor's adds.
enum : int32_t {
  DB_LOG_INSERT_OWN = 0,     // the descriptor's own statement
  DB_LOG_INSERT_SHARED = 1,  // the connection's held insert into an owner's shared table
  DB_LOG_INSERT_SESSION = 2, // the connection's held insert into its session table
};

// The arrays the batched delete binds; built for the whole buffer and kept
// until the batch has run.
struct DB_LOG_DELETE_BINDS {
  uint16_t *lengths;
  uint16_t *return_codes;
  int16_t *indicators;
  uint32_t count;
  int32_t *row_ids;
  int32_t *data_ids;
  int32_t start;
  int32_t end;
};

struct DB_LOGFILE_DESC {
  int32_t id; // above 0, unique on the connection
  VL_LOGINFO loginfo;
  int32_t mode;
  DB_SDA statement; // own insert, or the read of a reader
  DB_SDA delete_statement;
  int32_t statement_ready; // an insert (own or held) or the read is prepared
  int32_t delete_ready;
  int32_t holds_deletes; // the buffer holds ids to remove, not to add
  int32_t ids[DB_LOG_BATCH_SIZE];
  int32_t total;    // ids buffered since the open (writer), handed out (reader)
  int32_t buffered; // 0 .. DB_LOG_BATCH_SIZE
  int32_t last_status;
  int32_t spare;
  int32_t closed; // the log file was deleted; only its emptied id table is kept
  int32_t open;   // 0 once closed but kept on the list
  DB_LOG_DELETE_BINDS delete_binds;
  int32_t insert_kind; // DB_LOG_INSERT_*
  DB_LOGFILE_DESC *next;
};
