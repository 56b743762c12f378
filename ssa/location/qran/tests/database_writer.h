// Writes whole street databases for tests, fuzz seeds and benchmarks: boxes
// of streets with their primary chains (address ranges, shapes, ZIPs) and
// secondary chains, alternate references, zones with their boxes, ZIPs
// with their boxes, and the description, on the default grid (eight boxes
// per degree). Shapes are stored with absolute points; coordinates that
// are multiples of 16 millionths are kept exactly.
#ifndef QRAN_TESTS_DATABASE_WRITER_H
#define QRAN_TESTS_DATABASE_WRITER_H

#include "street_writer.h"

#include "qran_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qran_test
{

constexpr int32_t kGridColumns = 2880;
constexpr int32_t kGridRows = 1440;
// The side of a box in millionths of a degree.
constexpr int32_t kBoxSide = 125000;

// The box of the default grid that holds the point.
int32_t GridBox(_ESIPoint point);
// The north-west corner of a box of the default grid.
_ESIPoint GridBoxCorner(int32_t box);

// No ZIP of the box's ZIP table.
constexpr uint8_t kNoZip = 0xFF;

struct ChainPlan {
  int32_t left_from = 0, left_to = 0, right_from = 0, right_to = 0;
  std::vector<_ESIPoint> points;
  uint8_t left_zip = kNoZip, right_zip = kNoZip;
  uint8_t feature_class = 5;
};

struct StreetPlan {
  std::string name;
  uint8_t directions = 0; // prefix code | suffix code << 4
  uint8_t type = 0;
  std::vector<ChainPlan> chains = {};
  // The shapes of the street's secondary chains.
  std::vector<std::vector<_ESIPoint>> secondary = {};
};

// A primary chain of the box (its ordinal) that also carries the names of
// the listed streets (numbers from 1).
struct AltRefPlan {
  uint16_t chain;
  std::vector<uint16_t> streets;
};

struct BoxPlan {
  int32_t box = 0;
  std::vector<StreetPlan> streets;
  std::vector<uint32_t> zips;
  std::vector<AltRefPlan> alternate_references;
};

struct ZonePlan {
  std::string name; // upper case
  uint8_t state = 0;
  std::vector<uint32_t> boxes;
};

struct DatabasePlan {
  DescriptionFields description;
  std::vector<BoxPlan> boxes;
  std::vector<ZonePlan> zones;
  std::vector<ZipFields> zips;
};

// A container holding the database's internal files; members may still be
// added to it.
ContainerWriter DatabaseContainer(const DatabasePlan &plan);

} // namespace qran_test

#endif
