// A small street database for tests and fuzz seeds: one box in the state
// with FIPS code 6 whose streets MAIN ST (two chains in a line, meeting at
// the crossing), OAK AVE (one chain ending at the crossing and one
// secondary chain) and N ELM ST (one chain) lie in the zone SPRINGFIELD
// and the ZIP 12345.
#ifndef QRAN_TESTS_SAMPLE_DATABASE_H
#define QRAN_TESTS_SAMPLE_DATABASE_H

#include "database_writer.h"

namespace qran_test
{

constexpr int32_t kSampleState = 6;
constexpr uint32_t kSampleZip = 12345;

// The box and the points of the sample.
struct SamplePlaces {
  int32_t box;
  _ESIPoint corner;
  // Where MAIN's chains meet and OAK's chain ends.
  _ESIPoint crossing;
  // The west end of MAIN's first chain.
  _ESIPoint main_west;
};
SamplePlaces SampleDatabasePlaces();

DatabasePlan SampleDatabase();

} // namespace qran_test

#endif
