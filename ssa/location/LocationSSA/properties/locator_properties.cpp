// The locator properties of a request.
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "properties/geocode_paths.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/LocationSSA";

} // namespace

extern "C" int32_t SSA_parse_locator_properties(LE_INSTANCE *instance, const char *text,
                                                int32_t *count, LE_PROPERTY ***properties)
{
  if (count == nullptr || properties == nullptr)
    return -65;
  *count = 0;
  *properties = nullptr;
  SSA_TRY(LABEL, _LE_property_create_from_init_string(instance, text, count, properties));
  const int32_t status = ssa::confine_geocode_paths(*count, *properties);
  if (status != 0) {
    LE_free_property(*count, *properties);
    *count = 0;
    *properties = nullptr;
  }
  return status;
}
