// Writes the internal files of a street database for tests and fuzz seeds,
// byte by byte from their layouts: the box index, box records, the box
// chain index and the ZIP-to-box table.
#ifndef QRAN_TESTS_STREET_WRITER_H
#define QRAN_TESTS_STREET_WRITER_H

#include "container_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qran_test
{

// A run of boxes of one row and the "Box" offsets of its boxes (each
// offset is base + its u16).
struct IndexRun {
  int16_t first_column;
  uint32_t base;
  std::vector<uint16_t> offsets;
};

// "BoxIndex" for `rows` rows; rows without runs get no runs (version 1:
// the offset 0xFFFF).
class BoxIndexWriter
{
public:
  explicit BoxIndexWriter(int32_t rows, bool version1 = false) : rows_(rows), version1_(version1)
  {
  }
  BoxIndexWriter &AddRun(int32_t row, const IndexRun &run);
  Bytes Build() const;

private:
  int32_t rows_;
  bool version1_;
  std::vector<std::vector<IndexRun>> runs_ = std::vector<std::vector<IndexRun>>(rows_);
};

// The header fields of a current box record, in file order.
struct BoxFields {
  int32_t box = 0;
  int32_t street_start = 0, street_end = 0;
  int32_t shape_start = 0, shape_first_part = 0, shape_end = 0;
  int32_t first_primary = 0, primary_count = 0;
  int32_t secondary_start = 0, secondary_end = 0, secondary_before = 0, secondary_count = 0;
  int32_t altrefs_start = 0, altrefs_end = 0;
  int32_t bad_address_start = 0, bad_address_end = 0;
  int32_t segment_table_offset = 0;
  uint8_t segment_count = 0;
};

struct BaseEntryFields {
  uint32_t base;
  uint16_t first_street;
};
struct ClassEntryFields {
  uint8_t left_zip_index, right_zip_index, feature_class;
};

// A current "Box" record: the 77-byte header, the four counts and the
// tables.
Bytes BoxRecord(const BoxFields &fields, const std::vector<BaseEntryFields> &first_bases = {},
                const std::vector<BaseEntryFields> &second_bases = {},
                const std::vector<ClassEntryFields> &classes = {},
                const std::vector<uint32_t> &zips = {});

// "BoxChainInd": {box, first chain, chain count} per entry.
Bytes BoxChainIndex(const std::vector<std::vector<uint32_t>> &entries);

// "ZipBox": the ZIPs with their box lists, lists behind the entries.
struct ZipFields {
  uint32_t zip;
  std::vector<uint32_t> boxes;
};
Bytes ZipBox(const std::vector<ZipFields> &zips);

// A 13-byte street record.
struct StreetFields {
  uint32_t name_reference = 0;
  uint8_t directions = 0;
  uint8_t type = 0;
  uint16_t first_run_start = 0;
  uint16_t second_run_start = 0;
  uint16_t first_primary = 0;
  uint16_t first_secondary = 0;
};
Bytes StreetRecord(const StreetFields &fields);
// An 8-byte primary chain record.
Bytes Chain1Record(uint16_t class_index, uint16_t shape_offset, uint32_t address_code);
// A 12-byte version-1 primary chain record.
Bytes Chain1RecordV1(uint32_t shape_offset, uint8_t feature_class, uint8_t zone_index,
                     uint16_t left_first, int16_t left_span, uint16_t right_first,
                     int16_t right_span);
// A 16-byte zone record.
Bytes ZoneRecord(uint32_t dictionary_reference, uint8_t state, uint16_t list_count,
                 uint32_t list_offset);
// A 16-byte bad-address entry.
Bytes BadAddressEntry(int32_t left_from, int32_t left_to, int32_t right_from, int32_t right_to);
// An alternate-reference record.
Bytes AltRefRecord(uint16_t chain, const std::vector<uint16_t> &streets);
// "ZoneDict": per letter value (0-94) its phonetic-key entries, each a
// key head and names, laid out in blocks of at most `block_limit` bytes.
struct ZoneKeyEntry {
  std::string head;
  std::vector<std::string> names;
};
Bytes ZoneDictFile(const std::vector<std::vector<ZoneKeyEntry>> &letters,
                   size_t block_limit = 4096);
// The key entries of a letter's names, grouped by their short phonetic key.
std::vector<ZoneKeyEntry> ZoneEntriesOf(const std::vector<std::string> &names);

// "StreetDict" of the names: buckets by first character and the first two
// codes of the long phonetic key, each sorted by key and text. The name's
// reference in `references` (same order as the names) when given.
Bytes StreetDictFile(const std::vector<std::string> &names,
                     std::vector<uint32_t> *references = nullptr);

// A 296-byte "Description" record.
struct DescriptionFields {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::string text = {};
  int32_t database_type = 0, state = 0, county = 0;
  int32_t capital_x = 0, capital_y = 0, populated_x = 0, populated_y = 0;
  int32_t max_points = 0, flags = 0;
  uint8_t x_divisions = 0, y_divisions = 0, shift = 0;
  int32_t coordsys = 0;
};
Bytes DescriptionRecord(const DescriptionFields &fields);

// Appends `more` to `out`.
void Append(Bytes &out, const Bytes &more);

} // namespace qran_test

#endif
