/* Working memory of one engine operation, kept by each thread between
   operations. While a ScratchScope lives on a thread, ScratchAllocator
   hands out memory from the thread's pool: freed blocks go to lists by
   size and are handed out again, and when the outermost scope ends the
   pool keeps its blocks (up to kScratchKeptBytes) for the next operation,
   so an operation repeated on a thread reuses the pages of the last one
   instead of taking fresh pages from the system. Outside any scope the
   allocator is plain operator new. Memory drawn in a scope must be freed
   before the scope ends. */
#ifndef GK_OPS_SCRATCH_MEMORY_H
#define GK_OPS_SCRATCH_MEMORY_H

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace gkops
{

/* The most a thread's pool keeps between operations. */
constexpr size_t kScratchKeptBytes = size_t{16} << 20;

class ScratchScope
{
public:
  ScratchScope();
  ~ScratchScope();
  ScratchScope(const ScratchScope &) = delete;
  ScratchScope &operator=(const ScratchScope &) = delete;
};

/* Throws std::bad_alloc. */
void *scratchAllocate(size_t bytes);
void scratchFree(void *block, size_t bytes) noexcept;
/* Bytes the calling thread's pool holds from the system. */
size_t scratchHeldBytes() noexcept;

template <class T> struct ScratchAllocator {
  using value_type = T;

  ScratchAllocator() noexcept = default;
  template <class U> ScratchAllocator(const ScratchAllocator<U> &) noexcept
  {
  }
  T *allocate(size_t n)
  {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T *>(scratchAllocate(n * sizeof(T)));
  }
  void deallocate(T *block, size_t n) noexcept
  {
    scratchFree(block, n * sizeof(T));
  }
  friend bool operator==(const ScratchAllocator &, const ScratchAllocator &) noexcept
  {
    return true;
  }
};

template <class T> using ScratchVector = std::vector<T, ScratchAllocator<T>>;

} // namespace gkops

#endif
