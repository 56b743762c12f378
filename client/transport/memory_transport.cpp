// In-process transport. Each end holds the state of the direction it
// writes: the posted piece of the writer's own memory. The two ends of a
// pair share ownership of both states, so one end can be destroyed while
// the other still waits on it, and every wait is a one-second timed wait
// that looks whether the other end is gone.
#include "vlm_cmem.h"
#include "vlm_mutex.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace
{

constexpr std::chrono::seconds kWaitStep{1};

struct CmemEnd {
  std::mutex mutex;
  std::condition_variable consumed; // the reader took bytes
  std::condition_variable posted;   // the writer posted a piece
  const char *address = nullptr;    // unread part of the posted piece
  std::atomic<int> count{0};        // changed under the mutex only
  bool closed = false;              // the end was destroyed
  VLS_THREADLOCK *server = nullptr; // the thread serving a served end

  ~CmemEnd()
  {
    if (server != nullptr)
      VLS_ThreadLock_Destroy(server);
  }

  // Call with the mutex held.
  bool gone_locked() const
  {
    return closed || (server != nullptr && VLS_ThreadLock_Test(server) == -1);
  }
  bool gone()
  {
    std::lock_guard lock(mutex);
    return gone_locked();
  }
};

} // namespace

struct CMEM_IO {
  std::shared_ptr<CmemEnd> own;
  std::shared_ptr<CmemEnd> peer; // guarded by own->mutex
  VLS_ERROR_LOG *log = nullptr;

  std::shared_ptr<CmemEnd> current_peer()
  {
    std::lock_guard lock(own->mutex);
    return peer;
  }
};

extern "C" CMEM_IO *CMEM_create(VLS_ERROR_LOG *log)
{
  auto *io = new (std::nothrow) CMEM_IO;
  if (io == nullptr)
    return nullptr;
  try {
    io->own = std::make_shared<CmemEnd>();
  } catch (const std::bad_alloc &) {
    delete io;
    return nullptr;
  }
  io->log = log;
  return io;
}

extern "C" void CMEM_readjust_chanlsys(CMEM_IO *served, CMEM_IO *other)
{
  if (served == nullptr || other == nullptr || served == other)
    return;
  VLS_THREADLOCK *server = nullptr;
  VLS_ThreadLock_Create(&server); // without it only destruction ends a wait
  {
    std::lock_guard lock(served->own->mutex);
    served->peer = other->own;
    if (served->own->server != nullptr)
      VLS_ThreadLock_Destroy(served->own->server);
    served->own->server = server;
  }
  std::lock_guard lock(other->own->mutex);
  other->peer = served->own;
}

extern "C" void CMEM_destroy(CMEM_IO *io)
{
  if (io == nullptr)
    return;
  {
    std::lock_guard lock(io->own->mutex);
    io->own->closed = true;
    io->own->posted.notify_all();
    io->own->consumed.notify_all();
  }
  delete io;
}

extern "C" int CMEM_flush(CMEM_IO *)
{
  return 0;
}

extern "C" int CMEM_data_waiting(CMEM_IO *io)
{
  if (io == nullptr)
    return 0;
  auto peer = io->current_peer();
  return peer != nullptr && peer->count.load(std::memory_order_relaxed) > 0 ? 1 : 0;
}

extern "C" int CMEM_writen(CMEM_IO *io, const void *bytes, int count)
{
  if (io == nullptr || bytes == nullptr || count < 1)
    return 0;
  auto peer = io->current_peer();
  if (peer == nullptr)
    return 0;
  CmemEnd &end = *io->own;
  std::unique_lock lock(end.mutex);

  // Waits one step for the reader; false when the reader is gone. The
  // peer's lock is never taken while this end's is held.
  auto reader_still_there = [&]() {
    if (end.consumed.wait_for(lock, kWaitStep) == std::cv_status::no_timeout)
      return true;
    end.posted.notify_one();
    lock.unlock();
    const bool gone = peer->gone();
    lock.lock();
    return !gone;
  };

  while (end.count != 0) // an earlier piece is still being read
    if (!reader_still_there())
      return 0;
  end.address = static_cast<const char *>(bytes);
  end.count = count;
  end.posted.notify_one();
  while (end.count != 0) {
    if (!reader_still_there()) {
      // Withdraw the piece: the memory stays the caller's.
      end.address = nullptr;
      end.count = 0;
      return 0;
    }
  }
  return count;
}

extern "C" int CMEM_readn(CMEM_IO *io, void *destination, int count)
{
  if (io == nullptr || destination == nullptr || count < 1)
    return 0;
  auto peer = io->current_peer();
  if (peer == nullptr)
    return 0;
  std::unique_lock lock(peer->mutex);
  while (peer->count == 0) {
    if (peer->gone_locked())
      return 0;
    peer->posted.wait_for(lock, kWaitStep);
  }
  const int available = peer->count;
  int reported = count;
  if (count <= available) {
    std::memcpy(destination, peer->address, static_cast<size_t>(count));
    peer->address += count;
    peer->count = available - count;
  } else {
    // A read never spans two pieces: the rest is consumed, the read fails.
    std::memcpy(destination, peer->address, static_cast<size_t>(available));
    peer->address = nullptr;
    peer->count = 0;
    reported = 0;
  }
  peer->consumed.notify_one();
  return reported;
}
