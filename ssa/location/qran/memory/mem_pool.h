// A pooled store used as a discardable block: the zone dictionary keeps
// its names in one.
#ifndef QRAN_MEMORY_MEM_POOL_H
#define QRAN_MEMORY_MEM_POOL_H

#include "memory/discardable.h"
#include "memory/store_buffer.h"

// A discardable block whose memory is the pools of its store: it is valid
// when every pool locks, and allocation and locking need no work.
class CDiscStBuf : public CWindowsDiscardable
{
public:
  explicit CDiscStBuf(uint32_t default_pool_size) : m_store(default_pool_size) {}

  bool Valid() const override;
  int Alloc() override
  {
    return 1;
  }
  int Lock() override
  {
    return 1;
  }
  void Unlock() override
  {
    m_store.UnlockAll();
  }
  void Cleanup() override
  {
    m_store.Cleanup();
  }
  void SetSize(uint32_t) override {}

  CStoreBuf &Store()
  {
    return m_store;
  }

private:
  mutable CStoreBuf m_store;
};

// What fills a CMemPool.
class CMemPoolOwner
{
public:
  virtual void Load() = 0;

protected:
  ~CMemPoolOwner() = default;
};

class CMemPool : public CDiscStBuf
{
public:
  CMemPool(CMemPoolOwner &owner, uint32_t default_pool_size)
      : CDiscStBuf(default_pool_size), m_owner(owner)
  {
  }

  // Runs the owner's Load.
  int Load() override;

private:
  CMemPoolOwner &m_owner;
};

#endif
