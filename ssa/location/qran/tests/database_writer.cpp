#include "database_writer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace qran_test
{

namespace
{

void PutI32(Bytes &out, int32_t value)
{
  PutU32(out, static_cast<uint32_t>(value));
}

// An absolute shape: two bytes of kind and count, then the points.
Bytes ShapeBytes(const std::vector<_ESIPoint> &points)
{
  const auto count = static_cast<uint16_t>(points.size());
  Bytes out{static_cast<uint8_t>(0xC0 | count >> 8), static_cast<uint8_t>(count & 0xFF)};
  for (const _ESIPoint &point : points) {
    PutI32(out, point.x);
    PutI32(out, point.y);
  }
  return out;
}

// The address code of a chain whose ranges are a block of hundreds
// (101-199 and 100-198, or 301-499 and 300-498), or none.
std::optional<uint32_t> BlockCode(const ChainPlan &chain)
{
  const int32_t base = chain.right_from;
  const int32_t span = chain.right_to - (base + 98);
  if (base < 0 || base % 100 != 0 || base / 100 >= (1 << 20) || span < 0 || span % 100 != 0 ||
      span / 100 >= (1 << 7) || chain.left_from != base + 1 || chain.left_to != base + 99 + span)
    return std::nullopt;
  return 1u << 29 | static_cast<uint32_t>(base / 100) | static_cast<uint32_t>(span / 100) << 20 |
         1u << 27 | 1u << 28;
}

// The zone dictionary of the zone names with the reference of each name.
Bytes ZoneDictionary(const std::vector<ZonePlan> &zones, std::map<std::string, uint32_t> &refs)
{
  std::vector<std::vector<std::string>> names(95);
  for (const ZonePlan &zone : zones) {
    const int letter = std::toupper(static_cast<unsigned char>(zone.name[0])) - 0x20;
    std::vector<std::string> &list = names[static_cast<size_t>(letter)];
    if (std::find(list.begin(), list.end(), zone.name) == list.end())
      list.push_back(zone.name);
  }
  std::vector<std::vector<ZoneKeyEntry>> letters(95);
  for (uint32_t letter = 0; letter < 95; ++letter) {
    if (names[letter].empty())
      continue;
    letters[letter] = ZoneEntriesOf(names[letter]);
    for (uint32_t key = 0; key < letters[letter].size(); ++key)
      for (uint32_t index = 0; index < letters[letter][key].names.size(); ++index)
        refs[letters[letter][key].names[index]] = letter | key << 6 | index << 19;
  }
  return ZoneDictFile(letters);
}

struct Files {
  Bytes boxes, shapes, chains, chains2, streets, bad_addresses, alt_refs, chain_index;
  int32_t primaries = 0, secondaries = 0;
};

void WriteBox(const BoxPlan &box, const std::map<std::string, uint32_t> &street_refs,
              Files &files, BoxIndexWriter &index)
{
  BoxFields fields;
  fields.box = box.box;
  fields.street_start = static_cast<int32_t>(files.streets.size());
  fields.shape_start = static_cast<int32_t>(files.shapes.size());
  fields.first_primary = files.primaries;
  fields.secondary_before = files.secondaries;
  fields.secondary_start = static_cast<int32_t>(files.chains2.size());
  fields.bad_address_start = static_cast<int32_t>(files.bad_addresses.size());
  fields.altrefs_start = static_cast<int32_t>(files.alt_refs.size());

  Bytes first_part, second_part;
  std::vector<ClassEntryFields> classes{{kNoZip, kNoZip, 5}};
  uint16_t primary = 0, secondary = 0;
  for (const StreetPlan &street : box.streets) {
    const auto first_run = static_cast<uint16_t>(first_part.size());
    Append(files.streets,
           StreetRecord({.name_reference = street_refs.at(street.name),
                         .directions = street.directions,
                         .type = street.type,
                         .first_run_start = first_run,
                         .second_run_start = static_cast<uint16_t>(second_part.size()),
                         .first_primary = primary,
                         .first_secondary = secondary}));
    for (const ChainPlan &chain : street.chains) {
      classes.push_back({chain.left_zip, chain.right_zip, chain.feature_class});
      // Ranges that no address code holds go to the bad-address section.
      std::optional<uint32_t> code = BlockCode(chain);
      if (!code) {
        code = static_cast<uint32_t>(files.bad_addresses.size() - fields.bad_address_start) / 16 + 1;
        Append(files.bad_addresses,
               BadAddressEntry(chain.left_from, chain.left_to, chain.right_from, chain.right_to));
      }
      Append(files.chains, Chain1Record(static_cast<uint16_t>(classes.size() - 1),
                                        static_cast<uint16_t>(first_part.size() - first_run),
                                        *code));
      Append(first_part, ShapeBytes(chain.points));
      ++primary;
    }
    for (const std::vector<_ESIPoint> &shape : street.secondary) {
      Append(files.chains2, {1, 0, 0});
      Append(second_part, ShapeBytes(shape));
      ++secondary;
    }
  }
  for (const AltRefPlan &reference : box.alternate_references)
    Append(files.alt_refs, AltRefRecord(reference.chain, reference.streets));
  fields.street_end = static_cast<int32_t>(files.streets.size());
  fields.shape_first_part = static_cast<int32_t>(first_part.size());
  Append(files.shapes, first_part);
  Append(files.shapes, second_part);
  fields.shape_end = static_cast<int32_t>(files.shapes.size());
  fields.primary_count = primary;
  fields.secondary_count = secondary;
  fields.secondary_end = static_cast<int32_t>(files.chains2.size());
  fields.bad_address_end = static_cast<int32_t>(files.bad_addresses.size());
  fields.altrefs_end = static_cast<int32_t>(files.alt_refs.size());
  files.primaries += primary;
  files.secondaries += secondary;

  const auto offset = static_cast<uint32_t>(files.boxes.size());
  Append(files.boxes, BoxRecord(fields, {}, {}, classes, box.zips));
  index.AddRun(box.box / kGridColumns,
               {static_cast<int16_t>(box.box % kGridColumns), offset, {0}});
  Append(files.chain_index, BoxChainIndex({{static_cast<uint32_t>(box.box),
                                            static_cast<uint32_t>(fields.first_primary +
                                                                  fields.secondary_before),
                                            static_cast<uint32_t>(primary + secondary)}}));
}

} // namespace

int32_t GridBox(_ESIPoint point)
{
  const int32_t row = (90000000 - point.y) / kBoxSide;
  const int32_t column = (point.x + 180000000) / kBoxSide;
  return row * kGridColumns + column;
}

_ESIPoint GridBoxCorner(int32_t box)
{
  return {box % kGridColumns * kBoxSide - 180000000, 90000000 - box / kGridColumns * kBoxSide};
}

ContainerWriter DatabaseContainer(const DatabasePlan &plan)
{
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const BoxPlan &box : plan.boxes)
    for (const StreetPlan &street : box.streets)
      if (seen.insert(street.name).second)
        names.push_back(street.name);
  std::vector<uint32_t> references;
  const Bytes street_dict = StreetDictFile(names, &references);
  std::map<std::string, uint32_t> street_refs;
  for (size_t i = 0; i < names.size(); ++i)
    street_refs[names[i]] = references[i];

  std::vector<BoxPlan> boxes = plan.boxes;
  std::sort(boxes.begin(), boxes.end(),
            [](const BoxPlan &a, const BoxPlan &b) { return a.box < b.box; });
  Files files;
  BoxIndexWriter index(kGridRows);
  for (const BoxPlan &box : boxes)
    WriteBox(box, street_refs, files, index);

  std::map<std::string, uint32_t> zone_refs;
  const Bytes zone_dict = ZoneDictionary(plan.zones, zone_refs);
  Bytes zones, zone_boxes;
  for (const ZonePlan &zone : plan.zones) {
    Append(zones, ZoneRecord(zone_refs.at(zone.name), zone.state,
                             static_cast<uint16_t>(zone.boxes.size()),
                             static_cast<uint32_t>(zone_boxes.size())));
    for (uint32_t box : zone.boxes)
      PutU32(zone_boxes, box);
  }

  ContainerWriter writer;
  writer.AddInternal(2, "BoxIndex", index.Build())
      .AddInternal(0, "Box", files.boxes)
      .AddInternal(3, "Shape", files.shapes)
      .AddInternal(12, "ShapeIndex", {})
      .AddInternal(4, "Chain", files.chains)
      .AddInternal(5, "Chain2", files.chains2)
      .AddInternal(1, "Street", files.streets)
      .AddInternal(7, "StreetDict", street_dict)
      .AddInternal(6, "Zone", zones)
      .AddInternal(11, "BadAddr", files.bad_addresses)
      .AddInternal(10, "AltRefs", files.alt_refs)
      .AddInternal(8, "ZoneDict", zone_dict)
      .AddInternal(8, "BoxChainInd", files.chain_index)
      .AddInternal(13, "Description", DescriptionRecord(plan.description));
  if (!zone_boxes.empty())
    writer.AddInternal(9, "ZoneBox", zone_boxes);
  if (!plan.zips.empty())
    writer.AddInternal(6, "ZipBox", ZipBox(plan.zips));
  return writer;
}

} // namespace qran_test
