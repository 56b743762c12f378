// The lookups of a single database by chain identifier and by location.
#include "database/qran.h"
#include "iterators/chain_iterators.h"
#include "iterators/street_iterator.h"
#include "qran_vocabulary.h"
#include "records/shape_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{

constexpr int32_t kShapeFirstRead = 64;
constexpr int32_t kShapeFirstReadV1 = 269;

template <size_t N> void CopyCut(char (&field)[N], const std::string &text)
{
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

// Where a chain of a box lies: its table and its ordinal within it.
struct ChainPlace {
  bool primary;
  int32_t ordinal;
};

ChainPlace PlaceOf(const ESBox &box, int32_t ordinal)
{
  if (ordinal < box.primary_count)
    return {true, ordinal};
  return {false, ordinal - box.primary_count};
}

bool StreetHolds(const ESStreetComplete &street, const ChainPlace &place)
{
  if (place.primary)
    return street.first_primary <= place.ordinal && place.ordinal < street.primary_end;
  return street.first_secondary <= place.ordinal && place.ordinal < street.secondary_end;
}

} // namespace

std::unique_ptr<CShapeIterator> CQRAN::GetShapeIterator(const ESFullBox &box) const
{
  if (m_version < 2)
    return std::make_unique<CShapeIteratorV1>(m_source, box);
  return std::make_unique<CShapeIterator>(m_source, box);
}

std::unique_ptr<CShapeIterator> CQRAN::GetShapeIdentifier(const ESFullBox &box, _ESIPoint point,
                                                          _ESIPoint tolerance) const
{
  if (m_version < 2)
    return std::make_unique<CShapeIdTorV1>(m_source, box, point, tolerance);
  return std::make_unique<CShapeIdTor>(m_source, box, point, tolerance);
}

int32_t CQRAN::GetChain(int32_t chain_id, _QRANStreetChain &chain)
{
  ESStreetComplete street;
  ESFullBox box;
  return GetChain(chain_id, chain, street, box);
}

int32_t CQRAN::GetChain(int32_t chain_id, _QRANStreetChain &chain, ESStreetComplete &street,
                        ESFullBox &box)
{
  if (!m_built || !IsThisChainMy(chain_id))
    return 0;
  const int32_t global = GetGlobalOrdNo(chain_id);
  const int32_t box_id = m_boxes->GetBoxIDByChainOrdNo(global);
  if (box_id == -1 || !m_boxes->LoadFullBox(box_id, box))
    return 0;
  const int64_t ordinal = static_cast<int64_t>(global) - box.box.first_primary -
                          box.box.secondary_before;
  if (ordinal < 0 || ordinal >= static_cast<int64_t>(box.box.primary_count) +
                                    box.box.secondary_count)
    return 0;
  const ChainPlace place = PlaceOf(box.box, static_cast<int32_t>(ordinal));

  CStreetIterator streets(m_source, box);
  streets.StartLoop(0, INT32_MAX);
  bool found = false;
  while (!found && streets.Next()) {
    street = streets.CurrentStreet();
    found = StreetHolds(street, place);
  }
  if (!found)
    return 0;

  const CachesLock caches = LockCaches();
  auto chains = place.primary ? GetChain1Iterator(m_source, box, false)
                              : GetChain2Iterator(m_source, box, false);
  chains->StartLoop(place.ordinal, place.ordinal);
  if (!chains->Next())
    return 0;
  FillQRANChainStructWithResult(box, static_cast<int32_t>(ordinal), street,
                                chains->CurrentChain(), chains->FeatureClass(),
                                chains->FeatureClassCode(), chain);
  return 1;
}

void CQRAN::FillQRANChainStructWithResult(const ESFullBox &box, int32_t ordinal,
                                          const ESStreetComplete &street,
                                          const ESStreetChain &unpacked, int32_t feature_class,
                                          const char *class_code, _QRANStreetChain &chain,
                                          bool with_street)
{
  const _QRANStreetChain kept = chain;
  chain = {};
  chain.chain_id = GetChainID(box.box, ordinal);
  chain.box = box.box.box;
  chain.ordinal_in_box = ordinal;
  chain.shape_offset = unpacked.shape_offset;
  chain.extra = unpacked.extra;
  chain.left_from = unpacked.ranges.left_from;
  chain.left_to = unpacked.ranges.left_to;
  chain.right_from = unpacked.ranges.right_from;
  chain.right_to = unpacked.ranges.right_to;
  chain.feature_class = feature_class;
  CopyCut(chain.feature_class_code, class_code);
  if (with_street) {
    const StreetNameParts parts = GetFullStreetName(street);
    CopyCut(chain.prefix_direction, parts.prefix_direction);
    CopyCut(chain.prefix_type, parts.prefix_type);
    CopyCut(chain.street_name, parts.name);
    CopyCut(chain.street_type, parts.type);
    CopyCut(chain.suffix_direction, parts.suffix_direction);
    CopyCut(chain.full_street_name, parts.full);
  } else {
    // The name parts lie between the class code and the zone names.
    std::memcpy(chain.prefix_direction, kept.prefix_direction,
                offsetof(_QRANStreetChain, left_zone_name) -
                    offsetof(_QRANStreetChain, prefix_direction));
  }
  if (m_version < 2) {
    // Version 1 chains name their zones through the box's zone table.
    if (unpacked.class_index < box.zones_v1.size()) {
      const ESZoneEntryV1 &zones = box.zones_v1[unpacked.class_index];
      chain.left_zone = zones.left_zone;
      chain.right_zone = zones.right_zone;
      CopyCut(chain.left_zone_name,
              GetZoneName(static_cast<int32_t>(GetZone(zones.left_zone).dictionary_reference)));
      CopyCut(chain.right_zone_name,
              GetZoneName(static_cast<int32_t>(GetZone(zones.right_zone).dictionary_reference)));
    }
  } else if (unpacked.class_index < box.classes.size()) {
    const ESClassEntry &entry = box.classes[unpacked.class_index];
    auto zip = [&](uint8_t index) {
      return index < box.zips.size() ? static_cast<int32_t>(box.zips[index]) : 0;
    };
    if (chain.left_from != 0 || chain.left_to != 0)
      chain.left_zip = zip(entry.left_zip_index);
    if (chain.right_from != 0 || chain.right_to != 0)
      chain.right_zip = zip(entry.right_zip_index);
  }
  chain.state_code = m_state;
  CopyCut(chain.state_abbreviation, GetStAbbrByFIPS(m_state));
}

void CQRAN::GetShape_(int32_t offset, int32_t base, int32_t box)
{
  CQRANGenericFile &shapes = *m_source.shape;
  const int64_t at = static_cast<int64_t>(base) + offset;
  if (offset < 0 || at >= shapes.Size())
    RaiseQranX(1, 24, offset, "Shape");
  const int32_t remaining = shapes.Size() - static_cast<int32_t>(at);
  const bool old = m_version < 2;
  std::vector<uint8_t> bytes(static_cast<size_t>(
      std::min(remaining, old ? kShapeFirstReadV1 : kShapeFirstRead)));
  shapes.ReadAt(static_cast<int32_t>(at), bytes.data(), static_cast<int32_t>(bytes.size()));
  int32_t count = 0, size = 0;
  if (!old)
    ShapeKindSize(bytes.data(), static_cast<int32_t>(bytes.size()), count, size);
  else if ((bytes[0] & 0x80) != 0 && bytes.size() >= 2)
    size = 2 + 8 * (((bytes[0] << 8) | bytes[1]) & 0x1FFF);
  if (size > static_cast<int32_t>(bytes.size())) {
    const int32_t more = std::min(size, remaining) - static_cast<int32_t>(bytes.size());
    const size_t had = bytes.size();
    bytes.resize(had + static_cast<size_t>(more));
    shapes.ReadAt(static_cast<int32_t>(at + static_cast<int64_t>(had)), bytes.data() + had, more);
  }
  ShapeFrame frame{old ? m_grid.GetBoxOffsetV1(box) : m_grid.GetBoxOrigin(box), m_grid.shift,
                   m_max_points};
  if (old)
    UnpackArc(bytes.data(), static_cast<int32_t>(bytes.size()), frame, m_scratch);
  else
    UnpackShape(bytes.data(), static_cast<int32_t>(bytes.size()), frame, m_scratch);
}

int32_t CQRAN::GetShape(int32_t chain_id, _ESIPoint *&points, int32_t &count)
{
  _QRANStreetChain chain;
  ESStreetComplete street;
  ESFullBox box;
  if (GetChain(chain_id, chain, street, box) == 0)
    return 0;
  if (chain.ordinal_in_box < box.box.primary_count) {
    GetShape_(static_cast<int32_t>(street.first_run_start) + chain.shape_offset,
              box.box.shape_start, box.box.box);
  } else {
    // Secondary chains follow one another in their street's second run.
    const int32_t first = box.box.shape_first_part + static_cast<int32_t>(street.second_run_start);
    const int32_t last = box.box.shape_first_part + static_cast<int32_t>(street.second_run_end);
    const int32_t position =
        chain.ordinal_in_box - box.box.primary_count - street.first_secondary;
    std::unique_ptr<CShapeIterator> shapes = GetShapeIterator(box);
    shapes->Start(first, last);
    for (int32_t i = 0; i <= position; ++i)
      if (shapes->Loop(1) != 1)
        return 0;
    m_scratch = shapes->Points();
  }
  points = m_scratch.data();
  count = static_cast<int32_t>(m_scratch.size());
  return 1;
}

int32_t CQRAN::SelectInBoxes(const CBoxRect &rect, _QRANStreetChain *chain, _ESIPoint target,
                             _ESIPoint tolerance, _ESIPoint *points, int32_t max_points,
                             int32_t &count)
{
  for (int32_t box_id = rect.First(); box_id != -1; box_id = rect.Next(box_id)) {
    ESFullBox box;
    if (!m_boxes->LoadFullBox(box_id, box))
      continue;
    std::unique_ptr<CShapeIterator> shapes = GetShapeIdentifier(box, target, tolerance);
    shapes->Start(0, box.box.shape_end - box.box.shape_start);
    while (shapes->Loop(INT32_MAX) > 0 && !shapes->LastResult()) {
    }
    if (!shapes->LastResult())
      continue;
    const std::vector<_ESIPoint> &found = shapes->Points();
    const int32_t n = static_cast<int32_t>(found.size());
    if (points != nullptr)
      std::copy_n(found.begin(), std::min(n, std::max(max_points, 0)), points);
    count = n < max_points ? n : -n;
    if (chain == nullptr)
      return 1;
    return GetChain(GetChainID(box.box, shapes->ShapesProduced() - 1), *chain);
  }
  return 0;
}

int32_t CQRAN::SelectByLocation(_QRANStreetChain *chain, int32_t x, int32_t y, int32_t x2,
                                int32_t y2, _ESIPoint *points, int32_t max_points,
                                int32_t &count, int32_t expand)
{
  if (x > m_right || x < m_left || y > m_top || y < m_bottom ||
      ContainsPointCheck({x, y}) == 0)
    return 0;
  const _ESIPoint target{x, y};
  const _ESIPoint tolerance{x2, y2};
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const _ESRect point{fx, fy, fx, fy};
  if (SelectInBoxes(GetBoxesToProcess(point), chain, target, tolerance, points, max_points,
                    count) != 0)
    return 1;
  if (expand == 0)
    return 0;
  const float w = static_cast<float>(m_grid.box_width), h = static_cast<float>(m_grid.box_height);
  const _ESRect grown{fx - w, fy + h, fx + w, fy - h};
  return SelectInBoxes(GetBoxesToProcess(grown), chain, target, tolerance, points, max_points,
                       count);
}
