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

// How the central meridian of a zone family follows from the zone.
enum class ZoneRule {
  utm, // 6 zone - 183 degrees
};

// A run of codes of a transverse Mercator zone family: the zone moves by
// zone_step with each code. Values are in degrees and the row's unit.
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
extern const std::span<const MethodNameRow> method_names;
extern const std::span<const NameRow> parameter_names;
extern const std::span<const NameRow> projection_names;
// Runs sorted by first code, rows by code; no code is in two of them.
extern const std::span<const TmZoneRun> tm_zone_runs;
extern const std::span<const TmRow> tm_rows;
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
