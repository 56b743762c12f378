// Feeds arbitrary text to the bracketed text readers, writes back what they
// accept and reads the written text again. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kp_prjfile.h"
#include "kpproj.h"

namespace
{

template <typename Object> struct Kind {
  Object (*read)(const char *);
  int32_t (*write)(Object, char *, int32_t);
  void (*del)(Object);
};

template <typename Object> void round_trip(const Kind<Object> &kind, const std::string &text)
{
  Object object = kind.read(text.c_str());
  if (object == nullptr)
    return;
  std::vector<char> out(16384, '\0');
  if (kind.write(object, out.data(), static_cast<int32_t>(out.size())) > 0) {
    kind.del(kind.read(out.data()));
  }
  kind.del(object);
}

int32_t projcs_write(KP_PROJCS pcs, char *buffer, int32_t size)
{
  return kp_projcs_to_string(pcs, buffer, size) != nullptr && buffer[0] != '\0';
}

int32_t geogtran_write(KP_GEOGTRAN gt, char *buffer, int32_t size)
{
  return kp_geogtran_to_string(gt, buffer, size) != nullptr && buffer[0] != '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  switch (data[0] % 13) {
  case 0:
    round_trip<KP_UNIT>({kp_unit_from_string, kp_unit_to_string, kp_unit_del}, text);
    break;
  case 1:
    round_trip<KP_SPHEROID>({kp_spheroid_from_string, kp_spheroid_to_string, kp_spheroid_del},
                            text);
    break;
  case 2:
    round_trip<KP_PRIMEM>({kp_primem_from_string, kp_primem_to_string, kp_primem_del}, text);
    break;
  case 3:
    round_trip<KP_DATUM>({kp_datum_from_string, kp_datum_to_string, kp_datum_del}, text);
    break;
  case 4:
    round_trip<KP_GEOGCS>({kp_geogcs_from_string, kp_geogcs_to_string, kp_geogcs_del}, text);
    break;
  case 5:
    round_trip<KP_GEOXYZCS>({kp_geoxyzcs_from_string, kp_geoxyzcs_to_string, kp_geoxyzcs_del},
                            text);
    break;
  case 6:
    round_trip<KP_PROJECTION>(
        {kp_projection_from_string, kp_projection_to_string, kp_projection_del}, text);
    break;
  case 7:
    round_trip<KP_PARAMETER>({kp_parameter_from_string, kp_parameter_to_string, kp_parameter_del},
                             text);
    break;
  case 8:
    round_trip<KP_PROJCS>({kp_projcs_from_string, projcs_write, kp_projcs_del}, text);
    break;
  case 9:
    round_trip<KP_METHOD>({kp_method_from_string, kp_method_to_string, kp_method_del}, text);
    break;
  case 10:
    round_trip<KP_GEOGTRAN>({kp_geogtran_from_string, geogtran_write, kp_geogtran_del}, text);
    break;
  default: {
    KP_COORDSYS cs = kp_coordsys_from_string(text.c_str());
    if (cs == nullptr)
      break;
    std::vector<char> out(16384, '\0');
    if (kp_coordsys_to_string(cs, out.data(), static_cast<int32_t>(out.size())) > 0) {
      kp_coordsys_del(kp_coordsys_from_string(out.data()));
    }
    int32_t status = 0;
    std::vector<char> legacy(8192, '\0');
    kp_coordsys_to_prjstring(cs, nullptr, legacy.data(), static_cast<int32_t>(legacy.size()),
                             &status);
    kp_coordsys_del(cs);
    break;
  }
  }
  return 0;
}
