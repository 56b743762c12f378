#include "memory/discardable.h"

#include "status/qran_status.h"

#include <cstdio>
#include <cstdlib>

void __CDiscardableErrorHandler(int32_t kind, int32_t a, int32_t b)
{
  char text[64];
  std::snprintf(text, sizeof text, "info1: %d, info2: %d", a, b);
  RaiseQranX(1, 44, kind, text);
}

bool CDiscardable::LockFilled()
{
  if (Valid())
    return Lock() != 0;
  Cleanup();
  if (Alloc() == 0 || Lock() == 0)
    return false;
  Load();
  return true;
}

CWindowsDiscardable::~CWindowsDiscardable()
{
  std::free(m_memory);
}

int CWindowsDiscardable::Lock()
{
  if (m_memory == nullptr)
    __CDiscardableErrorHandler(2, 0, 0);
  m_locked = m_memory;
  PostLock();
  return 1;
}

void CWindowsDiscardable::Unlock()
{
  m_locked = nullptr;
  PostUnlock();
}

bool CWindowsDiscardable::Valid() const
{
  return m_memory != nullptr;
}

int CWindowsDiscardable::Alloc()
{
  std::free(m_memory);
  m_memory = m_size != 0 ? static_cast<uint8_t *>(std::malloc(m_size)) : nullptr;
  if (m_memory == nullptr)
    __CDiscardableErrorHandler(1, static_cast<int32_t>(m_size), 0);
  return 1;
}

void CWindowsDiscardable::Cleanup()
{
  if (m_locked != nullptr)
    Unlock();
  std::free(m_memory);
  m_memory = nullptr;
}
