// Holds a discardable block locked (filled first when it has no memory)
// for the life of the guard, so an exception releases the lock.
#ifndef QRAN_MEMORY_BLOCK_LOCK_H
#define QRAN_MEMORY_BLOCK_LOCK_H

#include "memory/discardable.h"

class BlockLock
{
public:
  // Raises what filling the block raises; a block that cannot be locked
  // raises CQranX (1, 44, 2).
  explicit BlockLock(CDiscardable &block) : m_block(block)
  {
    if (!m_block.LockFilled())
      __CDiscardableErrorHandler(2, 0, 0);
  }
  BlockLock(const BlockLock &) = delete;
  BlockLock &operator=(const BlockLock &) = delete;
  ~BlockLock()
  {
    m_block.Unlock();
  }

  uint8_t *Bytes() const
  {
    return m_block.GetLPSTR();
  }

private:
  CDiscardable &m_block;
};

#endif
