// Geographic points to MGRS strings.
#include "kp_geodetic.h"
#include "kp_mgrs.h"
#include "projections/mgrs/mgrs_grid.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace kp::mgrs;

namespace
{

constexpr double kSquare = 100000.0;

// The zone of a UTM point, with the exceptions of Norway and Svalbard.
int32_t utm_zone(double lon, double lat)
{
  int32_t zone = static_cast<int32_t>((lon + 180.0) / 6.0) + 1;
  if (zone > 60)
    zone = 60;
  if (lat >= 56.0 && lat < 64.0 && zone == 31 && lon >= 3.0)
    zone = 32;
  if (lat >= 72.0 && lat <= 84.0) {
    if (zone == 32)
      zone = lon < 9.0 ? 31 : 33;
    else if (zone == 34)
      zone = lon < 21.0 ? 33 : 35;
    else if (zone == 36)
      zone = lon < 33.0 ? 35 : 37;
  }
  return zone;
}

// Moves a coordinate so that truncating its digits gives the wanted ones:
// half a grid unit up (to nearest), or a few units of its last significant
// digit away from zero (against values a hair below a whole unit).
double adjusted(double v, bool to_nearest, double unit)
{
  if (to_nearest)
    return v + 0.5 * unit;
  if (v == 0.0)
    return v;
  const double k = std::trunc(std::log10(std::fabs(v)));
  const double nudge = 5.0 * std::pow(10.0, k - 16.0);
  return v > 0.0 ? v + nudge : v - nudge;
}

char letter(const char *table, double index)
{
  const double size = static_cast<double>(std::strlen(table));
  return index >= 0.0 && index < size ? table[static_cast<int32_t>(index)] : '\0';
}

struct Converter {
  Grid grid;
  Lettering lettering;
  double factor;
  int32_t precision;
  bool to_nearest;

  // Writes the reference of one point; false (and an empty string) when the
  // point is not on the globe or falls outside the letter tables.
  bool write(double longitude, double latitude, char *out)
  {
    const double lambda = kp_delta(factor * longitude), phi = factor * latitude;
    const double lon = lambda / kDegree, lat = phi / kDegree;
    if (!std::isfinite(lambda) || !std::isfinite(phi) || std::fabs(lat) > 90.0)
      return false;
    const bool polar = lat > 84.0 || lat < -80.0;
    const bool north = lat >= 0.0;
    const int32_t zone = polar ? (north ? kNorthPolar : kSouthPolar) : utm_zone(lon, lat);
    if (!grid.select(zone, north))
      return false;
    double e, n;
    grid.forward(lambda, phi, e, n);
    const double unit = std::pow(10.0, 5 - precision);
    e = adjusted(e, to_nearest, unit);
    n = adjusted(n, to_nearest, unit);

    char zone_text[3] = "";
    char band, column, row;
    if (polar) {
      const bool west = e < 2000000.0;
      const double shift = north ? 1300000.0 : 800000.0;
      band = north ? (west ? 'Y' : 'Z') : (west ? 'A' : 'B');
      e -= shift;
      n -= shift;
      column = letter(north ? kNorthColumns : kSouthColumns, std::trunc(e / kSquare));
      row = letter(north ? kNorthRows : kSouthRows, std::trunc(n / kSquare));
    } else {
      zone_text[0] = static_cast<char>('0' + zone / 10); // zones 1 to 60: two digits
      zone_text[1] = static_cast<char>('0' + zone % 10);
      int32_t band_index = static_cast<int32_t>((lat + 80.0) / 8.0);
      if (band_index > 19)
        band_index = 19;
      band = kBands[band_index];
      const int32_t set = (zone - 1) % 6;
      const int32_t row_offset = (set % 2 == 1 ? 5 : 0) + lettering.row_shift(zone);
      if (band == 'M' && n >= 10000000.0) {
        band = 'N';
        n -= 10000000.0;
      }
      n -= std::trunc(n / 2000000.0) * 2000000.0;
      column = letter(kUtmColumns, std::trunc(e / kSquare) + (set % 3) * 9);
      row = letter(kUtmRows, std::trunc(n / kSquare) + row_offset);
    }
    if (column == '\0' || column == '*' || row == '\0' || e < 0.0 || n < 0.0)
      return false;
    char digits[2][9] = {"", ""};
    if (precision > 0) {
      const double values[2] = {e, n};
      for (int32_t i = 0; i < 2; ++i) {
        const double within = values[i] - kSquare * std::trunc(values[i] / kSquare);
        std::snprintf(digits[i], sizeof digits[i], "%0*d", static_cast<int>(precision),
                      static_cast<int>(std::trunc(within / unit)));
      }
    }
    std::snprintf(out, KP_MGRS_BUFFER, "%s%c%c%c%s%s", zone_text, band, column, row, digits[0],
                  digits[1]);
    return true;
  }
};

} // namespace

extern "C" int32_t kp_geog_to_mgrs_extended(KP_GEOGCS gcs, int32_t n, const double *points,
                                            int32_t precision, int32_t to_nearest, int32_t style,
                                            char **strings)
{
  if (n < 1 || points == nullptr || strings == nullptr)
    return 0;
  for (int32_t i = 0; i < n; ++i)
    if (strings[i] != nullptr)
      strings[i][0] = '\0';
  KP_DATUM datum = kp_geogcs_datum(gcs);
  KP_SPHEROID spheroid = kp_datum_spheroid(datum);
  KP_UNIT unit = kp_geogcs_unit(gcs);
  if (spheroid == nullptr || unit == nullptr)
    return 0;
  const double a = kp_spheroid_axis(spheroid), f = kp_spheroid_flattening(spheroid);
  Converter converter{Grid(a, (2.0 - f) * f), lettering_of(spheroid, style), kp_unit_factor(unit),
                      precision < 0 ? 0 : (precision > 8 ? 8 : precision), to_nearest != 0};
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (strings[i] == nullptr)
      continue;
    if (converter.write(points[2 * i], points[2 * i + 1], strings[i]))
      ++count;
    else
      strings[i][0] = '\0';
  }
  return count;
}

extern "C" int32_t kp_geog_to_mgrs(KP_GEOGCS gcs, int32_t n, const double *points,
                                   int32_t precision, int32_t to_nearest, char **strings)
{
  return kp_geog_to_mgrs_extended(gcs, n, points, precision, to_nearest, KP_MGRS_STANDARD, strings);
}
