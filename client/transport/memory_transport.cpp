// In-process transport. Writes gather in the writing end's message; a
// flush, the writer's next read or its destruction hands the message over
// as one piece with a single wake-up. Each end holds the pieces it handed
// over that its peer has not read. The two ends of a pair share ownership
// of both states, so one end can be destroyed while the other still reads
// or waits on it, and every wait is a one-second timed wait that looks
// whether the other end is gone. Read pieces are wiped. A reader with
// nothing to read first polls for a short while, yielding the processor
// between looks: an answer that comes within it is taken without the
// reader going to sleep and being woken again, which costs more than many
// a quick answer itself.
#include "vlm_cmem.h"
#include "vlm_mutex.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace
{

constexpr std::chrono::seconds kWaitStep{1};
// A message longer than this goes over in pieces of about this size (at
// write boundaries), so the reader starts before the writer ends.
constexpr size_t kPieceLimit = 256 * 1024;
// A writer waits while its reader has this much left unread.
constexpr size_t kUnreadLimit = 4 * 1024 * 1024;
// How long a reader polls for a piece before it waits to be woken.
constexpr std::chrono::microseconds kPollSpan{200};

void wipe(std::vector<char> &bytes)
{
  if (!bytes.empty())
    explicit_bzero(bytes.data(), bytes.size());
  bytes.clear();
}

struct Piece {
  std::vector<char> bytes;
  size_t taken = 0;
};

struct CmemEnd {
  std::mutex mutex;
  std::condition_variable consumed; // the reader finished a piece
  std::condition_variable posted;   // the writer handed over a piece
  std::deque<Piece> pieces;         // handed over, not fully read
  size_t unread = 0;                // bytes left in `pieces`
  std::atomic<int> waiting{0};      // pieces in `pieces`, changed under the mutex only
  std::vector<char> spare;          // a read piece's wiped buffer, for the next message
  bool closed = false;              // the end was destroyed
  VLS_THREADLOCK *server = nullptr; // the thread serving a served end

  ~CmemEnd()
  {
    for (Piece &piece : pieces)
      wipe(piece.bytes);
    if (server != nullptr)
      VLS_ThreadLock_Destroy(server);
  }

  // Call with the mutex held.
  bool gone_locked() const
  {
    return closed || (server != nullptr && VLS_ThreadLock_Test(server) == -1);
  }
  // Polls `waiting` for up to kPollSpan, giving the processor to any
  // thread that waits for it: true once a piece is there. The mutex, taken
  // afterwards, orders the piece's bytes.
  bool poll_for_piece() const
  {
    const auto until = std::chrono::steady_clock::now() + kPollSpan;
    for (;;) {
      if (waiting.load(std::memory_order_relaxed) > 0)
        return true;
      if (std::chrono::steady_clock::now() >= until)
        return false;
      std::this_thread::yield();
    }
  }
  bool gone()
  {
    std::lock_guard lock(mutex);
    return gone_locked();
  }
};

// Appends without leaving a copy behind in a block given back to the heap.
void append(std::vector<char> &bytes, const char *more, size_t count)
{
  if (bytes.size() + count > bytes.capacity()) {
    std::vector<char> larger;
    larger.reserve(std::max({bytes.size() + count, 2 * bytes.capacity(), size_t{4096}}));
    larger.assign(bytes.begin(), bytes.end());
    wipe(bytes);
    bytes.swap(larger);
  }
  bytes.insert(bytes.end(), more, more + count);
}

} // namespace

struct CMEM_IO {
  std::shared_ptr<CmemEnd> own;
  std::shared_ptr<CmemEnd> peer; // guarded by own->mutex
  std::vector<char> message;     // written, not handed over; the writing thread's alone
  VLS_ERROR_LOG *log = nullptr;

  std::shared_ptr<CmemEnd> current_peer()
  {
    std::lock_guard lock(own->mutex);
    return peer;
  }

  // Hands the message over as one piece: 0, or -1 when the peer went while
  // the writer waited for room (the message is dropped). `wait_for_room`
  // false hands it over whatever the reader has left unread.
  int hand_over(bool wait_for_room)
  {
    if (message.empty())
      return 0;
    const auto reader = current_peer();
    if (reader == nullptr) {
      wipe(message);
      return -1;
    }
    CmemEnd &end = *own;
    std::unique_lock lock(end.mutex);
    while (wait_for_room && end.unread >= kUnreadLimit) {
      if (end.consumed.wait_for(lock, kWaitStep) == std::cv_status::no_timeout)
        continue;
      lock.unlock(); // the peer's lock is never taken while this end's is held
      const bool gone = reader->gone();
      lock.lock();
      if (gone) {
        wipe(message);
        return -1;
      }
    }
    const size_t size = message.size();
    end.pieces.push_back(Piece{std::move(message), 0});
    end.unread += size;
    end.waiting.store(static_cast<int>(end.pieces.size()), std::memory_order_relaxed);
    message = std::move(end.spare);
    end.spare = {};
    message.clear();
    lock.unlock();
    end.posted.notify_one();
    return 0;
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
  try {
    io->hand_over(false); // what was written still reaches the peer
  } catch (const std::bad_alloc &) {
    wipe(io->message);
  }
  {
    std::lock_guard lock(io->own->mutex);
    io->own->closed = true;
    io->own->posted.notify_all();
    io->own->consumed.notify_all();
  }
  delete io;
}

extern "C" int CMEM_flush(CMEM_IO *io)
{
  if (io == nullptr)
    return -1;
  try {
    return io->hand_over(true);
  } catch (const std::bad_alloc &) {
    wipe(io->message);
    return -1;
  }
}

extern "C" int CMEM_data_waiting(CMEM_IO *io)
{
  if (io == nullptr)
    return 0;
  auto peer = io->current_peer();
  return peer != nullptr && peer->waiting.load(std::memory_order_relaxed) > 0 ? 1 : 0;
}

extern "C" int CMEM_writen(CMEM_IO *io, const void *bytes, int count)
{
  if (io == nullptr || bytes == nullptr || count < 1)
    return 0;
  try {
    if (io->message.empty()) { // a new message: somebody must be there to read it
      const auto peer = io->current_peer();
      if (peer == nullptr || peer->gone())
        return 0;
    } else if (io->message.size() + static_cast<size_t>(count) > kPieceLimit &&
               io->hand_over(true) != 0) {
      return 0;
    }
    append(io->message, static_cast<const char *>(bytes), static_cast<size_t>(count));
  } catch (const std::bad_alloc &) {
    wipe(io->message);
    return 0;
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
  if (CMEM_flush(io) != 0) // the request goes out before its reply is awaited
    return 0;
  peer->poll_for_piece();
  std::unique_lock lock(peer->mutex);
  while (peer->pieces.empty()) {
    if (peer->gone_locked())
      return 0;
    peer->posted.wait_for(lock, kWaitStep);
  }
  Piece &piece = peer->pieces.front();
  const size_t available = piece.bytes.size() - piece.taken;
  const size_t wanted = static_cast<size_t>(count);
  // A read never spans two pieces: the rest is consumed, the read fails.
  const size_t taken = std::min(wanted, available);
  std::memcpy(destination, piece.bytes.data() + piece.taken, taken);
  piece.taken += taken;
  peer->unread -= taken;
  if (wanted > available)
    piece.taken = piece.bytes.size();
  if (piece.taken == piece.bytes.size()) {
    wipe(piece.bytes);
    if (peer->spare.capacity() < piece.bytes.capacity())
      peer->spare = std::move(piece.bytes);
    peer->pieces.pop_front();
    peer->waiting.store(static_cast<int>(peer->pieces.size()), std::memory_order_relaxed);
    lock.unlock();
    peer->consumed.notify_one();
  }
  return wanted > available ? 0 : count;
}
