/* The thread's scratch pool: blocks from the system carved in order, freed
   pieces listed by power-of-two size class. Freed and uncarved memory is
   poisoned for the address sanitizer, so a use after free inside a scope
   is still caught. */
#include "ops/scratch_memory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_SCRATCH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GK_SCRATCH_ASAN 1
#endif
#ifdef GK_SCRATCH_ASAN
#include <sanitizer/asan_interface.h>
#define GK_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GK_POISON(p, n) ((void)(p), (void)(n))
#define GK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace gkops
{

namespace
{

constexpr size_t kSmallestClass = 64;
constexpr int kClasses = 48;
constexpr size_t kFirstBlockBytes = size_t{256} << 10;

class Pool
{
public:
  Pool() = default;
  Pool(const Pool &) = delete;
  Pool &operator=(const Pool &) = delete;
  ~Pool()
  {
    releaseBlocks();
  }

  void enter()
  {
    ++depth_;
  }
  /* The end of the outermost scope frees everything carved. */
  void leave()
  {
    if (--depth_ == 0)
      reset();
  }
  bool active() const
  {
    return depth_ > 0;
  }

  void *allocate(size_t bytes)
  {
    const int c = sizeClass(bytes);
    const size_t size = kSmallestClass << c;
    void *p;
    if (!free_[c].empty()) {
      p = free_[c].back();
      free_[c].pop_back();
    } else {
      if (static_cast<size_t>(limit_ - cursor_) < size)
        addBlock(size);
      p = cursor_;
      cursor_ += size;
    }
    GK_UNPOISON(p, size);
    return p;
  }

  /* False when the block is not the pool's. */
  bool free(void *p, size_t bytes)
  {
    if (!owns(p))
      return false;
    const int c = sizeClass(bytes);
    free_[c].push_back(p);
    GK_POISON(p, kSmallestClass << c);
    return true;
  }

private:
  struct Block {
    char *base;
    size_t size;
  };

  void reset()
  {
    for (std::vector<void *> &list : free_)
      list.clear();
    if (held_ > kScratchKeptBytes) {
      releaseBlocks();
    } else if (blocks_.size() > 1) {
      /* One block the size of all of them, for the next operation. */
      const size_t total = held_;
      releaseBlocks();
      addBlock(total);
    }
    if (!blocks_.empty()) {
      cursor_ = blocks_.front().base;
      limit_ = cursor_ + blocks_.front().size;
      GK_POISON(cursor_, blocks_.front().size);
    }
  }

public:
  size_t held() const
  {
    return held_;
  }

private:
  static int sizeClass(size_t bytes)
  {
    const size_t units = (std::max(bytes, size_t{1}) + kSmallestClass - 1) / kSmallestClass;
    const int c = static_cast<int>(std::bit_width(units - 1));
    if (c >= kClasses)
      throw std::bad_alloc();
    return c;
  }

  bool owns(const void *p) const
  {
    const auto at = reinterpret_cast<uintptr_t>(p);
    for (const Block &b : blocks_)
      if (at >= reinterpret_cast<uintptr_t>(b.base) && at < reinterpret_cast<uintptr_t>(b.base) + b.size)
        return true;
    return false;
  }

  void addBlock(size_t atLeast)
  {
    const size_t size = std::max({atLeast, kFirstBlockBytes, blocks_.empty() ? 0 : 2 * blocks_.back().size});
    blocks_.reserve(blocks_.size() + 1);
    char *base = static_cast<char *>(std::malloc(size));
    if (base == nullptr)
      throw std::bad_alloc();
    GK_POISON(base, size);
    blocks_.push_back({base, size});
    held_ += size;
    cursor_ = base;
    limit_ = base + size;
  }

  void releaseBlocks()
  {
    for (const Block &b : blocks_) {
      GK_UNPOISON(b.base, b.size);
      std::free(b.base);
    }
    blocks_.clear();
    held_ = 0;
    cursor_ = limit_ = nullptr;
  }

  int depth_ = 0;
  std::vector<Block> blocks_;
  std::vector<void *> free_[kClasses];
  char *cursor_ = nullptr, *limit_ = nullptr;
  size_t held_ = 0;
};

thread_local Pool pool;

} // namespace

ScratchScope::ScratchScope()
{
  pool.enter();
}

ScratchScope::~ScratchScope()
{
  pool.leave();
}

void *scratchAllocate(size_t bytes)
{
  if (!pool.active())
    return ::operator new(bytes);
  return pool.allocate(bytes);
}

void scratchFree(void *block, size_t bytes) noexcept
{
  if (block == nullptr)
    return;
  if (pool.active()) {
    try {
      if (pool.free(block, bytes))
        return;
    } catch (const std::bad_alloc &) {
      return; /* the piece stays carved until the scope ends */
    }
  }
  ::operator delete(block);
}

size_t scratchHeldBytes() noexcept
{
  return pool.held();
}

} // namespace gkops
