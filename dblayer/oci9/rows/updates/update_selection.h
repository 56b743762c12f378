// The batches of rows that the shape and XML paths of an update select:
// 100 ROWIDs at a time with their feature ids, their feature-table ROWIDs
// and per XML column their document ids.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "rows/updates/update_statement.h"

struct DB_STREAM;

struct DB_UPDATE_BATCH_ROWS {
  std::vector<char> rowids;         // DB_UPDATE_BATCH x 18 characters
  std::vector<int32_t> feature_ids; // with their indicators
  std::vector<int16_t> feature_indicators;
  std::vector<char> feature_rowids;
  std::vector<std::vector<int32_t>> doc_ids; // per XML column
  std::vector<std::vector<int16_t>> doc_indicators;
};

void db_update_batch_rows_make(DB_UPDATE_BATCH_ROWS &rows, int32_t xml_count);
// Runs a selection (executed, or the next fetch) for a batch: the count of
// rows it brought (0 at the end). -51 logged with message (recorded, the
// selection released).
int32_t db_update_fetch_batch(DB_STREAM *stream, DB_SDA *selection, bool execute,
                              const char *message, int32_t *rows);
// Prepares a selection of the stream with `defines` defines and the
// stream's parameters bound: 0, the prepare's status, -12.
int32_t db_update_prepare_selection(DB_STREAM *stream, DB_SDA *selection, char *text,
                                    int32_t defines);
// Logs a failed define or bind of a selection, records it, releases the
// selection: -51.
int32_t db_update_selection_failure(DB_STREAM *stream, DB_SDA *selection, const char *message);
