// What both MGRS directions share: the letter tables, the lettering style of
// a spheroid, and the current grid (a UTM zone and hemisphere, or a polar
// area) with its projection and constants, kept while consecutive points
// stay in it.
#ifndef KP_PROJECTIONS_MGRS_MGRS_GRID_H
#define KP_PROJECTIONS_MGRS_MGRS_GRID_H

#include "kpproj.h"

#include <cstdint>

namespace kp::mgrs
{

constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr char kUtmColumns[] = "*ABCDEFGH*JKLMNPQR*STUVWXYZ";
constexpr char kUtmRows[] = "ABCDEFGHJKLMNPQRSTUVABCDEFGHJKLMNPQ";
constexpr char kNorthColumns[] = "RSTUXYZABCFGHJ";
constexpr char kNorthRows[] = "ABCDEFGHJKLMNP";
constexpr char kSouthColumns[] = "JKLPQRSTUXYZABCFGHJKLPQR";
constexpr char kSouthRows[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

constexpr int32_t kNorthPolar = -2;
constexpr int32_t kSouthPolar = -1;
constexpr double kDegree = 0.017453292519943295;

// Row letters 10 further on (the alternative lettering), except for the
// Clarke 1866 spheroid's automatic lettering in zones 47 to 55.
struct Lettering {
  bool alternative;
  bool clarke_1866;

  int32_t row_shift(int32_t zone) const
  {
    return alternative && !(clarke_1866 && zone >= 47 && zone <= 55) ? 10 : 0;
  }
};

Lettering lettering_of(KP_SPHEROID spheroid, int32_t style);

// Position of c in a table, or -1.
int32_t index_in(const char *table, char c);

class Grid
{
public:
  Grid(double a, double e2);
  ~Grid();
  Grid(const Grid &) = delete;
  Grid &operator=(const Grid &) = delete;

  // Makes `zone` (1 to 60, or kNorthPolar / kSouthPolar) and the hemisphere
  // current; false when the catalogue cannot give the projection.
  bool select(int32_t zone, bool north);
  // (lambda, phi) in radians to easting and northing, false origin included.
  void forward(double lambda, double phi, double &easting, double &northing) const;
  void inverse(double easting, double northing, double &lambda, double &phi) const;

private:
  double spheroid_[2];
  double parameters_[KP_PARAMETER_SLOTS] = {};
  double false_easting_ = 0.0;
  double false_northing_ = 0.0;
  int32_t zone_ = 0;
  bool north_ = false;
  bool polar_ = false;
  KP_PROJECTION projection_ = nullptr;
  KP_PCSCONSTANTS constants_ = nullptr;
};

} // namespace kp::mgrs

#endif
