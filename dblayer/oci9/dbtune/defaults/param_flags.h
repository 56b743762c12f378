// The seen flags of the built-in (keyword, parameter) pairs: found by name,
// set while a load or migration goes, and summed up per keyword.
#pragma once

#include <stdint.h>

#include "dbtune/defaults/builtin_defaults.h"

// The flag of the pair, both names whole in any case; -1 for a pair the
// system does not know.
int32_t db_dbtune_param_flag(const char *keyword, const char *parameter);
// Sets the flag of every parameter of the built-in keyword (whole, any
// case) whose name, over its own length, begins `parameter`.
void db_dbtune_mark_prefixes(DB_DBTUNE_PARAM_SEEN *seen, const char *keyword,
                             const char *parameter);

enum class DbtuneCompleteRule : uint8_t {
  Import,    // LMO_METADATA's COMMENT and UI_TEXT are not counted
  Migration, // every pair with a built-in value is counted
};
// Sets each keyword's complete flag when every flag it counts is set.
// DEFAULTS never counts B_INDEX_RASTER, A_INDEX_RASTER and
// XML_IDX_TEXT_UPDATE_MEMORY.
void db_dbtune_mark_complete(const DB_DBTUNE_PARAM_SEEN *seen,
                             DB_DBTUNE_KEYWORD_COMPLETE *complete, DbtuneCompleteRule rule);
