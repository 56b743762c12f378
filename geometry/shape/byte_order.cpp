// Reading and writing 32-bit integers and f64 values in machine or
// reversed byte order.
#include <cstring>

#include "gk_binary.h"

namespace {

template <typename T>
void copy_value(uint8_t *to, const uint8_t *from, int32_t flag) {
  if (flag == 1) {
    std::memcpy(to, from, sizeof(T));
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) to[i] = from[sizeof(T) - 1 - i];
  }
}

template <typename T>
GK_ERROR_CODE get_values(const uint8_t **cursor, int32_t flag, int32_t count, T *values) {
  if (cursor == nullptr || *cursor == nullptr || values == nullptr || count <= 0) {
    return GK_NULL_ARGUMENT;
  }
  for (int32_t i = 0; i < count; ++i) {
    copy_value<T>(reinterpret_cast<uint8_t *>(&values[i]), *cursor, flag);
    *cursor += sizeof(T);
  }
  return GK_SUCCESS;
}

template <typename T>
void put_values(uint8_t **cursor, int32_t flag, int32_t count, const T *values) {
  for (int32_t i = 0; i < count; ++i) {
    copy_value<T>(*cursor, reinterpret_cast<const uint8_t *>(&values[i]), flag);
    *cursor += sizeof(T);
  }
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkGetInteger(const uint8_t **cursor, int32_t flag, int32_t count, int32_t *values) {
  return get_values(cursor, flag, count, values);
}

GK_ERROR_CODE GkGetDouble(const uint8_t **cursor, int32_t flag, int32_t count, double *values) {
  return get_values(cursor, flag, count, values);
}

GK_ERROR_CODE GkPutInteger(uint8_t **cursor, int32_t flag, int32_t count, const int32_t *values) {
  put_values(cursor, flag, count, values);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkPutDouble(uint8_t **cursor, int32_t flag, int32_t count, const double *values) {
  put_values(cursor, flag, count, values);
  return GK_SUCCESS;
}

}  // extern "C"
