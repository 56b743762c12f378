/* The lineage block of a state record: a varLONG holding the byte length
 * of what follows, then one varLONG per ancestor id, root first. */
#ifndef WORKER_STREAMS_VERSIONS_LINEAGE_DATA_H
#define WORKER_STREAMS_VERSIONS_LINEAGE_DATA_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of the block: its length varLONG and what the length counts. */
int32_t sv_lineage_block_size(const unsigned char *lineage);
/* A new copy of the block into *copy (null for none): 0 or -12. */
VL_ERROR_CODE sv_lineage_copy(const unsigned char *lineage, unsigned char **copy);
/* A child's block: the parent's ids and the parent's own id. 0 or -12. */
VL_ERROR_CODE sv_lineage_child(const VL_STATEINFO *parent, unsigned char **lineage);
/* Copies every field of the record, the lineage into a block of its own
 * (none when with_lineage is 0). 0 or -12 (the target without lineage). */
VL_ERROR_CODE sv_state_copy(const VL_STATEINFO *source, int32_t with_lineage,
                            VL_STATEINFO *target);

#ifdef __cplusplus
}
#endif

#endif
