// VLS_MUTEX: a plain record is an error-checking POSIX mutex; a recursive
// record keeps its holder and count under a short-lived guard mutex and
// parks other lockers on a condition variable.
#include "util/threads/mutex_fork.h"
#include "vlm_mutex.h"

#include <cerrno>
#include <new>
#include <pthread.h>

namespace
{

// Returned when a thread releases a record it does not hold, or locks again a
// record that is not recursive: "Function called out of sequence".
constexpr VL_ERROR_CODE kNotHolder = -113;

VL_ERROR_CODE creation_status(int err)
{
  return err == ENOMEM ? -13 : -109;
}

} // namespace

struct VLS_MUTEX {
  uint32_t flags;
  // Plain record: the lock itself. Recursive record: guards the fields below.
  pthread_mutex_t mutex;
  pthread_t owner;
  int32_t count; // acquisitions held by owner; 0 when free
  pthread_cond_t released;
  // Set while the plain mutex is held on behalf of a fork in progress.
  bool held_for_fork;

  bool disabled() const
  {
    return (flags & VLS_MUTEX_DISABLED) != 0;
  }
  bool recursive() const
  {
    return (flags & VLS_MUTEX_RECURSIVE) != 0;
  }
  bool held_by_caller() const
  {
    return count > 0 && pthread_equal(owner, pthread_self());
  }
};

namespace
{

int init_primitives(VLS_MUTEX *m)
{
  pthread_mutexattr_t attr;
  int err = pthread_mutexattr_init(&attr);
  if (err != 0)
    return err;
  if (!m->recursive())
    err = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
  if (err == 0)
    err = pthread_mutex_init(&m->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  if (err != 0 || !m->recursive())
    return err;
  err = pthread_cond_init(&m->released, nullptr);
  if (err != 0)
    pthread_mutex_destroy(&m->mutex);
  return err;
}

VL_ERROR_CODE plain_lock_status(int err)
{
  if (err == 0)
    return 0;
  return err == EDEADLK ? kNotHolder : -1;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_Mutex_Create(uint32_t flags, int32_t /*reserved*/, VLS_MUTEX **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = nullptr;
  auto *m = new (std::nothrow) VLS_MUTEX{};
  if (m == nullptr)
    return -13;
  m->flags = flags;
  if (int err = init_primitives(m); err != 0) {
    delete m;
    return creation_status(err);
  }
  *cell = m;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_Mutex_Destroy(VLS_MUTEX *m)
{
  if (m == nullptr)
    return -65;
  pthread_mutex_destroy(&m->mutex);
  if (m->recursive())
    pthread_cond_destroy(&m->released);
  delete m;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_Mutex_Lock(VLS_MUTEX *m)
{
  if (m == nullptr)
    return -65;
  if (m->disabled())
    return 0;
  if (!m->recursive())
    return plain_lock_status(pthread_mutex_lock(&m->mutex));

  pthread_mutex_lock(&m->mutex);
  if (!m->held_by_caller()) {
    while (m->count > 0)
      pthread_cond_wait(&m->released, &m->mutex);
    m->owner = pthread_self();
  }
  ++m->count;
  pthread_mutex_unlock(&m->mutex);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_Mutex_TryLock(VLS_MUTEX *m)
{
  if (m == nullptr)
    return -65;
  if ((m->flags & VLS_MUTEX_TRYLOCK) == 0)
    return -66;
  if (m->disabled())
    return 0;
  if (!m->recursive()) {
    int err = pthread_mutex_trylock(&m->mutex);
    if (err == EBUSY)
      return VLS_MUTEX_BUSY;
    return plain_lock_status(err);
  }

  pthread_mutex_lock(&m->mutex);
  VL_ERROR_CODE status = 0;
  if (m->held_by_caller()) {
    ++m->count;
  } else if (m->count > 0) {
    status = VLS_MUTEX_BUSY;
  } else {
    m->owner = pthread_self();
    m->count = 1;
  }
  pthread_mutex_unlock(&m->mutex);
  return status;
}

extern "C" VL_ERROR_CODE VLS_Mutex_UnLock(VLS_MUTEX *m)
{
  if (m == nullptr)
    return -65;
  if (m->disabled())
    return 0;
  if (!m->recursive())
    return pthread_mutex_unlock(&m->mutex) == 0 ? 0 : kNotHolder;

  pthread_mutex_lock(&m->mutex);
  VL_ERROR_CODE status = 0;
  if (!m->held_by_caller())
    status = kNotHolder;
  else if (--m->count == 0)
    // Whoever took the record last, a waiter may now have it. Signalled
    // under the guard so that a thread that frees the record next cannot
    // race with this call.
    pthread_cond_signal(&m->released);
  pthread_mutex_unlock(&m->mutex);
  return status;
}

void VLS_Mutex_ForkPrepare(VLS_MUTEX *m)
{
  if (m == nullptr || m->disabled())
    return;
  if (m->recursive()) {
    VLS_Mutex_Lock(m);
    pthread_mutex_lock(&m->mutex);
  } else {
    // A thread that forks while it holds the record keeps holding it.
    m->held_for_fork = pthread_mutex_lock(&m->mutex) == 0;
  }
}

void VLS_Mutex_ForkParent(VLS_MUTEX *m)
{
  if (m == nullptr || m->disabled())
    return;
  if (m->recursive()) {
    pthread_mutex_unlock(&m->mutex);
    VLS_Mutex_UnLock(m);
  } else if (m->held_for_fork) {
    m->held_for_fork = false;
    pthread_mutex_unlock(&m->mutex);
  }
}

void VLS_Mutex_ForkChild(VLS_MUTEX *m)
{
  if (m == nullptr || m->disabled())
    return;
  // The child has one thread, the one that forked (same pthread_t); waiters
  // and the kernel thread ids that the primitives recorded are gone.
  init_primitives(m);
  if (m->recursive()) {
    --m->count;
  } else if (m->held_for_fork) {
    m->held_for_fork = false;
  } else {
    pthread_mutex_lock(&m->mutex);
  }
}
