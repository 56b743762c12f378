/* Column definition lists in native and XDR form: a 2-byte count, then the
 * definitions (52-byte images natively; 48 bytes without the row-id kind
 * in the 3.0 form, whose reader sets every row-id kind to 3). The reader
 * allocates the array (free()) and gives NULL for a count below 1; 0, -1
 * when a transfer or item fails, -999 when the allocation fails. */
#ifndef VLM_COLUMN_DEF_VALUES_H
#define VLM_COLUMN_DEF_VALUES_H

#include "vlm_cmem.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"
#include "vlm_table_records.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_COLUMN_DEF_DECLARE(P, IO)                                                               \
  int P##write_column_def(IO *io, int16_t count, const VL_COLUMN_DEF *array);                      \
  int P##read_column_def(IO *io, int16_t *count, VL_COLUMN_DEF **array);                           \
  int P##write_column_def_30(IO *io, int16_t count, const VL_COLUMN_DEF *array);                   \
  int P##read_column_def_30(IO *io, int16_t *count, VL_COLUMN_DEF **array);

VLS_COLUMN_DEF_DECLARE(SO_, SO_IO)
VLS_COLUMN_DEF_DECLARE(CMEM_, CMEM_IO)
VLS_COLUMN_DEF_DECLARE(SHM_, SHM_IO)
VLS_COLUMN_DEF_DECLARE(XDR_, XDR)

#ifdef __cplusplus
}
#endif

#endif
