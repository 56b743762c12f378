#include "projections/mgrs/mgrs_grid.h"

#include <cstring>

namespace kp::mgrs
{
namespace
{

constexpr int32_t kTransverseMercator = 43006;
constexpr int32_t kStereographic = 43026;
constexpr int32_t kClarke1866 = 7008;
// The spheroids of the alternative lettering, in the order they are tried.
constexpr int32_t kAlternativeSpheroids[] = {7004, 7034, 7013, 7010, 7011, 7012, 7014, kClarke1866};

enum : int32_t { kCentralMeridian = 2, kScaleFactor = 5, kLatitudeOfOrigin = 6 };

} // namespace

Lettering lettering_of(KP_SPHEROID spheroid, int32_t style)
{
  if (style == 1)
    return {false, false};
  if (style == 2)
    return {true, false};
  for (const int32_t code : kAlternativeSpheroids) {
    KP_SPHEROID known = kp_factory_spheroid(code);
    const bool same = known != nullptr && kp_spheroid_eq(spheroid, known) != 0;
    kp_spheroid_del(known);
    if (same)
      return {true, code == kClarke1866};
  }
  return {false, false};
}

int32_t index_in(const char *table, char c)
{
  if (c == '\0')
    return -1;
  const char *found = std::strchr(table, c);
  return found == nullptr ? -1 : static_cast<int32_t>(found - table);
}

Grid::Grid(double a, double e2) : spheroid_{a, e2} {}

Grid::~Grid()
{
  kp_projection_del(projection_);
  kp_pcsconstants_del(constants_);
}

bool Grid::select(int32_t zone, bool north)
{
  if (projection_ != nullptr && zone == zone_ && north == north_)
    return true;
  const bool polar = zone < 0;
  if (projection_ == nullptr || polar != polar_) {
    kp_projection_del(projection_);
    projection_ = kp_factory_projection(polar ? kStereographic : kTransverseMercator);
    if (projection_ == nullptr)
      return false;
  }
  polar_ = polar;
  zone_ = zone;
  north_ = north;
  std::memset(parameters_, 0, sizeof parameters_);
  if (polar) {
    parameters_[kLatitudeOfOrigin] = (north ? 90.0 : -90.0) * kDegree;
    parameters_[kScaleFactor] = 0.994;
    false_easting_ = false_northing_ = 2000000.0;
  } else {
    parameters_[kCentralMeridian] = ((zone - 31) * 6 + 3) * kDegree;
    parameters_[kScaleFactor] = 0.9996;
    false_easting_ = 500000.0;
    false_northing_ = north ? 0.0 : 10000000.0;
  }
  kp_pcsconstants_del(constants_);
  constants_ = kp_pcsconstants_new();
  KP_PCSCONST_FUNC compute = kp_projection_pcsconstfunc(projection_);
  if (compute != nullptr && constants_ != nullptr)
    compute(constants_, spheroid_, parameters_);
  return true;
}

void Grid::forward(double lambda, double phi, double &easting, double &northing) const
{
  double point[2] = {lambda, phi};
  kp_projection_forward(projection_)(spheroid_, parameters_, 1, point,
                                     kp_pcsconstants_ivals(constants_),
                                     kp_pcsconstants_dvals(constants_));
  easting = point[0] + false_easting_;
  northing = point[1] + false_northing_;
}

void Grid::inverse(double easting, double northing, double &lambda, double &phi) const
{
  double point[2] = {easting - false_easting_, northing - false_northing_};
  kp_projection_inverse(projection_)(spheroid_, parameters_, 1, point,
                                     kp_pcsconstants_ivals(constants_),
                                     kp_pcsconstants_dvals(constants_));
  lambda = point[0];
  phi = point[1];
}

} // namespace kp::mgrs
