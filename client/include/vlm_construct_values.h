/* SQL constructs and input-descriptor lists in native and XDR form.
 *
 * Construct: the table count, each table name as a string, then the where
 * clause as a length (text length + 1, NUL included; 0 for NULL) and its
 * bytes, so NULL and "" arrive apart. A NULL construct travels as an empty
 * one. The reader fills the caller's construct: the names in one block of
 * pointers followed by VLS_CONSTRUCT_TABLE_SLOT-byte slots, the clause in
 * a block of its length (free() both); a count below 1 or length 0 gives
 * NULL. The writer refuses a table name that does not fit such a slot. Results: 0; -1 when a transfer fails or a peer count or length is
 * out of bounds (nothing is allocated then); -12 when an allocation fails.
 *
 * Input descriptors: 2-byte count, then type and size of each. The reader
 * allocates the array (free()), NULL for a count below 1; -999 when the
 * allocation fails. */
#ifndef VLM_CONSTRUCT_VALUES_H
#define VLM_CONSTRUCT_VALUES_H

#include "vlm_cmem.h"
#include "vlm_query_records.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_CONSTRUCT_TABLE_SLOT  194
#define VLS_CONSTRUCT_MAX_TABLES  10000
#define VLS_CONSTRUCT_MAX_WHERE   (16 * 1024 * 1024)

#define VLS_CONSTRUCT_DECLARE(P, IO)                                                                \
  int P##write_construct(IO *io, const VL_SQL_CONSTRUCT *construct);                               \
  int P##read_construct(IO *io, VL_SQL_CONSTRUCT *construct);                                      \
  int P##write_input_desc(IO *io, int16_t count, const VL_INPUT_DESC *array);                      \
  int P##read_input_desc(IO *io, int16_t *count, VL_INPUT_DESC **array);

VLS_CONSTRUCT_DECLARE(SO_, SO_IO)
VLS_CONSTRUCT_DECLARE(CMEM_, CMEM_IO)
VLS_CONSTRUCT_DECLARE(SHM_, SHM_IO)
VLS_CONSTRUCT_DECLARE(XDR_, XDR)

/* 1 when the writer of the native form (xdr 0) or the XDR form (its 3.0
 * form with form30) takes the construct whole; else 0. Nothing is sent. */
int VLS_construct_fits(const VL_SQL_CONSTRUCT *construct, int xdr, int form30);

/* 3.0 form: the where clause as 4-byte characters. */
int XDR_write_construct_30(XDR *xdrs, const VL_SQL_CONSTRUCT *construct);
int XDR_read_construct_30(XDR *xdrs, VL_SQL_CONSTRUCT *construct);

#ifdef __cplusplus
}
#endif

#endif
