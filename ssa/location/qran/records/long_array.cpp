#include "records/long_array.h"

#include "container/container_format.h"

#include <algorithm>

CLongArray::CLongArray(std::unique_ptr<CQRANGenericFile> file) : m_file(std::move(file))
{
  SetCount(static_cast<uint32_t>(std::max(m_file->Size(), 0) / 4));
}

int CLongArray::Load()
{
  uint8_t *block = GetLPSTR();
  try {
    m_file->ReadAt(0, block, static_cast<int32_t>(Count() * 4));
  } catch (...) {
    Cleanup();
    throw;
  }
  // The file is little-endian; entries are read back as host numbers.
  for (uint32_t i = 0; i < Count(); ++i) {
    const uint32_t value = ReadU32(block + 4 * i);
    std::copy_n(reinterpret_cast<const uint8_t *>(&value), 4, block + 4 * i);
  }
  return 1;
}
