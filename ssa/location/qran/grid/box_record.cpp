#include "grid/box_record.h"

#include "container/container_format.h"

namespace
{

int32_t I32(const uint8_t *bytes)
{
  return static_cast<int32_t>(ReadU32(bytes));
}

// The difference of two fields, wrapping as the 32-bit format does.
int32_t Difference(const uint8_t *later, const uint8_t *earlier)
{
  return static_cast<int32_t>(ReadU32(later) - ReadU32(earlier));
}

const uint8_t *ReadBaseTable(std::vector<ESBaseEntry> &table, int32_t count, const uint8_t *bytes)
{
  table.clear();
  table.reserve(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i, bytes += kBaseEntrySize)
    table.push_back({ReadU32(bytes), ReadU16(bytes + 4)});
  table.push_back({0, kBaseTableEnd});
  return bytes;
}

} // namespace

void ESFullBox::Zap()
{
  first_run_bases.clear();
  second_run_bases.clear();
  classes.clear();
  zips.clear();
  zones_v1.clear();
}

ESBox ReadBoxHeader(const uint8_t *bytes)
{
  ESBox box;
  int32_t *const fields[] = {&box.box,
                             &box.street_start,
                             &box.street_end,
                             &box.shape_start,
                             &box.shape_first_part,
                             &box.shape_end,
                             &box.first_primary,
                             &box.primary_count,
                             &box.secondary_start,
                             &box.secondary_end,
                             &box.secondary_before,
                             &box.secondary_count,
                             &box.altrefs_start,
                             &box.altrefs_end,
                             &box.bad_address_start,
                             &box.bad_address_end,
                             &box.segment_table_offset};
  for (int32_t *field : fields) {
    *field = I32(bytes);
    bytes += 4;
  }
  box.segment_count = *bytes;
  return box;
}

ESBox ConvertBoxFromV1(const uint8_t *bytes)
{
  ESBox box;
  box.box = I32(bytes);
  box.street_start = I32(bytes + 5);
  box.street_end = I32(bytes + 9);
  box.shape_start = I32(bytes + 13);
  box.shape_first_part = I32(bytes + 17);
  box.shape_end = I32(bytes + 21);
  box.first_primary = I32(bytes + 29) / 12;
  box.primary_count = Difference(bytes + 33, bytes + 29);
  box.secondary_start = I32(bytes + 37);
  box.secondary_before = I32(bytes + 37);
  box.secondary_end = I32(bytes + 41);
  box.secondary_count = Difference(bytes + 41, bytes + 37);
  box.altrefs_start = I32(bytes + 45);
  box.altrefs_end = I32(bytes + 49);
  box.bad_address_start = I32(bytes + 53);
  box.bad_address_end = I32(bytes + 57);
  box.segment_table_offset = I32(bytes + 61);
  box.segment_count = bytes[65];
  return box;
}

BoxTableCounts ReadBoxTableCounts(const uint8_t *bytes)
{
  return {bytes[0], bytes[1], ReadU16(bytes + 2), ReadU16(bytes + 4)};
}

BoxTableCounts ReadBoxTableCountsV1(const uint8_t *bytes)
{
  return {bytes[0], bytes[1], ReadU16(bytes + 2), 0};
}

int32_t BoxTableBytes(const BoxTableCounts &counts)
{
  return (counts.first_bases + counts.second_bases) * kBaseEntrySize +
         counts.classes * kClassEntrySize + counts.zips * 4;
}

int32_t BoxTableBytesV1(const BoxTableCounts &counts)
{
  return (counts.first_bases + counts.second_bases) * kBaseEntrySize +
         counts.classes * kZoneEntrySizeV1;
}

void ReadBoxTables(ESFullBox &full, const BoxTableCounts &counts, const uint8_t *bytes)
{
  full.Zap();
  bytes = ReadBaseTable(full.first_run_bases, counts.first_bases, bytes);
  bytes = ReadBaseTable(full.second_run_bases, counts.second_bases, bytes);
  full.classes.reserve(static_cast<size_t>(counts.classes));
  for (int32_t i = 0; i < counts.classes; ++i, bytes += kClassEntrySize)
    full.classes.push_back({bytes[4], bytes[5], bytes[6]});
  full.zips.reserve(static_cast<size_t>(counts.zips));
  for (int32_t i = 0; i < counts.zips; ++i, bytes += 4)
    full.zips.push_back(ReadU32(bytes));
}

void ConvertFullBoxFromV1(ESFullBox &full, const BoxTableCounts &counts, const uint8_t *bytes)
{
  full.Zap();
  bytes = ReadBaseTable(full.first_run_bases, counts.first_bases, bytes);
  bytes = ReadBaseTable(full.second_run_bases, counts.second_bases, bytes);
  full.zones_v1.reserve(static_cast<size_t>(counts.classes));
  for (int32_t i = 0; i < counts.classes; ++i, bytes += kZoneEntrySizeV1)
    full.zones_v1.push_back({ReadU16(bytes), ReadU16(bytes + 2)});
}
