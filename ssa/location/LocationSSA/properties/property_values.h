// The values of every property of one name (any case), in list order;
// nothing is recorded when there is none.
#ifndef LOCATION_SSA_PROPERTIES_PROPERTY_VALUES_H
#define LOCATION_SSA_PROPERTIES_PROPERTY_VALUES_H

#include "le_property.h"

#include <string>
#include <vector>

namespace ssa
{

std::vector<std::string> property_values(int32_t count, LE_PROPERTY **properties, const char *name);

} // namespace ssa

#endif
