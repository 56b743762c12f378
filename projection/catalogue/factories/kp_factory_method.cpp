// Predefined transformation methods by catalogue code: the code names a row
// of the method table; the grid methods also take its constants function.
#include "catalogue/catalogue_rows.h"
#include "datumshift/method_table.h"
#include "kpproj.h"

extern "C" KP_METHOD kp_factory_method(int32_t code)
{
  using namespace kp::catalogue;
  const MethodNameRow *named = find_row(method_names, code);
  if (named == nullptr)
    return nullptr;
  const kp::MethodRow *row = kp::find_method_row(named->name);
  if (row == nullptr)
    return nullptr;
  KP_METHOD method = named->constants ? kp_method_new_withconstfunc(named->name, row->forward,
                                                                    row->inverse, row->constants)
                                      : kp_method_new(named->name, row->forward, row->inverse);
  kp_method_status_set(method, KP_STATUS_PREDEFINED);
  return method;
}
