// Builder of the legacy projection file record of a coordinate system, its
// layout and the writer's entry points.
#include "catalogue/parameter_codes.h"
#include "kp_catalogue.h"
#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_systems.h"
#include "prjfile/prj_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace kp
{
namespace
{

constexpr int32_t kUnsupportedAngularUnit = -121;
constexpr int32_t kPrimeMeridianNotZero = -122;
constexpr int32_t kNad1927 = 6267;
constexpr int32_t kAssumedGeographic = 104000;

// Datum words, with the spheroid word or, for spheroids without one, the
// axes written on parameter line 0.
struct DatumWord {
  int32_t datum;
  const char *word;
  const char *spheroid;
  const char *axes;
};

// clang-format off
constexpr DatumWord kDatumWords[] = {
    {6025, "NWL9D", "WGS66", nullptr},
    {6131, "ING_B", "EVEREST", nullptr},
    {6135, "OLD_HAWAIIAN", "CLARKE1866", nullptr},
    {6139, "PUR", "CLARKE1866", nullptr},
    {6152, "HPGN", "GRS80", nullptr},
    {6155, "DAL", "CLARKE1880", nullptr},
    {6156, "CCD", "BESSEL", nullptr},
    {6165, "BID", "INT1909", nullptr},
    {6201, "ADI_M", "CLARKE1880", nullptr},
    {6202, "AUA_A", "AUSTRALIAN", nullptr},
    {6203, "AGD84", "AUSTRALIAN", nullptr},
    {6204, "AIN_B", "INT1909", nullptr},
    {6205, "AFG", "KRASOVSKY", nullptr},
    {6209, "ARF_M", nullptr, "6378249.145  6356514.9663955"},
    {6210, "ARS", "CLARKE1880", nullptr},
    {6211, "BAT", "BESSEL", nullptr},
    {6216, "BER", "CLARKE1866", nullptr},
    {6218, "BOO", "INT1909", nullptr},
    {6219, "BUR", "BESSEL", nullptr},
    {6221, "CAI", "INT1909", nullptr},
    {6222, "CAP", nullptr, "6378249.145  6356514.9663955"},
    {6223, "CGE", nullptr, "6378249.2  6356515.0"},
    {6224, "CHU", "INT1909", nullptr},
    {6225, "COA", "INT1909", nullptr},
    {6229, "OEG", "HELMERT1906", nullptr},
    {6230, "EUR_M", "INT1909", nullptr},
    {6236, "HTN", "INT1909", nullptr},
    {6239, "INF_A", "EVEREST", nullptr},
    {6240, "INH_A", "EVEREST", nullptr},
    {6244, "KAN", "EVEREST", nullptr},
    {6245, "KEA", "MODEVEREST", nullptr},
    {6248, "PRP_M", "INT1909", nullptr},
    {6250, "LEH", "CLARKE1880", nullptr},
    {6251, "LIB", "CLARKE1880", nullptr},
    {6253, "LUZ_A", "CLARKE1866", nullptr},
    {6254, "HIT", "INT1909", nullptr},
    {6255, "HEN", "INT1909", nullptr},
    {6256, "MIK", "CLARKE1880", nullptr},
    {6261, "MER", nullptr, "6378249.2  6356515.0"},
    {6262, "MAS", "BESSEL", nullptr},
    {6263, "MIN_B", "CLARKE1880", nullptr},
    {6265, "MOD", "INT1909", nullptr},
    {6266, "MPO", nullptr, "6378249.2  6356515.0"},
    {6267, "NAD27", "CLARKE1866", nullptr},
    {6268, "NAD27", nullptr, "6378450.047  6356826.620026"},
    {6269, "NAD83", "GRS80", nullptr},
    {6270, "NAH_C", "CLARKE1880", nullptr},
    {6271, "NAP", "INT1909", nullptr},
    {6272, "GEO", "INT1909", nullptr},
    {6277, "OGB_M", "AIRY", nullptr},
    {6282, "PTN", nullptr, "6378249.2  6356515.0"},
    {6283, "GDA94", "GRS80", nullptr},
    {6284, "PUK", "KRASOVSKY", nullptr},
    {6285, "QAT", "INT1909", nullptr},
    {6287, "QUO", "INT1909", nullptr},
    {6291, "SAN_M", "SOUTHAMERICAN1969", nullptr},
    {6292, "SAP", "INT1909", nullptr},
    {6293, "SCK", "BESSELNAMIBIA", nullptr},
    {6297, "TAN", "INT1909", nullptr},
    {6298, "TIL", "EVEREST_SS", nullptr},
    {6299, "IRL", "MODAIRY", nullptr},
    {6301, "TOY_M", "BESSEL", nullptr},
    {6304, "VOI", nullptr, "6378249.2  6356515.0"},
    {6305, "VOR", "CLARKE1880", nullptr},
    {6307, "NSD", "CLARKE1880", nullptr},
    {6309, "YAC", "INT1909", nullptr},
    {6311, "ZAN", "INT1909", nullptr},
    {6322, "WGS72", "WGS72", nullptr},
    {6324, "WGS72", "WGS72", nullptr},
    {6326, "WGS84", "WGS84", nullptr},
    {6601, "AIA", "CLARKE1880", nullptr},
    {6604, "ASM", "CLARKE1880", nullptr},
    {6613, "GSE", "BESSEL", nullptr},
    {6615, "POS", "INT1909", nullptr},
    {6620, "PTB", "CLARKE1880", nullptr},
    {6658, "HJO", "INT1909", nullptr},
    {6668, "EUS", "INT1909", nullptr},
    {106101, "EST", "BESSEL", nullptr},
    {106102, "HER", "BESSEL", nullptr},
    {106103, "SRL", "CLARKE1880", nullptr},
    {106202, "IND_B", "EVEREST", nullptr},
    {106203, "IND_I", "EVEREST1956", nullptr},
    {106205, "HKD", "INT1909", nullptr},
    {106206, "FAH", "CLARKE1880", nullptr},
    {106207, "SOA", "MODIFIEDFISCHER1960", nullptr},
    {106208, "PHA", "CLARKE1880", nullptr},
    {106212, "ATF", "INT1909", nullptr},
    {106213, "TRN", "INT1909", nullptr},
    {106214, "ASQ", "INT1909", nullptr},
    {106215, "IBE", "INT1909", nullptr},
    {106216, "CAO", "INT1909", nullptr},
    {106217, "CHI", "INT1909", nullptr},
    {106218, "GIZ", "INT1909", nullptr},
    {106219, "EAS", "INT1909", nullptr},
    {106220, "GUA", "CLARKE1866", nullptr},
    {106221, "DOB", "INT1909", nullptr},
    {106222, "JOH", "INT1909", nullptr},
    {106224, "MID", "INT1909", nullptr},
    {106226, "PIT", "INT1909", nullptr},
    {106227, "SAE", "INT1909", nullptr},
    {106228, "MVS", "CLARKE1880", nullptr},
    {106229, "ENW", "HOUGH", nullptr},
    {106230, "WAK", "INT1909", nullptr},
    {106231, "ANO", "AUSTRALIAN", nullptr},
    {106232, "GAA", "INT1909", nullptr},
    {106233, "IST", "INT1909", nullptr},
    {106234, "KEG", "INT1909", nullptr},
    {106235, "REU", "INT1909", nullptr},
    {106237, "ASC", "INT1909", nullptr},
    {106238, "SHB", "INT1909", nullptr},
    {106239, "CAC", "CLARKE1866", nullptr},
    {106240, "FOT", "CLARKE1880", nullptr},
    {106241, "GRA", "INT1909", nullptr},
    {106242, "ISG", "INT1909", nullptr},
    {106243, "LCF", "CLARKE1866", nullptr},
    {106245, "FLO", "INT1909", nullptr},
    {106246, "PLN", "INT1909", nullptr},
    {106249, "SAO", "INT1909", nullptr},
    {106250, "SGM", "INT1909", nullptr},
    {106251, "TDC", "INT1909", nullptr},
    {106252, "AMA", "CLARKE1866", nullptr},
    {106253, "CAZ", "INT1909", nullptr},
    {106254, "DID", "CLARKE1880", nullptr},
    {106257, "SPK_A", "KRASOVSKY", nullptr},
    {106259, "KUS", "INT1909", nullptr},
    {106260, "ALASKAN_ISLANDS", "CLARKE1866", nullptr},
};
// clang-format on

struct SpheroidWord {
  int32_t spheroid;
  const char *word;
};

// clang-format off
constexpr SpheroidWord kSpheroidWords[] = {
    {7001, "AIRY"},        {7002, "MODAIRY"},      {7003, "AUSTRALIAN"},   {7004, "BESSEL"},
    {7006, "BESSELNAMIBIA"}, {7008, "CLARKE1866"}, {7012, "CLARKE1880"},   {7015, "EVEREST"},
    {7016, "EVEREST_SS"},  {7018, "MODEVEREST"},   {7019, "GRS80"},        {7020, "HELMERT1906"},
    {7022, "INT1909"},     {7024, "KRASOVSKY"},    {7030, "WGS84"},        {7043, "WGS72"},
    {7044, "EVEREST1956"}, {107001, "WGS66"},      {107002, "FISCHER1960"}, {107003, "FISCHER1968"},
    {107004, "MODIFIEDFISCHER1960"}, {107005, "HOUGH"}, {107006, "EVEREST1969"}, {107007, "WALBECK"},
    {107008, "SPHERE"},    {107036, "SOUTHAMERICAN1969"},
};
// clang-format on

std::string units_per_metre(KP_UNIT unit)
{
  return prj_number_text(1.0 / kp_unit_factor(unit));
}

std::string zunits_word(KP_UNIT zunit)
{
  if (!kp_unit_p(zunit))
    return "NO";
  switch (kp_factory_code(zunit)) {
  case 9001:
    return "METERS";
  case 9003:
    return "FEET";
  default:
    return units_per_metre(zunit);
  }
}

// The assumed geographic system on NAD 1927 writes no datum word.
bool is_assumed_geographic(KP_GEOGCS gcs)
{
  KP_GEOGCS assumed = kp_factory_geogcs(kAssumedGeographic);
  const bool equal = kp_geogcs_eq(gcs, assumed);
  kp_geogcs_del(assumed);
  return equal;
}

// Datum and spheroid words, or the axes on parameter line 0.
void datum_words(KP_GEOGCS gcs, PrjRecord &record)
{
  KP_DATUM datum = kp_geogcs_datum(gcs);
  const int32_t code = kp_factory_code(datum);
  if (code != 0 && !(code == kNad1927 && is_assumed_geographic(gcs))) {
    for (const DatumWord &row : kDatumWords) {
      if (row.datum != code)
        continue;
      record.datum = row.word;
      if (row.spheroid != nullptr)
        record.spheroid = row.spheroid;
      else
        record.parameters[0] = row.axes;
      return;
    }
  }
  KP_SPHEROID spheroid = kp_datum_spheroid(datum);
  const int32_t spheroid_number = kp_factory_code(spheroid);
  for (const SpheroidWord &row : kSpheroidWords) {
    if (spheroid_number != 0 && row.spheroid == spheroid_number) {
      record.spheroid = row.word;
      return;
    }
  }
  const double a = kp_spheroid_axis(spheroid);
  const double f = kp_spheroid_flattening(spheroid);
  record.parameters[0] = prj_number_text(a) + "  " + prj_number_text((1 - f) * a);
}

int32_t geographic_record(KP_GEOGCS gcs, PrjRecord &record)
{
  record.projection = "GEOGRAPHIC";
  switch (kp_factory_code(kp_geogcs_unit(gcs))) {
  case 9101:
    record.units = "RADIANS";
    break;
  case 9102:
    record.units = "DD";
    break;
  case 9103:
    record.units = "DM";
    break;
  case 9104:
    record.units = "DS";
    break;
  default:
    return kUnsupportedAngularUnit;
  }
  if (std::fabs(kp_primem_longitude(kp_geogcs_primem(gcs))) > KP_GEODETIC_TOLERANCE)
    return kPrimeMeridianNotZero;
  datum_words(gcs, record);
  return KP_PRJ_OK;
}

int32_t projected_record(KP_PROJCS pcs, PrjRecord &record)
{
  KP_GEOGCS gcs = kp_projcs_geogcs(pcs);
  KP_UNIT angular = kp_geogcs_unit(gcs);
  KP_UNIT linear = kp_projcs_unit(pcs);
  KP_SPHEROID spheroid = kp_datum_spheroid(kp_geogcs_datum(gcs));
  ProjectedSystem system;
  system.pcs = pcs;
  system.angular =
      kp_factory_code(angular) == 9102 ? 1.0 : kp_unit_factor(angular) * 180 / 3.141592653589793;
  system.linear = kp_unit_factor(linear);
  system.axis = kp_spheroid_axis(spheroid);
  system.flattening = kp_spheroid_flattening(spheroid);
  system.e2 = (2 - system.flattening) * system.flattening;

  switch (kp_factory_code(linear)) {
  case 9001:
    record.units = "METERS";
    break;
  case 9003:
    record.units = "FEET";
    break;
  default:
    record.units = units_per_metre(linear);
    break;
  }
  if (std::fabs(kp_primem_longitude(kp_geogcs_primem(gcs))) > KP_GEODETIC_TOLERANCE)
    return kPrimeMeridianNotZero;
  datum_words(gcs, record);
  record.xshift = "0.0";
  record.yshift = "0.0";
  return prj_projection_lines(system, record);
}

} // namespace

int32_t prj_build_record(KP_COORDSYS cs, KP_UNIT zunit, PrjRecord &record)
{
  record = PrjRecord();
  int32_t status;
  if (kp_projcs_p(cs))
    status = prj_known_system_record(static_cast<KP_PROJCS>(cs), record)
                 ? KP_PRJ_OK
                 : projected_record(static_cast<KP_PROJCS>(cs), record);
  else if (kp_geogcs_p(cs))
    status = geographic_record(static_cast<KP_GEOGCS>(cs), record);
  else
    status = KP_PRJ_NO_INPUT;
  if (status != KP_PRJ_OK) {
    record = PrjRecord();
    return status;
  }
  record.zunits = zunits_word(zunit);
  return KP_PRJ_OK;
}

std::string prj_layout(const PrjRecord &record)
{
  std::string text;
  auto keyword_line = [&](const char *keyword, const std::string &value) {
    if (!value.empty())
      text += keyword + value + '\n';
  };
  keyword_line("Projection    ", record.projection);
  keyword_line("Fipszone      ", record.fipszone);
  keyword_line("Zone          ", record.zone);
  keyword_line("Datum         ", record.datum);
  keyword_line("Spheroid      ", record.spheroid);
  keyword_line("Units         ", record.units);
  keyword_line("Zunits        ", record.zunits);
  keyword_line("Xshift        ", record.xshift);
  keyword_line("Yshift        ", record.yshift);
  text += "Parameters    " + record.parameters[0] + '\n';
  for (int i = 1; i < PrjRecord::kParameterLines; ++i)
    if (!record.parameters[i].empty())
      text += record.parameters[i] + '\n';
  return text;
}

} // namespace kp

namespace
{

// The text of the file, or the status that stops it.
int32_t file_text(KP_COORDSYS cs, KP_UNIT zunit, std::string &text)
{
  kp::PrjRecord record;
  const int32_t status = kp::prj_build_record(cs, zunit, record);
  if (status == KP_PRJ_OK)
    text = kp::prj_layout(record);
  return status;
}

} // namespace

extern "C" void kp_coordsys_to_prjfile(KP_COORDSYS cs, KP_UNIT zunit, const char *path,
                                       int32_t *status)
{
  if (status == nullptr)
    return;
  std::string text;
  *status = file_text(cs, zunit, text);
  if (*status != KP_PRJ_OK)
    return;
  if (path == nullptr) {
    *status = KP_PRJ_NO_INPUT;
    return;
  }
  FILE *file = std::fopen(path, "w");
  if (file == nullptr) {
    *status = KP_PRJ_CANNOT_OPEN;
    return;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed)
    *status = KP_PRJ_CANNOT_OPEN;
}

extern "C" void kp_coordsys_to_prjstring(KP_COORDSYS cs, KP_UNIT zunit, char *buffer, int32_t size,
                                         int32_t *status)
{
  if (status == nullptr)
    return;
  std::string text;
  *status = file_text(cs, zunit, text);
  if (*status != KP_PRJ_OK)
    return;
  if (buffer == nullptr || size < 1 || text.size() >= static_cast<size_t>(size)) {
    *status = KP_PRJ_FAILED;
    return;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}
