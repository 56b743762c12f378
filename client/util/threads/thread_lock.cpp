// VLS_THREADLOCK: binds an object to the thread that created it. Whether the
// owner still runs is read from a flag that the owner's thread clears as it
// ends, since probing an ended thread by its id is undefined (ids are reused).
#include "vlm_mutex.h"

#include <atomic>
#include <memory>
#include <new>
#include <pthread.h>

namespace
{

struct ThreadLife {
  std::atomic<bool> running{true};
};

class ThreadLifeHolder
{
public:
  ThreadLifeHolder() : life_(std::make_shared<ThreadLife>()) {}
  ~ThreadLifeHolder()
  {
    life_->running = false;
  }
  const std::shared_ptr<ThreadLife> &life() const
  {
    return life_;
  }

private:
  std::shared_ptr<ThreadLife> life_;
};

std::shared_ptr<ThreadLife> current_thread_life()
{
  thread_local ThreadLifeHolder holder;
  return holder.life();
}

} // namespace

struct VLS_THREADLOCK {
  pthread_t owner;
  std::shared_ptr<ThreadLife> owner_life;
};

extern "C" VL_ERROR_CODE VLS_ThreadLock_Create(VLS_THREADLOCK **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = nullptr;
  try {
    *cell = new VLS_THREADLOCK{pthread_self(), current_thread_life()};
  } catch (const std::bad_alloc &) {
    return -13;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_ThreadLock_Destroy(VLS_THREADLOCK *lock)
{
  if (lock == nullptr)
    return -65;
  delete lock;
  return 0;
}

extern "C" int32_t VLS_ThreadLock_Test(VLS_THREADLOCK *lock)
{
  if (lock == nullptr)
    return -2;
  // An ended owner's id may be reused by a new thread: ask its life first.
  if (!lock->owner_life->running)
    return -1;
  return pthread_equal(lock->owner, pthread_self()) ? 0 : 1;
}
