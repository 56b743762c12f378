// Units named by the UNITS and ZUNITS words of a legacy projection file.
#ifndef KP_PRJFILE_PRJ_UNITS_H
#define KP_PRJFILE_PRJ_UNITS_H

#include "kpproj.h"

#include <string>

namespace kp
{

// Whether v units in one metre (or radian) make a unit: v and 1/v finite
// and above 0.
bool prj_units_per_base_valid(double v);

// The unit of a UNITS field: angular for a geographic system, linear for a
// projected one. Null with the status on failure.
KP_UNIT prj_unit(const std::string &units, bool angular, int32_t *status);

// The unit of a ZUNITS field; null with -110 when it names none.
KP_UNIT prj_zunit(const std::string &zunits, int32_t *status);

} // namespace kp

#endif
