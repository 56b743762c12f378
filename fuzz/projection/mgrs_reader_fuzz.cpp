// Feeds arbitrary text to the MGRS string reader, which reads grid
// references that users type or files carry.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kp_mgrs.h"
#include "kpproj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static KP_GEOGCS gcs = kp_factory_geogcs(4326);
  const std::string text(reinterpret_cast<const char *>(data), size);
  const char *strings[] = {text.c_str()};
  double point[2];
  const int32_t count = kp_mgrs_to_geog(gcs, 1, strings, point);
  // A string read is a point on the globe; one refused is a NaN pair.
  if (count == 1 ? !(std::fabs(point[1]) <= 90.0) : !std::isnan(point[0]))
    __builtin_trap();
  return 0;
}
