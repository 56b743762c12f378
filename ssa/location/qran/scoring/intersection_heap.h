// The end points of the chains of two streets, kept in a tree of points:
// a point where chains of both streets end is an intersection, and each
// pair of its chains becomes one intersection text record.
#ifndef QRAN_SCORING_INTERSECTION_HEAP_H
#define QRAN_SCORING_INTERSECTION_HEAP_H

#include "qran_records.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The most chains of one street a node keeps, and the most records a node
// makes.
constexpr int32_t kNodeChains = 4;
constexpr int32_t kNodeRecords = kNodeChains * kNodeChains;

class CNode
{
public:
  explicit CNode(_ESIPoint point) : point(point) {}

  // 1 when the point lies lower (smaller y, or equal y and smaller x), 0
  // when it is this node's, else -1.
  int32_t Compare(_ESIPoint other) const;
  // Adds a chain of street 0 or 1 that ends here (end 0: its first point,
  // 1: its last); a fifth chain of a street is dropped.
  void Update(int32_t chain_id, int32_t street, int32_t end);
  // Takes over the chains of another node.
  void Update(const CNode &other);
  bool HasBothStreets() const
  {
    return chain_counts[0] > 0 && chain_counts[1] > 0;
  }

  _ESIPoint point;
  CNode *lower = nullptr;
  CNode *higher = nullptr;
  int32_t chain_counts[2] = {};
  int32_t chains[2][kNodeChains] = {};
  int32_t ends[2][kNodeChains] = {};
  std::vector<std::string> records;
};

class CIntsecHeap
{
public:
  // The node of the point, or nullptr with `slot` set to the link where a
  // node for it belongs.
  CNode *Find(_ESIPoint point, CNode **&slot);
  // Adds the chain end to the node of the point, made when there is none.
  void AddNode(_ESIPoint point, int32_t chain_id, int32_t street, int32_t end);
  // Stores a copy of the node (without its links) at the slot.
  CNode &AddNodeAt(const CNode &node, CNode **slot);
  // Whether the point lies in the bounding box of the nodes, bounds
  // included.
  bool IsInside(_ESIPoint point) const;

  int32_t Count() const
  {
    return static_cast<int32_t>(m_nodes.size());
  }
  CNode &At(int32_t index)
  {
    return m_nodes[static_cast<size_t>(index)];
  }
  // The records of all nodes in order, one per call; nullptr at the end.
  const std::string *NextRecord();

private:
  void AdjustBBox(_ESIPoint point);

  std::deque<CNode> m_nodes;
  int32_t m_x_min = 180000000, m_y_max = -90000000, m_x_max = -180000000, m_y_min = 90000000;
  CNode *m_root = nullptr;
  size_t m_read_node = 0;
  size_t m_read_record = 0;
};

#endif
