// Making and releasing the engine's row objects.
#include "entry/ssa_rows.h"

#include "le_guid.h"
#include "le_row.h"

namespace ssa
{

int32_t new_row(RowPair &pair)
{
  // The engine's own class, made without the loader.
  IUnknown *object = Row_Make();
  if (object == nullptr)
    return -12;
  void *row = nullptr;
  int32_t status = object->vtbl->query_interface(object, &IID_IRow, &row);
  if (status != 0)
    return status;
  pair.row = static_cast<IRow *>(row);
  void *vlm = nullptr;
  status = object->vtbl->query_interface(object, &IID_IVlmRow, &vlm);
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
