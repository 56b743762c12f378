// Rows of the catalogue tables that scripts/gen-catalogue writes into
// catalogue/tables from the data files of catalogue/data. Object rows are
// sorted by code; each symbolic table is sorted by the bytes of its names.
#ifndef KP_CATALOGUE_CATALOGUE_ROWS_H
#define KP_CATALOGUE_CATALOGUE_ROWS_H

#include <algorithm>
#include <cstdint>
#include <span>

namespace kp::catalogue
{

struct SpheroidRow {
  int32_t code;
  const char *name;
  double axis;       // metres
  double flattening; // (a - b) / a
};

struct PrimemRow {
  int32_t code;
  const char *name;
  double longitude; // degrees east of Greenwich
};

struct UnitRow {
  int32_t code;
  const char *name;
  double factor; // metres or radians per unit
};

struct DatumRow {
  int32_t code;
  const char *name;
  int32_t spheroid;
};

struct GeogcsRow {
  int32_t code;
  const char *name;
  int32_t datum;
  int32_t primem;
  int32_t unit; // angular
};

// Code and name of a method, parameter or projection of the model's tables.
struct NameRow {
  int32_t code;
  const char *name;
};

struct MethodNameRow {
  int32_t code;
  const char *name;
  bool constants; // built with the table row's constants function
};

// How the central meridian of a zone family follows from the zone z (and,
// where said, the false easting E from the row's false easting F).
enum class ZoneRule {
  utm,           // 6 z - 183
  gk6,           // 6 z - 3, less 360 above 180; E = 1000000 z + F
  gk6_n,         // 6 z - 3, less 360 above 180
  gk3,           // 3 z, less 360 above 180; E = 1000000 z + F
  meridian_east, // z, the meridian the name prints
  meridian_west, // -z
  mtm,           // -(3 z + 49.5) up to zone 11, -(3 z + 45) from zone 12
  libya,         // 2 z - 1
  finland,       // 3 z + 18; E = 1000000 z + F
  argentina,     // 3 z - 75; E = 1000000 z + F
  philippines,   // 2 z + 115; the name prints z as a Roman numeral
  japan,         // central meridian and latitude of origin from tm_zone_meridians
  norway_oslo,   // the same, counted from the Oslo meridian
  norway,        // the same, counted from Greenwich
  mgi_m,         // z - 18 + 20', for the printed z of 28, 31, 34; E = 100000 z - 2650000
  isg,           // 2 z + 139; the name prints 54 + z / 3 and z % 3 + 1
};

// A run of codes of a transverse Mercator zone family: the zone moves by
// zone_step (which may be negative or larger than one) with each code. Values are in degrees and
// the row's unit.
struct TmZoneRun {
  int32_t first_code;
  int32_t last_code;
  int32_t first_zone;
  int32_t zone_step;
  const char *name_format; // one %d, the zone
  int32_t geogcs;
  int32_t projection;
  int32_t unit;
  ZoneRule rule;
  double latitude_of_origin;
  double scale_factor;
  double false_easting;
  double false_northing;
};

// The central meridian and latitude of origin of a zone of a rule that
// takes them from a table.
struct ZoneMeridian {
  ZoneRule rule;
  int32_t zone;
  double central_meridian;
  double latitude_of_origin;
};

// A single transverse Mercator system.
struct TmRow {
  int32_t code;
  const char *name;
  int32_t geogcs;
  int32_t projection;
  int32_t unit;
  double central_meridian;
  double latitude_of_origin;
  double scale_factor;
  double false_easting;
  double false_northing;
};

// The projection of a state plane zone and the values it takes.
enum class StatePlaneProjection {
  tm,   // Transverse_Mercator: central meridian, latitude of origin, scale factor
  lcc,  // Lambert_Conformal_Conic: also both standard parallels
  lcc1, // Lambert_Conformal_Conic with one standard parallel and a scale factor
  hom,  // Hotine azimuth natural origin: centre, azimuth and scale factor
  poly, // Polyconic: central meridian and latitude of origin
};

// A state plane zone: the NAD 1927 systems in US survey feet, or the NAD 1983
// zones in metres, which the foot and HARN systems share.
struct StatePlaneZone {
  int32_t code;
  const char *prefix; // of the datum, "NAD_1927_"
  int32_t geogcs;
  const char *zone; // zone text and FIPS number, "Alabama_East_FIPS_0101"
  StatePlaneProjection projection;
  double central_meridian;   // longitude of the centre for hom
  double latitude_of_origin; // latitude of the centre for hom
  double standard_parallel_1;
  double standard_parallel_2;
  double azimuth;
  double scale_factor;
  double false_easting; // US survey feet (NAD 1927) or metres (NAD 1983)
  double false_northing;
};

// A NAD 1983 foot or HARN system: the metre zone it shares and its unit.
struct StatePlaneCode {
  int32_t code;
  int32_t zone; // code of the NAD 1983 zone in spcs83_zones
  int32_t unit;
};

// A miscellaneous projected system: the values of its projection's
// parameters by slot (degrees in the geographic system's angular unit, lengths
// in the unit); the slots the projection does not take hold 0.
struct MiscRow {
  int32_t code;
  const char *name;
  int32_t geogcs;
  int32_t projection;
  int32_t unit;
  bool one_parallel; // Lambert_Conformal_Conic with Scale_Factor for Standard_Parallel_2
  double values[16];
};

// A Minnesota or Wisconsin county by the code of its row in US survey feet;
// its metre row is that code - 100. Minnesota rows leave the false origin to
// the state's rule.
struct CountyRow {
  int32_t code;
  const char *county; // "MN_Aitkin"
  bool lambert;       // Lambert_Conformal_Conic, else Transverse_Mercator
  int32_t geogcs;
  double central_meridian;
  double latitude_of_origin;
  double scale_factor; // Transverse_Mercator
  double standard_parallel_1;
  double standard_parallel_2;
  double false_easting; // US survey feet
  double false_northing;
};

// A geographic transformation: its method's parameter values by slot, or the
// grid's dataset name ("Dataset_conus") for the grid methods. An unsourced row
// has no values and builds nothing.
struct GeogtranRow {
  int32_t code;
  const char *name;
  int32_t source; // geographic systems
  int32_t target;
  int32_t method;
  double values[10];
  const char *dataset; // null for the parameter methods
  bool sourced;
};

struct RetiredCode {
  int32_t code; // retired
  int32_t current;
};

struct SymbolicName {
  const char *name;
  int32_t code;
};

struct SymbolicTable {
  const char *prefix;
  std::span<const SymbolicName> rows;
};

extern const std::span<const SpheroidRow> spheroid_rows;
extern const std::span<const PrimemRow> primem_rows;
extern const std::span<const UnitRow> unit_rows;
extern const std::span<const DatumRow> datum_rows;
extern const std::span<const RetiredCode> datum_retired_codes;
extern const std::span<const GeogcsRow> geogcs_rows;
extern const std::span<const RetiredCode> geogcs_retired_codes;
extern const std::span<const RetiredCode> projcs_retired_codes;
extern const std::span<const MiscRow> misc_rows;
// Sorted by foot code.
extern const std::span<const CountyRow> county_rows;
extern const std::span<const GeogtranRow> geogtran_rows;
extern const std::span<const RetiredCode> geogtran_retired_codes;
extern const std::span<const MethodNameRow> method_names;
extern const std::span<const NameRow> parameter_names;
extern const std::span<const NameRow> projection_names;
// Runs sorted by first code, rows by code; no code is in two of them.
extern const std::span<const TmZoneRun> tm_zone_runs;
extern const std::span<const TmRow> tm_rows;
// Sorted by rule, then zone.
extern const std::span<const ZoneMeridian> tm_zone_meridians;
// Sorted by code.
extern const std::span<const StatePlaneZone> spcs27_zones;
extern const std::span<const StatePlaneZone> spcs83_zones;
extern const std::span<const StatePlaneCode> spcs83_feet_codes;
extern const std::span<const StatePlaneCode> spcs83_harn_codes;
// The ten symbolic tables in the order their prefixes are tested; a kind
// whose objects are not in the catalogue yet has an empty table.
extern const std::span<const SymbolicTable> symbolic_tables;

// The row of a code in a table sorted by code, or null.
template <typename Row> const Row *find_row(std::span<const Row> rows, int32_t code)
{
  const auto found = std::lower_bound(rows.begin(), rows.end(), code,
                                      [](const Row &row, int32_t key) { return row.code < key; });
  return found != rows.end() && found->code == code ? &*found : nullptr;
}

} // namespace kp::catalogue

#endif
