// The record of a grid box in the "Box" file: the header that places the
// box's streets, shapes, chains and sections in the other internal files,
// and the tables behind it. Version-1 records are converted to the current
// form when read.
#ifndef QRAN_GRID_BOX_RECORD_H
#define QRAN_GRID_BOX_RECORD_H

#include <cstdint>
#include <vector>

constexpr int32_t kBoxHeaderSize = 77;
constexpr int32_t kBoxHeaderSizeV1 = 66;
constexpr int32_t kBoxCountsSize = 6;
constexpr int32_t kBoxCountsSizeV1 = 4;
constexpr int32_t kBaseEntrySize = 6;
constexpr int32_t kClassEntrySize = 7;
constexpr int32_t kZoneEntrySizeV1 = 4;
// The first street of a base table's end marker.
constexpr uint16_t kBaseTableEnd = 0xFFFF;

struct ESBox {
  int32_t box = 0;
  int32_t street_start = 0;
  int32_t street_end = 0;
  int32_t shape_start = 0;
  int32_t shape_first_part = 0;
  int32_t shape_end = 0;
  int32_t first_primary = 0;
  int32_t primary_count = 0;
  int32_t secondary_start = 0;
  int32_t secondary_end = 0;
  int32_t secondary_before = 0;
  int32_t secondary_count = 0;
  int32_t altrefs_start = 0;
  int32_t altrefs_end = 0;
  int32_t bad_address_start = 0;
  int32_t bad_address_end = 0;
  int32_t segment_table_offset = 0;
  uint8_t segment_count = 0;
};

// An entry of a base table: shape offsets of the streets from `first_street`
// on are relative to `base`.
struct ESBaseEntry {
  uint32_t base = 0;
  uint16_t first_street = 0;
};

struct ESClassEntry {
  uint8_t left_zip_index = 0;
  uint8_t right_zip_index = 0;
  uint8_t feature_class = 0;
};

struct ESZoneEntryV1 {
  uint16_t left_zone = 0;
  uint16_t right_zone = 0;
};

// A box with its tables; each base table ends with a marker entry.
struct ESFullBox {
  ESBox box;
  std::vector<ESBaseEntry> first_run_bases;
  std::vector<ESBaseEntry> second_run_bases;
  std::vector<ESClassEntry> classes;
  std::vector<uint32_t> zips;
  std::vector<ESZoneEntryV1> zones_v1;

  // Empties every table.
  void Zap();
};

// The header from its 77 bytes.
ESBox ReadBoxHeader(const uint8_t *bytes);
// The header from the 66 bytes of a version-1 record.
ESBox ConvertBoxFromV1(const uint8_t *bytes);

// The counts behind a header: base tables A and B, class table C and ZIP
// table D (version 1: A, B and the zone table in C, D 0).
struct BoxTableCounts {
  int32_t first_bases = 0;
  int32_t second_bases = 0;
  int32_t classes = 0;
  int32_t zips = 0;
};
BoxTableCounts ReadBoxTableCounts(const uint8_t *bytes);
BoxTableCounts ReadBoxTableCountsV1(const uint8_t *bytes);
// The bytes of the tables that follow the counts.
int32_t BoxTableBytes(const BoxTableCounts &counts);
int32_t BoxTableBytesV1(const BoxTableCounts &counts);

// Fills the full box's tables from the bytes behind the counts (as many as
// BoxTableBytes gives), with the base tables' end markers.
void ReadBoxTables(ESFullBox &full, const BoxTableCounts &counts, const uint8_t *bytes);
void ConvertFullBoxFromV1(ESFullBox &full, const BoxTableCounts &counts, const uint8_t *bytes);

#endif
