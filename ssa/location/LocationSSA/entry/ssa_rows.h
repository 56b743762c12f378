// Row objects of the engine as the sub-functions hold them: the row and
// its IVlmRow interface, one reference each.
#ifndef LOCATION_SSA_ENTRY_SSA_ROWS_H
#define LOCATION_SSA_ENTRY_SSA_ROWS_H

#include "le_interfaces.h"

#include <stdint.h>

namespace ssa
{

struct RowPair {
  IRow *row = nullptr;
  IVlmRow *vlm = nullptr;
};

// A new row of the engine's class: 0, -12 when it cannot be made.
int32_t new_row(RowPair &pair);
// Releases both references; the pair is empty after.
void release_row(RowPair &pair);

} // namespace ssa

#endif
