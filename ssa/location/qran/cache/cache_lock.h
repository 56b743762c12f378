// Holds a cache locked for the life of the guard, so an exception releases
// the lock.
#ifndef QRAN_CACHE_CACHE_LOCK_H
#define QRAN_CACHE_CACHE_LOCK_H

#include "cache/qran_cache.h"

class CacheLock
{
public:
  explicit CacheLock(CQranCache *cache) : m_cache(cache != nullptr && cache->Lock() ? cache : nullptr)
  {
  }
  CacheLock(const CacheLock &) = delete;
  CacheLock &operator=(const CacheLock &) = delete;
  ~CacheLock()
  {
    if (m_cache != nullptr)
      m_cache->Unlock();
  }

private:
  CQranCache *m_cache;
};

#endif
