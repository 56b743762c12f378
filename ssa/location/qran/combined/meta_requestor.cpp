#include "combined/meta_requestor.h"

#include "combined/meta_qran.h"

CMetaRequestor::CMetaRequestor(CMetaQRAN &database, const _ESRect &rect, Factory factory)
    : m_rect(rect), m_database(database), m_factory(factory),
      m_member(database.Members().size())
{
}

void CMetaRequestor::Start()
{
  ResetStatus();
  m_requestor.reset();
  m_member = 0;
}

bool CMetaRequestor::IsFinished() const
{
  return m_member >= m_database.Members().size();
}

int32_t CMetaRequestor::Loop(int32_t count)
{
  int32_t produced = 0;
  while (!IsFinished() && produced < count) {
    if (!m_requestor) {
      CQRANBase &member = *m_database.Members()[m_member];
      m_requestor = (member.*m_factory)(m_rect);
      m_requestor->Start();
    } else if (m_requestor->IsFinished()) {
      m_requestor.reset();
      ++m_member;
    } else {
      produced += m_requestor->Loop(1);
    }
  }
  return produced;
}

const void *CMetaRequestor::GetResultPtr() const
{
  return m_requestor ? m_requestor->GetResultPtr() : nullptr;
}

int32_t CMetaRequestor::GetResultSize() const
{
  return m_requestor ? m_requestor->GetResultSize() : -1;
}

void CMetaRequestor::VerboseResultFunc(void *out)
{
  if (m_requestor)
    m_requestor->VerboseResultFunc(out);
}
