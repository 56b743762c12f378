#include "cache/qran_cache.h"

#include <cstring>

namespace
{

constexpr uint32_t kRetrieveBufferSize = 256;

} // namespace

CQranCacheArray::CQranCacheArray(CQranCache &owner, uint32_t entries, uint32_t entry_size)
    : m_owner(owner)
{
  SetSize(entries * entry_size);
}

int CQranCacheArray::Load()
{
  m_owner.Reset();
  return 1;
}

CQranCache::CQranCache(uint32_t total_bytes, uint32_t table_count, uint8_t key_shift,
                       uint32_t entry_size)
    : m_table_count(table_count),
      m_entries_per_table(
          entry_size != 0 && table_count != 0 ? total_bytes / entry_size / table_count : 0),
      m_key_mask((table_count - 1) << key_shift), m_key_shift(key_shift), m_entry_size(entry_size)
{
}

CQranCache::~CQranCache()
{
  ForceUnlock();
}

std::unique_ptr<CQranCacheArray> CQranCache::GetTablePool()
{
  return std::make_unique<CQranCacheArray>(*this, m_table_count * m_entries_per_table,
                                           m_entry_size);
}

void CQranCache::DeleteElementValue(_QranCacheEntry *) {}

void *CQranCache::GetElementValue(_QranCacheEntry *entry)
{
  return entry + 1;
}

void *CQranCache::SetElementValue(_QranCacheEntry *entry, const uint8_t *source)
{
  std::memcpy(entry + 1, source, ValueSize());
  return entry + 1;
}

void CQranCache::Alloc()
{
  m_lock_count = 0;
  m_table_pool = GetTablePool();
}

bool CQranCache::Lock()
{
  if (m_entries_per_table == 0)
    return false;
  if (!m_table_pool)
    Alloc();
  if (m_lock_count == 0 && !m_table_pool->LockFilled())
    return false;
  ++m_lock_count;
  return true;
}

void CQranCache::Unlock()
{
  if (m_lock_count == 0 || --m_lock_count != 0)
    return;
  ReleaseValues();
  m_table_pool->Unlock();
}

void CQranCache::ForceUnlock()
{
  if (m_lock_count == 0)
    return;
  m_lock_count = 1;
  Unlock();
}

void CQranCache::ReleaseValues()
{
  if (m_table_pool->GetLPSTR() == nullptr)
    return;
  for (uint32_t table = 0; table < m_table_count; ++table)
    for (uint32_t slot = 0; slot < m_entries_per_table; ++slot) {
      _QranCacheEntry *entry = Entry(table, slot);
      if (entry->stamp == kEmptyCacheStamp)
        break;
      DeleteElementValue(entry);
    }
}

void CQranCache::Reset()
{
  m_clock = 0;
  for (uint32_t table = 0; table < m_table_count; ++table)
    Entry(table, 0)->stamp = kEmptyCacheStamp;
}

_QranCacheEntry *CQranCache::Entry(uint32_t table, uint32_t slot) const
{
  uint8_t *tables = m_table_pool->GetLPSTR();
  return reinterpret_cast<_QranCacheEntry *>(
      tables + (static_cast<size_t>(table) * m_entries_per_table + slot) * m_entry_size);
}

void *CQranCache::Find(uint32_t key)
{
  if (m_lock_count == 0 || !m_table_pool || m_table_pool->GetLPSTR() == nullptr)
    return nullptr;
  // The clock never takes the empty slot's stamp.
  if (++m_clock == kEmptyCacheStamp)
    m_clock = 0;
  const uint32_t table = (key & m_key_mask) >> m_key_shift;
  uint32_t oldest = 0;
  for (uint32_t slot = 0; slot < m_entries_per_table; ++slot) {
    _QranCacheEntry *entry = Entry(table, slot);
    if (entry->stamp == kEmptyCacheStamp)
      return FillElementValue(key, table, slot, true);
    if (entry->key == key) {
      entry->stamp = m_clock;
      return GetElementValue(entry);
    }
    if (entry->stamp < Entry(table, oldest)->stamp)
      oldest = slot;
  }
  return FillElementValue(key, table, oldest, false);
}

void *CQranCache::FillElementValue(uint32_t key, uint32_t table, uint32_t slot, bool was_empty)
{
  // The value is retrieved before the slot's old value is released, so a
  // failed retrieval leaves the table as it was.
  uint8_t buffer[kRetrieveBufferSize] = {};
  if (!ExternalRetrieve(key, buffer, sizeof buffer))
    return nullptr;
  _QranCacheEntry *entry = Entry(table, slot);
  if (!was_empty)
    DeleteElementValue(entry);
  else if (slot + 1 < m_entries_per_table)
    Entry(table, slot + 1)->stamp = kEmptyCacheStamp;
  entry->key = key;
  entry->stamp = m_clock;
  void *value = SetElementValue(entry, buffer);
  if (value != nullptr)
    return value;
  // The slot cannot keep the key. A replaced slot of a full table takes
  // the table's last entry, so no filled entry stays behind an empty one.
  const uint32_t last = m_entries_per_table - 1;
  if (!was_empty && slot != last)
    std::memcpy(entry, Entry(table, last), m_entry_size);
  Entry(table, was_empty ? slot : last)->stamp = kEmptyCacheStamp;
  return nullptr;
}
