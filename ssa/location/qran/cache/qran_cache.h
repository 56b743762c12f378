// Set-associative caches with least-recently-used replacement by a 32-bit
// access clock. An entry is an 8-byte head {key, stamp} followed by its
// value; a stamp of all ones marks an empty slot, and the slots behind the
// first empty one of a table are not looked at.
#ifndef QRAN_CACHE_QRAN_CACHE_H
#define QRAN_CACHE_QRAN_CACHE_H

#include "memory/discardable.h"

#include <cstdint>
#include <memory>

struct _QranCacheEntry {
  uint32_t key;
  uint32_t stamp;
};

constexpr uint32_t kEmptyCacheStamp = 0xFFFFFFFF;

class CQranCache;

// The tables of a cache, in one block; loading it resets the cache.
class CQranCacheArray : public CWindowsDiscardable
{
public:
  CQranCacheArray(CQranCache &owner, uint32_t entries, uint32_t entry_size);
  int Load() override;

private:
  CQranCache &m_owner;
};

class CQranCache
{
public:
  // entries per table = total_bytes / entry_size / table_count; the table
  // of a key is (key AND mask) >> key_shift with mask = (table_count - 1)
  // << key_shift, so table_count is a power of two.
  CQranCache(uint32_t total_bytes, uint32_t table_count, uint8_t key_shift, uint32_t entry_size);
  CQranCache(const CQranCache &) = delete;
  CQranCache &operator=(const CQranCache &) = delete;
  // Releases the values of a locked cache; a form whose values need
  // releasing calls ForceUnlock in its own destructor.
  virtual ~CQranCache();

  // Makes the table pool; the lock count starts at 0.
  void Alloc();
  // Adds one lock, filling the tables at the first: whether it is locked.
  bool Lock();
  // Drops one lock; at the last, releases every value and unlocks.
  void Unlock();
  void ForceUnlock();
  // Clock 0, every table empty.
  void Reset();

  // The value of the key, retrieved on a miss; nullptr when the cache is
  // not locked or the key cannot be retrieved.
  void *Find(uint32_t key);

  uint32_t EntriesPerTable() const
  {
    return m_entries_per_table;
  }
  uint32_t TableCount() const
  {
    return m_table_count;
  }
  uint32_t LockCount() const
  {
    return m_lock_count;
  }

protected:
  virtual std::unique_ptr<CQranCacheArray> GetTablePool();
  // Releases what the entry's value holds.
  virtual void DeleteElementValue(_QranCacheEntry *entry);
  // The value of a filled entry.
  virtual void *GetElementValue(_QranCacheEntry *entry);
  // Stores the retrieved bytes as the entry's value: the value, or nullptr
  // when it cannot be kept.
  virtual void *SetElementValue(_QranCacheEntry *entry, const uint8_t *source);
  // Reads the value of a key that is not in the cache into the buffer.
  virtual bool ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t size) = 0;

  uint32_t EntrySize() const
  {
    return m_entry_size;
  }
  uint32_t ValueSize() const
  {
    return m_entry_size - static_cast<uint32_t>(sizeof(_QranCacheEntry));
  }

private:
  _QranCacheEntry *Entry(uint32_t table, uint32_t slot) const;
  void *FillElementValue(uint32_t key, uint32_t table, uint32_t slot, bool was_empty);
  void ReleaseValues();

  uint32_t m_clock = 0;
  uint32_t m_table_count;
  uint32_t m_entries_per_table;
  uint32_t m_key_mask;
  uint8_t m_key_shift;
  uint32_t m_lock_count = 0;
  uint32_t m_entry_size;
  std::unique_ptr<CQranCacheArray> m_table_pool;
};

#endif
