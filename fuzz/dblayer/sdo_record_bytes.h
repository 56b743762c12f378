// Geometry records as the bytes of fuzz_vlmdbora_sdo_import: one flag
// byte (1 the layer has z values, 2 measures, 4 the record has point ids),
// the gtype (4 bytes), the element count (2 bytes), the elements (three
// int32 each), the point's x, y, z and measure, then the ordinates. With
// ids, the record holds one id per two ordinates.
#ifndef VLM_FUZZ_DBLAYER_SDO_RECORD_BYTES_H
#define VLM_FUZZ_DBLAYER_SDO_RECORD_BYTES_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "layers/sdo_geometry/sdo_geometry.h"

namespace vlm_fuzz
{

constexpr uint8_t kSdoLayerZ = 1, kSdoLayerM = 2, kSdoIds = 4;

inline std::vector<uint8_t> sdo_record_bytes(const sdoGEOMETRY *record, uint8_t flags)
{
  std::vector<uint8_t> bytes{flags};
  auto put = [&bytes](const void *value, size_t size) {
    const auto *at = static_cast<const uint8_t *>(value);
    bytes.insert(bytes.end(), at, at + size);
  };
  const auto count = static_cast<uint16_t>(record->element_count);
  put(&record->gtype, sizeof record->gtype);
  put(&count, sizeof count);
  put(record->elements, sizeof(sdoTRIPLET) * count);
  const double point[4] = {record->point_x, record->point_y, record->point_z, record->point_m};
  put(point, sizeof point);
  put(record->ordinates, sizeof(double) * static_cast<size_t>(record->ordinate_count));
  return bytes;
}

// The record of the bytes; null when they are too short for the header.
inline sdoGEOMETRY *sdo_record_of(const uint8_t *data, size_t size)
{
  constexpr size_t kHeader = 1 + 4 + 2, kPoint = 32;
  if (size < kHeader + kPoint)
    return nullptr;
  uint32_t gtype = 0;
  uint16_t count = 0;
  std::memcpy(&gtype, data + 1, sizeof gtype);
  std::memcpy(&count, data + 5, sizeof count);
  size_t at = kHeader;
  std::vector<sdoTRIPLET> elements(std::min<size_t>(count, (size - at - kPoint) / 12));
  if (!elements.empty())
    std::memcpy(elements.data(), data + at, elements.size() * sizeof(sdoTRIPLET));
  at += elements.size() * sizeof(sdoTRIPLET);
  double point[4];
  std::memcpy(point, data + at, sizeof point);
  at += sizeof point;
  std::vector<double> ordinates((size - at) / sizeof(double));
  if (!ordinates.empty())
    std::memcpy(ordinates.data(), data + at, ordinates.size() * sizeof(double));
  std::vector<int32_t> ids;
  if ((data[0] & kSdoIds) != 0) {
    for (size_t i = 0; i < ordinates.size() / 2; ++i)
      ids.push_back(static_cast<int32_t>(i));
  }
  sdoGEOMETRY *record = sdo::make_record(gtype, elements, ordinates, ids);
  if (record == nullptr)
    return nullptr;
  record->has_z = (data[0] & kSdoLayerZ) != 0;
  record->has_m = (data[0] & kSdoLayerM) != 0;
  record->has_ids = (data[0] & kSdoIds) != 0;
  record->point_x = point[0];
  record->point_y = point[1];
  record->point_z = point[2];
  record->point_m = point[3];
  record->point_id = 7;
  return record;
}

} // namespace vlm_fuzz

#endif
