// Densification of the arcs of a shape buffer before its shape is built.
// Hidden from the library's exported symbols.
#pragma once

#include <stdint.h>

#pragma GCC visibility push(hidden)

extern "C" {

// Replaces the arcs of a line or area shape buffer of `size` bytes by
// points every 2 degrees: *densified is a new buffer (freed with free) of
// *densified_size bytes without a curve block, of the plain type code of
// its family, z values and measures (a buffer with point ids keeps its
// type code); or null when the buffer has no arcs. 0; -27 for a record whose counts do
// not fit its bytes; -12 when memory runs out.
int32_t DensifyOVRAGeometry(const uint8_t *buffer, int32_t size, uint8_t **densified,
                            int32_t *densified_size);

} // extern "C"

#pragma GCC visibility pop
