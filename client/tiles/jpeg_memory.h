// Memory destination and source managers for libjpeg objects. Named apart
// from the library's own jpeg_mem_dest / jpeg_mem_src, which differ.
#ifndef VLM_TILES_JPEG_MEMORY_H
#define VLM_TILES_JPEG_MEMORY_H

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

// Writes into buffer[0, capacity); on termination *produced holds the bytes
// written. A full buffer suspends the compressor, which then fails.
void VLS_jpeg_mem_dest(j_compress_ptr cinfo, unsigned char *buffer, int32_t capacity,
                       int32_t *produced);
// Reads from buffer[0, size); running out of bytes suspends the decoder,
// and a skip never moves past the end.
void VLS_jpeg_mem_src(j_decompress_ptr cinfo, const unsigned char *buffer, int32_t size);

#endif
