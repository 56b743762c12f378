// A per-call work buffer: on the stack up to a small count, on the heap above.
#ifndef VLM_DBORA_RUNTIME_SCRATCH_BUFFER_H
#define VLM_DBORA_RUNTIME_SCRATCH_BUFFER_H

#include <cstddef>
#include <memory>
#include <new>

template <typename T, size_t InlineCount> class ScratchBuffer
{
public:
  // count elements; data() is null when the heap cannot supply them.
  explicit ScratchBuffer(size_t count)
  {
    if (count <= InlineCount) {
      data_ = inline_;
    } else {
      heap_.reset(new (std::nothrow) T[count]);
      data_ = heap_.get();
    }
  }
  ScratchBuffer(const ScratchBuffer &) = delete;
  ScratchBuffer &operator=(const ScratchBuffer &) = delete;

  T *data() const
  {
    return data_;
  }

private:
  T inline_[InlineCount];
  std::unique_ptr<T[]> heap_;
  T *data_ = nullptr;
};

#endif
