// Runs an extent statement of one row (the minima and maxima of x and y,
// then the z range) and the binds every feature-table statement over a
// construct shares.
#pragma once

#include <stdint.h>

#include <functional>

#include "core/db_sda.h"
#include "core/state_filter.h"
#include "gk_types.h"

// An extent in plane units with its z range. A query that matched nothing
// leaves it empty: minima 2^63, maxima 0, z range 0.
struct DbLayerExtent {
  VL_ENVELOPE envelope;
  double minz;
  double maxz;
};
DbLayerExtent db_empty_layer_extent();
bool db_extent_is_empty(const VL_ENVELOPE &envelope);

// The binds a statement built over a state filter and a log file carries:
// 2 for a kind 3 filter (":state_id1", ":lineage_name"), 1 for a pending
// ":lf_data_id".
int32_t db_state_and_log_bind_count(const DB_INSTANCE *instance, const StateFilter *filter);
// Binds them from the filter and the connection (whose pending flag is
// cleared). `values` keeps the bound values until the execution. 0 or the
// failed bind's status.
struct DbStateLogValues {
  int32_t state_id;
  int32_t lineage_name;
  int32_t lf_data_id;
};
int32_t db_bind_state_and_log(DB_SDA *sda, const StateFilter *filter, DbStateLogValues *values);

// The status of a failed extent statement: the Oracle error mapped, a
// missing value counting as success (0); other failures are logged with
// `format` (one %d, the Oracle number) and recorded, -42 as -42.
int32_t db_envelope_statement_failure(DB_SDA *sda, const char *format);

// The lines a failed define or bind and a failed execution write, each
// with one %d for the Oracle number.
struct DbEnvelopeMessages {
  const char *define_error;
  const char *fetch_error;
};
extern const DbEnvelopeMessages DB_ENVELOPE_MESSAGES; // of S_exec_get_envelope()

// Defines the six outputs of a prepared extent statement, binds the state
// and log values and what `bind` adds, runs it and fetches its row into
// *extent (left as it was where the database returned nulls). 0; -42;
// -51 (recorded); the failure of `bind`.
int32_t db_run_envelope_statement(DB_SDA *sda, const StateFilter *filter,
                                  const DbEnvelopeMessages &messages,
                                  const std::function<int32_t(DB_SDA *)> &bind,
                                  DbLayerExtent *extent);

// Prepares, runs and fetches the statement into *extent (left as it was
// where the database returned nulls). 0; -12; -42; -51 (recorded).
int32_t db_exec_get_envelope(DB_INSTANCE *instance, const char *sql, const StateFilter *filter,
                             DbLayerExtent *extent);
