// Datums named by the DATUM and SPHEROID words of a legacy projection file,
// or by the sphere radius of a sphere-based projection.
#include "prjfile/prj_words.h"

#include "kp_geodetic.h"
#include "kp_prjfile.h"

#include <cmath>

namespace kp
{
namespace
{

struct Word {
  const char *word;
  int32_t datum;
};

// A first word that starts with one of these names the datum.
// clang-format off
constexpr Word kDatumPrefixes[] = {
    {"ADI", 6201}, {"AIN", 6204}, {"ALASKA", 106260}, {"ARF", 6209}, {"ARS", 6210}, {"AUA", 6202},
    {"AUG", 6203}, {"EUR", 6230}, {"EUS", 6668}, {"INF", 6239}, {"ING", 6131}, {"INH", 6240},
    {"INV", 6131}, {"LUZ", 6253}, {"MIN", 6263}, {"NAD83", 6269}, {"NAH", 6270}, {"NAR", 6269},
    {"NAS", 6267}, {"OGB", 6277}, {"OHA", 6135}, {"PRP", 6248}, {"SAN", 6291}, {"SPK", 6284},
    {"TOY", 6301},
};

// A first word equal to one of these names the datum.
constexpr Word kDatumWords[] = {
    {"AFG", 6205}, {"AGD84", 6203}, {"AIA", 6601}, {"AMA", 106252}, {"ANO", 106231}, {"ASC", 106237},
    {"ASM", 6604}, {"ASQ", 106214}, {"ATF", 106212}, {"BAT", 6211}, {"BER", 6216}, {"BID", 6165},
    {"BOO", 6218}, {"BOR", 6219}, {"BUR", 6219}, {"CAC", 106239}, {"CAI", 6221}, {"CAO", 106216},
    {"CAP", 6222}, {"CAZ", 106253}, {"CCD", 6156}, {"CGE", 6223}, {"CHI", 106217}, {"CHU", 6224},
    {"COA", 6225}, {"DAL", 6155}, {"DEI", 106254}, {"DID", 106254}, {"DOB", 106221}, {"EAS", 106219},
    {"ENW", 106229}, {"EST", 106101}, {"FAH", 106206}, {"FLO", 106245}, {"FOT", 106240}, {"GAA", 106232},
    {"GDA94", 6283}, {"GEO", 6272}, {"GIZ", 106218}, {"GRA", 106241}, {"GSE", 6613}, {"GSF", 6613},
    {"GUA", 106220}, {"HEN", 6255}, {"HER", 106102}, {"HIT", 6254}, {"HJO", 6658}, {"HKD", 106205},
    {"HPGN", 6152}, {"HTN", 6236}, {"IBE", 106215}, {"IND_B", 106202}, {"IND_I", 106203}, {"IRL", 6299},
    {"ISG", 106242}, {"IST", 106233}, {"JGD2000", 6612}, {"JOH", 106222}, {"KAN", 6244}, {"KEA", 6245},
    {"KEG", 106234}, {"KUS", 106259}, {"LCF", 106243}, {"LEH", 6250}, {"LIB", 6251}, {"MAS", 6262},
    {"MER", 6261}, {"MID", 106224}, {"MIK", 6256}, {"MOD", 6265}, {"MPO", 6266}, {"MVS", 106228},
    {"NAD27", 6267}, {"NAP", 6271}, {"NOS", 6307}, {"NSD", 6307}, {"NWL9D", 6025}, {"OEG", 6229},
    {"OLD_HAWAIIAN", 6135}, {"PHA", 106208}, {"PIT", 106226}, {"PLN", 106246}, {"POS", 6615},
    {"PTB", 6620}, {"PTN", 6282}, {"PUK", 6284}, {"PUL", 6284}, {"PUR", 6139}, {"QAT", 6285},
    {"QUO", 6287}, {"REU", 106235}, {"SAE", 106227}, {"SAM", 106252}, {"SAO", 106249}, {"SAP", 6292},
    {"SCK", 6293}, {"SGM", 106250}, {"SHB", 106238}, {"SHU", 106257}, {"SJT", 6156}, {"SOA", 106207},
    {"SRL", 106103}, {"TAN", 6297}, {"TDC", 106251}, {"TIL", 6298}, {"TRN", 106213}, {"VOI", 6304},
    {"VOR", 6305}, {"WAK", 106230}, {"WGS72", 6322}, {"WGS84", 6326}, {"YAC", 6309}, {"ZAN", 6311},
};

// SPHEROID words and the datum built on each spheroid; AUSTRALIAN is a
// prefix, the others are whole values.
constexpr Word kSpheroidWords[] = {
    {"AIRY", 6001}, {"BESSEL", 6004}, {"CLARKE1866", 6008}, {"CLARKE1880", 6012}, {"EVEREST", 6015},
    {"EVEREST1956", 6044}, {"EVEREST1969", 106006}, {"EVEREST_SS", 6016}, {"FISCHER1960", 106002},
    {"FISCHER1968", 106003}, {"GRS1980", 6019}, {"GRS80", 6019}, {"HAYFORD", 6022}, {"HELMERT1906", 6020},
    {"HOUGH", 106005}, {"INT1909", 6022}, {"INTERNATIONAL1909", 6022}, {"INT1924", 6022},
    {"INT1967", 6023}, {"INTERNATIONAL1967", 6023}, {"KRASOVSKY", 6024}, {"KRASSOVSKY", 6024},
    {"MERCURY1960", 106002}, {"MERCURY60", 106002}, {"MERCURY1968", 106003}, {"MERCURY68", 106003},
    {"MODAIRY", 6002}, {"MODIFIEDAIRY", 6002}, {"MODEVEREST", 6018}, {"MODIFIEDEVEREST", 6018},
    {"MODFISCHER1960", 106004}, {"MODIFIEDFISCHER1960", 106004}, {"NAD27", 6008}, {"NAD83", 6019},
    {"SAMERICAN1969", 6023}, {"SOUTHAMERICAN1969", 6023}, {"SEASIA", 106004}, {"SOUTHEASTASIA", 106004},
    {"SPHERE", 106008}, {"WALBECK", 106007}, {"WGS1966", 106001}, {"WGS66", 106001}, {"WGS72", 6322},
    {"WGS1972", 6322}, {"WGS84", 6326}, {"WGS1984", 6326},
};
// clang-format on

constexpr int32_t kClarke1866Datum = 6008;
constexpr int32_t kSphereKelVaneDatum = 106008;
constexpr int32_t kSphereDatum = 6035;
constexpr double kTiny = KP_GEODETIC_TOLERANCE;

KP_DATUM catalogue_datum(int32_t code, int32_t *status)
{
  KP_DATUM datum = kp_factory_datum(code);
  if (datum == nullptr)
    *status = KP_PRJ_FAILED;
  return datum;
}

KP_DATUM user_defined_datum(double axis, double flattening, int32_t *status)
{
  if (!(axis > 0.0) || !std::isfinite(axis)) {
    *status = KP_PRJ_BAD_SPHEROID;
    return nullptr;
  }
  KP_SPHEROID spheroid = kp_spheroid_new("User_Defined_Spheroid", axis, flattening);
  KP_DATUM datum = kp_datum_new("D_User_Defined", spheroid);
  if (datum == nullptr) {
    kp_spheroid_del(spheroid);
    *status = KP_PRJ_FAILED;
  }
  return datum;
}

// The sphere of a sphere-based projection: parameter line 1, line 2 for
// STEREOGRAPHIC; 0 when the projection is not sphere-based.
const std::string *sphere_radius_line(const PrjRecord &record)
{
  const std::string &word = record.projection;
  for (const char *exact : {"AITOFF", "EQUIRECTANGULAR", "GNOMONIC", "MILLER", "ORTHOGRAPHIC",
                            "PERSPECTIVE", "SINUSOIDAL", "TIMES"})
    if (word == exact)
      return &record.parameters[1];
  for (const char *prefix : {"AZIMUTHAL", "LAMBERT_AZIMUTH", "WINKEL"})
    if (starts_with(word, prefix))
      return &record.parameters[1];
  if (starts_with(word, "STEREOGRAPHIC") && record.parameters[1] == "1")
    return &record.parameters[2];
  return nullptr;
}

KP_DATUM sphere_datum(const std::string &line, int32_t *status)
{
  const double r = prj_number(line);
  if (std::fabs(r) <= kTiny || kp_eq(r, 6370997.0))
    return catalogue_datum(kSphereKelVaneDatum, status);
  if (kp_eq(r, 6371000.0))
    return catalogue_datum(kSphereDatum, status);
  return user_defined_datum(r, 0.0, status);
}

// The spheroid of parameter line 0: the semi-major axis a and either the
// squared eccentricity (below 1) or the semi-minor axis.
KP_DATUM datum_from_axes(const std::string &line, int32_t *status)
{
  double axes[2] = {1.0, 0.0};
  prj_numbers(line, axes, 2);
  const double a = axes[0];
  const double b = axes[1];
  if (!(a > 0.0) || !(b >= 0.0)) {
    *status = KP_PRJ_BAD_SPHEROID;
    return nullptr;
  }
  const double minor = b < 1.0 ? a * std::sqrt(1.0 - b) : b;
  if (minor > a) {
    *status = KP_PRJ_BAD_SPHEROID;
    return nullptr;
  }
  return user_defined_datum(a, (a - minor) / a, status);
}

KP_DATUM datum_from_spheroid(const PrjRecord &record, int32_t *status)
{
  const std::string &word = record.spheroid;
  if (!word.empty()) {
    if (starts_with(word, "AUSTRALIAN"))
      return catalogue_datum(6003, status);
    for (const Word &row : kSpheroidWords)
      if (word == row.word)
        return catalogue_datum(row.datum, status);
    *status = KP_PRJ_BAD_SPHEROID;
    return nullptr;
  }
  if (record.parameters[0].empty())
    return catalogue_datum(kClarke1866Datum, status);
  return datum_from_axes(record.parameters[0], status);
}

KP_DATUM datum_from_name(const PrjRecord &record, int32_t *status)
{
  const std::string &word = record.datum;
  if (word == "NONE" || starts_with(word, "USER_DEFINED"))
    return datum_from_spheroid(record, status);
  for (const Word &row : kDatumPrefixes)
    if (starts_with(word, row.word))
      return catalogue_datum(row.datum, status);
  for (const Word &row : kDatumWords)
    if (word == row.word)
      return catalogue_datum(row.datum, status);
  *status = KP_PRJ_BAD_DATUM;
  return nullptr;
}

} // namespace

bool starts_with(const std::string &text, const char *prefix)
{
  return text.rfind(prefix, 0) == 0;
}

KP_DATUM prj_datum(const PrjRecord &record, int32_t *status)
{
  if (const std::string *radius = sphere_radius_line(record))
    return sphere_datum(*radius, status);
  if (!record.datum.empty())
    return datum_from_name(record, status);
  return datum_from_spheroid(record, status);
}

} // namespace kp
