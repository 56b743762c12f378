#include "grid/zip_manager.h"

#include "container/container_format.h"

namespace
{

constexpr int32_t kZipEntrySize = 12;

} // namespace

bool CZipMan::Load(CQRANGenericFile &file)
{
  m_zips.clear();
  const int64_t size = file.Size();
  uint8_t count_bytes[4];
  if (size < 4)
    return false;
  file.ReadAt(0, count_bytes, 4);
  const uint32_t count = ReadU32(count_bytes);
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t entry_at = 4 + static_cast<int64_t>(i) * kZipEntrySize;
    if (entry_at + kZipEntrySize > size)
      return false;
    uint8_t entry[kZipEntrySize];
    file.ReadAt(static_cast<int32_t>(entry_at), entry, kZipEntrySize);
    const uint32_t boxes = ReadU32(entry + 4);
    const uint32_t list_at = ReadU32(entry + 8);
    if (static_cast<uint64_t>(list_at) + static_cast<uint64_t>(boxes) * 4 >
        static_cast<uint64_t>(size))
      return false;
    std::vector<uint8_t> list(static_cast<size_t>(boxes) * 4);
    file.ReadAt(static_cast<int32_t>(list_at), list.data(), static_cast<int32_t>(list.size()));
    ZipBoxes record{ReadU32(entry), std::vector<uint32_t>(boxes)};
    for (uint32_t b = 0; b < boxes; ++b)
      record.boxes[b] = ReadU32(list.data() + static_cast<size_t>(b) * 4);
    m_zips.push_back(std::move(record));
  }
  return true;
}

const ZipBoxes *CZipMan::FindZip(uint32_t zip) const
{
  for (const ZipBoxes &record : m_zips)
    if (record.zip == zip)
      return &record;
  return nullptr;
}
