// The five conditions on VLM.state_lineages (alias SL) that a connection
// keeps for its current state read: the texts are the connection's work
// texts (SQLstringPool::texts, emptied when a stream starts and ends an
// operation), the values they were written with are kept beside them.
#pragma once

#include <stdint.h>

enum SlCondition : int32_t {
  DB_SL_SOURCE_LINEAGE = 0,
  DB_SL_DIFF_LINEAGE = 1,
  DB_SL_SOURCE_SUBLINEAGE = 2,
  DB_SL_DIFF_SUBLINEAGE = 3,
  DB_SL_PAST_SUBLINEAGE = 4,
};

struct SlConditionValues {
  int32_t lineage_name;
  int32_t state_id;
  int32_t ancestor_id; // the sub-lineage conditions only
};
