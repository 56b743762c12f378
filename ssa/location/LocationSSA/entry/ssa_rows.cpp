// Making and releasing the engine's row objects.
#include "entry/ssa_rows.h"

#include "le_guid.h"
#include "le_row.h"

namespace ssa
{

int32_t new_row(RowPair &pair)
{
  pair.row = NewRow();
  if (pair.row == nullptr)
    return -12;
  void *vlm = nullptr;
  const int32_t status = pair.row->vtbl->query_interface(pair.row, &IID_IVlmRow, &vlm);
  if (status != 0) {
    release_row(pair);
    return status;
  }
  pair.vlm = static_cast<IVlmRow *>(vlm);
  return 0;
}

void release_row(RowPair &pair)
{
  if (pair.vlm != nullptr)
    pair.vlm->vtbl->release(pair.vlm);
  if (pair.row != nullptr)
    pair.row->vtbl->release(pair.row);
  pair = RowPair{};
}

} // namespace ssa
