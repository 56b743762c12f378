// Predefined units by catalogue code: one factory for the linear and the
// angular units, whose kind follows from the code range alone.
#include "catalogue/catalogue_rows.h"
#include "catalogue/objedit/objedit_objects.h"
#include "kpproj.h"

extern "C" KP_UNIT kp_factory_unit(int32_t code)
{
  using namespace kp::catalogue;
  // A user record for the code decides, even when it builds nothing.
  if (const objedit::UserRecord<KP_UNIT> user = objedit::user_unit(code); user.found)
    return user.object;
  const UnitRow *row = find_row(unit_rows, code);
  if (row == nullptr)
    return nullptr;
  KP_UNIT unit = kp_unit_new(row->name, row->factor);
  kp_unit_status_set(unit, KP_STATUS_PREDEFINED);
  return unit;
}
