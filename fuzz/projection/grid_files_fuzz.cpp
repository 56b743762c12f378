// Feeds arbitrary bytes as the files the projection library reads: an
// NTv2 grid, a NADCON or HARN pair of grids and a legacy projection file.
// Grids are loaded as constants and as files, and a few points are shifted
// both ways through each. Byte 0 picks the reader; for a pair, bytes 1-2
// (little-endian) give the length of the longitude grid, which the
// latitude grid follows. Files go into a private folder of the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/scratch_folder.h"
#include "kp_gridshift.h"
#include "kp_prjfile.h"
#include "kpproj.h"

namespace
{

// The grid or projection file `name` in the scratch folder; its path, or
// "" when it could not be written.
std::string write_file(const char *name, const uint8_t *data, size_t size)
{
  return vlm_fuzz::write_scratch_file(name, data, size);
}

// Longitude and latitude pairs in radians, in and around the seed grids.
std::vector<double> points()
{
  constexpr double kDeg = 0.017453292519943295;
  return {-101.5 * kDeg, 41.0 * kDeg,  -100.25 * kDeg, 40.5 * kDeg, -99.5 * kDeg,
          31.5 * kDeg,   -80.0 * kDeg, 32.9 * kDeg,    0.0,         0.0};
}

template <typename ConstFwd, typename FileFwd>
void shift(KP_GTCONSTANTS constants, int32_t loaded, ConstFwd const_run, FileFwd file_run)
{
  std::vector<double> p = points();
  const auto n = static_cast<int32_t>(p.size() / 2);
  if (loaded > 0)
    const_run(kp_gtconstants_ivals(constants), kp_gtconstants_fvals(constants),
              kp_gtconstants_dvals(constants), n, p.data());
  p = points();
  file_run(n, p.data());
}

void ntv2(const uint8_t *data, size_t size)
{
  const std::string file = write_file("grid.gsb", data, size);
  if (file.empty())
    return;
  const char *path = file.c_str();
  KP_GTCONSTANTS constants = kp_gtconstants_new();
  const int32_t loaded = kp_ntv2_constants_get(constants, path);
  for (bool forward : {true, false})
    shift(
        constants, loaded,
        [&](const int32_t *i, const float *f, const double *d, int32_t n, double *p) {
          (forward ? kp_ntv2_const_fwd : kp_ntv2_const_inv)(i, f, d, n, p);
        },
        [&](int32_t n, double *p) { (forward ? kp_ntv2_file_fwd : kp_ntv2_file_inv)(path, n, p); });
  kp_gtconstants_del(constants);
}

void nadcon_harn(const uint8_t *data, size_t size)
{
  if (size < 2)
    return;
  const size_t split = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const std::string los_file = write_file("grid.los", data + 2, split);
  const std::string las_file = write_file("grid.las", data + 2 + split, size - 2 - split);
  if (los_file.empty() || las_file.empty())
    return;
  const char *los = los_file.c_str();
  const char *las = las_file.c_str();
  KP_GTCONSTANTS constants = kp_gtconstants_new();
  const int32_t loaded = kp_nadcon_harn_constants(constants, los, las);
  for (bool forward : {true, false})
    shift(
        constants, loaded,
        [&](const int32_t *i, const float *f, const double *d, int32_t n, double *p) {
          (forward ? kp_nadcon_harn_const_fwd : kp_nadcon_harn_const_inv)(i, f, d, n, p);
        },
        [&](int32_t n, double *p) {
          (forward ? kp_nadcon_harn_fwd : kp_nadcon_harn_inv)(los, las, n, p);
        });
  kp_gtconstants_del(constants);
}

void prj_file(const uint8_t *data, size_t size)
{
  const std::string file = write_file("grid.prj", data, size);
  if (file.empty())
    return;
  const char *path = file.c_str();
  int32_t status = 0;
  kp_coordsys_del(kp_coordsys_from_prjfile(path, &status));
  kp_unit_del(kp_zunit_from_prjfile(path, &status));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > (1u << 20))
    return 0;
  switch (data[0] % 3) {
  case 0:
    ntv2(data + 1, size - 1);
    break;
  case 1:
    nadcon_harn(data + 1, size - 1);
    break;
  default:
    prj_file(data + 1, size - 1);
    break;
  }
  return 0;
}
