#include "memory/mem_pool.h"

bool CDiscStBuf::Valid() const
{
  return m_store.LockAll();
}

int CMemPool::Load()
{
  m_owner.Load();
  return 1;
}
