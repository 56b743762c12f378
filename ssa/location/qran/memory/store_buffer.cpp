#include "memory/store_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Offsets and pool indexes are 16-bit fields of a handle; pool index 65535
// at offset 0 is kNoStoreHandle.
constexpr uint32_t kLargestOffset = 0xFFFF;
constexpr uint32_t kPoolLimit = 0xFFFF;

} // namespace

CStorePool::CStorePool(uint32_t size) : m_size(size) {}

CStorePool::~CStorePool()
{
  Cleanup();
}

bool CStorePool::Alloc()
{
  Cleanup();
  const size_t rounded = (static_cast<size_t>(m_size) + 3) & ~static_cast<size_t>(3);
  m_owned = static_cast<uint8_t *>(std::malloc(rounded != 0 ? rounded : 4));
  return Lock();
}

void CStorePool::Cleanup()
{
  Unlock();
  std::free(m_owned);
  m_owned = nullptr;
}

bool CStorePool::Lock()
{
  m_view = m_owned;
  return m_view != nullptr;
}

void CStorePool::Unlock()
{
  m_view = nullptr;
}

bool CStorePool::IsSpaceFor(uint32_t bytes) const
{
  return bytes <= m_size - m_used;
}

std::optional<uint32_t> CStorePool::Store(const void *data, uint32_t bytes)
{
  if (!IsSpaceFor(bytes) || (!Valid() && !Alloc()))
    return std::nullopt;
  if (data != nullptr && Lock())
    std::memcpy(m_owned + m_used, data, bytes);
  const uint32_t offset = m_used;
  m_used += bytes;
  return offset;
}

CStoreBuf::CStoreBuf(uint32_t default_pool_size) : m_default_pool_size(default_pool_size) {}

CStorePool *CStoreBuf::AddPool(uint32_t size)
{
  if (m_pools.size() >= kPoolLimit)
    return nullptr;
  m_pools.push_back(std::make_unique<CStorePool>(size));
  return m_pools.back().get();
}

uint32_t CStoreBuf::Store(const void *data, uint32_t bytes)
{
  CStorePool *pool = m_pools.empty() ? AddPool(m_default_pool_size) : m_pools.back().get();
  std::optional<uint32_t> offset;
  if (pool != nullptr && pool->Used() <= kLargestOffset)
    offset = pool->Store(data, bytes);
  if (!offset) {
    pool = AddPool(std::max(bytes, m_default_pool_size));
    offset = pool != nullptr ? pool->Store(data, bytes) : std::nullopt;
  }
  if (!offset)
    return kNoStoreHandle;
  m_total_bytes += bytes;
  ++m_items;
  return (*offset << 16) | (PoolCount() - 1);
}

CStorePool *CStoreBuf::PoolOf(uint32_t handle) const
{
  const uint32_t index = handle & 0xFFFF;
  return index < m_pools.size() ? m_pools[index].get() : nullptr;
}

uint8_t *CStoreBuf::GetObject(uint32_t handle) const
{
  const CStorePool *pool = PoolOf(handle);
  const uint32_t offset = handle >> 16;
  if (pool == nullptr || pool->Memory() == nullptr || offset >= pool->Used())
    return nullptr;
  return pool->Memory() + offset;
}

int CStoreBuf::GetChar(uint32_t position) const
{
  for (const auto &pool : m_pools) {
    if (position < pool->Used())
      return pool->Memory() != nullptr ? pool->Memory()[position] : -1;
    position -= pool->Used();
  }
  return -1;
}

void CStoreBuf::Cleanup()
{
  m_pools.clear();
  m_total_bytes = 0;
  m_items = 0;
}

bool CStoreBuf::LockAll()
{
  bool all = !m_pools.empty();
  for (const auto &pool : m_pools)
    all = pool->Lock() && all;
  return all;
}

void CStoreBuf::UnlockAll()
{
  for (const auto &pool : m_pools)
    pool->Unlock();
}

bool CStoreBuf::LockObject(uint32_t handle)
{
  CStorePool *pool = PoolOf(handle);
  return pool != nullptr && pool->Lock();
}

void CStoreBuf::UnlockObject(uint32_t handle)
{
  if (CStorePool *pool = PoolOf(handle))
    pool->Unlock();
}
