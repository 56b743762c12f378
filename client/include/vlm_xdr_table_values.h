/* States, versions and locators on an XDR socket transport; the frame and
 * results are those of vlm_xdr_values.h. The single forms are lists of
 * one. A reader takes the caller's room in *count.
 *
 * States: the records (8.1.1 form: at most XDR_MAX_RECORD_LIST), then each
 * lineage as a long length and that many bytes; the reader allocates each
 * lineage (at most VLS_NATIVE_MAX_LINEAGE bytes, holding the byte count
 * that it begins with) and frees every one it allocated when the read
 * fails.
 * Locators: per locator its fields and properties; the reader puts names
 * and values into one block of pointers and slots each (free() them) and
 * frees what it allocated when the read fails. */
#ifndef VLM_XDR_TABLE_VALUES_H
#define VLM_XDR_TABLE_VALUES_H

#include "vlm_table_records.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_XDR_TABLE_PAIRS(NAME, TYPE)                                                            \
  int XDR_read_##NAME(XDR *xdrs, TYPE *record);                                                    \
  int XDR_write_##NAME(XDR *xdrs, const TYPE *record);
#define VLS_XDR_TABLE_LISTS(NAME, TYPE)                                                            \
  int XDR_read_##NAME(XDR *xdrs, int32_t *count, TYPE *array);                                     \
  int XDR_write_##NAME(XDR *xdrs, int32_t count, const TYPE *array);

VLS_XDR_TABLE_PAIRS(state, VL_STATEINFO)
VLS_XDR_TABLE_PAIRS(state_811, VL_STATEINFO)
VLS_XDR_TABLE_LISTS(state_list, VL_STATEINFO)
VLS_XDR_TABLE_LISTS(state_list_811, VL_STATEINFO)
VLS_XDR_TABLE_PAIRS(version, VL_VERSIONINFO)
VLS_XDR_TABLE_PAIRS(locator, VL_LOCATORINFO)
VLS_XDR_TABLE_LISTS(locator_list, VL_LOCATORINFO)

#ifdef __cplusplus
}
#endif

#endif
