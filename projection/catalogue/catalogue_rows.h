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
