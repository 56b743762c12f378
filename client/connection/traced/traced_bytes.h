// Byte buffers in the API trace: shown as the string formatter shows text,
// but never past the buffer's bytes, since the binary forms need not hold a
// zero byte where they end.
#ifndef VLM_CONNECTION_TRACED_TRACED_BYTES_H
#define VLM_CONNECTION_TRACED_TRACED_BYTES_H

#include "schema/shapes/form_lengths.h"

#include <cstdint>

// The STRING line of `bytes`, ending at its first zero byte or after
// `length` bytes, whichever comes first.
void VLS_apitrace_bytes(const char *name, const char *bytes, int32_t length, int32_t flags);

// The bytes a writer put into a buffer of alloc_size bytes.
inline int32_t VLS_trace_written_bytes(int32_t alloc_size, const int32_t *binary_size)
{
  if (binary_size == nullptr || *binary_size < 0)
    return 0;
  return *binary_size < alloc_size ? *binary_size : alloc_size;
}

#endif
