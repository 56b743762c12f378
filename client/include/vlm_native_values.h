/* Values in native form: the image a value has on a 32-bit little-endian
 * peer, with no tag and no alignment; strings and arrays add the counts
 * said below. The same operations exist for the socket (SO_), in-process
 * (CMEM_) and shared-memory (SHM_) transports. Each returns 0; -1 when the
 * transport moved fewer bytes than asked or a peer length or count does
 * not fit its destination; -999 when an allocation fails.
 *
 * - string: 4-byte length (text length + 1, NUL included; 0 for an empty
 *   text), then the bytes. The read buffer holds VLS_NATIVE_MAX_STRING + 1
 *   bytes; the read always ends the text there, and the write refuses a
 *   longer text before sending anything.
 * - dynamic string: the same bytes; NULL and "" both travel as length 0 and
 *   arrive as NULL; the read allocates exactly the length (free()), at most
 *   VLS_NATIVE_MAX_DYNAMIC bytes.
 * - short array: 2-byte count, then the values; *count is the caller's room
 *   going in and the received count coming out.
 * - lfloat, row-id and block arrays: count given by the caller, no count
 *   on the wire.
 * - date: the 44-byte broken-down time image; the zone words travel as
 *   zeros and are cleared on reading.
 * - UUID: 38 bytes; the read buffer holds 39 and gets a NUL at byte 38.
 * - large-object segment: 4-byte length, 4-byte last flag, the bytes. The
 *   read refuses a length above `room` before reading any byte. The end
 *   moves nothing. */
#ifndef VLM_NATIVE_VALUES_H
#define VLM_NATIVE_VALUES_H

#include "gk_types.h"
#include "vlm_cmem.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_NATIVE_MAX_STRING  4096
#define VLS_NATIVE_MAX_DYNAMIC (16 * 1024 * 1024)
#define VLS_NATIVE_UUID_LENGTH 38

#define VLS_NATIVE_DECLARE(P, IO)                                                                   \
  int P##write_long(IO *io, int32_t value);                                                        \
  int P##read_long(IO *io, int32_t *value);                                                        \
  int P##write_ulong(IO *io, uint32_t value);                                                      \
  int P##read_ulong(IO *io, uint32_t *value);                                                      \
  int P##write_bool(IO *io, int32_t value);                                                        \
  int P##read_bool(IO *io, int32_t *value);                                                        \
  int P##write_int64(IO *io, int64_t value);                                                       \
  int P##read_int64(IO *io, int64_t *value);                                                       \
  int P##write_float(IO *io, float value);                                                         \
  int P##read_float(IO *io, float *value);                                                         \
  int P##write_lfloat(IO *io, double value);                                                       \
  int P##read_lfloat(IO *io, double *value);                                                       \
  int P##write_short(IO *io, int16_t value);                                                       \
  int P##read_short(IO *io, int16_t *value);                                                       \
  int P##write_lfloat_array(IO *io, const double *array, int32_t count);                           \
  int P##read_lfloat_array(IO *io, double *array, int32_t count);                                  \
  int P##write_fid_array(IO *io, const int32_t *array, int32_t count);                             \
  int P##read_fid_array(IO *io, int32_t *array, int32_t count);                                    \
  int P##write_short_array(IO *io, int16_t count, const int16_t *array);                           \
  int P##read_short_array(IO *io, int16_t *count, int16_t *array);                                 \
  int P##write_string(IO *io, const char *text);                                                   \
  int P##read_string(IO *io, char *buffer);                                                        \
  int P##write_dynamic_string(IO *io, const char *text);                                           \
  int P##read_dynamic_string(IO *io, char **text);                                                 \
  int P##write_date(IO *io, const struct tm *date);                                                \
  int P##read_date(IO *io, struct tm *date);                                                       \
  int P##write_uuid(IO *io, const char *uuid);                                                     \
  int P##read_uuid(IO *io, char *buffer);                                                          \
  int P##write_envp(IO *io, const VL_ENVELOPE *envelope);                                          \
  int P##read_envp(IO *io, VL_ENVELOPE *envelope);                                                 \
  int P##write_block(IO *io, const void *bytes, int32_t count);                                    \
  int P##read_block(IO *io, void *bytes, int32_t count);                                           \
  int P##write_blob_seg(IO *io, const void *bytes, int32_t length, int32_t last);                  \
  int P##read_blob_seg(IO *io, void *buffer, int32_t room, int32_t *length, int32_t *last);         \
  int P##write_blob_end(IO *io);                                                                   \
  int P##read_blob_end(IO *io);

VLS_NATIVE_DECLARE(SO_, SO_IO)
VLS_NATIVE_DECLARE(CMEM_, CMEM_IO)
VLS_NATIVE_DECLARE(SHM_, SHM_IO)

#ifdef __cplusplus
}
#endif

#endif
