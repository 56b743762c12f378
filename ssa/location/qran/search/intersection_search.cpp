// The intersection search: the chain ends of two named streets meet in
// nodes, and every pair of their chains at a node becomes a text record.
#include "database/qran.h"
#include "scoring/intersection_heap.h"
#include "scoring/record_format.h"
#include "search/search_case.h"
#include "status/candidate_formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{

struct NodeChain {
  _QRANStreetChain record;
  int32_t end;
};

// Orders chain records by their names, zones and state.
int ChainComp(const _QRANStreetChain &a, const _QRANStreetChain &b)
{
  const char *const fields_a[] = {a.street_name, a.street_type, a.prefix_type,
                                  a.prefix_direction, a.suffix_direction, a.left_zone_name,
                                  a.right_zone_name, a.state_abbreviation};
  const char *const fields_b[] = {b.street_name, b.street_type, b.prefix_type,
                                  b.prefix_direction, b.suffix_direction, b.left_zone_name,
                                  b.right_zone_name, b.state_abbreviation};
  for (size_t i = 0; i < std::size(fields_a); ++i)
    if (const int order = std::strcmp(fields_a[i], fields_b[i]); order != 0)
      return order;
  return 0;
}

std::string ZipText(int32_t zip)
{
  if (zip == 0)
    return "";
  char text[16];
  std::snprintf(text, sizeof text, "%05d", zip);
  return text;
}

void AppendValues(std::vector<RecordValue> &values, const _QRANStreetChain &chain)
{
  for (const char *text : {chain.prefix_direction, chain.prefix_type, chain.street_name,
                           chain.street_type, chain.suffix_direction, chain.left_zone_name,
                           chain.right_zone_name})
    values.emplace_back(std::string(text));
  values.emplace_back(ZipText(chain.left_zip));
  values.emplace_back(ZipText(chain.right_zip));
  values.emplace_back(std::string(chain.state_abbreviation));
  values.emplace_back(int64_t{chain.chain_id});
}

} // namespace

int32_t CSearchCase::FindIntersection()
{
  if (!GetBoxes())
    return 0;
  std::unique_ptr<CNameMatches> names[2];
  if (!GetNameMatches(names[0], m_params.street_name) ||
      !GetNameMatches(names[1], m_params.second_street_name)) {
    m_status = kSearchNoStreetName;
    return 0;
  }
  CIntsecHeap trees[2];
  CStreetMatched streets[2];
  for (uint32_t box : m_boxes->Boxes()) {
    if (!LoadBox(box))
      continue;
    for (int32_t street = 0; street < 2; ++street)
      BuildNodeHeap(*names[street], streets[street], trees[street], street);
  }
  for (int32_t i = 0; i < trees[1].Count(); ++i) {
    CNode &other = trees[1].At(i);
    CNode **slot = nullptr;
    if (CNode *node = trees[0].Find(other.point, slot))
      node->Update(other);
  }
  if (!m_intersections)
    m_intersections = std::make_unique<CIntsecHeap>();
  const int32_t first_added = m_intersections->Count();
  for (int32_t i = 0; i < trees[0].Count(); ++i)
    if (trees[0].At(i).HasBothStreets())
      m_intersections->AddNodeAt(trees[0].At(i), nullptr);
  int32_t records = 0;
  for (int32_t i = first_added; i < m_intersections->Count(); ++i)
    records += CreateNodeCandidates(i);
  return records;
}

void CSearchCase::BuildNodeHeap(const CNameMatches &names, CStreetMatched &streets,
                                CIntsecHeap &tree, int32_t street_index)
{
  const size_t before = streets.size();
  GetStreetMatched(names, streets, false);
  for (size_t i = before; i < streets.size(); ++i)
    GetNodesOfStreet(streets[i], tree, street_index);
}

void CSearchCase::GetNodesOfStreet(const ESStreetComplete &street, CIntsecHeap &tree,
                                   int32_t street_index)
{
  std::unique_ptr<CShapeIterator> shapes = m_database->GetShapeIterator(*m_box);
  const int64_t first_part = m_box->box.shape_first_part;
  struct Run {
    int64_t from, to;
    int32_t first_chain;
  };
  const Run runs[] = {
      {street.first_run_start, street.first_run_end,
       m_database->GetChainID(m_box->box, street.first_primary)},
      {first_part + street.second_run_start, first_part + street.second_run_end,
       m_database->GetChainID(m_box->box, street.first_secondary + m_box->box.primary_count)}};
  for (const Run &run : runs) {
    if (run.to <= run.from)
      continue;
    shapes->Start(static_cast<int32_t>(run.from), static_cast<int32_t>(run.to));
    for (int32_t chain = run.first_chain; shapes->Loop(1) == 1; ++chain) {
      const std::vector<_ESIPoint> &points = shapes->Points();
      if (points.empty())
        continue;
      tree.AddNode(points.front(), chain, street_index, 0);
      tree.AddNode(points.back(), chain, street_index, 1);
    }
  }
}

int32_t CSearchCase::CreateNodeCandidates(int32_t node_number)
{
  CNode &node = m_intersections->At(node_number);
  std::vector<NodeChain> kept[2];
  for (int32_t street = 0; street < 2; ++street) {
    for (int32_t i = 0; i < node.chain_counts[street]; ++i) {
      NodeChain chain{};
      if (m_database->GetChain(node.chains[street][i], chain.record) != 0) {
        chain.end = node.ends[street][i];
        kept[street].push_back(chain);
      }
    }
    std::stable_sort(kept[street].begin(), kept[street].end(),
              [](const NodeChain &a, const NodeChain &b) {
                return ChainComp(a.record, b.record) < 0;
              });
    kept[street].erase(std::unique(kept[street].begin(), kept[street].end(),
                                   [](const NodeChain &a, const NodeChain &b) {
                                     return ChainComp(a.record, b.record) == 0;
                                   }),
                       kept[street].end());
    node.chain_counts[street] = static_cast<int32_t>(kept[street].size());
  }
  static const RecordFormat format = *RecordFormat::Parse(kIntersectionFormat);
  if (m_record_length == 0)
    m_record_length = kIntersectionStreetsLength;
  node.records.clear();
  for (const NodeChain &a : kept[0]) {
    for (const NodeChain &b : kept[1]) {
      if (a.record.chain_id == b.record.chain_id)
        continue;
      std::vector<RecordValue> values;
      AppendValues(values, a.record);
      AppendValues(values, b.record);
      std::string line = format.Render(values);
      for (size_t i = 0; i < line.size() && i < kIntersectionStreetsLength; ++i)
        line[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
      char numbers[32];
      std::snprintf(numbers, sizeof numbers, "%12d%12d", node_number,
                    static_cast<int32_t>(node.records.size()));
      line += numbers;
      line += ' ';
      line += a.end != 0 ? '1' : '0';
      line += b.end != 0 ? '1' : '0';
      node.records.push_back(std::move(line));
    }
  }
  return static_cast<int32_t>(node.records.size());
}

bool CSearchCase::GetIntersectionCandidateLocation(const char *text, _ESIPoint &point) const
{
  const int32_t node = GetNodeNumber(text);
  if (!m_intersections || node < 0 || node >= m_intersections->Count())
    return false;
  point = m_intersections->At(node).point;
  return true;
}

std::string CSearchCase::GetQRANGeocodeExCandidateFormatString() const
{
  const std::string caller = m_params.candidate_format;
  if (!caller.empty()) {
    static const RecordFormat standard = *RecordFormat::Parse(kCandidateFormat);
    const std::optional<RecordFormat> own = RecordFormat::Parse(caller);
    if (own && own->SameConversions(standard))
      return caller;
  }
  return kCandidateFormat;
}
