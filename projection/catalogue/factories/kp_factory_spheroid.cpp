// Predefined spheroids by catalogue code.
#include "catalogue/catalogue_rows.h"
#include "catalogue/objedit/objedit_objects.h"
#include "kpproj.h"

extern "C" KP_SPHEROID kp_factory_spheroid(int32_t code)
{
  using namespace kp::catalogue;
  // A user record for the code decides, even when it builds nothing.
  if (const objedit::UserRecord<KP_SPHEROID> user = objedit::user_spheroid(code); user.found)
    return user.object;
  const SpheroidRow *row = find_row(spheroid_rows, code);
  if (row == nullptr)
    return nullptr;
  KP_SPHEROID spheroid = kp_spheroid_new(row->name, row->axis, row->flattening);
  kp_spheroid_status_set(spheroid, KP_STATUS_PREDEFINED);
  return spheroid;
}
