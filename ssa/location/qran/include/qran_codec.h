/* The street library's run-length codec. Elements are n bytes; a run is
   one count byte c followed by the n bytes of one element: c copies of it. */
#ifndef QRAN_CODEC_H
#define QRAN_CODEC_H

#include "qran_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Takes the `bytes` bytes at the start of `destination` when the
   destination is full or the codec ends; a negative result is a failure. */
typedef int32_t (*QRANFlushFunc)(uint8_t *destination, int32_t bytes, void *context);
/* Stores the next input byte; -1 at the end of the input. */
typedef int32_t (*QRANByteReader)(void *context, uint8_t *byte);

/* Packs the whole elements of `source` into runs of at most 255. Whenever
   the destination is full it is flushed and refilled from its start, and
   what remains at the end is flushed. The number of packed bytes, or -1
   when the destination fills without a flush function or a flush fails.
   The source is never written. */
QRAN_EXPORT int32_t RLE_Pack(int32_t n, const uint8_t *source, int32_t source_bytes,
                             uint8_t *destination, int32_t destination_size, QRANFlushFunc flush,
                             void *context);
/* The same with the input bytes taken from `reader`. */
QRAN_EXPORT int32_t RLE_PackFromReader(int32_t n, QRANByteReader reader, void *reader_context,
                                       uint8_t *destination, int32_t destination_size,
                                       QRANFlushFunc flush, void *context);

/* Expands the runs of `source` into a byte stream and writes its bytes from
   position `first` up to (not including) `end` into the destination,
   flushing it when full and once at the end for the bytes present. The sum
   of the flush results, or -1 when a flush is needed without a flush
   function (the bytes are then in the destination) or a flush fails. */
QRAN_EXPORT int32_t RLE_Unpack(int32_t n, const uint8_t *source, int32_t source_bytes,
                               uint8_t *destination, int32_t destination_size, QRANFlushFunc flush,
                               void *context, int32_t first, int32_t end);
/* The same with the runs read through `reader`. */
QRAN_EXPORT int32_t RLE_UnpackFromReader(int32_t n, QRANByteReader reader, void *reader_context,
                                         uint8_t *destination, int32_t destination_size,
                                         QRANFlushFunc flush, void *context, int32_t first,
                                         int32_t end);

#ifdef __cplusplus
}
#endif

#endif
