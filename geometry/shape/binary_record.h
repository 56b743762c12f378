// Pieces of the stored binary form shared by its readers.
#ifndef GEOMETRY_SHAPE_BINARY_RECORD_H
#define GEOMETRY_SHAPE_BINARY_RECORD_H

#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "shape/record_reader.h"

namespace gks {

enum class Family { kPoint, kMultipoint, kLine, kArea, kUnknown };

// Family of a type code and the value blocks it carries.
struct TypeInfo {
  Family family;
  bool z;
  bool m;
};

TypeInfo type_info(int32_t type);
GK_SHAPE_KIND kind_of(Family family);

// Drops the arrays the record does not carry and makes room for n entries.
GK_ERROR_CODE prepare(GkShape *shape, int32_t n, const TypeInfo &info);

// Converts n plane points (x, y pairs) with their z values and measures (or
// null) into the shape's entries from `at` on; a NaN z is out of range, a
// NaN measure is missing.
GK_ERROR_CODE convert(GkShape *shape, int32_t at, int32_t n, const double *xy, const double *z,
                      const double *m);

// Bytes of the z and measure blocks of n values each.
int64_t blocks_size(const TypeInfo &info, int64_t n);
// Reads the z block and the measure block that follow the points.
bool read_blocks(RecordReader &rec, const TypeInfo &info, int32_t n, std::vector<double> &z,
                 std::vector<double> &m);

// The body of a line or area record after its type code.
struct PartsRecord {
  std::vector<int32_t> starts;
  std::vector<double> xy;
  std::vector<double> z;
  std::vector<double> m;
  int32_t parts() const { return static_cast<int32_t>(starts.size()); }
  int32_t points() const { return static_cast<int32_t>(xy.size() / 2); }
  // Entries of part k.
  int32_t count(int32_t k) const {
    return (k + 1 < parts() ? starts[static_cast<size_t>(k) + 1] : points()) - starts[static_cast<size_t>(k)];
  }
};

// Reads and checks the box, counts, part starts, points and value blocks.
GK_ERROR_CODE parse_parts(RecordReader &rec, const TypeInfo &info, PartsRecord *out);

}  // namespace gks

#endif
