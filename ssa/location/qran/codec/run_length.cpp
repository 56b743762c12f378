#include "qran_codec.h"

#include <cstddef>
#include <vector>

namespace
{

constexpr int32_t kLongestRun = 255;

// The input of the codec, from memory or from a reader function.
class ByteSource
{
public:
  ByteSource(const uint8_t *bytes, int32_t size) : bytes_(bytes), size_(size) {}
  ByteSource(QRANByteReader reader, void *context) : reader_(reader), context_(context) {}

  // The next byte; false at the end.
  bool Next(uint8_t &byte)
  {
    if (reader_ != nullptr)
      return reader_(context_, &byte) != -1;
    if (bytes_ == nullptr || position_ >= size_)
      return false;
    byte = bytes_[position_++];
    return true;
  }

  // The next `out.size()` bytes; false when the input ends first.
  bool Next(std::vector<uint8_t> &out)
  {
    for (uint8_t &byte : out)
      if (!Next(byte))
        return false;
    return true;
  }

private:
  const uint8_t *bytes_ = nullptr;
  int32_t size_ = 0;
  int32_t position_ = 0;
  QRANByteReader reader_ = nullptr;
  void *context_ = nullptr;
};

// The output of the codec: a destination that is flushed when full.
class FlushedOutput
{
public:
  FlushedOutput(uint8_t *destination, int32_t size, QRANFlushFunc flush, void *context)
      : destination_(destination), size_(size), flush_(flush), context_(context)
  {
  }

  // Writes one byte, flushing first when the destination is full.
  bool Put(uint8_t byte)
  {
    if (used_ == size_ && !Flush())
      return false;
    destination_[used_++] = byte;
    return true;
  }

  // Hands the bytes present to the flush function and adds its result;
  // false when there is no function or it fails.
  bool Flush()
  {
    const int32_t result = flush_ != nullptr ? flush_(destination_, used_, context_) : -1;
    if (result < 0) {
      failed_ = true;
      return false;
    }
    flushed_sum_ += result;
    used_ = 0;
    return true;
  }

  bool HasBytes() const
  {
    return used_ > 0;
  }
  bool CanFlush() const
  {
    return flush_ != nullptr;
  }
  bool Failed() const
  {
    return failed_;
  }
  int32_t FlushedSum() const
  {
    return flushed_sum_;
  }

private:
  uint8_t *destination_;
  int32_t size_;
  QRANFlushFunc flush_;
  void *context_;
  int32_t used_ = 0;
  int32_t flushed_sum_ = 0;
  bool failed_ = false;
};

bool ArgumentsUsable(int32_t n, const uint8_t *destination, int32_t destination_size)
{
  return n > 0 && destination != nullptr && destination_size > 0;
}

int32_t Pack(int32_t n, ByteSource input, uint8_t *destination, int32_t destination_size,
             QRANFlushFunc flush, void *context)
{
  if (!ArgumentsUsable(n, destination, destination_size))
    return -1;
  FlushedOutput output(destination, destination_size, flush, context);
  int32_t packed = 0;
  std::vector<uint8_t> run(static_cast<std::size_t>(n));
  std::vector<uint8_t> next(static_cast<std::size_t>(n));
  int32_t count = 0;
  auto store_run = [&] {
    if (!output.Put(static_cast<uint8_t>(count)))
      return false;
    for (uint8_t byte : run)
      if (!output.Put(byte))
        return false;
    packed += 1 + n;
    return true;
  };
  while (input.Next(next)) {
    if (count > 0 && (next != run || count == kLongestRun)) {
      if (!store_run())
        return -1;
      count = 0;
    }
    if (count == 0)
      run = next;
    ++count;
  }
  if (count > 0 && !store_run())
    return -1;
  if (output.CanFlush() && output.HasBytes() && !output.Flush())
    return -1;
  return packed;
}

int32_t Unpack(int32_t n, ByteSource input, uint8_t *destination, int32_t destination_size,
               QRANFlushFunc flush, void *context, int32_t first, int32_t end)
{
  if (!ArgumentsUsable(n, destination, destination_size))
    return -1;
  FlushedOutput output(destination, destination_size, flush, context);
  std::vector<uint8_t> element(static_cast<std::size_t>(n));
  int32_t position = 0;
  uint8_t count = 0;
  bool reached_end = position >= end;
  while (!reached_end && input.Next(count) && input.Next(element)) {
    for (int32_t copy = 0; copy < count && !reached_end; ++copy)
      for (uint8_t byte : element) {
        if (position >= first && !output.Put(byte))
          return -1;
        if (++position >= end) {
          reached_end = true;
          break;
        }
      }
  }
  if (output.HasBytes() && !output.Flush())
    return -1;
  return output.Failed() ? -1 : output.FlushedSum();
}

} // namespace

extern "C" int32_t RLE_Pack(int32_t n, const uint8_t *source, int32_t source_bytes,
                            uint8_t *destination, int32_t destination_size, QRANFlushFunc flush,
                            void *context)
{
  return Pack(n, ByteSource(source, source_bytes), destination, destination_size, flush, context);
}

extern "C" int32_t RLE_PackFromReader(int32_t n, QRANByteReader reader, void *reader_context,
                                      uint8_t *destination, int32_t destination_size,
                                      QRANFlushFunc flush, void *context)
{
  if (reader == nullptr)
    return -1;
  return Pack(n, ByteSource(reader, reader_context), destination, destination_size, flush, context);
}

extern "C" int32_t RLE_Unpack(int32_t n, const uint8_t *source, int32_t source_bytes,
                              uint8_t *destination, int32_t destination_size, QRANFlushFunc flush,
                              void *context, int32_t first, int32_t end)
{
  return Unpack(n, ByteSource(source, source_bytes), destination, destination_size, flush, context,
                first, end);
}

extern "C" int32_t RLE_UnpackFromReader(int32_t n, QRANByteReader reader, void *reader_context,
                                        uint8_t *destination, int32_t destination_size,
                                        QRANFlushFunc flush, void *context, int32_t first,
                                        int32_t end)
{
  if (reader == nullptr)
    return -1;
  return Unpack(n, ByteSource(reader, reader_context), destination, destination_size, flush,
                context, first, end);
}
