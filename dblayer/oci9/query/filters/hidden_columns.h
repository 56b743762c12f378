// The columns a layer query adds behind the user's select list: the row
// identity, CAD data and annotation text of each row, and the feature-table
// columns of the feature-join plan.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_layerinfo.h"

struct DB_STREAM;

// Appends the hidden columns of the layer (given, else the stream's) to
// select as "<select> <column>, ": the registered row-id column unless the
// user selected it, and the CAD data and annotation text the layer's
// flags ask for: from a registered view that carries them, or from the
// business table of an SDO layer, or those of them the stream's state
// filter lists for a version state's view of it. The first lands at
// first_free; with use_alias the columns are qualified by alias. The
// stream's describe-cache entry, when there is one, gets their
// descriptions once. Nothing when the hidden columns are already built. 0;
// -12; the registration or column-registry look-up's failure.
int32_t db_add_hidden_feature_columns(DB_STREAM *stream, const VL_LAYERINFO *layer,
                                      int32_t first_free, int32_t use_alias, const char *alias,
                                      std::string &select);

// The select of the feature-join plan: select with the feature-table
// columns of the stream's layer behind it, qualified by the spatial column
// (the feature table's alias); select itself without a layer. -12.
int32_t db_add_feature_join_columns_to_select(const DB_STREAM *stream, const std::string &select,
                                              std::string &feature_join_select);
