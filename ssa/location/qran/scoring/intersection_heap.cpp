#include "scoring/intersection_heap.h"

#include <algorithm>

int32_t CNode::Compare(_ESIPoint other) const
{
  if (other.y < point.y || (other.y == point.y && other.x < point.x))
    return 1;
  if (other.y == point.y && other.x == point.x)
    return 0;
  return -1;
}

void CNode::Update(int32_t chain_id, int32_t street, int32_t end)
{
  int32_t &count = chain_counts[street];
  if (count >= kNodeChains)
    return;
  chains[street][count] = chain_id;
  ends[street][count] = end;
  ++count;
}

void CNode::Update(const CNode &other)
{
  for (int32_t street = 0; street < 2; ++street)
    for (int32_t i = 0; i < other.chain_counts[street]; ++i)
      Update(other.chains[street][i], street, other.ends[street][i]);
}

CNode *CIntsecHeap::Find(_ESIPoint point, CNode **&slot)
{
  slot = &m_root;
  while (*slot != nullptr) {
    const int32_t order = (*slot)->Compare(point);
    if (order == 0)
      return *slot;
    slot = order > 0 ? &(*slot)->lower : &(*slot)->higher;
  }
  return nullptr;
}

void CIntsecHeap::AddNode(_ESIPoint point, int32_t chain_id, int32_t street, int32_t end)
{
  CNode **slot = nullptr;
  if (CNode *node = Find(point, slot)) {
    node->Update(chain_id, street, end);
    return;
  }
  CNode node(point);
  node.Update(chain_id, street, end);
  AddNodeAt(node, slot);
}

CNode &CIntsecHeap::AddNodeAt(const CNode &node, CNode **slot)
{
  CNode &stored = m_nodes.emplace_back(node);
  stored.lower = stored.higher = nullptr;
  if (slot != nullptr)
    *slot = &stored;
  AdjustBBox(node.point);
  return stored;
}

void CIntsecHeap::AdjustBBox(_ESIPoint point)
{
  m_x_min = std::min(m_x_min, point.x);
  m_x_max = std::max(m_x_max, point.x);
  m_y_min = std::min(m_y_min, point.y);
  m_y_max = std::max(m_y_max, point.y);
}

bool CIntsecHeap::IsInside(_ESIPoint point) const
{
  return m_x_min <= point.x && point.x <= m_x_max && m_y_min <= point.y && point.y <= m_y_max;
}

const std::string *CIntsecHeap::NextRecord()
{
  while (m_read_node < m_nodes.size()) {
    const std::vector<std::string> &records = m_nodes[m_read_node].records;
    if (m_read_record < records.size())
      return &records[m_read_record++];
    ++m_read_node;
    m_read_record = 0;
  }
  return nullptr;
}
