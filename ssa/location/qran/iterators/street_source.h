// What the record iterators read from a street database: its internal
// files, its grid and its form. The database owns all of it.
#ifndef QRAN_ITERATORS_STREET_SOURCE_H
#define QRAN_ITERATORS_STREET_SOURCE_H

#include <cstdint>

class CQRANBaseSize;
class CQRANGenericFile;

struct StreetSource {
  CQRANGenericFile *street = nullptr;
  CQRANGenericFile *zone = nullptr;
  CQRANGenericFile *alt_refs = nullptr;
  CQRANGenericFile *chain = nullptr;
  CQRANGenericFile *chain2 = nullptr;
  CQRANGenericFile *bad_address = nullptr;
  CQRANGenericFile *shape = nullptr;
  CQRANGenericFile *shape_index = nullptr;
  const CQRANBaseSize *grid = nullptr;
  bool version1 = false;
  // The largest number of points of one shape.
  int32_t max_points = 0;
};

#endif
