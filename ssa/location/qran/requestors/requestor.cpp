#include "requestors/requestor.h"

CQranRequestor::CQranRequestor(CQRAN &database, const _ESRect &rect, bool lock_caches)
    : m_rect(database.GetBoxesToProcess(rect)), m_database(database),
      m_lock_caches(lock_caches)
{
}

void CQranRequestor::Start()
{
  ResetStatus();
  m_current_box = m_rect.First();
  OnStart();
}

int32_t CQranRequestor::Loop(int32_t count)
{
  while (!IsFinished())
    if (const int32_t advanced = LoopFunc(count); advanced != 0)
      return advanced;
  return 0;
}

bool CQranRequestor::ReloadBox(int32_t box)
{
  if (m_database.ContainsBox(box) == 0 || !m_database.BoxManager()->LoadFullBox(box, m_box))
    return false;
  if (m_lock_caches && !m_locks)
    m_locks = m_database.LockCachesHeld();
  OnReload();
  return true;
}
