// Predefined projections by catalogue code: the code names a row of the
// projection table, whose functions the projection takes.
#include "catalogue/catalogue_rows.h"
#include "kpproj.h"
#include "projections/projection_table.h"

extern "C" KP_PROJECTION kp_factory_projection(int32_t code)
{
  using namespace kp::catalogue;
  const NameRow *named = find_row(projection_names, code);
  if (named == nullptr)
    return nullptr;
  const kp::ProjectionRow *row = kp::find_projection_row(named->name);
  if (row == nullptr)
    return nullptr;
  KP_PROJECTION projection = kp::projection_from_row(*row, named->name);
  kp_projection_status_set(projection, KP_STATUS_PREDEFINED);
  return projection;
}
