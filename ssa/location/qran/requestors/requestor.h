// Requestors: walks over the boxes a rectangle touches that hand out one
// item (a shape, a chain, a chain's class or a street) per step.
#ifndef QRAN_REQUESTORS_REQUESTOR_H
#define QRAN_REQUESTORS_REQUESTOR_H

#include "database/qran.h"
#include "status/qran_status.h"

#include <cstdint>
#include <memory>

class CQRANBaseRequestor : public CControlledObject
{
public:
  // Advances by up to `count` items: the number advanced, 0 at the end.
  virtual int32_t Loop(int32_t count) = 0;
  virtual void Start() = 0;
  virtual bool IsFinished() const = 0;
  // The current item, or nothing.
  virtual const void *GetResultPtr() const
  {
    return nullptr;
  }
  virtual int32_t GetResultSize() const
  {
    return -1;
  }
  // Fills the caller's record of the current item.
  virtual void VerboseResultFunc(void *) {}
};

// The walk over the boxes of a single database.
class CQranRequestor : public CQRANBaseRequestor
{
public:
  CQranRequestor(CQRAN &database, const _ESRect &rect, bool lock_caches);

  void Start() override;
  int32_t Loop(int32_t count) override;
  bool IsFinished() const override
  {
    return m_current_box == -1;
  }
  // The current item's position in its box (from 1), -1 for kinds without
  // one.
  virtual int32_t GetOrdNo() const = 0;

protected:
  virtual void OnStart() {}
  // One step: the items advanced, or 0 after loading or leaving a box.
  virtual int32_t LoopFunc(int32_t count) = 0;
  // Makes the iterators of the loaded box.
  virtual void OnReload() = 0;

  // Loads the box when the database holds it.
  bool ReloadBox(int32_t box);
  void MoveToNextBox()
  {
    m_current_box = m_rect.Next(m_current_box);
  }
  int32_t CurrentBox() const
  {
    return m_current_box;
  }

  CBoxRect m_rect;
  ESFullBox m_box;
  CQRAN &m_database;

private:
  int32_t m_current_box = -1;
  bool m_lock_caches;
  std::unique_ptr<CachesLock> m_locks;
};

#endif
