// General projection words of the legacy projection file: each word's
// projection and the parameter lines it reads.
#include "prjfile/prj_words.h"

#include "kp_prjfile.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kp
{
namespace
{

// Parameter codes.
constexpr int32_t FE = 100001, FN = 100002, SF = 100003, AZ = 100004, HT = 100005, CM = 100010,
                  LO = 100011;
constexpr int32_t LC = 100012, L1 = 100013, L2 = 100014, LAO = 100021, LAC = 100022, LA1 = 100023;
constexpr int32_t LA2 = 100024, SP1 = 100025, SP2 = 100026;

constexpr double kUpsLatitude = 81.11452777777778;
// Longitudes and azimuths beyond a full turn either way are not angles a
// file means.
constexpr double kMaxLongitude = 360.0;

// A value the parameter can take: finite, latitudes within +-90 degrees,
// longitudes and azimuths within a turn, a positive scale factor.
bool within_range(int32_t code, double value)
{
  if (!std::isfinite(value))
    return false;
  switch (code) {
  case LAO:
  case LAC:
  case LA1:
  case LA2:
  case SP1:
  case SP2:
    return std::fabs(value) <= 90.0;
  case CM:
  case LO:
  case LC:
  case L1:
  case L2:
  case AZ:
    return std::fabs(value) <= kMaxLongitude;
  case SF:
    return value > 0.0;
  default:
    return true;
  }
}

// The parameter lines of a record and the projection they describe.
class Reading
{
public:
  Reading(const PrjRecord &record, double units_per_metre) : record_(record), k_(units_per_metre) {}

  const std::string &line(int i) const
  {
    return record_.parameters[i];
  }
  double angle(int i) const
  {
    return prj_angle(line(i));
  }
  double number(int i) const
  {
    return prj_number(line(i));
  }
  int32_t integer(int i) const
  {
    return prj_integer(line(i));
  }
  // A distance line in metres, in the projected system's unit.
  double metres(int i) const
  {
    return number(i) * k_;
  }
  double in_units(double metres) const
  {
    return metres * k_;
  }
  const PrjRecord &record() const
  {
    return record_;
  }

  void use(int32_t projection)
  {
    projection_ = projection;
  }
  void set(int32_t parameter, double value)
  {
    values_.emplace_back(parameter, value);
  }
  void origin(double false_easting, double false_northing)
  {
    fe_ = false_easting;
    fn_ = false_northing;
  }

  int32_t projection() const
  {
    return projection_;
  }
  const std::vector<std::pair<int32_t, double>> &values() const
  {
    return values_;
  }
  double false_easting() const
  {
    return fe_;
  }
  double false_northing() const
  {
    return fn_;
  }

private:
  const PrjRecord &record_;
  double k_;
  int32_t projection_ = 0;
  std::vector<std::pair<int32_t, double>> values_;
  double fe_ = 0.0;
  double fn_ = 0.0;
};

using RowReader = int32_t (*)(Reading &);

struct ProjectionWord {
  const char *word;
  bool prefix;
  RowReader read;
};

int32_t conic(Reading &r, int32_t projection)
{
  r.use(projection);
  r.set(SP1, r.angle(1));
  r.set(SP2, r.angle(2));
  r.set(CM, r.angle(3));
  r.set(LAO, r.angle(4));
  r.origin(r.metres(5), r.metres(6));
  return KP_PRJ_OK;
}

// Central meridian on line 1 only.
int32_t meridian_only(Reading &r, int32_t projection)
{
  r.use(projection);
  r.set(CM, r.angle(1));
  return KP_PRJ_OK;
}

// Radius on line 1, central meridian on line 2, false origin on 3 and 4.
int32_t sphere_meridian(Reading &r, int32_t projection)
{
  r.use(projection);
  r.set(CM, r.angle(2));
  r.origin(r.metres(3), r.metres(4));
  return KP_PRJ_OK;
}

// Radius on line 1, then two angles and the false origin.
int32_t sphere_two_angles(Reading &r, int32_t projection, int32_t first, int32_t second)
{
  r.use(projection);
  r.set(first, r.angle(2));
  r.set(second, r.angle(3));
  r.origin(r.metres(4), r.metres(5));
  return KP_PRJ_OK;
}

int32_t simple_conic(Reading &r)
{
  r.use(43027);
  r.set(CM, r.angle(2));
  r.set(LAO, r.angle(3));
  const double first = r.angle(4);
  r.set(SP1, first);
  r.set(SP2, r.integer(1) == 1 ? first : r.angle(5));
  return KP_PRJ_OK;
}

int32_t equidistant(Reading &r)
{
  r.use(43027);
  if (r.integer(1) == 1) {
    r.set(SP1, r.angle(2));
    r.set(SP2, r.angle(2));
    r.set(CM, r.angle(3));
    r.set(LAO, r.angle(4));
    r.origin(r.metres(5), r.metres(6));
  } else {
    r.set(SP1, r.angle(2));
    r.set(SP2, r.angle(3));
    r.set(CM, r.angle(4));
    r.set(LAO, r.angle(5));
    r.origin(r.metres(6), r.metres(7));
  }
  return KP_PRJ_OK;
}

int32_t hotine(Reading &r)
{
  switch (r.integer(1)) {
  case 1:
    r.use(43025);
    r.set(SF, r.number(2));
    r.set(LAO, r.angle(3));
    r.set(L1, r.angle(4));
    r.set(LA1, r.angle(5));
    r.set(L2, r.angle(6));
    r.set(LA2, r.angle(7));
    r.origin(r.metres(8), r.metres(9));
    return KP_PRJ_OK;
  case 2:
    r.use(43036);
    r.set(SF, r.number(2));
    r.set(LC, r.angle(3));
    r.set(LAC, r.angle(4));
    r.set(AZ, r.number(5)); // decimal degrees, not an angle line
    r.origin(r.metres(6), r.metres(7));
    return KP_PRJ_OK;
  default:
    return KP_PRJ_BAD_PROJECTION;
  }
}

int32_t utm(Reading &r)
{
  // Without ZONE the zone comes from a point, which must be one.
  const bool from_point = r.record().zone.empty();
  if (from_point && !(std::fabs(r.angle(1)) <= kMaxLongitude && std::fabs(r.angle(2)) <= 90.0))
    return KP_PRJ_BAD_ZONE;
  const int32_t zone = prj_utm_zone(r.record());
  if (zone < 1 || zone > 60)
    return KP_PRJ_BAD_ZONE;
  r.use(43006);
  r.set(CM, 6.0 * zone - 183.0);
  r.set(LAO, 0.0);
  r.set(SF, 0.9996);
  const bool south = r.record().zone.empty() && r.angle(2) < 0.0;
  r.origin(r.in_units(500000.0), south ? r.in_units(10000000.0) : 0.0);
  return KP_PRJ_OK;
}

int32_t stereographic(Reading &r)
{
  if (r.line(1) == "1") {
    r.use(43026);
    r.set(CM, r.angle(3));
    r.set(LAO, r.angle(4));
    r.set(SF, 1.0);
    r.origin(r.metres(5), r.metres(6));
    return KP_PRJ_OK;
  }
  if (r.line(1) != "2")
    return KP_PRJ_BAD_PROJECTION;
  r.set(CM, r.angle(2));
  const std::string &view = r.line(4);
  if (starts_with(view, "EQUA")) {
    r.use(43026);
    r.set(LAO, r.angle(3));
    r.set(SF, r.number(5));
  } else if (starts_with(view, "NO")) {
    r.use(43050);
    r.set(SP1, r.angle(5));
  } else if (starts_with(view, "SO")) {
    r.use(43051);
    r.set(SP1, r.angle(5));
  } else {
    return KP_PRJ_FAILED;
  }
  return KP_PRJ_OK;
}

int32_t polar(Reading &r)
{
  const double parallel = r.angle(2);
  r.use(parallel >= 0.0 ? 43050 : 43051);
  r.set(CM, r.angle(1));
  r.set(SP1, parallel);
  r.origin(r.metres(3), r.metres(4));
  return KP_PRJ_OK;
}

int32_t universal_polar(Reading &r)
{
  const bool south = r.line(1) == "SOUTHPOLE";
  r.use(south ? 43051 : 43050);
  r.set(CM, 0.0);
  r.set(SP1, south ? -kUpsLatitude : kUpsLatitude);
  r.origin(r.in_units(2000000.0), r.in_units(2000000.0));
  return KP_PRJ_OK;
}

int32_t cylindrical(Reading &r)
{
  if (r.integer(1) != 1)
    return KP_PRJ_BAD_PROJECTION;
  r.use(43034);
  r.set(CM, r.angle(2));
  r.set(SP1, r.angle(3));
  return KP_PRJ_OK;
}

int32_t new_zealand(Reading &r)
{
  r.use(43040);
  r.set(LO, 173.0);
  r.set(LAO, -41.0);
  r.origin(r.in_units(2510000.0), r.in_units(6023150.0));
  return KP_PRJ_OK;
}

int32_t perspective(Reading &r)
{
  r.use(43049);
  r.set(HT, r.metres(2));
  r.set(LC, r.angle(3));
  r.set(LAC, r.angle(4));
  r.origin(r.metres(5), r.metres(6));
  return KP_PRJ_OK;
}

// Tried in this order; a prefix word matches every value that starts with it.
// clang-format off
const ProjectionWord kProjectionWords[] = {
    {"ALBERS", false, [](Reading &r) { return conic(r, 43007); }},
    {"LAMBERT", false, [](Reading &r) { return conic(r, 43020); }},
    {"SIMPLE_CONIC", false, simple_conic},
    {"EQUIDISTANT", true, equidistant},
    {"OBLIQUE_MERCATOR", false, hotine},
    {"OBLIQUE", false, hotine},
    {"HOTINE", false, hotine},
    {"ECKERT6", false, [](Reading &r) { return meridian_only(r, 43010); }},
    {"ECKERTVI", false, [](Reading &r) { return meridian_only(r, 43010); }},
    {"ECKERT4", false, [](Reading &r) { return meridian_only(r, 43012); }},
    {"ECKERTIV", false, [](Reading &r) { return meridian_only(r, 43012); }},
    {"BONNE", false, [](Reading &r) {
        r.use(43024);
        r.set(CM, r.angle(1));
        r.set(SP1, r.angle(2));
        r.origin(r.metres(3), r.metres(4));
        return KP_PRJ_OK;
    }},
    {"CASSINI", false, [](Reading &r) {
        r.use(43028);
        r.set(CM, r.angle(1));
        r.set(LAO, r.angle(2));
        r.set(SF, 1.0);
        r.origin(r.metres(3), r.metres(4));
        return KP_PRJ_OK;
    }},
    {"EQUIRECTANGULAR", false, [](Reading &r) { return sphere_two_angles(r, 43002, CM, SP1); }},
    {"GALL_STEREOGRAPHIC", false, [](Reading &r) { return meridian_only(r, 43016); }},
    {"GALLS_STEREOGRAPHIC", false, [](Reading &r) { return meridian_only(r, 43016); }},
    {"GRINTEN", false, [](Reading &r) { return sphere_meridian(r, 43029); }},
    {"LOCAL", false, [](Reading &r) {
        r.use(43058);
        r.set(LC, r.angle(1));
        r.set(LAC, r.angle(2));
        r.set(AZ, 0.0);
        r.set(SF, 1.0);
        return KP_PRJ_OK;
    }},
    {"MERCATOR", false, [](Reading &r) {
        r.use(43004);
        r.set(CM, r.angle(1));
        r.set(SP1, r.angle(2));
        r.origin(r.metres(3), r.metres(4));
        return KP_PRJ_OK;
    }},
    {"MILLER", false, [](Reading &r) { return sphere_meridian(r, 43003); }},
    {"MOLLWEIDE", false, [](Reading &r) { return meridian_only(r, 43009); }},
    {"POLYCONIC", false, [](Reading &r) {
        r.use(43021);
        r.set(CM, r.angle(1));
        r.set(LAO, r.angle(2));
        r.origin(r.metres(3), r.metres(4));
        return KP_PRJ_OK;
    }},
    {"ROBINSON", false, [](Reading &r) {
        r.use(43057);
        r.set(CM, r.angle(1));
        r.origin(r.metres(2), r.metres(3));
        return KP_PRJ_OK;
    }},
    {"SINUSOIDAL", false, [](Reading &r) { return sphere_meridian(r, 43008); }},
    {"TRANSVERSE", false, [](Reading &r) {
        r.use(43006);
        r.set(SF, r.number(1));
        r.set(CM, r.angle(2));
        r.set(LAO, r.angle(3));
        r.origin(r.metres(4), r.metres(5));
        return KP_PRJ_OK;
    }},
    {"UTM", false, utm},
    {"TWO_POINT", true, [](Reading &r) {
        r.use(43031);
        r.set(L1, r.angle(1));
        r.set(LA1, r.angle(2));
        r.set(L2, r.angle(3));
        r.set(LA2, r.angle(4));
        return KP_PRJ_OK;
    }},
    {"STEREOGRAPHIC", true, stereographic},
    {"POLAR", true, polar},
    {"UNIVERSAL", true, universal_polar},
    {"UPS", true, universal_polar},
    {"LAMBERT_AZIMUTH", true, [](Reading &r) { return sphere_two_angles(r, 43033, CM, LAO); }},
    {"AZIMUTHAL", true, [](Reading &r) { return sphere_two_angles(r, 43032, CM, LAO); }},
    {"CYLINDRICAL", true, cylindrical},
    {"NEWZEALAND", true, new_zealand},
    {"AITOFF", false, [](Reading &r) { return sphere_meridian(r, 43043); }},
    {"HAMMER", true, [](Reading &r) { return meridian_only(r, 43044); }},
    {"ORTHOGRAPHIC", false, [](Reading &r) { return sphere_two_angles(r, 43041, LC, LAC); }},
    {"WINKEL", true, [](Reading &r) { return sphere_two_angles(r, 43042, CM, SP1); }},
    {"FLAT", true, [](Reading &r) { return meridian_only(r, 43045); }},
    {"CRASTER", true, [](Reading &r) { return meridian_only(r, 43046); }},
    {"GNOMONIC", false, [](Reading &r) { return sphere_two_angles(r, 43047, LC, LAC); }},
    {"PERSPECTIVE", false, perspective},
    {"TIMES", false, [](Reading &r) { return sphere_meridian(r, 43048); }},
};
// clang-format on

const ProjectionWord *find_word(const std::string &value)
{
  for (const ProjectionWord &row : kProjectionWords)
    if (row.prefix ? starts_with(value, row.word) : value == row.word)
      return &row;
  return nullptr;
}

// Puts a new parameter of the code and value into its slot.
bool put(KP_PARAMETER *slots, int32_t code, double value)
{
  KP_PARAMETER parameter = kp_factory_parameter(code);
  const int32_t slot = kp_parameter_index(parameter);
  if (slot < 0)
    return false;
  kp_parameter_value_set(parameter, value);
  kp_parameter_del(slots[slot]);
  slots[slot] = parameter;
  return true;
}

void clear(KP_PARAMETER *slots)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    kp_parameter_del(slots[i]);
    slots[i] = nullptr;
  }
}

} // namespace

int32_t prj_utm_zone(const PrjRecord &record)
{
  if (!record.zone.empty())
    return prj_integer(record.zone);
  const double longitude = prj_angle(record.parameters[1]);
  if (std::isnan(longitude))
    return 0;
  const double zone = std::floor((longitude - 3.0) / 6.0 + 0.5) + 31.0;
  return static_cast<int32_t>(std::clamp(zone, 1.0, 60.0));
}

KP_PROJECTION prj_projection(const PrjRecord &record, double linear_factor, KP_PARAMETER *slots,
                             int32_t *status)
{
  const ProjectionWord *row = find_word(record.projection);
  if (row == nullptr) {
    *status = KP_PRJ_BAD_PROJECTION;
    return nullptr;
  }
  Reading reading(record, 1.0 / linear_factor);
  const int32_t read = row->read(reading);
  if (read != KP_PRJ_OK) {
    *status = read;
    return nullptr;
  }

  double xshift = 0.0, yshift = 0.0;
  bool valid = prj_shift(record.xshift, &xshift) && prj_shift(record.yshift, &yshift) &&
               within_range(FE, reading.false_easting() + xshift) &&
               within_range(FN, reading.false_northing() + yshift);
  for (const auto &[code, value] : reading.values())
    valid = valid && within_range(code, value);
  if (!valid) {
    *status = KP_PRJ_BAD_PROJECTION;
    return nullptr;
  }

  KP_PROJECTION projection = kp_factory_projection(reading.projection());
  bool built = projection != nullptr && put(slots, FE, reading.false_easting() + xshift) &&
               put(slots, FN, reading.false_northing() + yshift);
  for (const auto &[code, value] : reading.values())
    built = built && put(slots, code, value);
  if (!built) {
    kp_projection_del(projection);
    clear(slots);
    *status = KP_PRJ_FAILED;
    return nullptr;
  }
  return projection;
}

} // namespace kp
