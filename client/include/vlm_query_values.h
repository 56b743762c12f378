/* Index definitions and query information in native and XDR form.
 *
 * Index definitions: a 2-byte count; for each definition its 2-byte column
 * count, each column's name (at most 32 characters) and ascending flag,
 * then the index name (at most 31 characters) and the unique flag. The
 * reader allocates the array and, per definition with columns, one block
 * of name pointers and 33-byte slots and one array of flags; free them
 * with VLS_free_index_defs. NULL for a count below 1.
 *
 * Query information, in the form of the peer's `release`: the column
 * names, the SQL construct, the query type, the by clause, the hints, the
 * log file name and the entity type; from VLS_QUERYINFO_XPATH_RELEASE the
 * XPath constraints (expression, table, column); from
 * VLS_QUERYINFO_PARAMS_RELEASE the parameter-marker descriptions, on both
 * sides. A NULL record travels as an empty one. The reader fills only the
 * travelling fields of the destination, which must hold none (free them
 * with VLS_free_queryinfo_wire_fields); a NULL destination gives -259.
 * Texts go into rows of VL_QUERYINFO_COLUMN_SIZE and VL_QUERYINFO_HINT_SIZE
 * bytes, construct tables into VLS_CONSTRUCT_TABLE_SLOT-byte slots natively
 * and VLS_QUERYINFO_XDR_TABLE_SLOT-byte slots in XDR, XPath tables and
 * columns into 226- and 32-byte blocks.
 *
 * Results: 0; -1 when a transfer or item fails or a peer count or length
 * does not fit its storage; -999 (index definitions), -12 (query
 * information) when an allocation fails. A failed read leaves nothing
 * allocated and the destination's travelling fields empty. */
#ifndef VLM_QUERY_VALUES_H
#define VLM_QUERY_VALUES_H

#include "vlm_cmem.h"
#include "vlm_query_records.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_QUERYINFO_XPATH_RELEASE  89000
#define VLS_QUERYINFO_PARAMS_RELEASE 89000

#define VLS_QUERYINFO_XDR_TABLE_SLOT    227
#define VLS_QUERYINFO_XPATH_TABLE_SIZE  226
#define VLS_QUERYINFO_XPATH_COLUMN_SIZE 32
/* Longest lists accepted from a peer. */
#define VLS_QUERYINFO_MAX_COLUMNS 10000
#define VLS_QUERYINFO_MAX_HINTS   1000
#define VLS_QUERYINFO_MAX_XPATHS  10000

#define VLS_QUERY_VALUES_DECLARE(P, IO)                                                            \
  int P##write_index_def(IO *io, int16_t count, const VL_INDEX_DEF *array);                        \
  int P##read_index_def(IO *io, int16_t *count, VL_INDEX_DEF **array);                             \
  int P##write_query_info(IO *io, int32_t release, const VL_QUERYINFO *info);                      \
  int P##read_query_info(IO *io, int32_t release, VL_QUERYINFO *info);

VLS_QUERY_VALUES_DECLARE(SO_, SO_IO)
VLS_QUERY_VALUES_DECLARE(CMEM_, CMEM_IO)
VLS_QUERY_VALUES_DECLARE(SHM_, SHM_IO)
VLS_QUERY_VALUES_DECLARE(XDR_, XDR)

/* 1 when the writer of the native form (xdr 0) or the XDR form takes the
 * record whole for a peer of `release`, every text inside the room its
 * reader has; else 0. Nothing is sent. */
int VLS_query_info_fits(int32_t release, const VL_QUERYINFO *info, int xdr);

/* Frees what an index-definition read allocated. NULL does nothing. */
void VLS_free_index_defs(int16_t count, VL_INDEX_DEF *array);
/* Frees the travelling fields of a query information (columns, construct
 * with its tables and where clause, by clause, hints, log file, parameter
 * descriptions, XPath lists) and empties them. NULL does nothing. */
void VLS_free_queryinfo_wire_fields(VL_QUERYINFO *info);

#ifdef __cplusplus
}
#endif

#endif
