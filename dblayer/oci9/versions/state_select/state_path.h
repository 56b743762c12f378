// A state's path through the state tree as the lineage texts compare it:
// its ancestors from the root state 0 down to its parent, then its own id.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_table_records.h"

struct StatePath {
  std::vector<int32_t> ancestors; // from the root state 0 to the parent
  int32_t id;

  // The id at a position of the path: an ancestor, the state's own id at
  // position ancestors.size(), -1 beyond.
  int32_t at(size_t position) const;
};

// The path of a state record (its lineage buffer read within its byte
// length; a state without a lineage has no ancestors).
StatePath db_state_path(const VL_STATEINFO *state);

// Where s's path parts from t's, walking s's ancestors: true with the last
// shared ancestor in *ancestor when they part within s's ancestors (-1
// when not even the first is shared).
bool db_state_paths_part(const StatePath &s, const StatePath &t, int32_t *ancestor);
