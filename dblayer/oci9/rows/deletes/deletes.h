// What the deletes of rows share: the id batch clause, the mapping of a
// failed delete, the removal of orphans, and the stream's prepared table
// delete.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"
#include "vlm_dbnames.h"
#include "vlm_reginfo.h"

struct DB_STREAM;

// "<column> IN (<id>,<id>,...)": the ids in list order, comma-separated
// without blanks.
std::string db_id_batch_clause(const char *column, const int32_t *ids, int32_t count);

// The status of a failed delete statement by its Oracle error: 920 -42 and
// any unlisted error -51 (both recorded on the stream), 904 -38, 942 -37,
// 1031 -25.
int32_t db_delete_error_status(DB_STREAM *stream, const DB_ORA_ERROR &error);

// Removes what deleted rows of the registration's table alone referred to:
// the documents of its XML columns, then the rasters of its raster column
// (looked up by `table` and the registration's owner). A failure is
// returned with the connection's error copied into the stream's.
int32_t db_delete_orphans(DB_STREAM *stream, const VL_REGINFO *registration, const char *table);

// Deletes the documents whose ids (one per column of the stream's XML
// handle; 0 or less for none) a deleted row held from the document tables
// of the registration's owner. Each delete commits, except inside a user
// transaction, where it stays with the row's delete. 0 or the failed
// delete's status (logged).
int32_t db_delete_row_documents(DB_STREAM *stream, const VL_REGINFO *registration,
                                const int32_t *doc_ids);

// The delete DB_stream_init_delete_table keeps for the execute calls.
struct DB_TABLE_DELETE {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char *where; // owned; null without a condition
};
// Frees the kept delete.
void db_stream_free_table_delete(DB_STREAM *stream);
