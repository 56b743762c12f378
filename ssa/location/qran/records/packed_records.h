// The packed per-box records of the "Street", "Zone", "Chain", "Chain2",
// "BadAddr" and "AltRefs" files and their unpacked forms.
#ifndef QRAN_RECORDS_PACKED_RECORDS_H
#define QRAN_RECORDS_PACKED_RECORDS_H

#include "records/address_code.h"

#include <cstdint>
#include <vector>

constexpr int32_t kStreetRecordSize = 13;
constexpr int32_t kZoneRecordBytes = 16;
constexpr int32_t kChain1RecordSize = 8;
constexpr int32_t kChain2RecordSize = 2;
constexpr int32_t kChain1V1RecordSize = 12;
constexpr int32_t kChain2V1RecordSize = 4;
constexpr int32_t kBadAddressSize = 16;
// A street dictionary reference that names no street.
constexpr uint32_t kNoStreetName = 0xFFFFFF;

// A street as the searches keep it. Run values are byte offsets in the
// box's shape area, second-run values relative to its first part; chain
// ends are exclusive; the street number counts from 1 in the box.
struct ESStreetComplete {
  uint32_t name_reference = kNoStreetName;
  uint8_t directions = 0;
  uint8_t type = 0;
  uint32_t first_run_start = 0;
  uint32_t first_run_end = 0;
  uint32_t second_run_start = 0;
  uint32_t second_run_end = 0;
  uint16_t first_primary = 0;
  uint16_t primary_end = 0;
  uint16_t first_secondary = 0;
  uint16_t secondary_end = 0;
  uint16_t street_number = 0;
};

// The own fields of a 13-byte street record, with its run starts relative
// to the given bases.
void UnpackStreet(const uint8_t *record, uint32_t first_base, uint32_t second_base,
                  ESStreetComplete &street);

struct ESZone {
  uint32_t dictionary_reference = 0;
  uint8_t state = 0;
  uint16_t list_count = 0;
  uint32_t list_offset = 0;
};
ESZone UnpackZone(const uint8_t *record);

// An unpacked chain. The shape offset is -1 for secondary chains.
struct ESStreetChain {
  uint8_t feature_class = 0;
  int32_t shape_offset = 0;
  uint16_t class_index = 0; // version 1: the zone table index
  uint16_t extra = 0;
  AddressRanges ranges;
};

// The fields of an 8-byte primary chain record.
struct ESChain1 {
  uint16_t class_index;
  uint16_t shape_offset;
  uint32_t address_code;
};
ESChain1 ReadChain1(const uint8_t *record);

// A version-1 chain record's shape offset (18 bits), feature class and zone
// table index, and for primary records the address fields.
struct ESChain1V1 {
  int32_t shape_offset;
  uint8_t feature_class;
  uint8_t zone_index;
  uint16_t left_first;
  int16_t left_span;
  uint16_t right_first;
  int16_t right_span;

  // Fills the chain from a primary record. A bad address (left first
  // 0xFFFF) leaves the ranges as they were: the entry number (right first)
  // is returned, else 0.
  uint16_t Unpack(ESStreetChain &chain) const;
};
ESChain1V1 ReadChain1V1(const uint8_t *record);
ESChain1V1 ReadChain2V1(const uint8_t *record);

AddressRanges ReadBadAddress(const uint8_t *entry);

// An alternate-reference record: the primary chain of the box that also
// carries the names of these streets (numbers from 1).
struct AltRef {
  uint16_t chain = 0;
  std::vector<uint16_t> streets;
};
// The record at `position` of a section of `size` bytes, and the position
// behind it; false when the record runs past the section.
bool ReadAltRef(const uint8_t *section, int32_t size, int32_t &position, AltRef &record);

#endif
