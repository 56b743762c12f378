// The kinds of catalogue objects: each kind's code ranges, symbolic-name
// prefix, factory and the operations a walk over its codes needs.
#ifndef KP_CATALOGUE_CATALOGUE_KINDS_H
#define KP_CATALOGUE_CATALOGUE_KINDS_H

#include "catalogue/catalogue_rows.h"

#include <cstdint>
#include <span>

namespace kp::catalogue
{

enum class Kind {
  linear_unit,
  angular_unit,
  spheroid,
  primem,
  datum,
  projection,
  method,
  parameter,
  geogcs,
  projcs,
  geogtran,
};

// Inclusive.
struct CodeRange {
  int32_t first;
  int32_t last;
};

struct KindEntry {
  Kind kind;
  std::span<const CodeRange> ranges; // walked in this order, each low to high
  const char *prefix;                // of the kind's symbolic names
  void *(*factory)(int32_t code);    // null while the kind has no factory
  int (*test)(const void *object);
  int (*eq)(const void *a, const void *b);
  uint8_t (*status)(const void *object);
  void (*name)(const void *object, char *name);
  void (*del)(void *object);
};

// Every kind in the order kp_factory tests their ranges; no two kinds'
// ranges overlap.
extern const std::span<const KindEntry> kp_code_ranges;

const KindEntry &kind_entry(Kind kind);
bool in_ranges(const KindEntry &entry, int32_t code);
// The kind whose ranges hold the code, or null.
const KindEntry *kind_of_code(int32_t code);
// The symbolic table of a prefix (empty for an unknown prefix).
std::span<const SymbolicName> symbolic_table(const char *prefix);

} // namespace kp::catalogue

#endif
