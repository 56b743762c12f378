// The lists an address search builds: the grid boxes to visit, the streets
// of a box that carry a matched name and the shapes of a shape-only search.
#ifndef QRAN_SEARCH_SEARCH_LISTS_H
#define QRAN_SEARCH_SEARCH_LISTS_H

#include "qran_records.h"
#include "records/packed_records.h"

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

class CQRAN;

// Grid box numbers in the order added, each once.
class CZoneBoxIndArray
{
public:
  void Add(uint32_t box);
  // The boxes of the ZIP from the database's ZIP index (none for ZIP 0).
  void GetBoxesForZip(const CQRAN &database, int32_t zip);
  // The boxes of the zone (1-based zone record number) from the zone-to-box
  // list, or through its ZIPs from the zone-to-ZIP list.
  void GetBoxesForZone(CQRAN &database, uint16_t zone_number);

  const std::vector<uint32_t> &Boxes() const
  {
    return m_boxes;
  }

private:
  std::vector<uint32_t> m_boxes;
  std::unordered_set<uint32_t> m_present;
};

using CStreetMatched = std::vector<ESStreetComplete>;

// The shapes of a shape-only search; each keeps its own points.
class CShapesMatched
{
public:
  void Add(const std::vector<_ESIPoint> &points)
  {
    m_shapes.push_back(points);
  }
  int32_t Count() const
  {
    return static_cast<int32_t>(m_shapes.size());
  }
  // The shape as a record whose points stay owned by the list.
  _QRANArc At(int32_t index);

private:
  std::deque<std::vector<_ESIPoint>> m_shapes;
};

#endif
