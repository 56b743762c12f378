// Memory blocks with a lock discipline: a block is allocated and filled on
// demand, locked while it is read and unlocked after use; a block without
// memory is filled again at its next lock.
#ifndef QRAN_MEMORY_DISCARDABLE_H
#define QRAN_MEMORY_DISCARDABLE_H

#include <cstdint>

// Raises CQranX (status 1, extended 44, info = kind, text "info1: %d,
// info2: %d" with a and b). Kinds: 1 failed allocation, 2 lock without
// memory, 3 index out of range.
[[noreturn]] void __CDiscardableErrorHandler(int32_t kind, int32_t a, int32_t b);

class CDiscardable
{
public:
  CDiscardable() = default;
  CDiscardable(const CDiscardable &) = delete;
  CDiscardable &operator=(const CDiscardable &) = delete;
  virtual ~CDiscardable() = default;

  virtual int Lock() = 0;
  virtual void Unlock() = 0;
  virtual bool Valid() const = 0;
  virtual int Alloc() = 0;
  virtual void Cleanup() = 0;
  // Fills the allocated and locked block.
  virtual int Load() = 0;

  // The block's memory while locked, else nullptr.
  uint8_t *GetLPSTR() const
  {
    return m_locked;
  }

  // How users lock a block: one that is not Valid is cleaned up, allocated,
  // locked and loaded; any other is locked. Whether the block is locked.
  bool LockFilled();

protected:
  uint8_t *m_locked = nullptr;
};

// A block of `size` bytes of its own memory.
class CWindowsDiscardable : public CDiscardable
{
public:
  ~CWindowsDiscardable() override;

  // Locks the memory; raises kind 2 without memory.
  int Lock() override;
  void Unlock() override;
  bool Valid() const override;
  // Allocates `size` bytes; raises kind 1 for a size of 0 or no memory.
  int Alloc() override;
  void Cleanup() override;

  virtual void PostLock() {}
  virtual void PostUnlock() {}
  virtual void SetSize(uint32_t bytes)
  {
    m_size = bytes;
  }
  virtual uint32_t GetSize() const
  {
    return m_size;
  }

private:
  uint8_t *m_memory = nullptr;
  uint32_t m_size = 0;
};

// A block of `count` elements of T, indexed with bounds checks.
template <typename T> class CWindowsDiscardableArray : public CWindowsDiscardable
{
public:
  void SetCount(uint32_t count)
  {
    m_count = count;
    SetSize(count * static_cast<uint32_t>(sizeof(T)));
  }
  uint32_t Count() const
  {
    return m_count;
  }
  void PostLock() override
  {
    m_elements = reinterpret_cast<T *>(GetLPSTR());
  }
  void PostUnlock() override
  {
    m_elements = nullptr;
  }
  // The element at `index` of the locked block; raises kind 3 (count,
  // index) past the end or while unlocked.
  T &operator[](uint32_t index) const
  {
    if (index >= m_count || m_elements == nullptr)
      __CDiscardableErrorHandler(3, static_cast<int32_t>(m_count), static_cast<int32_t>(index));
    return m_elements[index];
  }

private:
  uint32_t m_count = 0;
  T *m_elements = nullptr;
};

#endif
