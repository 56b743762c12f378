// The statement of a layer query: its select list, FROM list and WHERE
// clause, built from the stream's query, version state, log file, row
// locking and layer, and what the build decided about the shapes.
#pragma once

#include <stdint.h>

#include <string>

#include "core/layer_query_record.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"

struct DB_STREAM;
struct StateFilter;

// Frees the stream's query texts (db_layer_query_of, core/layer_query_record.h);
// nothing when there are none.
void db_layer_query_free(DB_STREAM *stream);
// Chooses, stores and returns the stream's query plan (DB_PLAN_*) from its
// layer, query and filters, its layer query's search envelope and whether
// its attribute fetch is a shapes-only scan.
int32_t db_set_query_plan(DB_STREAM *stream);

// Builds the statement of the stream's query into statement: select list,
// FROM list and WHERE clause, a blank and the by-clause when there is one;
// under the feature-join plan with the feature table joined (unless
// external_layer is given: the layer of a plain describe whose hidden
// columns are added). *shapes_selected tells whether the shapes are
// selected, *state_binds whether the versioned reads bind the state.
// 0; -12; -42 for a name or clause that is not one; -144; -196; the
// failures of the look-ups and the versioned reads.
int32_t db_build_layer_query(DB_STREAM *stream, StateFilter *filter, const VL_LOGINFO *loginfo,
                             std::string &statement, int32_t *shapes_selected,
                             const VL_LAYERINFO *external_layer, int32_t *state_binds);
