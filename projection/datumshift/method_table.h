// The method table: each transformation method and its functions.
#ifndef KP_DATUMSHIFT_METHOD_TABLE_H
#define KP_DATUMSHIFT_METHOD_TABLE_H

#include "kpproj.h"

namespace kp
{

struct MethodRow {
  const char *name;
  KP_METHOD_FUNC forward;
  KP_METHOD_FUNC inverse;
  KP_GTCONST_FUNC constants;
};

// The row whose name equals name without regard to case, or null.
const MethodRow *find_method_row(const char *name);

// A new method named name (status 1) bound to the row's functions.
KP_METHOD method_from_row(const MethodRow &row, const char *name);

} // namespace kp

#endif
