// Feeds arbitrary bytes as a user object-edit file and asks its kind's
// factory for a code. Byte 0 picks the file (datum, geogcs, geogtran, primem,
// projcs, spheroid, unit); bytes 1-4 are the code (little-endian); the rest
// is the file, written into a private folder of the process that is the
// object-edit folder, the other six files removed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/scratch_folder.h"
#include "kp_catalogue.h"

namespace
{

constexpr const char *kFiles[] = {"datum",  "geogcs",   "geogtran", "primem",
                                  "projcs", "spheroid", "unit"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

const char *folder()
{
  return vlm_fuzz::scratch_folder().c_str();
}

void build(size_t kind, int32_t code)
{
  switch (kind) {
  case 0:
    kp_datum_del(kp_factory_datum(code));
    break;
  case 1:
    kp_geogcs_del(kp_factory_geogcs(code));
    break;
  case 2:
    kp_geogtran_del(kp_factory_geogtran(code));
    break;
  case 3:
    kp_primem_del(kp_factory_primem(code));
    break;
  case 4:
    kp_projcs_del(kp_factory_projcs(code));
    break;
  case 5:
    kp_spheroid_del(kp_factory_spheroid(code));
    break;
  default:
    kp_unit_del(kp_factory_unit(code));
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 5)
    return 0;
  const size_t kind = data[0] % kFileCount;
  const int32_t code = static_cast<int32_t>(
      static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
      static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24);
  kp_objedithome_setfunc(folder);
  for (size_t i = 0; i < kFileCount; ++i)
    std::remove(vlm_fuzz::scratch_path(kFiles[i]).c_str());
  if (vlm_fuzz::write_scratch_file(kFiles[kind], data + 5, size - 5).empty())
    return 0;
  build(kind, code);
  return 0;
}
