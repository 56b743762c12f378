// Predefined parameters by catalogue code: the code names a row of the
// parameter table, whose default value the parameter holds.
#include "catalogue/catalogue_rows.h"
#include "core/parameter_table.h"
#include "kpproj.h"

extern "C" KP_PARAMETER kp_factory_parameter(int32_t code)
{
  using namespace kp::catalogue;
  const NameRow *named = find_row(parameter_names, code);
  if (named == nullptr)
    return nullptr;
  const kp::ParameterRow *row = kp::find_parameter_row(named->name);
  if (row == nullptr)
    return nullptr;
  KP_PARAMETER parameter = kp_parameter_new(named->name, row->default_value);
  kp_parameter_status_set(parameter, KP_STATUS_PREDEFINED);
  return parameter;
}
