#include "street_writer.h"

#include "qran_vocabulary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace qran_test
{

BoxIndexWriter &BoxIndexWriter::AddRun(int32_t row, const IndexRun &run)
{
  runs_.at(static_cast<size_t>(row)).push_back(run);
  return *this;
}

Bytes BoxIndexWriter::Build() const
{
  Bytes table;
  Bytes rows_data;
  const uint32_t data_start = static_cast<uint32_t>(rows_) * 6;
  for (const std::vector<IndexRun> &runs : runs_) {
    const uint32_t offset = data_start + static_cast<uint32_t>(rows_data.size());
    if (version1_)
      PutU16(table, runs.empty() ? 0xFFFF : static_cast<uint16_t>(offset));
    else
      PutU32(table, runs.empty() ? 0 : offset);
    if (version1_)
      PutU16(table, 0);
    PutU16(table, static_cast<uint16_t>(runs.size()));
    for (const IndexRun &run : runs) {
      PutU16(rows_data, static_cast<uint16_t>(run.first_column));
      PutU16(rows_data, static_cast<uint16_t>(run.offsets.size()));
      PutU32(rows_data, run.base);
    }
    for (const IndexRun &run : runs)
      for (uint16_t box_offset : run.offsets)
        PutU16(rows_data, box_offset);
  }
  table.insert(table.end(), rows_data.begin(), rows_data.end());
  return table;
}

Bytes BoxRecord(const BoxFields &f, const std::vector<BaseEntryFields> &first_bases,
                const std::vector<BaseEntryFields> &second_bases,
                const std::vector<ClassEntryFields> &classes, const std::vector<uint32_t> &zips)
{
  Bytes out;
  for (int32_t value :
       {f.box, f.street_start, f.street_end, f.shape_start, f.shape_first_part, f.shape_end,
        f.first_primary, f.primary_count, f.secondary_start, f.secondary_end, f.secondary_before,
        f.secondary_count, f.altrefs_start, f.altrefs_end, f.bad_address_start,
        f.bad_address_end, f.segment_table_offset})
    PutU32(out, static_cast<uint32_t>(value));
  out.push_back(f.segment_count);
  out.insert(out.end(), 8, 0);
  out.push_back(static_cast<uint8_t>(first_bases.size()));
  out.push_back(static_cast<uint8_t>(second_bases.size()));
  PutU16(out, static_cast<uint16_t>(classes.size()));
  PutU16(out, static_cast<uint16_t>(zips.size()));
  for (const auto *table : {&first_bases, &second_bases})
    for (const BaseEntryFields &entry : *table) {
      PutU32(out, entry.base);
      PutU16(out, entry.first_street);
    }
  for (const ClassEntryFields &entry : classes) {
    out.insert(out.end(), 4, 0);
    out.push_back(entry.left_zip_index);
    out.push_back(entry.right_zip_index);
    out.push_back(entry.feature_class);
  }
  for (uint32_t zip : zips)
    PutU32(out, zip);
  return out;
}

Bytes BoxChainIndex(const std::vector<std::vector<uint32_t>> &entries)
{
  Bytes out;
  for (const std::vector<uint32_t> &entry : entries)
    for (uint32_t value : entry)
      PutU32(out, value);
  return out;
}

Bytes ZipBox(const std::vector<ZipFields> &zips)
{
  Bytes out;
  PutU32(out, static_cast<uint32_t>(zips.size()));
  uint32_t list_at = 4 + static_cast<uint32_t>(zips.size()) * 12;
  for (const ZipFields &zip : zips) {
    PutU32(out, zip.zip);
    PutU32(out, static_cast<uint32_t>(zip.boxes.size()));
    PutU32(out, list_at);
    list_at += static_cast<uint32_t>(zip.boxes.size()) * 4;
  }
  for (const ZipFields &zip : zips)
    for (uint32_t box : zip.boxes)
      PutU32(out, box);
  return out;
}

Bytes StreetRecord(const StreetFields &f)
{
  Bytes out;
  out.push_back(static_cast<uint8_t>(f.name_reference));
  out.push_back(static_cast<uint8_t>(f.name_reference >> 8));
  out.push_back(static_cast<uint8_t>(f.name_reference >> 16));
  out.push_back(f.directions);
  out.push_back(f.type);
  for (uint16_t value : {f.first_run_start, f.second_run_start, f.first_primary, f.first_secondary})
    PutU16(out, value);
  return out;
}

Bytes Chain1Record(uint16_t class_index, uint16_t shape_offset, uint32_t address_code)
{
  Bytes out;
  PutU16(out, class_index);
  PutU16(out, shape_offset);
  PutU32(out, address_code);
  return out;
}

Bytes Chain1RecordV1(uint32_t shape_offset, uint8_t feature_class, uint8_t zone_index,
                     uint16_t left_first, int16_t left_span, uint16_t right_first,
                     int16_t right_span)
{
  Bytes out;
  PutU16(out, static_cast<uint16_t>(shape_offset));
  out.push_back(static_cast<uint8_t>((shape_offset >> 16) << 6 | (feature_class & 0x3F)));
  out.push_back(zone_index);
  PutU16(out, left_first);
  PutU16(out, static_cast<uint16_t>(left_span));
  PutU16(out, right_first);
  PutU16(out, static_cast<uint16_t>(right_span));
  return out;
}

Bytes ZoneRecord(uint32_t dictionary_reference, uint8_t state, uint16_t list_count,
                 uint32_t list_offset)
{
  Bytes out;
  PutU32(out, dictionary_reference);
  out.push_back(state);
  out.insert(out.end(), 4, 0);
  PutU16(out, list_count);
  PutU32(out, list_offset);
  out.push_back(0);
  return out;
}

Bytes BadAddressEntry(int32_t left_from, int32_t left_to, int32_t right_from, int32_t right_to)
{
  Bytes out;
  for (int32_t value : {left_from, left_to, right_from, right_to})
    PutU32(out, static_cast<uint32_t>(value));
  return out;
}

Bytes AltRefRecord(uint16_t chain, const std::vector<uint16_t> &streets)
{
  Bytes out;
  PutU16(out, chain);
  out.push_back(static_cast<uint8_t>(streets.size()));
  for (uint16_t street : streets)
    PutU16(out, street);
  return out;
}

namespace
{

std::string KeyOf(char *(*function)(const char *, char *), const std::string &text)
{
  std::string key(text.size() + 1, '\0');
  function(text.c_str(), key.data());
  return key.c_str();
}

} // namespace

Bytes ZoneDictFile(const std::vector<std::vector<ZoneKeyEntry>> &letters, size_t block_limit)
{
  Bytes out;
  for (size_t letter = 0; letter < 95; ++letter)
    PutU16(out, static_cast<uint16_t>(letter < letters.size() ? letters[letter].size() : 0));
  Bytes block;
  auto flush = [&] {
    if (block.empty())
      return;
    PutU16(out, static_cast<uint16_t>(block.size() + 2));
    Append(out, block);
    block.clear();
  };
  auto item = [&](const Bytes &bytes) {
    if (block.size() + bytes.size() + 2 > block_limit)
      flush();
    Append(block, bytes);
  };
  for (const std::vector<ZoneKeyEntry> &entries : letters)
    for (const ZoneKeyEntry &entry : entries) {
      Bytes head;
      PutField(head, entry.head, 7);
      item(head);
      Bytes count;
      PutU16(count, static_cast<uint16_t>(entry.names.size()));
      item(count);
      for (const std::string &name : entry.names) {
        item({static_cast<uint8_t>(name.size() + 1)});
        Bytes text(name.begin(), name.end());
        text.push_back(0);
        item(text);
      }
    }
  flush();
  return out;
}

std::vector<ZoneKeyEntry> ZoneEntriesOf(const std::vector<std::string> &names)
{
  std::vector<ZoneKeyEntry> entries;
  for (const std::string &name : names) {
    const std::string key = KeyOf(Soundex, name);
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const ZoneKeyEntry &e) { return e.head == key; });
    if (found == entries.end())
      entries.push_back({key, {name}});
    else
      found->names.push_back(name);
  }
  return entries;
}

Bytes StreetDictFile(const std::vector<std::string> &names, std::vector<uint32_t> *references)
{
  // Buckets by (letter, first code, second code), in that order.
  std::map<std::tuple<int, int, int>, std::vector<std::string>> buckets;
  for (const std::string &name : names) {
    const std::string key = KeyOf(LongSoundex, name);
    const int first = key.size() > 1 ? static_cast<uint8_t>(key[1]) : 0;
    const int second = first != 0 && key.size() > 2 ? static_cast<uint8_t>(key[2]) : 0;
    buckets[{static_cast<uint8_t>(name[0]) - 0x20, first, second}].push_back(name);
  }
  std::vector<int16_t> letters(60, -1);
  Bytes index;
  Bytes data;
  std::map<std::string, uint32_t> placed;
  int16_t entry = 0;
  for (auto &[codes, bucket] : buckets) {
    auto [letter, first, second] = codes;
    if (letters[static_cast<size_t>(letter)] == -1)
      letters[static_cast<size_t>(letter)] = entry;
    index.push_back(static_cast<uint8_t>(first));
    index.push_back(static_cast<uint8_t>(second));
    PutU32(index, static_cast<uint32_t>(data.size()));
    std::sort(bucket.begin(), bucket.end(), [](const std::string &a, const std::string &b) {
      return SoundexSortFunc(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string &name : bucket) {
      placed[name] = static_cast<uint32_t>(data.size());
      data.insert(data.end(), name.begin(), name.end());
      data.push_back(0);
    }
    ++entry;
  }
  Bytes out;
  for (int16_t first_entry : letters)
    PutU16(out, static_cast<uint16_t>(first_entry));
  PutU16(out, static_cast<uint16_t>(index.size() + 2));
  Append(out, index);
  Append(out, data);
  if (references != nullptr)
    for (const std::string &name : names)
      references->push_back(placed[name]);
  return out;
}

Bytes DescriptionRecord(const DescriptionFields &f)
{
  Bytes out;
  for (int32_t value : {f.left, f.top, f.right, f.bottom})
    PutU32(out, static_cast<uint32_t>(value));
  PutField(out, f.text, 128);
  for (int32_t value : {f.database_type, f.state, f.county, f.capital_x, f.capital_y,
                        f.populated_x, f.populated_y, f.max_points, f.flags, 0})
    PutU32(out, static_cast<uint32_t>(value));
  out.push_back(f.x_divisions);
  out.push_back(f.y_divisions);
  out.push_back(f.shift);
  out.insert(out.end(), 5, 0);
  PutU32(out, static_cast<uint32_t>(f.coordsys));
  out.insert(out.end(), 100, 0);
  return out;
}

void Append(Bytes &out, const Bytes &more)
{
  out.insert(out.end(), more.begin(), more.end());
}

} // namespace qran_test
