// MGRS strings to geographic points: the south-west corner of the square a
// string names, found in its latitude band.
#include "kp_geodetic.h"
#include "kp_mgrs.h"
#include "projections/mgrs/mgrs_grid.h"

#include <cmath>
#include <cstring>

using namespace kp::mgrs;

namespace
{

constexpr double kSquare = 100000.0;
constexpr double kPi = 3.141592653589793;
constexpr int32_t kLongestText = 63;
constexpr int32_t kLastBandPosition = 8;
constexpr int32_t kMostDigits = 16;
constexpr int32_t kBandTries = 6;

// The parts of a reference read from its text.
struct Reference {
  int32_t zone = 0; // 0 for the polar areas
  int32_t band = 0; // index in kLetters
  char column = '\0';
  char row = '\0';
  double east = 0.0; // within the square, metres
  double north = 0.0;
  double unit = 0.0; // the grid unit of the digits
};

bool is_digit(char c)
{
  return c >= '0' && c <= '9';
}

bool polar_band(int32_t band)
{
  return band < 2 || band > 21;
}

// Reads the text; false for anything but a grid reference. Never reads past
// the text's end.
bool parse(const char *text, Reference &r)
{
  while (*text == ' ' || *text == '0')
    ++text;
  const size_t length = strnlen(text, kLongestText + 1);
  if (length == 0 || length > static_cast<size_t>(kLongestText))
    return false;
  int32_t position = 0;
  while (position < static_cast<int32_t>(length) && index_in(kLetters, text[position]) < 0)
    ++position;
  if (position == static_cast<int32_t>(length) || position > kLastBandPosition)
    return false;
  r.band = index_in(kLetters, text[position]);
  if (position + 2 >= static_cast<int32_t>(length))
    return false;
  r.column = text[position + 1];
  r.row = text[position + 2];
  const bool south_polar = r.band<2, north_polar = r.band> 21;
  const char *columns = south_polar ? kSouthColumns : (north_polar ? kNorthColumns : kLetters);
  const char *rows = south_polar ? kSouthRows : (north_polar ? kNorthRows : kUtmRows);
  if (index_in(columns, r.column) < 0 || index_in(rows, r.row) < 0)
    return false;
  if (position == 0) {
    if (!polar_band(r.band))
      return false;
  } else {
    if (polar_band(r.band))
      return false;
    int32_t zone = 0;
    for (int32_t i = 0; i < position; ++i) {
      if (!is_digit(text[i]))
        return false;
      zone = zone * 10 + (text[i] - '0');
      if (zone > 60)
        return false;
    }
    if (zone < 1)
      return false;
    r.zone = zone;
  }
  const char *digits = text + position + 3;
  const int32_t count = static_cast<int32_t>(length) - position - 3;
  if (count % 2 != 0 || count > kMostDigits)
    return false;
  for (int32_t i = 0; i < count; ++i)
    if (!is_digit(digits[i]))
      return false;
  const int32_t p = count / 2;
  double east = 0.0, north = 0.0;
  for (int32_t i = 0; i < p; ++i) {
    east = east * 10.0 + (digits[i] - '0');
    north = north * 10.0 + (digits[p + i] - '0');
  }
  r.unit = std::pow(10.0, 5 - p);
  r.east = east * r.unit;
  r.north = north * r.unit;
  return true;
}

struct Converter {
  Grid grid;
  Lettering lettering;
  double a;
  double e2;

  bool polar_point(const Reference &r, double &lambda, double &phi)
  {
    const bool north = r.band > 21;
    double e, n;
    if (north) {
      e = 1300000.0 + kSquare * index_in(kNorthColumns, r.column) + r.east;
      n = 1300000.0 + kSquare * index_in(kNorthRows, r.row) + r.north;
    } else {
      // Band A takes the first twelve columns, band B the last twelve.
      const char *columns = r.band == 0 ? "JKLPQRSTUXYZ" : "ABCFGHJKLPQR";
      const int32_t column = index_in(columns, r.column);
      if (column < 0)
        return false;
      e = (r.band == 0 ? 800000.0 : 2000000.0) + kSquare * column + r.east;
      n = 800000.0 + kSquare * index_in(kSouthRows, r.row) + r.north;
    }
    if (!grid.select(north ? kNorthPolar : kSouthPolar, north))
      return false;
    grid.inverse(e, n, lambda, phi);
    return !std::isnan(lambda) && !std::isnan(phi);
  }

  bool utm_point(const Reference &r, double &lambda, double &phi)
  {
    const bool north = r.band > 11;
    if (!grid.select(r.zone, north))
      return false;
    const int32_t set = (r.zone - 1) % 6;
    int32_t c = index_in(kLetters, r.column) - 8 * (set % 3);
    if (c > 15)
      c -= 24;
    else if (c < -8)
      c += 24;
    const double e = kSquare * (c + 1) + r.east;
    const int32_t start = (set % 2 == 1 ? 5 : 0) + lettering.row_shift(r.zone);
    const int32_t row = index_in(kUtmRows + start, r.row);
    if (row < 0)
      return false;
    // The northing repeats every 2000 km: try each repetition until the
    // point falls in its band (a grid unit's margin on either side).
    const double south = ((r.band - 2) * 8 - 80) * kDegree;
    const double height = (r.band == 21 ? 12 : 8) * kDegree;
    double n = kSquare * row + r.north;
    for (int32_t attempt = 0; attempt < kBandTries; ++attempt, n += 2000000.0) {
      grid.inverse(e, n, lambda, phi);
      if (std::isnan(lambda) || std::isnan(phi))
        continue;
      double lo, hi, unused;
      kp_geodesic_coordinate(a, e2, lambda, south, r.unit, kPi, &unused, &lo);
      kp_geodesic_coordinate(a, e2, lambda, south + height, r.unit, 0.0, &unused, &hi);
      if (phi >= lo && (phi < hi || (r.band == 21 && phi <= hi)))
        return true;
    }
    return false;
  }
};

} // namespace

extern "C" int32_t kp_mgrs_to_geog_extended(KP_GEOGCS gcs, int32_t n, const char *const *strings,
                                            int32_t style, double *points)
{
  if (n < 1 || strings == nullptr || points == nullptr)
    return 0;
  for (int32_t i = 0; i < 2 * n; ++i)
    kp_double_nan(&points[i]);
  KP_SPHEROID spheroid = kp_datum_spheroid(kp_geogcs_datum(gcs));
  KP_UNIT unit = kp_geogcs_unit(gcs);
  if (spheroid == nullptr || unit == nullptr)
    return 0;
  const double a = kp_spheroid_axis(spheroid), f = kp_spheroid_flattening(spheroid);
  const double e2 = (2.0 - f) * f, factor = kp_unit_factor(unit);
  Converter converter{Grid(a, e2), lettering_of(spheroid, style), a, e2};
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    Reference r;
    if (strings[i] == nullptr || !parse(strings[i], r))
      continue;
    double lambda, phi;
    const bool found =
        r.zone == 0 ? converter.polar_point(r, lambda, phi) : converter.utm_point(r, lambda, phi);
    if (!found)
      continue;
    points[2 * i] = lambda / factor;
    points[2 * i + 1] = phi / factor;
    ++count;
  }
  return count;
}

extern "C" int32_t kp_mgrs_to_geog(KP_GEOGCS gcs, int32_t n, const char *const *strings,
                                   double *points)
{
  return kp_mgrs_to_geog_extended(gcs, n, strings, KP_MGRS_STANDARD, points);
}
