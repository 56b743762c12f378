// The pooled store: small items packed into pools of memory and named by
// 32-bit handles (pool index in the low 16 bits, byte offset in the high).
#ifndef QRAN_MEMORY_STORE_BUFFER_H
#define QRAN_MEMORY_STORE_BUFFER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The handle of "nothing stored".
constexpr uint32_t kNoStoreHandle = 65535;

// One pool: `size` bytes of which the first `used` are taken.
class CStorePool
{
public:
  explicit CStorePool(uint32_t size);
  CStorePool(const CStorePool &) = delete;
  CStorePool &operator=(const CStorePool &) = delete;
  ~CStorePool();

  // Allocates the memory (the size rounded up to a multiple of 4) and
  // locks it; false when there is none.
  bool Alloc();
  void Cleanup();
  bool Valid() const
  {
    return m_owned != nullptr;
  }
  // Whether the memory is there to be viewed.
  bool Lock();
  void Unlock();

  bool IsSpaceFor(uint32_t bytes) const;
  // Copies the bytes (when given) behind the used ones: their offset, or
  // nothing when they do not fit or the memory cannot be allocated.
  std::optional<uint32_t> Store(const void *data, uint32_t bytes);

  uint8_t *Memory() const
  {
    return m_view;
  }
  uint32_t Used() const
  {
    return m_used;
  }

private:
  uint32_t m_used = 0;
  uint32_t m_size;
  uint8_t *m_owned = nullptr;
  uint8_t *m_view = nullptr;
};

class CStoreBuf
{
public:
  explicit CStoreBuf(uint32_t default_pool_size);

  // Stores a copy of the bytes (or room for them when data is nullptr):
  // its handle, or kNoStoreHandle when it cannot be stored.
  uint32_t Store(const void *data, uint32_t bytes);
  // The address of a stored item in its locked pool; nullptr for a handle
  // that names no stored byte.
  uint8_t *GetObject(uint32_t handle) const;
  // The byte at `position` counting through the pools' used bytes, or -1
  // beyond them.
  int GetChar(uint32_t position) const;
  // Destroys every pool.
  void Cleanup();

  // Locks every pool: true when there is a pool and every lock succeeded.
  bool LockAll();
  void UnlockAll();
  bool LockObject(uint32_t handle);
  void UnlockObject(uint32_t handle);

  uint32_t PoolCount() const
  {
    return static_cast<uint32_t>(m_pools.size());
  }
  uint32_t TotalBytes() const
  {
    return m_total_bytes;
  }
  uint32_t ItemCount() const
  {
    return m_items;
  }

private:
  CStorePool *AddPool(uint32_t size);
  CStorePool *PoolOf(uint32_t handle) const;

  uint32_t m_default_pool_size;
  uint32_t m_total_bytes = 0;
  uint32_t m_items = 0;
  std::vector<std::unique_ptr<CStorePool>> m_pools;
};

#endif
