// Feeds arbitrary text to the symbolic code name lookup, which reads the
// names that user files carry, and builds whatever the found code names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kp_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int32_t code = kp_defstring_to_int(text.c_str());
  if (code != 0) {
    void *object = kp_factory(code);
    if (object != nullptr && kp_factory_code(object) == 0)
      __builtin_trap(); // what kp_factory builds is found again by its code
    if (kp_datum_p(object))
      kp_datum_del(static_cast<KP_DATUM>(object));
    else if (kp_spheroid_p(object))
      kp_spheroid_del(static_cast<KP_SPHEROID>(object));
    else if (kp_unit_p(object))
      kp_unit_del(static_cast<KP_UNIT>(object));
    else if (kp_primem_p(object))
      kp_primem_del(static_cast<KP_PRIMEM>(object));
    else if (kp_projection_p(object))
      kp_projection_del(static_cast<KP_PROJECTION>(object));
    else if (kp_parameter_p(object))
      kp_parameter_del(static_cast<KP_PARAMETER>(object));
    else if (kp_method_p(object))
      kp_method_del(static_cast<KP_METHOD>(object));
  }
  return 0;
}
