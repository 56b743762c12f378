// Feeds arbitrary text to the keyword projection file reader (system and
// vertical unit), writes back what it accepts and reads the written text
// again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kp_prjfile.h"
#include "kpproj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  int32_t status = 0;
  KP_UNIT zunit = kp_zunit_from_prjstring(text.c_str(), &status);
  KP_COORDSYS cs = kp_coordsys_from_prjstring(text.c_str(), &status);
  if (cs != nullptr) {
    std::vector<char> out(8192, '\0');
    kp_coordsys_to_prjstring(cs, zunit, out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == KP_PRJ_OK) {
      KP_COORDSYS again = kp_coordsys_from_prjstring(out.data(), &status);
      kp_coordsys_del(again);
    }
    std::vector<char> bracketed(8192, '\0');
    kp_coordsys_to_string(cs, bracketed.data(), static_cast<int32_t>(bracketed.size()));
    kp_coordsys_del(cs);
  }
  kp_unit_del(zunit);
  return 0;
}
