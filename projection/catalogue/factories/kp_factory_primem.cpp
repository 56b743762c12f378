// Predefined prime meridians by catalogue code.
#include "catalogue/catalogue_rows.h"
#include "catalogue/objedit/objedit_objects.h"
#include "kpproj.h"

extern "C" KP_PRIMEM kp_factory_primem(int32_t code)
{
  using namespace kp::catalogue;
  // A user record for the code decides, even when it builds nothing.
  if (const objedit::UserRecord<KP_PRIMEM> user = objedit::user_primem(code); user.found)
    return user.object;
  const PrimemRow *row = find_row(primem_rows, code);
  if (row == nullptr)
    return nullptr;
  KP_PRIMEM primem = kp_primem_new(row->name, row->longitude);
  kp_primem_status_set(primem, KP_STATUS_PREDEFINED);
  return primem;
}
