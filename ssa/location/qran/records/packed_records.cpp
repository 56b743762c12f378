#include "records/packed_records.h"

#include "container/container_format.h"

void UnpackStreet(const uint8_t *record, uint32_t first_base, uint32_t second_base,
                  ESStreetComplete &street)
{
  street.name_reference = record[0] | record[1] << 8 | static_cast<uint32_t>(record[2]) << 16;
  street.directions = record[3];
  street.type = record[4];
  street.first_run_start = ReadU16(record + 5) + first_base;
  street.second_run_start = ReadU16(record + 7) + second_base;
  street.first_primary = ReadU16(record + 9);
  street.first_secondary = ReadU16(record + 11);
}

ESZone UnpackZone(const uint8_t *record)
{
  return {ReadU32(record), record[4], ReadU16(record + 9), ReadU32(record + 11)};
}

ESChain1 ReadChain1(const uint8_t *record)
{
  return {ReadU16(record), ReadU16(record + 2), ReadU32(record + 4)};
}

namespace
{

ESChain1V1 ReadChainHeadV1(const uint8_t *record)
{
  ESChain1V1 chain{};
  chain.shape_offset = ReadU16(record) | (record[2] >> 6) << 16;
  chain.feature_class = record[2] & 0x3F;
  chain.zone_index = record[3];
  return chain;
}

} // namespace

ESChain1V1 ReadChain1V1(const uint8_t *record)
{
  ESChain1V1 chain = ReadChainHeadV1(record);
  chain.left_first = ReadU16(record + 4);
  chain.left_span = static_cast<int16_t>(ReadU16(record + 6));
  chain.right_first = ReadU16(record + 8);
  chain.right_span = static_cast<int16_t>(ReadU16(record + 10));
  return chain;
}

ESChain1V1 ReadChain2V1(const uint8_t *record)
{
  return ReadChainHeadV1(record);
}

uint16_t ESChain1V1::Unpack(ESStreetChain &chain) const
{
  chain.feature_class = feature_class;
  chain.shape_offset = shape_offset;
  chain.class_index = zone_index;
  chain.extra = 0;
  if (left_first == 0xFFFF)
    return right_first;
  AddressRanges &r = chain.ranges;
  if (left_first == 0) {
    r.left_from = 0;
    r.left_to = 0;
  } else {
    r.left_from = 2 * left_first - 1;
    r.left_to = r.left_from + 2 * left_span;
  }
  r.right_from = 2 * right_first;
  r.right_to = r.right_from + 2 * right_span;
  return 0;
}

AddressRanges ReadBadAddress(const uint8_t *entry)
{
  return {static_cast<int32_t>(ReadU32(entry)), static_cast<int32_t>(ReadU32(entry + 4)),
          static_cast<int32_t>(ReadU32(entry + 8)), static_cast<int32_t>(ReadU32(entry + 12))};
}

bool ReadAltRef(const uint8_t *section, int32_t size, int32_t &position, AltRef &record)
{
  if (position < 0 || position + 3 > size)
    return false;
  const uint8_t count = section[position + 2];
  if (position + 3 + 2 * count > size)
    return false;
  record.chain = ReadU16(section + position);
  record.streets.resize(count);
  for (uint8_t i = 0; i < count; ++i)
    record.streets[i] = ReadU16(section + position + 3 + 2 * i);
  position += 3 + 2 * count;
  return true;
}
