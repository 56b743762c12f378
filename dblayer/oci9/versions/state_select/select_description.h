// What a state read takes from the stream's cached select description:
// whether the view's select list may follow it, and the state id column
// it must describe when the table selects it.
#pragma once

#include <stdint.h>

#include "core/state_filter.h"
#include "vlm_dbinstance.h"

struct DB_STREAM;
struct SelectDescription;

// True when the view's select list may follow the stream's select
// description: the stream has one, runs no update and no row locking, its
// query has no where clause, by-clause or XML restriction, the feature
// table is not in its FROM list and the description has no parenthesised entry, no second
// row-id column and no repeated name.
bool db_state_select_uses_description(const DB_STREAM *stream);

// The stream's spatial column when the table is the stream's layer's
// table, or, for a stream without a layer yet, the spatial column of the
// table's own layer: a view following the description keeps it, since the
// statement around the view joins the layer's shapes or finds a search's
// features by it. Null otherwise.
const char *db_state_select_layer_column(DB_INSTANCE *instance, const DB_STREAM *stream,
                                         const char *table_name, const char *default_owner);

// When the table selects "VLM_STATE_ID" (any case) and the stream's
// description has no state id column yet, logs the fact and describes one
// behind the base and added columns: "vlm_state_id", a not-null 64-bit
// integer of 24 digits fetched as VARNUM. Always 0 (-12 only when the
// description cannot grow).
int32_t S_check_for_vlm_state_id(DB_STREAM *stream, const StateFilter *filter, int32_t table_index);
