// The connection's open log files: the descriptor list, the two inserts the
// connection keeps prepared for id tables shared by several log files, and
// the flushes of buffered ids.
#pragma once

#include <stdint.h>

#include "core/cache/held_cursor.h"
#include "core/instance/logfile_descriptor.h"
#include "core/names/object_names.h"
#include "logfiles/held.h"
#include "vlm_dbinstance.h"

// The array block of a held insert: one FORALL execution writes a batch.
// Only one descriptor's ids wait in it at a time (writer).
struct DB_LOG_ID_BATCH {
  LogHeldHead head;                   // owner of the shared-table insert
  char table[DB_QUALIFIED_NAME_SIZE]; // id table of the session-table insert
  int32_t data_ids[DB_LOG_BATCH_SIZE];
  int32_t row_ids[DB_LOG_BATCH_SIZE];
  int32_t start; // 1
  int32_t end;
  int16_t indicators[DB_LOG_BATCH_SIZE];
  uint16_t lengths[DB_LOG_BATCH_SIZE]; // each 4
  uint16_t return_codes[DB_LOG_BATCH_SIZE];
  uint32_t count;
  DB_LOGFILE_DESC *writer; // whose ids wait in the arrays; null when none
};

// Makes a descriptor (zeroed, the next id, a copy of the record, the mode
// and open mark) at the head of the list: 0 or -12.
int32_t db_log_add_descriptor(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, int32_t mode,
                              int32_t open, int32_t *id);
// The descriptor of an id, open and not marked closed; null when none.
DB_LOGFILE_DESC *db_log_find_descriptor(DB_INSTANCE *instance, int32_t id);
// True when the descriptor's log file name splits into owner and name.
bool db_log_descriptor_is(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, const char *owner,
                          const char *name);
// Releases the descriptor's statements and arrays, takes it off the list
// and frees it.
void db_log_free_descriptor(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
// Frees every descriptor still on the list: their memory only.
void db_log_free_descriptors(DB_INSTANCE *instance);
// The descriptor's flags take the record's target bits (0x02, 0x04); the
// record's flags then become the descriptor's.
void db_log_merge_flags(int32_t *descriptor_flags, int32_t *record_flags);
// 1 when an open descriptor has the name's owner and name, else 0.
int32_t db_log_is_open(DB_INSTANCE *instance, const char *logfile);

// The held inserts into the owner's shared table and into a session table
// (a name of db_log_is_id_table_name): prepared once, then each use counts
// a hit. A slot prepared for another owner or table is prepared anew. 0,
// -12, -66 (name refused), the failed prepare's status, -51 (recorded).
int32_t db_log_prepare_shared_insert(DB_INSTANCE *instance, const char *owner);
int32_t db_log_prepare_session_insert(DB_INSTANCE *instance, const char *table);
// Readies the held insert of the descriptor's kind for its owner or id
// table; `flushing` when its own ids are about to be written.
int32_t db_log_prepare_held_insert(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, bool flushing);
// Readies the insert that serves a writer's adds (held or its own).
int32_t db_log_prepare_descriptor_insert(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
// The held-cursor slot of an insert kind; null for the descriptor's own.
HeldCursor *db_log_insert_slot(DB_INSTANCE *instance, int32_t kind);
// Where the descriptor's next adds go: the held block's arrays (data ids
// too) or its own buffer (data_ids null). Another descriptor's ids waiting
// in the held block are flushed first. 0 or that flush's status.
int32_t db_log_add_arrays(DB_INSTANCE *instance, DB_LOGFILE_DESC *d, int32_t **row_ids,
                          int32_t **data_ids);

// The buffered adds, the buffered deletes, both, every descriptor's.
int32_t db_log_flush_adds(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
int32_t db_log_flush_deletes(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
int32_t db_log_flush_descriptor(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
int32_t db_log_flush_buffers(DB_INSTANCE *instance);
// Frees the delete bind arrays (pointers cleared).
void db_log_free_delete_binds(DB_LOGFILE_DESC *d);
