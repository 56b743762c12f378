// Reading 32-bit integers and f64 values from a byte record without passing
// its end.
#ifndef GEOMETRY_SHAPE_RECORD_READER_H
#define GEOMETRY_SHAPE_RECORD_READER_H

#include <cstdint>

#include "gk_binary.h"

namespace gks {

class RecordReader {
 public:
  RecordReader(const uint8_t *begin, int32_t length)
      : cursor_(begin), end_(begin + (length < 0 ? 0 : length)) {}

  int64_t remaining() const { return end_ - cursor_; }
  bool has(int64_t bytes) const { return bytes >= 0 && bytes <= remaining(); }
  void skip(int64_t bytes) { cursor_ += bytes; }

  // order 1: machine order; 0: bytes reversed.
  bool byte(uint8_t *v) {
    if (!has(1)) return false;
    *v = *cursor_++;
    return true;
  }
  bool i32(int32_t *v, int32_t order = 1) { return read(v, 1, order, GkGetInteger); }
  bool i32s(int32_t *v, int32_t n, int32_t order = 1) {
    return n == 0 || read(v, n, order, GkGetInteger);
  }
  bool f64s(double *v, int32_t n, int32_t order = 1) {
    return n == 0 || read(v, n, order, GkGetDouble);
  }

 private:
  template <typename T, typename Get>
  bool read(T *v, int32_t n, int32_t order, Get get) {
    if (n < 0 || !has(int64_t{n} * static_cast<int64_t>(sizeof(T)))) return false;
    return get(&cursor_, order, n, v) == GK_SUCCESS;
  }

  const uint8_t *cursor_;
  const uint8_t *end_;
};

}  // namespace gks

#endif
